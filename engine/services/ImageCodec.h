#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>

#include "engine/services/PixelBuffer.h"

namespace tide {

// Reading and writing picture files. A picture is a PNG or a JPEG file,
// recognised by its first bytes whatever its name says; nothing else is
// decoded. Sizes come from the header alone, and a picture wider or taller
// than kMaxImageSide is refused before a byte of pixels is allocated, so no
// file can make a load hang or ask for more than 256 MB. None of these needs
// a window or a video device; nothing throws. The readers may be called from
// any thread; the writers from the main thread only.

// The largest width and height accepted.
constexpr int kMaxImageSide = 8192;
// Files larger than this are refused unread (no picture of the game is near it).
constexpr size_t kMaxImageFileBytes = size_t(64) << 20;

enum class ImageFormat { Png, Jpeg };

struct ImageSize {
    int width = 0;
    int height = 0;
};

// The format the bytes start with; nullopt for anything but PNG or JPEG.
std::optional<ImageFormat> sniffImageFormat(const uint8_t* data, size_t size);

// The size from the header of a picture in memory, without decoding it.
// Nullopt, with the reason in `why` (when given), for another format, a
// broken header or a side of 0 or beyond kMaxImageSide. Logs nothing.
std::optional<ImageSize> readImageSizeFromMemory(const uint8_t* data, size_t size,
                                                 std::string* why = nullptr);
// Decodes a picture in memory to RGBA8888, straight into the returned
// buffer. Nullopt, with the reason in `why`, for whatever readImageSize
// refuses, truncated or damaged data. Logs nothing.
std::optional<PixelBuffer> decodeImageFromMemory(const uint8_t* data, size_t size,
                                                 std::string* why = nullptr);

// The same for a file by full path, reading no more of it than the header
// needs. Nullopt, logged with the path and the reason, on any failure.
std::optional<ImageSize> readImageSize(const std::string& path);
std::optional<PixelBuffer> decodeImage(const std::string& path);

// Writes the buffer as a PNG file. False, logged, when the buffer is invalid
// or the file cannot be written.
bool writePng(const PixelBuffer& pixels, const std::string& path);
// Writes the buffer as a JPEG file of the given quality (1..100); alpha is
// dropped. False, logged, on failure.
bool writeJpeg(const PixelBuffer& pixels, const std::string& path, int quality = 90);

}  // namespace tide
