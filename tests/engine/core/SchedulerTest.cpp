/*
 * Advances a harness by whole frames and compares timer calls and node positions with exact frame
 * numbers. The expected values rest on 60 frames to the second, so an interval of 1 is due on
 * frames 60, 120 and 180. The cases cover due times, timers changed from inside callbacks, removal
 * with and without cleanup, pausing the runner or a single node, and a stopped loop.
 */
#include <gtest/gtest.h>

#include <vector>

#include "engine/core/actions/TransformActions.h"
#include "support/EngineHarness.h"

namespace tide {
namespace {

struct TimerCase {
    const char* name;
    float interval;
    // The total number of calls, not of repeats: 1 fires once and 3 fires three times.
    unsigned fireCount;
    float delay;
    int frames;
    std::vector<int> expectedFrames;  // frames on which the timer fired
};

class TimerFiring : public ::testing::TestWithParam<TimerCase> {};

TEST_P(TimerFiring, FiresOnExactFrames) {
    const TimerCase& c = GetParam();
    test::EngineHarness h;
    Scene* scene = h.runNewScene();
    std::vector<int> fired;
    // The frame number is read inside the callback, where the first frame already counts as 1.
    scene->schedule(
        "t", [&](float) { fired.push_back(int(h.engine().runner().frameCount())); }, c.interval,
        c.fireCount, c.delay);
    h.frames(c.frames);
    EXPECT_EQ(fired, c.expectedFrames) << c.name;
}

// The delay replaces the first interval instead of adding to it. In delayThenInterval the first
// call comes at 1 s, frame 60, then 0.5 s adds 30 frames each time, giving 90 and 120; the rest of
// the 400 frames would expose a fourth call.
INSTANTIATE_TEST_SUITE_P(
    Table, TimerFiring,
    ::testing::Values(
        TimerCase{"everyFrame", 0, Node::kRepeatForever, 0, 3, {1, 2, 3}},
        TimerCase{"everySecond", 1, Node::kRepeatForever, 0, 185, {60, 120, 180}},
        TimerCase{"onceAfterDelay", 0, 1, 1.5f, 200, {90}},
        TimerCase{"delayThenInterval", 0.5f, 3, 1, 400, {60, 90, 120}},
        TimerCase{"nineSecondsThenThree", 3, Node::kRepeatForever, 9, 900, {540, 720, 900}}),
    [](const ::testing::TestParamInfo<TimerCase>& info) { return info.param.name; });

TEST(Timers, UnscheduleFromItsOwnCallbackAndRescheduleAnother) {
    test::EngineHarness h;
    Scene* scene = h.runNewScene();
    int first = 0, second = 0;
    // The callback goes on using its captures after unscheduling itself, so its closure must
    // survive until it returns.
    scene->schedule("first", [&](float) {
        ++first;
        scene->unschedule("first");
        scene->schedule("second", [&](float) { ++second; });
    });
    h.frames(1);
    EXPECT_EQ(first, 1);
    EXPECT_EQ(second, 0);  // new timers start with the next frame
    h.frames(2);
    EXPECT_EQ(first, 1);
    EXPECT_EQ(second, 2);
    EXPECT_FALSE(scene->isScheduled("first"));
}

TEST(Timers, NodeRemovedByItsOwnTimerStopsCleanly) {
    test::EngineHarness h;
    Scene* scene = h.runNewScene();
    Node* node = Node::create();
    scene->addChild(node);
    int calls = 0;
    node->schedule("die", [&](float) {
        ++calls;
        node->removeFromParent();
    });
    // Due on the same frame as "die", but the node has left the scene by then, so the total stays
    // at 1.
    node->schedule("later", [&](float) { ++calls; });
    h.frames(5);
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(h.engine().scheduler().nodeCount(), 0u);
}

TEST(Timers, CleanupStopsTimersButPlainRemovalKeepsThem) {
    test::EngineHarness h;
    Scene* scene = h.runNewScene();
    // The extra reference keeps the node alive while no parent holds it.
    RefPtr<Node> node = Node::create();
    scene->addChild(node.get());
    int calls = 0;
    node->schedule("t", [&](float) { ++calls; });
    node->removeFromParentAndCleanup(false);
    h.frames(3);
    EXPECT_EQ(calls, 0);  // paused outside the running scene
    scene->addChild(node.get());
    h.frames(3);
    EXPECT_EQ(calls, 3);
    node->removeFromParentAndCleanup(true);
    // Cleanup removed the timer for good, so coming back to the scene does not revive it.
    scene->addChild(node.get());
    h.frames(3);
    EXPECT_EQ(calls, 3);
}

TEST(Pause, FreezesTimersAndActionsExactly) {
    test::EngineHarness h;
    Scene* scene = h.runNewScene();
    Node* node = Node::create();
    scene->addChild(node);
    node->runAction(MoveBy::create(2, Vec2(120, 0)));
    int ticks = 0;
    node->schedule(
        "sec", [&](float) { ++ticks; }, 1);
    // After 1.5 s the timer is half way to its second call, and the move has covered 120 * 1.5 / 2
    // = 90.
    h.frames(90);
    EXPECT_EQ(ticks, 1);
    EXPECT_NEAR(node->getPositionX(), 90, 0.01);

    h.engine().runner().pause();
    // Ten seconds of paused frames must count neither for the timer nor for the move.
    h.frames(600);
    EXPECT_EQ(ticks, 1);
    EXPECT_NEAR(node->getPositionX(), 90, 0.01);

    h.engine().runner().resume();
    h.frames(30);  // the second that was 30 frames in completes exactly
    EXPECT_EQ(ticks, 2);
    EXPECT_NEAR(node->getPositionX(), 120, 0.01);
}

TEST(Pause, OneNodePausedAloneWhileOthersRun) {
    test::EngineHarness h;
    Scene* scene = h.runNewScene();
    Node* a = Node::create();
    Node* b = Node::create();
    scene->addChild(a);
    scene->addChild(b);
    a->runAction(MoveBy::create(1, Vec2(60, 0)));
    b->runAction(MoveBy::create(1, Vec2(60, 0)));
    a->pauseSchedulerAndActions();
    h.frames(30);
    EXPECT_EQ(a->getPositionX(), 0);
    EXPECT_NEAR(b->getPositionX(), 30, 0.01);
    a->resumeSchedulerAndActions();
    // The paused time is not made up: the move starts from 0 and needs its full 60 frames.
    h.frames(60);
    EXPECT_NEAR(a->getPositionX(), 60, 0.01);
}

TEST(FrameLoop, StoppedLoopRunsNothing) {
    test::EngineHarness h;
    Scene* scene = h.runNewScene();
    int ticks = 0;
    scene->schedule("t", [&](float) { ++ticks; });
    h.engine().runner().stopAnimation();
    h.frames(10);
    EXPECT_EQ(ticks, 0);
    // A stopped loop does not count frames either, and after the restart ten frames give ten ticks
    // with no catching up.
    EXPECT_EQ(h.engine().runner().frameCount(), 0u);
    h.engine().runner().startAnimation();
    h.frames(10);
    EXPECT_EQ(ticks, 10);
}

}  // namespace
}  // namespace tide
