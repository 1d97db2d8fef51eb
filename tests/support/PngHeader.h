#pragma once

#include <cstdint>
#include <string>

namespace tide::test {

// The CRC-32 of PNG chunks over bytes[from, from + length).
inline uint32_t pngCrc(const std::string& bytes, size_t from, size_t length) {
    uint32_t crc = 0xFFFFFFFFu;
    for (size_t i = from; i < from + length; ++i) {
        crc ^= static_cast<uint8_t>(bytes[i]);
        for (int k = 0; k < 8; ++k) crc = (crc >> 1) ^ (0xEDB88320u & (0u - (crc & 1u)));
    }
    return ~crc;
}

inline void putBigEndian32(std::string& bytes, size_t at, uint32_t value) {
    for (int i = 0; i < 4; ++i) bytes[at + i] = static_cast<char>(value >> (24 - 8 * i));
}

// `png` (a whole PNG file, or its first 33 bytes) with its IHDR claiming
// another size and its CRC made right again, so that only the size can be
// what a reader refuses.
inline std::string pngClaiming(std::string png, uint32_t width, uint32_t height) {
    putBigEndian32(png, 16, width);
    putBigEndian32(png, 20, height);
    putBigEndian32(png, 29, pngCrc(png, 12, 17));
    return png;
}

// A PNG signature and IHDR (8-bit RGBA) of the given size and nothing else:
// enough to be sized, never decoded.
inline std::string pngHeaderOnly(uint32_t width, uint32_t height) {
    std::string bytes("\x89PNG\r\n\x1a\n\0\0\0\x0dIHDR\0\0\0\0\0\0\0\0\x08\x06\0\0\0\0\0\0\0", 33);
    return pngClaiming(bytes, width, height);
}

}  // namespace tide::test
