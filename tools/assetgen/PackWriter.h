#pragma once

#include <cairo.h>

#include <string>
#include <vector>

#include "Manifest.h"

namespace assetgen {

struct PackOptions {
    std::string outDir;
    int threads = 0;  // 0: one per core
};

struct PackReport {
    int files = 0;   // files written
    int frames = 0;  // frames packed into sheets
    double seconds = 0;
    std::vector<std::string> errors;  // one line per resource that failed
};

// Draws, packs, synthesises and writes every resource of the manifest under
// options.outDir (created as needed; existing files are overwritten, others
// left alone). Resources are independent and written on several threads;
// every file's content depends only on the manifest. True when all succeeded.
bool writePack(const Manifest& manifest, const PackOptions& options, PackReport& report);

// Renders one picture into a new cairo image surface (the caller destroys
// it); null with `error` set when the recipe is unknown or its parameters are
// wrong.
cairo_surface_t* renderPicture(const PictureSpec& spec, const Style& style, std::string& error);

}  // namespace assetgen
