/*
 * Runs the engine through LogicBackend for a fixed number of frames and checks what comes out of
 * it: a screenshot passed to the writer given at construction, and calls to an optional frame
 * drawer. Scheduled callbacks change the scene once per frame, which lets the tests foretell
 * positions and frame numbers exactly.
 */
#include "engine/backend/logic/LogicBackend.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <vector>

#include "../sdl/TestPictures.h"
#include "engine/backend/sdl/SdlOffscreen.h"
#include "engine/core/Layer.h"
#include "engine/services/ImageCodec.h"
#include "engine/widgets/Sprite.h"
#include "support/EngineHarness.h"

namespace tide {
namespace {

TEST(LogicBackendTest, ScreenshotAtTheEndOfAHeadlessRun) {
    test::EngineHarness harness;
    Engine& engine = harness.engine();
    test::PictureFolder pictures;
    engine.resources().addSearchPath(pictures.dir());
    ASSERT_TRUE(pictures.write("red.png", test::solidPicture(60, 60, test::kRed)));
    Scene* scene = harness.runNewScene();
    scene->addChild(ColorLayer::create(test::kWhite));
    Sprite* sprite = Sprite::create("red.png");
    sprite->setPosition(100, 100);
    scene->addChild(sprite);
    // One unit per frame, so 120 frames take x from 100 to 220.
    sprite->schedule("walk", [sprite](float) { sprite->setPositionX(sprite->getPositionX() + 1); });

    // The desktop host's writer: the SDL software renderer.
    LogicBackend backend(saveScreenshot);
    RunLimits limits;
    limits.maxFrames = 120;
    EXPECT_EQ(backend.run(engine, limits), 120u);
    const std::string path = pictures.path("end.png");
    ASSERT_TRUE(backend.saveScreenshot(engine, path));
    auto shot = decodeImage(path);
    ASSERT_TRUE(shot);
    EXPECT_EQ(shot->width, 640);
    EXPECT_EQ(shot->height, 960);
    // The sprite walked 120 units: its centre is at design (220, 100).
    EXPECT_TRUE(test::colorNear(test::pixelOf(*shot, 220, 860), test::kRed));
    // The 60-wide sprite started over x 70 to 130 and now covers 190 to 250, so its first place
    // must show the white layer again.
    EXPECT_TRUE(test::colorNear(test::pixelOf(*shot, 100, 860), test::kWhite));
}

TEST(LogicBackendTest, WithoutAScreenshotWriterNothingIsWrittenAndItSaysSo) {
    test::EngineHarness harness;
    test::PictureFolder pictures;
    harness.runNewScene();
    LogicBackend backend;
    const std::string path = pictures.path("none.png");
    EXPECT_FALSE(backend.saveScreenshot(harness.engine(), path));
    EXPECT_FALSE(std::filesystem::exists(path));

    bool called = false;
    // The comma expression records the call and then returns false, the result saveScreenshot must
    // pass on.
    LogicBackend failing([&](Engine&, const std::string&) { return called = true, false; });
    EXPECT_FALSE(failing.saveScreenshot(harness.engine(), path));
    EXPECT_TRUE(called);
}

TEST(LogicBackendTest, TheFrameDrawerRunsAfterFramesThatChangedSomethingVisible) {
    test::EngineHarness harness;
    Engine& engine = harness.engine();
    Scene* scene = harness.runNewScene();
    auto* layer = ColorLayer::create(test::kWhite);
    scene->addChild(layer);
    // Moves on frames 3 to 12 of every 30.
    int frame = 0;
    // `frame` is raised before the drawer runs, so the drawer records the number of the frame just
    // run, counted from 1.
    layer->schedule("move", [&](float) {
        if (++frame % 30 >= 3 && frame % 30 <= 12) layer->setPositionX(layer->getPositionX() + 1);
    });
    std::vector<int> drawnAt;
    LogicBackend backend;
    backend.setFrameDrawer([&](Engine&) { drawnAt.push_back(frame); });
    RunLimits limits;
    limits.maxFrames = 60;
    EXPECT_EQ(backend.run(engine, limits), 60u);
    // The first frame, then the frames that moved.
    ASSERT_EQ(drawnAt.size(), 21u);
    // Ten moves in each 30 frames give 20 draws in 60, plus the first frame: 21. Entries 1 to 10
    // are frames 3 to 12, and entry 11 opens the second group at 33.
    EXPECT_EQ(drawnAt[0], 1);
    EXPECT_EQ(drawnAt[1], 3);
    EXPECT_EQ(drawnAt[10], 12);
    EXPECT_EQ(drawnAt[11], 33);
    EXPECT_EQ(backend.framesDrawn(), 21u);
}

}  // namespace
}  // namespace tide
