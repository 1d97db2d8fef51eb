// Picture headers and decoding: any bytes give a size within the cap or a
// refusal, and a decode agrees with the header it was sized from.
#include "engine/services/ImageCodec.h"
#include "fuzz/FuzzTarget.h"

ZX_FUZZ_TARGET(const uint8_t* data, size_t size) {
    std::optional<tide::ImageSize> header = tide::readImageSizeFromMemory(data, size);
    if (header)
        zxfuzz::require(header->width >= 1 && header->width <= tide::kMaxImageSide &&
                            header->height >= 1 && header->height <= tide::kMaxImageSide,
                        "a size within the cap");
    std::optional<tide::PixelBuffer> pixels = tide::decodeImageFromMemory(data, size);
    if (pixels) {
        zxfuzz::require(header.has_value(), "nothing decodes that has no header");
        zxfuzz::require(pixels->isValid(), "a whole pixel buffer");
        zxfuzz::require(pixels->width == header->width && pixels->height == header->height,
                        "the decoded size is the header's");
    }
    return 0;
}
