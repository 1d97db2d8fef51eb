#pragma once

#include <string>
#include <vector>

#include "Manifest.h"

namespace assetgen {

struct VerifyReport {
    int checked = 0;                    // resources and frames looked at
    std::vector<std::string> problems;  // one line each; empty when the pack is whole
};

// Checks a written pack against its manifest: every picture and character map
// exists with the listed pixel size and the format its name promises; every
// sheet's texture exists, its property list is format 2, names that texture
// with its true size, and holds exactly the listed frames, each of the listed
// size, inside the texture and overlapping no other; every sound is Ogg
// Vorbis of a sensible length (music loops 8 to 16 s).
VerifyReport verifyPack(const Manifest& manifest, const std::string& dir);

}  // namespace assetgen
