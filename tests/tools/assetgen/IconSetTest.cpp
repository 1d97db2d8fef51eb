// The game's icon set for the desktop: every size of the hicolor theme, a
// picture in each (a transparent margin round an opaque tile), and the
// scalable one where cairo writes SVG.
#include "tools/assetgen/IconSet.h"

#include <cairo.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "tests/support/TempFolder.h"
#include "tools/assetgen/PictureFile.h"

namespace assetgen {
namespace {

// Becomes the base name of the icon files, so the tests look for it with ".png" or ".svg" added.
constexpr const char* kName = "org.example.icon";

// Uses EXPECT because gtest's ASSERT macros return without a value and would not compile here.
// After a failed load the calling test goes on with whatever style the manifest holds.
Style gameStyle() {
    Manifest m;
    std::string error;
    EXPECT_TRUE(loadManifest(ZX_MANIFEST, m, error)) << error;
    return m.style;
}

// The alpha of pixel (x, y) of an ARGB32 surface.
int alphaAt(cairo_surface_t* s, int x, int y) {
    // The stride counts bytes and may exceed four per pixel, so the row is found before the cast
    // to 32-bit pixels. Cairo keeps ARGB32 as native-endian words with alpha in the top byte, so
    // the shift works on either byte order.
    const unsigned char* row =
        cairo_image_surface_get_data(s) + y * cairo_image_surface_get_stride(s);
    return reinterpret_cast<const uint32_t*>(row)[x] >> 24;
}

TEST(IconSetTest, WritesEverySizeOfTheThemeWithTheTileInIt) {
    tide::test::TempFolder out("zx-icons");
    ASSERT_TRUE(out.ok());
    IconSetReport report;
    ASSERT_TRUE(writeIconSet(gameStyle(), kName, out.path(), report))
        << (report.errors.empty() ? "" : report.errors.front());
    EXPECT_TRUE(report.errors.empty());
    // One PNG for each size, plus the SVG when this cairo can write it.
    EXPECT_EQ(report.files.size(), iconSizes().size() + (canWriteScalableIcon() ? 1 : 0));
    EXPECT_EQ(iconSizes().front(), 16);
    EXPECT_EQ(iconSizes().back(), 512);

    // Each file is read twice: once for its size alone, then decoded by cairo for the alpha
    // samples.
    for (int side : iconSizes()) {
        const std::string size = std::to_string(side) + "x" + std::to_string(side);
        const std::string file = out.file("hicolor/" + size + "/apps/" + kName + ".png");
        auto read = readPictureSize(file);
        ASSERT_TRUE(read) << file;
        EXPECT_EQ(read->width, side) << file;
        EXPECT_EQ(read->height, side) << file;
        cairo_surface_t* png = cairo_image_surface_create_from_png(file.c_str());
        ASSERT_EQ(cairo_surface_status(png), CAIRO_STATUS_SUCCESS) << file;
        EXPECT_EQ(alphaAt(png, 0, 0), 0) << size << ": the corner should stay clear";
        EXPECT_EQ(alphaAt(png, side / 2, side / 2), 255) << size << ": the middle is the tile";
        // Samples the tile near its lower edge, so a tile that is too short or sits too high
        // fails. For side 16 this is row 13, with two rows below it; for side 512 it is row 478,
        // with 33 below.
        EXPECT_EQ(alphaAt(png, side / 2, side - 2 - side / 16), 255) << size;
        cairo_surface_destroy(png);
    }
}

TEST(IconSetTest, ScalableIconIsAnSvgDocumentInPixels) {
    if (!canWriteScalableIcon()) GTEST_SKIP() << "this cairo has no SVG surface";
    tide::test::TempFolder out("zx-icons");
    ASSERT_TRUE(out.ok());
    IconSetReport report;
    ASSERT_TRUE(writeIconSet(gameStyle(), kName, out.path(), report));
    std::ifstream in(out.file(std::string("hicolor/scalable/apps/") + kName + ".svg"));
    std::stringstream text;
    text << in.rdbuf();
    const std::string svg = text.str();
    // Searching backwards from position 0 can match only at the very start, so nothing may precede
    // the XML declaration.
    EXPECT_EQ(svg.rfind("<?xml", 0), 0u);
    EXPECT_NE(svg.find("<svg"), std::string::npos);
    EXPECT_NE(svg.find("viewBox=\"0 0 128 128\""), std::string::npos);
    // Looks for any attribute value ending in "pt", the unit cairo's SVG surfaces use unless told
    // otherwise.
    EXPECT_EQ(svg.find("pt\""), std::string::npos) << "sized in points, not pixels";
    EXPECT_NE(svg.find("</svg>"), std::string::npos);
}

// A folder that cannot be made: every icon fails with its name, nothing throws.
TEST(IconSetTest, UnwritableFolderFailsEachIconWithItsName) {
    tide::test::TempFolder out("zx-icons");
    ASSERT_TRUE(out.ok());
    // An ordinary file holding the name "hicolor" stops the folder from being made even for a user
    // whom permissions would not stop.
    std::ofstream(out.file("hicolor")) << "a file where the theme folder goes";
    IconSetReport report;
    EXPECT_FALSE(writeIconSet(gameStyle(), kName, out.path(), report));
    EXPECT_TRUE(report.files.empty());
    // The count shows that the writer goes on after the first failure. The first message names
    // 16x16 because the sizes start there.
    ASSERT_EQ(report.errors.size(), iconSizes().size() + (canWriteScalableIcon() ? 1 : 0));
    EXPECT_NE(report.errors.front().find("16x16"), std::string::npos) << report.errors.front();
}

}  // namespace
}  // namespace assetgen
