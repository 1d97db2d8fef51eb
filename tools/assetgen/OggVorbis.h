#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace assetgen {

// Encodes mono samples (-1..1) as an Ogg Vorbis file with variable bit rate
// `quality` (-0.1 .. 1.0). `serial` names the logical stream; a fixed value
// keeps the file the same from run to run. False (with `error`) on failure.
bool writeOggVorbis(const std::vector<float>& samples, int rate, float quality, uint32_t serial,
                    const std::string& path, std::string& error);

struct OggVorbisInfo {
    int channels = 0;
    int rate = 0;
    double seconds = 0;  // from the last page's granule position
};

// Reads the stream header and length of an Ogg Vorbis file; nullopt when the
// file is missing or is not Ogg Vorbis.
std::optional<OggVorbisInfo> readOggVorbisInfo(const std::string& path);

}  // namespace assetgen
