/*
 * Checks how text is broken into lines, measured and drawn into pixel buffers with fonts found on
 * the machine. Installed fonts differ, so most expectations relate results to one another instead
 * of naming pixel sizes: heights come from fontHeight and lineSkip, wrapped lines are measured
 * again without a box, and a drawn buffer must have the measured size rounded up. Wrapping is also
 * checked by joining the lines and comparing them with the source text.
 */
#include "engine/services/FontLibrary.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <limits>
#include <string>
#include <vector>

namespace tide {
namespace {

// A box side of 0 leaves that side to the text: Size() means no wrapping, and Size(400, 0) wraps
// at 400 and lets the height grow.
TextStyle style(float size, Size box = Size(), TextStyle::HAlign h = TextStyle::HAlign::Left,
                TextStyle::VAlign v = TextStyle::VAlign::Top) {
    TextStyle s;
    s.fontName = "Arial-boldMT";
    s.fontSize = size;
    s.box = box;
    s.hAlign = h;
    s.vAlign = v;
    return s;
}

// Columns [first, last] that hold any visible pixel, or {-1, -1}.
std::pair<int, int> inkColumns(const PixelBuffer& p) {
    // Both ends are inclusive. The fourth byte of a pixel is its alpha, and one pixel with alpha
    // above 0 is enough, so the scan leaves the column at the first hit.
    int first = -1, last = -1;
    for (int x = 0; x < p.width; ++x)
        for (int y = 0; y < p.height; ++y)
            if (p.rgba[p.offset(x, y) + 3] > 0) {
                if (first < 0) first = x;
                last = x;
                break;
            }
    return {first, last};
}

// The same scan turned by 90 degrees: first and last row with ink, or {-1, -1} for a blank
// picture.
std::pair<int, int> inkRows(const PixelBuffer& p) {
    int first = -1, last = -1;
    for (int y = 0; y < p.height; ++y)
        for (int x = 0; x < p.width; ++x)
            if (p.rgba[p.offset(x, y) + 3] > 0) {
                if (first < 0) first = y;
                last = y;
                break;
            }
    return {first, last};
}

// Line breaks drop spaces, so texts are compared without them where the number dropped is not the
// point.
std::string withoutSpaces(std::string s) {
    s.erase(std::remove(s.begin(), s.end(), ' '), s.end());
    return s;
}

class FontLibraryTest : public ::testing::Test {
  protected:
    // Each test gets its own library, so a font file mapped to a name in one test does not reach
    // another.
    FontLibrary fonts_;
};

TEST_F(FontLibraryTest, GameFontNameFindsAnInstalledChineseFont) {
    for (const char* name : {"Arial-boldMT", "Helvetica", ""}) {
        SCOPED_TRACE(name);
        const std::string file = fonts_.fontFile(name);
        ASSERT_FALSE(file.empty());
        EXPECT_TRUE(std::filesystem::exists(file));
        // One file must serve both scripts, since the game's texts mix Chinese with Latin letters
        // and digits.
        EXPECT_TRUE(fonts_.hasGlyphs("金币", name));
        EXPECT_TRUE(fonts_.hasGlyphs("Gold 1,234", name));
    }
}

TEST_F(FontLibraryTest, SingleLineHasTheTextsOwnSize) {
    const TextStyle s = style(30);
    const Size one = fonts_.measure("Gold", s);
    EXPECT_GT(one.width, 0);
    EXPECT_EQ(one.height, fonts_.fontHeight(s));
    EXPECT_GT(fonts_.measure("Gold Gold", s).width, one.width);
    EXPECT_GT(fonts_.measure("Gold", style(60)).width, one.width);
    EXPECT_EQ(fonts_.measure("", s), Size(0, 0));
    // A fixed box keeps its size even with nothing in it; without a box, empty text takes no room
    // at all.
    EXPECT_EQ(fonts_.measure("", style(30, Size(100, 50))), Size(100, 50));

    const Size two = fonts_.measure("Gold\nRuby Ruby", s);
    EXPECT_EQ(two.width, fonts_.measure("Ruby Ruby", s).width) << "the widest line";
    // The first line takes a full font height and each further line adds one line skip.
    EXPECT_EQ(two.height, fonts_.fontHeight(s) + fonts_.lineSkip(s));
}

TEST_F(FontLibraryTest, WrapsWordsInsideTheBoxWidth) {
    const TextStyle s = style(30, Size(400, 0), TextStyle::HAlign::Center);
    const std::string text =
        "You do not have enough rubies for this. Would you like to buy some more now?";
    const Size size = fonts_.measure(text, s);
    // The box width is reported even if no line fills it.
    EXPECT_EQ(size.width, 400);
    EXPECT_GT(size.height, fonts_.fontHeight(s));

    const std::vector<std::string> lines = fonts_.layoutLines(text, s);
    ASSERT_GT(lines.size(), 1u);
    // Three lines, for example, give one font height plus two line skips.
    EXPECT_EQ(size.height, fonts_.fontHeight(s) + fonts_.lineSkip(s) * (lines.size() - 1));
    std::string joined;
    for (const std::string& line : lines) {
        SCOPED_TRACE(line);
        // Measured with a style that has no box, because with one the answer would be the box
        // width whatever the line holds.
        EXPECT_LE(fonts_.measure(line, style(30)).width, 400);
        EXPECT_NE(line.front(), ' ');
        EXPECT_NE(line.back(), ' ');
        // One space is put back for each break, so the comparison below fails if a break drops a
        // word or more than one space.
        joined += (joined.empty() ? "" : " ") + line;
    }
    EXPECT_EQ(joined, text) << "only the spaces at the breaks are dropped";

    // A box height fixes the content size whatever the text needs.
    EXPECT_EQ(fonts_.measure(text, style(30, Size(400, 60))), Size(400, 60));
}

TEST_F(FontLibraryTest, ChineseTextBreaksBetweenCharacters) {
    const std::string text = "金币不足，是否前往商店购买更多的金币和钻石？";
    const TextStyle s = style(30, Size(200, 0));
    const std::vector<std::string> lines = fonts_.layoutLines(text, s);
    ASSERT_GT(lines.size(), 1u);
    std::string joined;
    for (const std::string& line : lines) {
        SCOPED_TRACE(line);
        EXPECT_LE(fonts_.measure(line, style(30)).width, 200);
        // rfind with position 0 can match only at the very start, which makes it a test for how
        // the line begins: 0 means it starts with the mark.
        EXPECT_NE(line.rfind("，", 0), 0u) << "closing punctuation never starts a line";
        EXPECT_NE(line.rfind("？", 0), 0u);
        joined += line;
    }
    EXPECT_EQ(joined, text) << "no character is lost or added";
    // Each full line is packed: the next character would not have fitted.
    EXPECT_GT(fonts_.measure(lines[0] + "金", style(30)).width, 200);

    // Chinese characters fill the rest of a line that starts with a word.
    const std::vector<std::string> mixed = fonts_.layoutLines("Gold " + text, s);
    // The Chinese run must not move to the next line as if it were one long word.
    EXPECT_EQ(mixed[0].rfind("Gold 金币", 0), 0u) << mixed[0];
}

TEST_F(FontLibraryTest, PunctuationStaysWithItsCharacter) {
    // The box holds exactly the first four characters, so a plain break would
    // start the second line with the punctuation mark.
    struct Case {
        const char* text;
        // The start of the text whose measured width becomes the box width.
        const char* fitting;
        // In the first case the comma may not start a line, so the fourth character moves down
        // with it. In the second the opening bracket fits, but may not end a line, so it moves
        // down to the character it belongs to. The third shows that an ASCII mark follows the same
        // rule as a full-width one.
        std::vector<std::string> lines;
    } cases[] = {
        {"金金金金，金", "金金金金", {"金金金", "金，金"}},
        {"金金金「金", "金金金「", {"金金金", "「金"}},
        {"金金金金!", "金金金金", {"金金金", "金!"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        const float width = fonts_.measure(c.fitting, style(30)).width;
        EXPECT_EQ(fonts_.layoutLines(c.text, style(30, Size(width, 0))), c.lines);
    }
}

TEST_F(FontLibraryTest, OverlongWordsAndMixedTextWrapWithinTheBox) {
    struct Case {
        const char* text;
        float width;
    } cases[] = {
        {"Supercalifragilisticexpialidocious", 120},
        {"Get 100金币now", 90},
        {"x", 1},  // narrower than one letter: still one letter per line
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        const std::vector<std::string> lines =
            fonts_.layoutLines(c.text, style(24, Size(c.width, 0)));
        std::string joined;
        for (const std::string& line : lines) {
            ASSERT_FALSE(line.empty());
            // Laid out again in a box half a pixel wide, a line falls apart at every place where
            // it can break. If it stays whole it is a single character, which is allowed to be
            // wider than the box.
            const bool oneCharacter =
                fonts_.layoutLines(line, style(24, Size(0.5f, 0))).size() == 1;
            if (!oneCharacter) {
                EXPECT_LE(fonts_.measure(line, style(24)).width, c.width) << line;
            }
            joined += line;
        }
        EXPECT_EQ(withoutSpaces(joined), withoutSpaces(c.text));
    }
    // The loop excuses any line that cannot be broken, so a layout that never split long words
    // would pass it. This check makes sure that the word really is split.
    EXPECT_GT(
        fonts_.layoutLines("Supercalifragilisticexpialidocious", style(24, Size(120, 0))).size(),
        1u);
    // Spaces that start a paragraph are the writer's; only those at breaks go.
    EXPECT_EQ(fonts_.layoutLines("  indented", style(24, Size(1000, 0))),
              std::vector<std::string>{"  indented"});
}

TEST_F(FontLibraryTest, InvalidInputIsDrawnSafely) {
    // The bytes break UTF-8 in different ways: a byte that no sequence may hold, a lead byte
    // without its follower, a sequence cut short and an encoded surrogate. "end" is a literal of
    // its own because a hex escape would take its e as one more digit.
    const std::string broken = std::string("ok\xff\xc3(\xe4\xb8", 7) + "\xed\xa0\x80" + "end";
    const std::vector<std::string> lines = fonts_.layoutLines(broken, style(20));
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_EQ(lines[0].substr(0, 2), "ok");
    EXPECT_NE(lines[0].find("\xef\xbf\xbd"), std::string::npos) << "shown as U+FFFD";
    PixelBuffer out;
    EXPECT_TRUE(fonts_.render(broken, style(20), Color3B::white(), out));

    // NaN compares false with everything, so a plain test for sizes below or equal to 0 would let
    // it through.
    for (float size : {0.f, -3.f, 1e6f, std::numeric_limits<float>::quiet_NaN()}) {
        SCOPED_TRACE(size);
        EXPECT_EQ(fonts_.measure("abc", style(size)), Size(0, 0));
        EXPECT_FALSE(fonts_.render("abc", style(size), Color3B::white(), out));
    }
    // The font size is fine here; the width of the box alone makes the drawing fail.
    EXPECT_FALSE(fonts_.render("abc", style(20, Size(100000, 10)), Color3B::white(), out));
}

TEST_F(FontLibraryTest, RenderMatchesMeasureAndAligns) {
    const std::string text = "金币 Gold";
    // The styles cover no box, a wide box, a box with fractional sides and a narrow one that
    // forces wrapping.
    for (const TextStyle& s : {style(30), style(30, Size(400, 0)), style(24, Size(301.5f, 99.2f)),
                               style(30, Size(200, 0))}) {
        const Size size = fonts_.measure("金币不足，是否前往商店 " + text, s);
        PixelBuffer out;
        ASSERT_TRUE(fonts_.render("金币不足，是否前往商店 " + text, s, Color3B{255, 200, 0}, out));
        // Sizes are rounded up so that no part of the text area is cut off: the 301.5 by 99.2 box
        // becomes 302 by 100 pixels.
        EXPECT_EQ(out.width, static_cast<int>(std::ceil(size.width)));
        EXPECT_EQ(out.height, static_cast<int>(std::ceil(size.height)));
        ASSERT_TRUE(out.isValid());
        const auto [first, last] = inkColumns(out);
        EXPECT_GE(first, 0) << "something is drawn";
        // Every pixel carries the text colour, even a fully transparent one; the glyph shapes are
        // in the alpha byte alone.
        for (size_t i = 0; i < out.rgba.size(); i += 4) {
            ASSERT_EQ(out.rgba[i], 255);
            ASSERT_EQ(out.rgba[i + 1], 200);
            ASSERT_EQ(out.rgba[i + 2], 0);
        }
    }

    // Much larger than the text, so that the three alignments land far apart.
    const Size box(400, 200);
    struct Case {
        TextStyle::HAlign h;
        TextStyle::VAlign v;
    } cases[] = {{TextStyle::HAlign::Left, TextStyle::VAlign::Top},
                 {TextStyle::HAlign::Center, TextStyle::VAlign::Center},
                 {TextStyle::HAlign::Right, TextStyle::VAlign::Bottom}};
    std::vector<std::pair<int, int>> columns, rows;
    for (const Case& c : cases) {
        PixelBuffer out;
        ASSERT_TRUE(fonts_.render(text, style(30, box, c.h, c.v), Color3B::white(), out));
        ASSERT_EQ(out.width, 400);
        ASSERT_EQ(out.height, 200);
        columns.push_back(inkColumns(out));
        rows.push_back(inkRows(out));
    }
    // Taken from the left-aligned picture; the same text has about the same ink width in the other
    // two, so half of it leads from the first column to the middle.
    const int inkWidth = columns[0].second - columns[0].first;
    EXPECT_LT(columns[0].first, 10);
    EXPECT_NEAR(columns[1].first + inkWidth / 2, 200, 10);
    EXPECT_GT(columns[2].second, 390);
    EXPECT_LT(rows[0].first, 20);
    // The middle of the ink should be near 200 / 2 = 100. The tolerance leaves room for a line
    // height that the ink does not fill evenly.
    EXPECT_NEAR((rows[1].first + rows[1].second) / 2, 100, 15);
    EXPECT_GT(rows[2].second, 180);

    PixelBuffer empty;
    // Drawing nothing counts as success with an empty buffer, unlike a bad size, which fails.
    EXPECT_TRUE(fonts_.render("", style(30), Color3B::white(), empty));
    EXPECT_TRUE(empty.empty());
}

TEST_F(FontLibraryTest, FontNameCanBeMappedToAnotherFile) {
    const char* dejavu = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";
    // The test needs a font without Chinese glyphs at a known path, and is skipped on machines
    // that lack it.
    if (!std::filesystem::exists(dejavu)) GTEST_SKIP() << "DejaVu Sans not installed";
    ASSERT_TRUE(fonts_.setFontFile("Latin", dejavu));
    EXPECT_EQ(fonts_.fontFile("Latin"), dejavu);
    EXPECT_TRUE(fonts_.hasGlyphs("Gold", "Latin"));
    // A mapped name answers for its own file alone and does not borrow glyphs from the default
    // font.
    EXPECT_FALSE(fonts_.hasGlyphs("金币", "Latin"));
    EXPECT_TRUE(fonts_.hasGlyphs("金币", "Arial-boldMT")) << "other names keep the default";
    EXPECT_FALSE(fonts_.setFontFile("Broken", "/nonexistent/font.ttf"));
    // A mapping that failed must not leave the name pointing at the unusable path.
    EXPECT_NE(fonts_.fontFile("Broken"), "/nonexistent/font.ttf");
}

}  // namespace
}  // namespace tide
