// Character-map labels over a picture header of any size: the first 14 bytes
// are the map's width and height (32 bits each, big-endian, as in a PNG
// header), the cell's width and height (one byte each) and the start
// character (32 bits); the rest is the text.
#include <cstddef>

#include "engine/base/AutoreleasePool.h"
#include "engine/widgets/LabelAtlas.h"
#include "fuzz/FuzzEngine.h"
#include "support/PngHeader.h"

namespace {

uint32_t bigEndian32(const uint8_t* p) {
    return (uint32_t(p[0]) << 24) | (uint32_t(p[1]) << 16) | (uint32_t(p[2]) << 8) | uint32_t(p[3]);
}

}  // namespace

ZX_FUZZ_TARGET(const uint8_t* data, size_t size) {
    if (size < 14) return 0;
    tide::Engine& e = zxfuzz::engine();
    const std::string header = tide::test::pngHeaderOnly(bigEndian32(data), bigEndian32(data + 4));
    zxfuzz::writeFile(zxfuzz::scratch().file("map.png"),
                      reinterpret_cast<const uint8_t*>(header.data()), header.size());
    const int itemWidth = data[8], itemHeight = data[9];
    const int startChar = static_cast<int>(bigEndian32(data + 10));
    const std::string text = zxfuzz::text(data + 14, size - 14);

    e.textures().removeAllTextures();
    if (tide::LabelAtlas* label =
            tide::LabelAtlas::create(text, "map.png", itemWidth, itemHeight, startChar)) {
        zxfuzz::require(label->glyphCount() >= 0, "a glyph count is never negative");
        zxfuzz::require(label->drawnCharacterCount() <= text.size(), "at most a glyph a byte");
        label->setString(text + "0");
    }
    tide::AutoreleasePool::current().drain();
    e.resources().resetMissing();
    return 0;
}
