#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace tide {

// An owned picture in memory: RGBA8888, four bytes per pixel in the order
// R, G, B, A, straight (not premultiplied) alpha, rows from the top down with
// no padding. The SDL renderer uploads these; tests and tools write them out.
struct PixelBuffer {
    int width = 0;
    int height = 0;
    std::vector<uint8_t> rgba;

    bool empty() const { return width <= 0 || height <= 0; }
    // True when the size is positive and rgba holds exactly width x height pixels.
    bool isValid() const {
        return width > 0 && height > 0 &&
               rgba.size() == static_cast<size_t>(width) * static_cast<size_t>(height) * 4;
    }
    // Byte offset of pixel (x, y) in rgba; no bounds check.
    size_t offset(int x, int y) const {
        return (static_cast<size_t>(y) * static_cast<size_t>(width) + static_cast<size_t>(x)) * 4;
    }
};

}  // namespace tide
