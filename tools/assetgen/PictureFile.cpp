/*
 * Writes finished cairo surfaces to disk and reads back the pixel size of picture files without
 * decoding them. Both writers flush the surface first, so that pending drawing has reached the
 * pixels, and report failure with the path in the message. JPEG saving wraps the cairo pixels in
 * an SDL surface and passes through one shared lock.
 */
#include "PictureFile.h"

#include <SDL.h>
#include <SDL_image.h>

#include <fstream>
#include <iterator>
#include <mutex>
#include <vector>

namespace assetgen {
namespace {

// SDL_image loads its JPEG codec lazily and keeps a shared reference count,
// so saves go one at a time; there are few JPEG files.
std::mutex& jpegMutex() {
    static std::mutex m;
    return m;
}

uint32_t bigEndian32(const unsigned char* p) {
    return (uint32_t(p[0]) << 24) | (uint32_t(p[1]) << 16) | (uint32_t(p[2]) << 8) | p[3];
}

// Walks the segments after the two-byte start marker until a frame header turns up. The stored
// length counts its own two bytes but not the marker, so a segment at 2 with length 16 leads to
// 20. The loop bound keeps every read up to d[i + 8] inside the data.
std::optional<PictureSize> jpegSize(const std::vector<unsigned char>& d) {
    size_t i = 2;
    while (i + 9 < d.size()) {
        if (d[i] != 0xFF) return std::nullopt;
        unsigned char marker = d[i + 1];
        // Extra 0xFF bytes may pad the space before a marker.
        if (marker == 0xFF) {
            ++i;
            continue;
        }
        size_t length = (size_t(d[i + 2]) << 8) | d[i + 3];
        bool frameHeader =
            marker >= 0xC0 && marker <= 0xCF && marker != 0xC4 && marker != 0xC8 && marker != 0xCC;
        if (frameHeader) {
            // Marker, length and one precision byte come before the height, which is stored ahead
            // of the width.
            int h = (d[i + 5] << 8) | d[i + 6];
            int w = (d[i + 7] << 8) | d[i + 8];
            return PictureSize{w, h};
        }
        i += 2 + length;
    }
    return std::nullopt;
}

}  // namespace

bool writePng(cairo_surface_t* surface, const std::string& path, std::string& error) {
    cairo_surface_flush(surface);
    cairo_status_t status = cairo_surface_write_to_png(surface, path.c_str());
    if (status != CAIRO_STATUS_SUCCESS) {
        error = path + ": " + cairo_status_to_string(status);
        return false;
    }
    return true;
}

bool writeJpeg(cairo_surface_t* surface, const std::string& path, int quality, std::string& error) {
    cairo_surface_flush(surface);
    int w = cairo_image_surface_get_width(surface), h = cairo_image_surface_get_height(surface);
    // cairo's ARGB32 is a native-endian 32-bit ARGB word, SDL's ARGB8888.
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormatFrom(cairo_image_surface_get_data(surface), w, h,
                                                        32, cairo_image_surface_get_stride(surface),
                                                        SDL_PIXELFORMAT_ARGB8888);
    if (!s) {
        error = path + ": " + SDL_GetError();
        return false;
    }
    int rc;
    {
        std::lock_guard<std::mutex> lock(jpegMutex());
        rc = IMG_SaveJPG(s, path.c_str(), quality);
        if (rc != 0) error = path + ": " + IMG_GetError();
    }
    // Frees only the wrapper; the pixels still belong to the cairo surface.
    SDL_FreeSurface(s);
    return rc == 0;
}

std::optional<PictureSize> readPictureSize(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return std::nullopt;
    std::vector<unsigned char> head(std::istreambuf_iterator<char>(in), {});
    static const unsigned char png[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    // 24 bytes reach to the end of the height: IHDR at 12, width at 16, height at 20.
    if (head.size() >= 24 && std::equal(png, png + 8, head.begin()) &&
        std::equal(head.begin() + 12, head.begin() + 16, "IHDR"))
        return PictureSize{static_cast<int>(bigEndian32(&head[16])),
                           static_cast<int>(bigEndian32(&head[20]))};
    if (head.size() > 4 && head[0] == 0xFF && head[1] == 0xD8) return jpegSize(head);
    return std::nullopt;
}

}  // namespace assetgen
