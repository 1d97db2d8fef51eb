#include "engine/backend/sdl/SdlOffscreen.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "TestPictures.h"
#include "engine/backend/sdl/SdlRenderer.h"
#include "engine/core/Layer.h"
#include "engine/services/ImageCodec.h"
#include "engine/widgets/Sprite.h"
#include "support/EngineHarness.h"

namespace tide {
namespace {

using test::colorNear;
using namespace test::colors;

// A white design area with a coloured 20 x 20 mark in each corner and a
// background taller than the design area (as the game's are), so that
// drawing outside the design area would show in the bars.
class SdlOffscreenTest : public ::testing::Test {
  protected:
    void SetUp() override {
        engine().resources().addSearchPath(pictures.dir());
        ASSERT_TRUE(pictures.write("tall.png", test::solidPicture(640, 1136, kWhite)));
        Scene* scene = harness.runNewScene();
        Sprite* background = Sprite::create("tall.png");
        background->setPosition(320, 480);
        scene->addChild(background);
        const struct {
            Color4B color;
            Vec2 at;
        } marks[] = {{kRed, {0, 0}}, {kGreen, {620, 0}}, {kBlue, {0, 940}}, {kYellow, {620, 940}}};
        for (const auto& m : marks) {
            auto* layer = ColorLayer::create(m.color, 20, 20);
            layer->setPosition(m.at);
            scene->addChild(layer);
        }
    }
    Engine& engine() { return harness.engine(); }

    test::EngineHarness harness;
    test::PictureFolder pictures;
};

TEST_F(SdlOffscreenTest, ShowAllLeavesBlackBarsAndTheWholeDesignArea) {
    const struct {
        int w, h;
        // The design area in pixels.
        int left, top, right, bottom;
    } cases[] = {
        {640, 960, 0, 0, 640, 960},
        // Scale 1.125: 720 x 1080, bars of 100 above and below.
        {720, 1280, 0, 100, 720, 1180},
        // Scale 1.125 again, bars of 600 left and right.
        {1920, 1080, 600, 0, 1320, 1080},
    };
    for (const auto& c : cases) {
        auto offscreen = SdlOffscreen::create(c.w, c.h);
        ASSERT_NE(offscreen, nullptr);
        offscreen->render(engine());
        SCOPED_TRACE(std::to_string(c.w) + " x " + std::to_string(c.h));
        auto at = [&](int x, int y) { return offscreen->pixelAt(x, y); };
        // Each design corner shows its mark, right at the edge.
        EXPECT_TRUE(colorNear(at(c.left + 1, c.bottom - 2), kRed));
        EXPECT_TRUE(colorNear(at(c.right - 2, c.bottom - 2), kGreen));
        EXPECT_TRUE(colorNear(at(c.left + 1, c.top + 1), kBlue));
        EXPECT_TRUE(colorNear(at(c.right - 2, c.top + 1), kYellow));
        EXPECT_TRUE(colorNear(at((c.left + c.right) / 2, (c.top + c.bottom) / 2), kWhite));
        // Outside it, black, though the background reaches further.
        if (c.top > 0) {
            EXPECT_TRUE(colorNear(at(c.w / 2, c.top - 1), kBlack));
            EXPECT_TRUE(colorNear(at(c.w / 2, c.bottom), kBlack));
            EXPECT_TRUE(colorNear(at(0, 0), kBlack));
        }
        if (c.left > 0) {
            EXPECT_TRUE(colorNear(at(c.left - 1, c.h / 2), kBlack));
            EXPECT_TRUE(colorNear(at(c.right, c.h / 2), kBlack));
            EXPECT_TRUE(colorNear(at(c.w - 1, c.h - 1), kBlack));
        }
    }
}

TEST_F(SdlOffscreenTest, ScreenshotIsAnOpaquePngOfTheRunnersFrameSize) {
    engine().runner().setFrameSize(Size(360, 640));
    const std::string path = pictures.path("shot.png");
    ASSERT_TRUE(saveScreenshot(engine(), path));
    auto shot = decodeImage(path);
    ASSERT_TRUE(shot);
    EXPECT_EQ(shot->width, 360);
    EXPECT_EQ(shot->height, 640);
    // Scale 0.5625: design 360 x 540, bars of 50.
    EXPECT_TRUE(colorNear(test::pixelOf(*shot, 180, 320), kWhite));
    EXPECT_TRUE(colorNear(test::pixelOf(*shot, 180, 10), kBlack));
    EXPECT_TRUE(colorNear(test::pixelOf(*shot, 2, 587), kRed));
    // The cache stays in its sizes-only mode; the pictures were decoded aside.
    EXPECT_FALSE(engine().textures().decodePixels());
    EXPECT_EQ(engine().textures().textureForKey("tall.png")->pixels(), nullptr);
}

TEST_F(SdlOffscreenTest, BadSizesAndPathsFailCleanly) {
    EXPECT_EQ(SdlOffscreen::create(0, 100), nullptr);
    EXPECT_EQ(SdlOffscreen::create(100, -1), nullptr);
    EXPECT_EQ(SdlOffscreen::create(100000, 100), nullptr);
    EXPECT_FALSE(saveScreenshot(engine(), pictures.path("no/such/folder/shot.png")));
    engine().runner().setFrameSize(Size(0, 0));
    EXPECT_FALSE(saveScreenshot(engine(), pictures.path("nothing.png")));
    EXPECT_FALSE(std::filesystem::exists(pictures.path("nothing.png")));
}

TEST(SdlOffscreenEmptyTest, WithoutASceneTheFrameIsBlack) {
    test::EngineHarness empty;
    auto offscreen = SdlOffscreen::create(64, 96);
    ASSERT_NE(offscreen, nullptr);
    offscreen->render(empty.engine());
    const PixelBuffer pixels = offscreen->pixels();
    ASSERT_TRUE(pixels.isValid());
    for (size_t i = 0; i < pixels.rgba.size(); i += 4) {
        ASSERT_EQ(pixels.rgba[i] | pixels.rgba[i + 1] | pixels.rgba[i + 2], 0) << i;
        ASSERT_EQ(pixels.rgba[i + 3], 255) << i;
    }
    EXPECT_EQ(offscreen->renderer().stats().frames, 1u);
}

}  // namespace
}  // namespace tide
