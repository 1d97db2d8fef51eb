#pragma once

#include <optional>
#include <string>

#include "engine/services/PixelBuffer.h"

namespace tide {

// Reading and writing picture files by full path (SDL2_image inside). None of
// these needs a window or a video device. Main thread only.

struct ImageSize {
    int width = 0;
    int height = 0;
};

// The pixel size of a picture file. PNG files are sized from their header
// (the first 24 bytes) without decoding; other formats (JPEG, ...) are decoded
// and the pixels thrown away. Nullopt, logged, when the file cannot be read or
// is not a picture.
std::optional<ImageSize> readImageSize(const std::string& path);

// Decodes a picture file to RGBA8888. Nullopt, logged, on failure.
std::optional<PixelBuffer> decodeImage(const std::string& path);

// Writes the buffer as a PNG file. False, logged, when the buffer is invalid
// or the file cannot be written.
bool writePng(const PixelBuffer& pixels, const std::string& path);
// Writes the buffer as a JPEG file of the given quality (1..100); alpha is
// dropped. False, logged, on failure.
bool writeJpeg(const PixelBuffer& pixels, const std::string& path, int quality = 90);

}  // namespace tide
