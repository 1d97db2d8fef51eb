/*
 * Checks the geometry that layOutSheet gives and the text that sheetPlist makes from a layout. The
 * first test compares the placed frames with the input and with one another. The second builds its
 * SheetLayout by hand, so it doesn't depend on how frames are packed. It looks for fragments of
 * the plist, some of which include line breaks and indentation, so a change of whitespace there
 * fails it too.
 */
#include "tools/assetgen/SheetLayout.h"

#include <gtest/gtest.h>

namespace assetgen {
namespace {

// Frames count as overlapping when the gap between them is below pad on both axes at once. With
// pad 2, a frame at x 2 that is 60 wide and one at x 64 are apart, since 64 < 2 + 60 + 2 is false.
bool overlap(const FrameRect& a, const FrameRect& b, int pad) {
    return a.x < b.x + b.width + pad && b.x < a.x + a.width + pad && a.y < b.y + b.height + pad &&
           b.y < a.y + a.height + pad;
}

// Mixed sizes, as in the shop's sheet: every frame keeps its size, lies inside
// the atlas with its padding, and keeps the padding from every other frame.
TEST(SheetLayoutTest, FramesKeepTheirSizeInsideTheAtlasApart) {
    std::vector<FrameRect> frames;
    const int sizes[][2] = {{380, 90}, {560, 90}, {44, 44}, {110, 90}, {110, 90}, {140, 56},
                            {30, 40},  {130, 60}, {520, 6}, {48, 56},  {60, 44}};
    for (size_t i = 0; i < sizeof sizes / sizeof sizes[0]; ++i)
        frames.push_back({"f" + std::to_string(i), 0, 0, sizes[i][0], sizes[i][1]});
    const int pad = 2;
    SheetLayout layout = layOutSheet(frames, pad);
    // Must stop the test on a mismatch, as the loop indexes layout.frames by the input's
    // positions.
    ASSERT_EQ(layout.frames.size(), frames.size());
    for (size_t i = 0; i < frames.size(); ++i) {
        const FrameRect& f = layout.frames[i];
        EXPECT_EQ(f.name, frames[i].name);
        EXPECT_EQ(f.width, frames[i].width);
        EXPECT_EQ(f.height, frames[i].height);
        EXPECT_GE(f.x, pad);
        EXPECT_GE(f.y, pad);
        EXPECT_LE(f.x + f.width + pad, layout.width);
        EXPECT_LE(f.y + f.height + pad, layout.height);
        // Comparing with earlier frames alone covers each pair once, because overlap is symmetric.
        for (size_t j = 0; j < i; ++j)
            EXPECT_FALSE(overlap(f, layout.frames[j], pad))
                << f.name << " / " << layout.frames[j].name;
    }
}

TEST(SheetLayoutTest, PlistIsFormatTwoWithEveryFrame) {
    SheetLayout layout;
    layout.width = 130;
    layout.height = 64;
    layout.frames = {{"10.png", 2, 2, 60, 60}, {"a&b.png", 64, 2, 60, 60}};
    std::string plist = sheetPlist(layout, "bubblepic.png");
    EXPECT_NE(plist.find("<key>10.png</key>"), std::string::npos);
    EXPECT_NE(plist.find("<string>{{2,2},{60,60}}</string>"), std::string::npos);
    // A bare & would make the XML malformed, so names have to be escaped.
    EXPECT_NE(plist.find("<key>a&amp;b.png</key>"), std::string::npos);
    EXPECT_NE(plist.find("<key>rotated</key>\n            <false/>"), std::string::npos);
    EXPECT_NE(plist.find("<key>sourceSize</key>\n            <string>{60,60}</string>"),
              std::string::npos);
    EXPECT_NE(plist.find("<key>format</key>\n        <integer>2</integer>"), std::string::npos);
    EXPECT_NE(plist.find("<string>bubblepic.png</string>"), std::string::npos);
    EXPECT_NE(plist.find("<string>{130,64}</string>"), std::string::npos);
}

}  // namespace
}  // namespace assetgen
