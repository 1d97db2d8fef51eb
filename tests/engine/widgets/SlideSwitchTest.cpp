/*
 * Runs a slide switch inside a test engine and checks its state, its thumb, the touches it claims
 * and the picture it composes. The fixture writes four flat pictures, builds the switch from them
 * and puts it in a running scene; the callback appends to a shared list, which the tests compare
 * with the expected reports. Touches go in through the harness at screen points, and a test steps
 * frames or seconds itself, so a glide can be looked at halfway.
 */
#include "engine/widgets/SlideSwitch.h"

#include <gtest/gtest.h>

#include <vector>

#include "RecordingRenderer.h"
#include "engine/core/Engine.h"
#include "engine/core/Layer.h"
#include "engine/services/ImageCodec.h"
#include "engine/services/TextureCache.h"
#include "support/EngineHarness.h"
#include "support/TempAssets.h"

namespace tide {
namespace {

// The on and off pictures are flat colours, so a single pixel tells which of them was composed at
// that spot.
constexpr Color4B kGreen{0, 255, 0, 255};
constexpr Color4B kRed{255, 0, 0, 255};

class SlideSwitchTest : public ::testing::Test {
  protected:
    // The pictures are written before create() names them, and their sizes set the numbers used
    // below: an 80 wide switch with a 30 wide thumb.
    void SetUp() override {
        assets.picture("setting/switch-mask.png", 80, 30, {255, 255, 255, 255});
        assets.picture("setting/switch-on.png", 80, 30, kGreen);
        assets.picture("setting/switch-off.png", 80, 30, kRed);
        assets.picture("setting/switch-thumb.png", 30, 30, {250, 250, 250, 255});
        scene = h.runNewScene();
        sw = SlideSwitch::create("setting/switch-mask.png", "setting/switch-on.png",
                                 "setting/switch-off.png", "setting/switch-thumb.png");
        // Centred at (320, 480): it spans x 280..360, y 465..495.
        sw->setPosition(320, 480);
        // A direct setOn() lands in this list as well as a touch, so a test that counts touch
        // reports has to clear it first.
        sw->setValueChangedCallback([this](SlideSwitch* sender, bool on) {
            EXPECT_EQ(sender, sw);
            reports.push_back(on);
        });
        scene->addChild(sw);
    }
    // The switch's local x as a screen point on its middle line.
    static Vec2 at(float localX) { return Vec2(280 + localX, 480); }

    test::EngineHarness h;
    test::TempAssets assets;
    Scene* scene = nullptr;
    SlideSwitch* sw = nullptr;
    std::vector<bool> reports;
};

TEST_F(SlideSwitchTest, StartsOnAndEverySetOnReports) {
    EXPECT_EQ(sw->getContentSize(), Size(80, 30));
    EXPECT_TRUE(sw->isOn());
    // Positions are the local x of the thumb's centre: half a thumb from the left edge is 30 / 2 =
    // 15, and from the right edge 80 - 15 = 65.
    EXPECT_EQ(sw->offPosition(), 15);
    EXPECT_EQ(sw->onPosition(), 65);
    EXPECT_EQ(sw->getThumbPosition(), 65);
    // A screen sets the starting state it already has: the callback still runs.
    sw->setOn(true);
    sw->setOn(false);
    sw->setOn(false, true);
    EXPECT_EQ(reports, (std::vector<bool>{true, false, false}));
    EXPECT_EQ(sw->getThumbPosition(), 15);  // not animated, and already there
}

TEST_F(SlideSwitchTest, TapTogglesAndTheThumbGlidesExactlyToTheEnd) {
    h.tap(at(40));
    EXPECT_FALSE(sw->isOn());
    EXPECT_EQ(reports, std::vector<bool>{false});
    // Five frames end inside the glide, so the thumb must be strictly between its ends; a further
    // full slide time covers whatever is left.
    h.frames(5);
    EXPECT_GT(sw->getThumbPosition(), 15);
    EXPECT_LT(sw->getThumbPosition(), 65);
    h.advance(SlideSwitch::kSlideSeconds);
    EXPECT_EQ(sw->getThumbPosition(), 15);
    // This lands at the off end, on the thumb itself, and still turns the switch on: a tap flips
    // the state rather than choosing the side it hits.
    h.tap(at(10));
    EXPECT_TRUE(sw->isOn());
    h.advance(1);
    EXPECT_EQ(sw->getThumbPosition(), 65);
    EXPECT_EQ(reports, (std::vector<bool>{false, true}));
}

TEST_F(SlideSwitchTest, SlidingMovesTheThumbAndReleasesToTheNearerEnd) {
    struct Case {
        const char* what;
        std::vector<float> path;  // local x: down, moves..., up
        bool on;
        std::vector<bool> reports;
    } cases[] = {
        {"slid well to the left", {60, 40, 20, 10}, false, {false}},
        {"slid a little: still nearer on", {60, 45, 45}, true, {}},
        {"slid left and back", {60, 20, 70, 70}, true, {}},
        {"a wobble under the slop is a tap", {60, 63, 57, 58}, false, {false}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        sw->setOn(true);
        // The setOn() above reports even when nothing changes; without this clear each case would
        // begin with an extra true.
        reports.clear();
        h.touchDown(at(c.path.front()));
        // The first point is the press and the last the release, so just those between them are
        // sent as moves: {60, 45, 45} makes one move.
        for (size_t i = 1; i + 1 < c.path.size(); ++i) h.touchMove(at(c.path[i]));
        h.touchUp(at(c.path.back()));
        EXPECT_EQ(sw->isOn(), c.on);
        EXPECT_EQ(reports, c.reports);
        h.advance(1);
        EXPECT_EQ(sw->getThumbPosition(), c.on ? 65 : 15);
    }
    // While sliding the thumb follows the finger, held inside the ends.
    sw->setOn(true);
    h.touchDown(at(60));
    // The thumb travels as far as the finger instead of jumping to it: 20 to the left takes it
    // from 65 to 45, though the finger is at 40.
    h.touchMove(at(40));
    EXPECT_EQ(sw->getThumbPosition(), 45);
    // The finger is now 160 left of where it went down, which would put the thumb at -95.
    h.touchMove(at(-100));
    EXPECT_EQ(sw->getThumbPosition(), 15);
    h.touchUp(at(-100));
}

TEST_F(SlideSwitchTest, ClaimsOnlyTouchesOnItWhileEnabledAndShown) {
    // Claims whatever touch reaches it, so its count goes up exactly when the switch has let one
    // pass.
    struct Below : Layer {
        bool onTouchBegan(const Touch&) override {
            ++began;
            return true;
        }
        int began = 0;
    };
    auto* below = new Below();
    below->init();
    below->setTouchEnabled(true);
    scene->addChild(below, -1);
    // Gives back the reference from new; the scene holds its own since addChild(), which keeps the
    // pointer usable below.
    below->release();

    h.tap(Vec2(250, 480));  // beside it
    EXPECT_EQ(below->began, 1);
    sw->setEnabled(false);
    h.tap(at(40));
    EXPECT_EQ(below->began, 2);
    sw->setEnabled(true);
    // The switch is hidden through its parent, not by its own flag. The layer is hidden with it
    // but still counts the touch.
    scene->setVisible(false);
    h.tap(at(40));
    EXPECT_EQ(below->began, 3);
    scene->setVisible(true);
    EXPECT_TRUE(reports.empty());

    // Priority: at its default -128 it comes before the layer; set after it, it loses.
    EXPECT_EQ(sw->getTouchPriority(), SlideSwitch::kDefaultTouchPriority);
    h.tap(at(40));
    EXPECT_EQ(below->began, 3);
    EXPECT_EQ(reports.size(), 1u);
    sw->setTouchPriority(10);
    h.tap(at(40));
    EXPECT_EQ(below->began, 4);
    EXPECT_EQ(reports.size(), 1u);
}

TEST_F(SlideSwitchTest, CallbackMayRemoveTheSwitch) {
    // Replaces the fixture's callback, so nothing is added to the list here. Once the tap has run,
    // sw must not be used again.
    sw->setValueChangedCallback([](SlideSwitch* sender, bool) { sender->removeFromParent(); });
    h.frames(1);  // the scene alone holds the switch now
    h.tap(at(40));
    h.frames(20);  // its glide timer went with it
    EXPECT_EQ(scene->getChildrenCount(), 0u);
    EXPECT_EQ(h.engine().touches().delegateCount(), 0u);
}

TEST_F(SlideSwitchTest, DrawsTheMaskedPicturesAndTheThumb) {
    // A mask with its first column clear shows nothing there.
    PixelBuffer mask;
    mask.width = 80;
    mask.height = 30;
    mask.rgba.assign(80 * 30 * 4, 255);
    for (int y = 0; y < 30; ++y) mask.rgba[mask.offset(0, y) + 3] = 0;
    // SetUp() already loaded a mask under this name; the cache is emptied so that the new file is
    // read.
    Engine::get().textures().removeAllTextures();
    ASSERT_TRUE(writePng(mask, assets.path("setting/switch-mask.png")));
    SlideSwitch* drawn = SlideSwitch::create("setting/switch-mask.png", "setting/switch-on.png",
                                             "setting/switch-off.png", "setting/switch-thumb.png");
    scene->addChild(drawn);
    test::RecordingRenderer renderer;

    // Fetches the texture anew on each call, so the same helper serves after both draws; it needs
    // a drawTree() first.
    auto pixel = [&](int x, int y) {
        const PixelBuffer* p = drawn->getComposedTexture()->pixels();
        const uint8_t* px = &p->rgba[p->offset(x, y)];
        return Color4B{px[0], px[1], px[2], px[3]};
    };
    auto same = [](Color4B a, Color4B b) {
        return a.r == b.r && a.g == b.g && a.b == b.b && a.a == b.a;
    };

    renderer.drawTree(drawn);
    ASSERT_EQ(renderer.calls.size(), 2u);
    ASSERT_NE(drawn->getComposedTexture(), nullptr);
    EXPECT_EQ(renderer.calls[0].quad.texture, drawn->getComposedTexture());
    EXPECT_EQ(renderer.calls[0].quad.destination, Rect(0, 0, 80, 30));
    EXPECT_EQ(renderer.calls[1].quad.destination, Rect(50, 0, 30, 30));  // thumb at the on end
    EXPECT_TRUE(same(pixel(10, 15), kGreen));  // on: the on picture left of the thumb
    EXPECT_TRUE(same(pixel(70, 15), kRed));    // the off picture starts under the thumb
    EXPECT_EQ(pixel(0, 15).a, 0);              // masked out

    drawn->setOn(false);
    renderer.drawTree(drawn);
    EXPECT_EQ(renderer.calls[1].quad.destination, Rect(0, 0, 30, 30));
    EXPECT_TRUE(same(pixel(40, 15), kRed));
    // Column 14 is just left of the thumb's centre at 15 and still shows the on picture, while
    // column 40 is well past it.
    EXPECT_TRUE(same(pixel(14, 15), kGreen));
}

}  // namespace
}  // namespace tide
