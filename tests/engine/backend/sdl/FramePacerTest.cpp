#include "engine/backend/sdl/FramePacer.h"

#include <gtest/gtest.h>

#include <vector>

#include "engine/core/actions/TransformActions.h"
#include "engine/widgets/Sprite.h"
#include "support/EngineHarness.h"

namespace tide {
namespace {

constexpr double kFrame = 1.0 / 60;

// Steps due at each turn of a loop whose turns come at the given times.
std::vector<int> stepsAt(FramePacer& pacer, const std::vector<double>& times) {
    std::vector<int> out;
    for (double t : times) out.push_back(pacer.stepsDue(t));
    return out;
}

TEST(FramePacerTest, StepsFollowRealTime) {
    const struct {
        const char* name;
        std::vector<double> times;
        std::vector<int> steps;
    } cases[] = {
        {"60 Hz display: one step a frame", {kFrame, 2 * kFrame, 3 * kFrame}, {1, 1, 1}},
        // Vsync jitter: a turn slightly early still steps; the debt is carried.
        {"early and late turns", {kFrame - 0.001, 2 * kFrame + 0.001, 3 * kFrame}, {1, 1, 1}},
        {"30 Hz display: two steps a frame", {2 * kFrame, 4 * kFrame}, {2, 2}},
        {"120 Hz display: every other turn",
         {kFrame / 2, kFrame, 1.5 * kFrame, 2 * kFrame},
         {0, 1, 0, 1}},
        // A stall is not caught up beyond the limit; the time after it is.
        {"stall", {1.0, 1.0 + kFrame}, {4, 1}},
    };
    for (const auto& c : cases) {
        FramePacer pacer(kFrame, 4);
        pacer.reset(0);
        EXPECT_EQ(stepsAt(pacer, c.times), c.steps) << c.name;
    }
}

TEST(FramePacerTest, SleepsUntilTheNextStepAndRestartsWithoutCatchingUp) {
    FramePacer pacer(kFrame, 4);
    pacer.reset(10);
    EXPECT_GT(pacer.secondsUntilNextStep(10), 0.8 * kFrame);
    EXPECT_LE(pacer.secondsUntilNextStep(10), kFrame);
    EXPECT_EQ(pacer.secondsUntilNextStep(10 + kFrame), 0);
    EXPECT_EQ(pacer.stepsDue(10 + kFrame), 1);
    // Back from the background a minute later: no burst of frames.
    pacer.reset(70);
    EXPECT_EQ(pacer.stepsDue(70), 0);
    EXPECT_EQ(pacer.stepsDue(70 + kFrame), 1);
}

TEST(FramePacerTest, DrawsOnlyWhenSomethingVisibleChanged) {
    test::EngineHarness harness;
    Engine& engine = harness.engine();
    Scene* scene = harness.runNewScene();
    Sprite* sprite = Sprite::create();
    scene->addChild(sprite);
    FramePacer pacer;

    EXPECT_TRUE(pacer.needsDraw(engine.visualRevision())) << "the first frame is always drawn";
    pacer.markDrawn(engine.visualRevision());
    // A still screen: frames run, nothing is drawn.
    harness.frames(30);
    EXPECT_FALSE(pacer.needsDraw(engine.visualRevision()));
    // Moving something is drawn, once.
    sprite->runAction(MoveBy::create(0.5f, Vec2(100, 0)));
    harness.frames(1);
    EXPECT_TRUE(pacer.needsDraw(engine.visualRevision()));
    pacer.markDrawn(engine.visualRevision());
    harness.frames(40);  // the move ends within these
    ASSERT_TRUE(pacer.needsDraw(engine.visualRevision()));
    pacer.markDrawn(engine.visualRevision());
    harness.frames(10);
    EXPECT_FALSE(pacer.needsDraw(engine.visualRevision()));
    // An exposed window is drawn again without a change.
    pacer.invalidate();
    EXPECT_TRUE(pacer.needsDraw(engine.visualRevision()));
    pacer.markDrawn(engine.visualRevision());
    EXPECT_FALSE(pacer.needsDraw(engine.visualRevision()));
}

}  // namespace
}  // namespace tide
