/*
 * Checks how the scene runner switches scenes, ends, and fits the design area into a window.
 * Scenes and nodes that count their live instances show when a replaced scene is freed, and the
 * tests step frames to pin down when a switch takes effect. The viewport tests set a frame size
 * and compare the scale and margins with values worked out by hand, first on a bare engine and
 * then over a table of window shapes.
 */
#include <gtest/gtest.h>

#include "engine/core/Engine.h"
#include "engine/core/Layer.h"
#include "engine/core/actions/CompositeActions.h"
#include "engine/core/actions/InstantActions.h"
#include "support/CaseName.h"
#include "support/EngineHarness.h"

namespace tide {
namespace {

// The count is static and shared by the tests in this program, so a test must leave it at 0 for
// the next one to start from a known value.
struct CountedScene : Scene {
    static int alive;
    CountedScene() { ++alive; }
    ~CountedScene() override { --alive; }
};
int CountedScene::alive = 0;

struct CountedNode : Node {
    static int alive;
    CountedNode() { ++alive; }
    ~CountedNode() override { --alive; }
};
int CountedNode::alive = 0;

TEST(SceneRunner, ReplacedSceneAndItsChildrenAreReleasedAfterTheFrame) {
    test::EngineHarness h;
    auto* first = createAutoreleased<CountedScene>();
    for (int i = 0; i < 3; ++i) first->addChild(createAutoreleased<CountedNode>());
    int exits = 0;
    struct ExitProbe : Layer {
        int* exits = nullptr;
        void onExit() override {
            ++*exits;
            // Passes the call on so that the layer still does its own exit work; the probe only
            // adds a count.
            Layer::onExit();
        }
    };
    auto* probe = createAutoreleased<ExitProbe>();
    probe->exits = &exits;
    first->addChild(probe);
    h.engine().runner().runWithScene(first);
    h.frames(1);
    // The scene alone keeps them alive after the frame. The probe is the fourth child but not a
    // CountedNode, so it is not in this number.
    EXPECT_EQ(CountedNode::alive, 3);

    // Replaced from an action of the old scene, as the logo does.
    first->runAction(Sequence::create({DelayTime::create(0.5f), CallFunc::create([&] {
                                           // Runs inside an action of the scene being replaced, so
                                           // that scene must stay alive until the callback has
                                           // returned.
                                           h.engine().runner().replaceScene(Scene::create());
                                       })}));
    // The delay of 0.5 seconds is 30 frames: after 29 the old scene still runs, and the next frame
    // switches.
    h.frames(29);
    EXPECT_EQ(h.engine().runner().getRunningScene(), first);
    h.frames(1);
    // By now the old scene is freed, so first may only be compared as an address and not
    // dereferenced.
    EXPECT_NE(h.engine().runner().getRunningScene(), first);
    EXPECT_EQ(exits, 1);
    EXPECT_EQ(CountedScene::alive, 0);
    EXPECT_EQ(CountedNode::alive, 0);
}

// The built-in player tells screens apart by this count: a scene made where
// a freed one was has the same address, and was once taken for the same screen.
TEST(SceneRunner, SceneSerialCountsEverySceneThatRuns) {
    test::EngineHarness h;
    SceneRunner& runner = h.engine().runner();
    const uint64_t before = runner.sceneSerial();
    runner.runWithScene(Scene::create());
    // No frame has run yet: outside a frame the count is expected to rise at once, here and after
    // replaceScene below.
    EXPECT_EQ(runner.sceneSerial(), before + 1);
    runner.replaceScene(Scene::create());
    EXPECT_EQ(runner.sceneSerial(), before + 2);
    // Twice within one frame: only the last one runs.
    runner.getRunningScene()->runAction(CallFunc::create([&] {
        runner.replaceScene(Scene::create());
        runner.replaceScene(Scene::create());
    }));
    h.frames(2);
    // Up by one and not by two, since the first of the two replacements never became the running
    // scene.
    EXPECT_EQ(runner.sceneSerial(), before + 3);
}

TEST(SceneRunner, EndCleansUpAndStopsFrames) {
    test::EngineHarness h;
    Scene* scene = h.runNewScene();
    int ticks = 0;
    scene->schedule("t", [&](float) { ++ticks; });
    h.engine().runner().end();
    h.frames(3);
    // The scene ended before its first frame, so the scheduled function must not be called even
    // once.
    EXPECT_EQ(ticks, 0);
    EXPECT_TRUE(h.engine().runner().hasEnded());
    EXPECT_EQ(h.engine().runner().getRunningScene(), nullptr);
}

TEST(SceneRunner, TheFrameIsTheDesignAreaUntilABackendGivesOne) {
    // A bare engine, because the harness already comes with a design area of 640 x 960, which the
    // ShowAll test relies on.
    Engine engine;
    SceneRunner& r = engine.runner();
    EXPECT_EQ(r.getVisibleSize(), Size()) << "the engine knows no design size of its own";
    r.setDesignResolutionSize(Size(480, 800));
    EXPECT_EQ(r.getFrameSize(), Size(480, 800));
    EXPECT_FLOAT_EQ(r.viewport().scale, 1);
    r.setFrameSize(Size(960, 1600));
    // 960 / 480 and 1600 / 800 are both 2. With the smaller design area below, 960 / 240 and 1600
    // / 400 make it 4.
    EXPECT_FLOAT_EQ(r.viewport().scale, 2);
    // A later design size keeps the frame the backend gave.
    r.setDesignResolutionSize(Size(240, 400));
    EXPECT_EQ(r.getFrameSize(), Size(960, 1600));
    EXPECT_FLOAT_EQ(r.viewport().scale, 4);
}

// The scale is the smaller of width / 640 and height / 960, and the offset is half of what remains
// on each axis. For 720 x 1280 that is min(1.125, 1.333) = 1.125; the height used is 1080, so 200
// remain and the offset is (0, 100).
struct ViewportCase {
    Size frame;
    float scale;
    Vec2 offset;
};

class ShowAll : public ::testing::TestWithParam<ViewportCase> {};

TEST_P(ShowAll, WholeDesignAreaVisibleUniformlyScaled) {
    test::EngineHarness h;
    SceneRunner& r = h.engine().runner();
    const ViewportCase& c = GetParam();
    r.setFrameSize(c.frame);
    EXPECT_FLOAT_EQ(r.viewport().scale, c.scale);
    EXPECT_FLOAT_EQ(r.viewport().offset.x, c.offset.x);
    EXPECT_FLOAT_EQ(r.viewport().offset.y, c.offset.y);
    EXPECT_EQ(r.getVisibleSize(), Size(640, 960));
    // Corners of the design area land inside the window: nothing is cropped.
    EXPECT_LE(640 * c.scale + 2 * c.offset.x, c.frame.width + 0.01f);
    EXPECT_LE(960 * c.scale + 2 * c.offset.y, c.frame.height + 0.01f);
    // The window point of the design area's top-left corner maps back to (0, 960).
    Vec2 topLeft = r.frameToDesign(Vec2(c.offset.x, c.offset.y));
    EXPECT_NEAR(topLeft.x, 0, 0.01);
    EXPECT_NEAR(topLeft.y, 960, 0.01);
}

INSTANTIATE_TEST_SUITE_P(Table, ShowAll,
                         ::testing::Values(ViewportCase{{640, 960}, 1, {0, 0}},
                                           ViewportCase{{1280, 1920}, 2, {0, 0}},
                                           ViewportCase{{720, 1280}, 1.125f, {0, 100}},
                                           ViewportCase{{1920, 1080}, 1.125f, {600, 0}}),
                         [](const auto& info) {
                             // The sizes are cut to int because to_string of a float would put a
                             // decimal point into the name, which GoogleTest does not allow.
                             return test::caseName(
                                 "Frame", std::to_string(int(info.param.frame.width)) + "x" +
                                              std::to_string(int(info.param.frame.height)));
                         });

}  // namespace
}  // namespace tide
