#pragma once

#include <cairo.h>

#include <optional>
#include <string>

namespace assetgen {

// Writes a cairo image surface as PNG. False (with `error` set) on failure.
bool writePng(cairo_surface_t* surface, const std::string& path, std::string& error);
// Writes it as a baseline JPEG of the given quality; transparent parts come
// out over black, so JPEG recipes paint an opaque picture.
bool writeJpeg(cairo_surface_t* surface, const std::string& path, int quality, std::string& error);

struct PictureSize {
    int width = 0;
    int height = 0;
};

// The pixel size read from a PNG or JPEG file's header; nullopt when the
// file cannot be read or is neither format.
std::optional<PictureSize> readPictureSize(const std::string& path);

}  // namespace assetgen
