/*
 * Checks a label that draws its text from a picture cut into equal cells, the first cell standing
 * for a given start character. Layout and drawing are tested apart: each character takes up one
 * cell of width, but only those the map covers give a quad. The drawing tests run the scene
 * through a RecordingRenderer and compare the source and destination of each quad. The last test
 * takes map sizes and start characters to the limits of int.
 */
#include "engine/widgets/LabelAtlas.h"

#include <gtest/gtest.h>

#include <climits>
#include "RecordingRenderer.h"

#include "support/EngineHarness.h"
#include "support/PngHeader.h"
#include "support/TempAssets.h"

namespace tide {
namespace {

class LabelAtlasTest : public ::testing::Test {
  protected:
    test::EngineHarness h;
    test::TempAssets assets;
    test::RecordingRenderer renderer;
};

TEST_F(LabelAtlasTest, SizeCountsEveryCharacterAndOnlyMappedOnesDraw) {
    assets.picture("level_number.png", 280, 50);  // '0' to '9' in one row
    // Width is 28 for each character, drawn or not: "12:5" is 4 x 28 = 112 with three quads. The
    // Chinese text is split into two literals because a hex escape would otherwise take in the "1"
    // after it.
    struct Case {
        const char* text;
        float width;
        size_t drawn;
    } cases[] = {
        {"7", 28, 1},
        {"1234", 112, 4},
        {"12:5", 112, 3},  // ':' would be the eleventh glyph: past the map
        {" 9/", 84, 1},    // both below '0'
        {"", 0, 0},
        {"\xE9\x87\x91"
         "1",
         56, 1},  // a Chinese character is one cell
        // An overlong '1' is two bad bytes, not a digit.
        {"\xC0\xB1", 56, 0},
    };
    // The 280 x 50 map holds ten cells of 28 x 50. One label serves all the cases, so each also
    // checks that setString replaces the last text.
    LabelAtlas* label = LabelAtlas::create("", "level_number.png", 28, 50, '0');
    ASSERT_NE(label, nullptr);
    EXPECT_EQ(label->glyphCount(), 10);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        label->setString(c.text);
        EXPECT_EQ(label->getContentSize(), Size(c.width, 50));
        EXPECT_EQ(label->drawnCharacterCount(), c.drawn);
    }
}

TEST_F(LabelAtlasTest, OneQuadPerMappedCharacterFromItsCellOfTheMap) {
    // Three glyphs a row, four rows: '0' '1' '2' / '3' '4' '5' / '6' '7' '8' / '9' ...
    assets.picture("digits.png", 84, 200);
    Scene* scene = h.runNewScene();
    LabelAtlas* label = LabelAtlas::create("7-5", "digits.png", 28, 50, '0');
    label->setColor(Color3B{10, 20, 30});
    scene->addChild(label);
    renderer.drawTree(scene);
    ASSERT_EQ(renderer.calls.size(), 2u);  // '-' is skipped
    // '7' is cell 7: column 7 % 3 = 1 and row 7 / 3 = 2, so its corner is at (28, 100).
    EXPECT_EQ(renderer.calls[0].quad.region, Rect(28, 100, 28, 50));
    EXPECT_EQ(renderer.calls[0].quad.destination, Rect(0, 0, 28, 50));
    EXPECT_EQ(renderer.calls[1].quad.region, Rect(56, 50, 28, 50));
    // The skipped '-' still takes its 28 units, so '5' lands at 56.
    EXPECT_EQ(renderer.calls[1].quad.destination, Rect(56, 0, 28, 50));
    EXPECT_EQ(renderer.calls[1].quad.texture, label->getTexture());
    EXPECT_EQ(renderer.calls[1].quad.color, (Color3B{10, 20, 30}));
}

TEST_F(LabelAtlasTest, MissingMapKeepsTheLayoutAndDrawsNothing) {
    Scene* scene = h.runNewScene();
    LabelAtlas* label = LabelAtlas::create("123", "no_such_map.png", 28, 50, '0');
    ASSERT_NE(label, nullptr);
    scene->addChild(label);
    EXPECT_EQ(label->getContentSize(), Size(84, 50));
    renderer.drawTree(scene);
    EXPECT_TRUE(renderer.calls.empty());
    EXPECT_EQ(h.engine().missingResourceCount(), 1u);
    // A cell without width is refused with null, unlike a map that cannot be found, which still
    // gives a label.
    EXPECT_EQ(LabelAtlas::create("1", "no_such_map.png", 0, 50, '0'), nullptr);
}

TEST_F(LabelAtlasTest, HugeMapsAndFarStartCharactersNeverOverflow) {
    assets.text("max.png", test::pngHeaderOnly(8192, 8192));
    assets.text("nearly2g.png", test::pngHeaderOnly(0x7FFFFFFF, 0x7FFFFFFF));
    assets.picture("digits.png", 280, 50);
    // With INT_MIN as the start, '1' less the start is 49 + 2147483648, more than an int can hold;
    // a wrapped result could pass for a cell. The largest count here, 8192 x 8192 = 67108864,
    // still fits.
    struct Case {
        const char* map;
        int startChar;
        int glyphs;
        size_t drawn;  // of "19"
    } cases[] = {
        {"max.png", '0', 8192 * 8192, 2},     {"nearly2g.png", '0', 0, 0},  // refused as a picture
        {"digits.png", INT_MIN, 280 * 50, 0}, {"digits.png", INT_MAX, 280 * 50, 0},
        {"max.png", INT_MIN, 8192 * 8192, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.map) + " from " + std::to_string(c.startChar));
        LabelAtlas* label = LabelAtlas::create("19", c.map, 1, 1, c.startChar);
        ASSERT_NE(label, nullptr);
        EXPECT_EQ(label->glyphCount(), c.glyphs);
        EXPECT_EQ(label->drawnCharacterCount(), c.drawn);
    }
    EXPECT_EQ(h.engine().missingResourceCount(), 1u) << "the refused map is a missing resource";
}

}  // namespace
}  // namespace tide
