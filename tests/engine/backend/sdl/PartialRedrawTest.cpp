/*
 * Checks that redrawing only the changed parts of a frame gives the same pixels as drawing it
 * whole, and that it saves work. The first fixture scripts a busy scene and renders each of its
 * states with two separate offscreen renderers, one of them with partial redraw turned off. The
 * second makes single changes and reads back the rectangles, the whole-frame flag and the upload
 * counts the renderer reports. Changes are measured against the renderer's previous frame, so the
 * order of render calls matters throughout.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <deque>
#include <memory>
#include <string>

#include "TestPictures.h"
#include "engine/backend/sdl/OffscreenFrames.h"
#include "engine/backend/sdl/SdlOffscreen.h"
#include "engine/backend/sdl/SdlRenderer.h"
#include "engine/core/Layer.h"
#include "engine/widgets/Sprite.h"
#include "support/EngineHarness.h"

namespace tide {
namespace {

using namespace test::colors;

// A bubble-like picture: an opaque disc with a soft rim and clear corners.
PixelBuffer discPicture(int size, Color4B c) {
    // Starts fully transparent; the loop then writes every pixel, corners included, with alpha 0
    // outside the disc.
    PixelBuffer p = test::solidPicture(size, size, Color4B{0, 0, 0, 0});
    const float r = size / 2.0f;
    for (int y = 0; y < size; ++y)
        for (int x = 0; x < size; ++x) {
            // Measured from the pixel's centre, hence the 0.5, so the disc is symmetric for even
            // sizes too.
            const float d = std::hypot(x + 0.5f - r, y + 0.5f - r);
            // Opaque up to 2 pixels from the rim, then fading to 0. For size 60 the radius is 30:
            // alpha is 1 below 28, one half at 29 and 0 from 30 on.
            const float a = d < r - 2 ? 1 : d < r ? (r - d) / 2 : 0;
            // Red falls with x and blue rises with y, so a picture copied one pixel off differs
            // inside the disc too, not just at its rim. The casts wrap where a channel leaves 0 to
            // 255.
            test::setPixel(p, x, y,
                           Color4B{uint8_t(c.r - x), c.g, uint8_t(c.b / 2 + y), uint8_t(255 * a)});
        }
    return p;
}

// Where the first pixels of two frames differ, or success.
::testing::AssertionResult sameFrame(const PixelBuffer& partial, const PixelBuffer& whole) {
    if (partial.width != whole.width || partial.height != whole.height)
        return ::testing::AssertionFailure() << "the frames differ in size";
    for (int y = 0; y < whole.height; ++y)
        for (int x = 0; x < whole.width; ++x) {
            // Compared exactly and with alpha, without the tolerance colorNear allows: a rounding
            // difference between the two ways of drawing is a failure.
            const Color4B a = test::pixelOf(partial, x, y), b = test::pixelOf(whole, x, y);
            if (a.r != b.r || a.g != b.g || a.b != b.b || a.a != b.a)
                return ::testing::AssertionFailure()
                       << "pixel (" << x << ", " << y << ") is (" << int(a.r) << ", " << int(a.g)
                       << ", " << int(a.b) << ") drawn in part, (" << int(b.r) << ", " << int(b.g)
                       << ", " << int(b.b) << ") drawn whole";
        }
    return ::testing::AssertionSuccess();
}

// A busy scene changed a little every frame in every way the scene graph
// can change: moves, turns, scales, skews, fades, colour, visibility, nodes
// coming and going, a reorder, a clip, a dimming layer and still frames.
class PartialRedrawTest : public ::testing::TestWithParam<Size> {
  protected:
    void SetUp() override {
        engine().resources().addSearchPath(pictures.dir());
        ASSERT_TRUE(pictures.write("bg.png", test::quadrantPicture(640, 1136)));
        ASSERT_TRUE(pictures.write("disc.png", discPicture(60, Color4B{230, 90, 200, 255})));
        ASSERT_TRUE(pictures.write("square.png", test::quadrantPicture(40, 40)));
        scene = harness.runNewScene();
        Sprite* background = Sprite::create("bg.png");
        background->setPosition(320, 480);
        scene->addChild(background, -10);
        // Three rows of ten, 55 units apart. The discs are 60 wide, so neighbours overlap by 5 and
        // their soft rims blend; redrawing one without the others under the same area would show.
        for (int i = 0; i < 30; ++i) {
            Sprite* bubble = Sprite::create("disc.png");
            bubble->setPosition(60 + 55 * (i % 10), 700 - 55 * (i / 10));
            scene->addChild(bubble);
        }
        mover = add("disc.png", Vec2(100, 300));
        turner = add("square.png", Vec2(400, 200));
        grower = add("disc.png", Vec2(520, 420));
        fader = add("square.png", Vec2(200, 820));
        blinker = add("disc.png", Vec2(330, 600));
        tinted = add("disc.png", Vec2(450, 800));
        // A child turned inside a parent scaled unevenly: a skewed quad.
        skewParent = Node::create();
        skewParent->setPosition(150, 150);
        skewParent->setScale(2, 1);
        scene->addChild(skewParent, 5);
        skewed = Sprite::create("square.png");
        skewParent->addChild(skewed);
        // Pictures cut by a clip, one sliding through its edge.
        scene->addChild(
            test::DrawHook::create([](Renderer& r) { r.pushClip(Rect(380, 40, 200, 100)); }), 6);
        // The clip works by z order: pushed at 6 and popped at 8, it cuts just the children drawn
        // between. The disc starts over x 370 to 430 while the clip begins at 380, so its left
        // edge is cut from the first frame.
        clipped = add("disc.png", Vec2(400, 90), 7);
        scene->addChild(test::DrawHook::create([](Renderer& r) { r.popClip(); }), 8);
    }

    Engine& engine() { return harness.engine(); }

    Sprite* add(const std::string& file, Vec2 at, int z = 1) {
        Sprite* sprite = Sprite::create(file);
        sprite->setPosition(at);
        scene->addChild(sprite, z);
        return sprite;
    }

    // The scene as frame `f` shows it.
    void script(int f) {
        // Six frames in a row, 90 to 95, leave the scene as frame 89 left it.
        if (f >= 90 && f < 96) return;  // still frames
        // Most values are computed from `f` alone, but the blinking, the births and the removals
        // build on earlier calls, so the frames must be played once each and in order. From frame
        // 104 this disc is wholly past the right edge at 640, which covers a node leaving the
        // screen.
        mover->setPosition(100 + 5.5f * f, 300 + 2 * std::sin(f * 0.3f) * 40);
        turner->setRotation(7.0f * f);
        grower->setScale(1 + 0.03f * (f % 25));
        // Falls by 9 a frame and jumps back up: 3 at frame 28, then 250 at frame 29.
        fader->setOpacity(static_cast<uint8_t>(255 - (f * 9) % 256));
        // Stays in range for the 120 frames: the last value is 255 - 2 * 119 = 17.
        tinted->setColor(Color3B{255, static_cast<uint8_t>(255 - f * 2), 255});
        skewed->setRotation(3.0f * f);
        // The product is reduced first: 400 + ((4 * f) % 220). The disc slides right to 616, out
        // through the clip's edge at 580, and is back at 400 on frame 55.
        clipped->setPosition(400 + 4 * f % 220, 90);
        if (f % 10 == 0) blinker->setVisible(!blinker->isVisible());
        if (f % 7 == 0) {
            // A fixed seed with wrapping unsigned arithmetic puts the new sprites at the same
            // places in every run, so a failing frame can be repeated.
            seed = seed * 1103515245u + 12345u;
            Sprite* s = add(f % 14 == 0 ? "disc.png" : "square.png",
                            Vec2(float(seed % 600 + 20), float(seed / 600 % 900 + 30)), 2);
            born.push_back(s);
        }
        // The oldest goes first, and its pointer is dropped along with it. On frame 0 the sprite
        // just added is removed before anything is drawn; later, births every 7 frames outpace
        // removals every 11.
        if (f % 11 == 0 && !born.empty()) {
            born.front()->removeFromParent();
            born.pop_front();
        }
        // Lifted to z 20, so that the dimming layer added later at z 15 passes under it.
        if (f == 40) scene->reorderChild(mover, 20);
        if (f == 60) {
            dim = ColorLayer::create(Color4B{0, 0, 0, 128}, 300, 200);
            dim->setPosition(100, 400);
            scene->addChild(dim, 15);
        }
        if (f == 80) dim->removeFromParent();
    }

    test::EngineHarness harness;
    test::PictureFolder pictures;
    Scene* scene = nullptr;
    Sprite *mover = nullptr, *turner = nullptr, *grower = nullptr, *fader = nullptr;
    Sprite *blinker = nullptr, *tinted = nullptr, *skewed = nullptr, *clipped = nullptr;
    Node* skewParent = nullptr;
    ColorLayer* dim = nullptr;
    std::deque<Sprite*> born;
    uint32_t seed = 7;
};

TEST_P(PartialRedrawTest, EveryFrameMatchesTheFrameDrawnWhole) {
    const Size frame = GetParam();
    auto partial = SdlOffscreen::create(int(frame.width), int(frame.height));
    auto whole = SdlOffscreen::create(int(frame.width), int(frame.height));
    ASSERT_TRUE(partial && whole);
    // Only this renderer draws everything each frame; the other keeps its default, partial redraw.
    whole->renderer().setPartialRedraw(false);
    for (int f = 0; f < 120; ++f) {
        script(f);
        partial->render(engine());
        whole->render(engine());
        // Compared after each frame, since an error in part of the screen can be painted over by a
        // later one.
        ASSERT_TRUE(sameFrame(partial->pixels(), whole->pixels())) << "frame " << f;
    }
    const SdlRenderer::Stats& p = partial->renderer().stats();
    const SdlRenderer::Stats& w = whole->renderer().stats();
    EXPECT_GE(p.unchangedFrames, 5u) << "the still frames draw nothing";
    // With partial redraw off, even the still frames are drawn whole, so the count is all 120.
    EXPECT_EQ(w.wholeFrames, 120u);
    EXPECT_GT(p.partialFrames, 80u);
    // In total the partial renderer must touch less than a quarter of the pixels.
    EXPECT_LT(p.redrawnPixels * 4, w.redrawnPixels) << "a busy scene redraws far less in part";
}

INSTANTIATE_TEST_SUITE_P(FrameSizes, PartialRedrawTest,
                         // 1:1, and scaled, where every copy is a scaled one.
                         ::testing::Values(Size(640, 960), Size(720, 1280)));

// A single disc on white, with one frame already rendered in SetUp. That frame is the base for
// comparison, so a test's first call to `changes` reports only what the test itself changed.
class PartialRedrawEvents : public ::testing::Test {
  protected:
    void SetUp() override {
        engine().resources().addSearchPath(pictures.dir());
        ASSERT_TRUE(pictures.write("disc.png", discPicture(60, kRed)));
        scene = harness.runNewScene();
        scene->addChild(ColorLayer::create(kWhite));
        sprite = Sprite::create("disc.png");
        sprite->setPosition(320, 480);
        scene->addChild(sprite);
        offscreen = SdlOffscreen::create(640, 960);
        ASSERT_NE(offscreen, nullptr);
        offscreen->render(engine());
    }
    Engine& engine() { return harness.engine(); }
    // Renders first, because lastChanges describes the latest frame. `whole` is set to tell
    // whether that frame was redrawn completely.
    std::vector<Rect> changes(bool& whole) {
        offscreen->render(engine());
        return offscreen->renderer().lastChanges(whole);
    }

    test::EngineHarness harness;
    test::PictureFolder pictures;
    Scene* scene = nullptr;
    Sprite* sprite = nullptr;
    // Declared last, so it is destroyed before the harness whose engine it renders.
    std::unique_ptr<SdlOffscreen> offscreen;
};

TEST_F(PartialRedrawEvents, AMoveRedrawsItsOldAndNewPlaceAndNothingElse) {
    bool whole = true;
    EXPECT_TRUE(changes(whole).empty()) << "nothing moved";
    EXPECT_FALSE(whole);

    sprite->setPosition(330, 480);
    const std::vector<Rect> moved = changes(whole);
    EXPECT_FALSE(whole);
    ASSERT_EQ(moved.size(), 1u) << "the old and the new place overlap: one rectangle";
    // 60 x 60 at x 290..350, then 300..360; y 450..510 from the top.
    EXPECT_EQ(moved[0].origin, Vec2(290, 450));
    EXPECT_EQ(moved[0].size, Size(70, 60));
    // x 295 lies only in the old place, which must be white again; 355 lies only in the new one,
    // 25 from the disc's centre and so in its opaque part.
    EXPECT_TRUE(test::colorNear(offscreen->pixelAt(295, 480), kWhite));
    EXPECT_FALSE(test::colorNear(offscreen->pixelAt(355, 480), kWhite, 10)) << "the new place";
}

TEST_F(PartialRedrawEvents, WholeFramesAfterAnInvalidationOrWhenMostOfTheScreenChanged) {
    bool whole = false;
    offscreen->renderer().invalidate();
    changes(whole);
    EXPECT_TRUE(whole) << "invalidated: the target's pixels cannot be trusted";
    // 600 x 900 is 540000 of the 614400 pixels, about 88 percent.
    auto* cover = ColorLayer::create(Color4B{0, 0, 255, 255}, 600, 900);
    scene->addChild(cover);
    changes(whole);
    EXPECT_TRUE(whole) << "more than half the screen changed";
    EXPECT_TRUE(test::colorNear(offscreen->pixelAt(300, 300), kBlue));
}

TEST_F(PartialRedrawEvents, WarmedPicturesAreUploadedBeforeTheFrameThatShowsThem) {
    ASSERT_TRUE(pictures.write("later.png", discPicture(40, kBlue)));
    ASSERT_TRUE(pictures.write("hidden.png", discPicture(40, kGreen)));
    auto frames = OffscreenFrames::create(engine());
    ASSERT_NE(frames, nullptr);
    SdlRenderer& renderer = frames->offscreen().renderer();
    // A screen being set up: one picture shown, one named for later.
    Node* screen = Node::create();
    Sprite* shown = Sprite::create("later.png");
    screen->addChild(shown);
    // Loads the picture without any node showing it, so only its name in the warm list can get it
    // uploaded.
    ASSERT_NE(engine().textures().addImage("hidden.png"), nullptr);
    engine().warmTextures(*screen, {"hidden.png", "not-loaded.png"});
    // One upload for the sprite's picture and one for the loaded name; the name that was never
    // loaded is passed over.
    EXPECT_EQ(renderer.stats().textureUploads, 2u);

    scene->addChild(screen);
    frames->draw(engine());
    // The third upload is disc.png, new to this renderer because the fixture's own offscreen is a
    // separate one.
    EXPECT_EQ(renderer.stats().textureUploads, 3u) << "only the scene's own picture was new";
    EXPECT_EQ(frames->framesDrawn(), 1u);
    EXPECT_EQ(engine().missingResourceCount(), 0u) << "a name not loaded is not asked for";

    // Gone with the frames: warming does nothing and nothing dangles.
    frames.reset();
    engine().warmTextures(*screen);
}

}  // namespace
}  // namespace tide
