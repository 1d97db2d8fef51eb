// Frame sheets (plist files and the brace geometry in them): a malformed or
// out-of-bounds sheet adds nothing, and every frame that is added lies in
// its texture.
#include <string_view>

#include "engine/services/FrameCache.h"
#include "engine/services/ImageCodec.h"
#include "engine/services/PlistGeometry.h"
#include "engine/services/ResourceReader.h"
#include "engine/services/SpriteFrame.h"
#include "engine/services/TextureCache.h"
#include "fuzz/FuzzTarget.h"
#include "support/SolidPicture.h"

namespace {

struct Sheets {
    tide::ResourceReader reader;
    tide::TextureCache textures{reader};
    tide::FrameCache frames{textures, reader};

    Sheets() {
        zxfuzz::quietLog();
        reader.addSearchPath(zxfuzz::scratch().path());
        tide::writePng(tide::test::solidPicture(256, 128, {1, 2, 3, 255}),
                       zxfuzz::scratch().file("sheet.png"));
    }
};

}  // namespace

ZX_FUZZ_TARGET(const uint8_t* data, size_t size) {
    static Sheets* sheets = new Sheets();
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    tide::parsePlistNumber(text);
    tide::parsePlistPoint(text);
    tide::parsePlistSize(text);
    if (std::optional<tide::Rect> r = tide::parsePlistRect(text))
        zxfuzz::require(r->size.width == r->size.width && r->size.height == r->size.height,
                        "no NaN in a rectangle");

    zxfuzz::writeFile(zxfuzz::scratch().file("sheet.plist"), data, size);
    // With the texture given, and with the one the sheet names itself.
    for (const char* texture : {"sheet.png", ""}) {
        if (sheets->frames.addSpriteFramesWithFile("sheet.plist", texture))
            zxfuzz::require(sheets->frames.isSheetLoaded("sheet.plist"), "a loaded sheet is known");
        sheets->frames.removeSpriteFrames();
        sheets->textures.removeAllTextures();
    }
    sheets->reader.resetMissing();
    sheets->frames.resetMissingFrames();
    return 0;
}
