/*
 * Runs actions on nodes through a test harness that steps the engine frame by frame, and checks
 * the resulting values, durations and callbacks. A table of cases covers how a property changes
 * over time: each case makes an action, reads one property and lists what it should be at given
 * frames. The remaining tests look at what a table cannot show, such as the exact frame of a
 * callback, actions paused while their node is detached, and callbacks that remove the node or
 * stop the actions being run. Times are turned into frames at 60 per second throughout.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "engine/core/actions/CompositeActions.h"
#include "engine/core/actions/EaseActions.h"
#include "engine/core/actions/FadeActions.h"
#include "engine/core/actions/InstantActions.h"
#include "engine/core/actions/TransformActions.h"
#include "support/EngineHarness.h"

namespace tide {
namespace {

struct Sample {
    // Counted from the start and not from the previous sample, so the samples of a case must be in
    // ascending order.
    int frame;  // frames after runAction, 60 per second
    float value;
};

struct ActionCase {
    // Also becomes the test's name suffix, so it must be unique and made of letters, digits or
    // underscores.
    std::string name;
    // A factory and not a finished action: the table is built when the tests are registered,
    // before the test body has set up its harness.
    std::function<Action*()> make;
    std::function<float(const Node&)> read;
    std::vector<Sample> samples;
};

// Empty, because the harness and the node are made in the test body; the class only ties the
// parameter type to the suite.
class ActionValues : public ::testing::TestWithParam<ActionCase> {};

// Every action starts from the node at (100, 100), scale 1, rotation 0, opacity 255.
TEST_P(ActionValues, AtStartMidpointAndEnd) {
    test::EngineHarness h;
    Scene* scene = h.runNewScene();
    Node* node = Node::create();
    node->setPosition(100, 100);
    scene->addChild(node);
    const ActionCase& c = GetParam();
    node->runAction(c.make());
    int frame = 0;
    for (const Sample& s : c.samples) {
        // Steps by the difference to the last sample. For moveTo, with samples at 0, 30, 60 and
        // 90, that is 0, 30, 30 and 30 frames.
        h.frames(s.frame - frame);
        frame = s.frame;
        EXPECT_NEAR(c.read(*node), s.value, 0.01f) << c.name << " at frame " << s.frame;
    }
}

float x(const Node& n) {
    return n.getPositionX();
}
float y(const Node& n) {
    return n.getPositionY();
}

// Expected values add the action's progress to the starting state. For jumpByArc, a quarter of the
// way up the arc gives 4 * 80 * 0.25 * 0.75 = 60, so y is 160 at frame 15. For repeatForever, a
// round takes 15 frames and adds 4, so frame 600 ends round 40 at x = 260. FadeOut is halfway at
// 127.5, and the table expects 128. Samples past the end, as in moveTo at frame 90, check that the
// value stays put.
INSTANTIATE_TEST_SUITE_P(
    Table, ActionValues,
    ::testing::Values(
        ActionCase{"moveTo",
                   [] { return MoveTo::create(1, Vec2(160, 40)); },
                   x,
                   {{0, 100}, {30, 130}, {60, 160}, {90, 160}}},
        ActionCase{"moveBy",
                   [] { return MoveBy::create(2, Vec2(0, -120)); },
                   y,
                   {{0, 100}, {60, 40}, {120, -20}}},
        ActionCase{"moveByReverse",
                   [] { return MoveBy::create(1, Vec2(50, 0))->reverse(); },
                   x,
                   {{60, 50}}},
        // One jump of height 80: the top of the arc halfway, back down at the end.
        ActionCase{"jumpByArc",
                   [] { return JumpBy::create(1, Vec2(60, 0), 80, 1); },
                   y,
                   {{0, 100}, {15, 160}, {30, 180}, {45, 160}, {60, 100}}},
        ActionCase{"jumpByTwoHops",
                   [] { return JumpBy::create(1, Vec2(0, 0), 40, 2); },
                   y,
                   {{15, 140}, {30, 100}, {45, 140}, {60, 100}}},
        ActionCase{"jumpTo",
                   [] { return JumpTo::create(0.5f, Vec2(300, 100), 10, 1); },
                   x,
                   {{15, 200}, {30, 300}}},
        ActionCase{"scaleTo",
                   [] { return ScaleTo::create(0.1f, 1.2f); },
                   [](const Node& n) { return n.getScale(); },
                   {{0, 1}, {3, 1.1f}, {6, 1.2f}}},
        ActionCase{"scaleBy",
                   [] { return ScaleBy::create(1, 3, 0.5f); },
                   [](const Node& n) { return n.getScaleY(); },
                   {{30, 0.75f}, {60, 0.5f}}},
        ActionCase{"fadeOut",
                   [] { return FadeOut::create(1); },
                   [](const Node& n) { return float(n.getOpacity()); },
                   {{0, 255}, {30, 128}, {60, 0}}},
        ActionCase{"fadeTo",
                   [] { return FadeTo::create(0.5f, 55); },
                   [](const Node& n) { return float(n.getOpacity()); },
                   {{15, 155}, {30, 55}}},
        ActionCase{"rotateBy",
                   [] { return RotateBy::create(1, 720); },
                   [](const Node& n) { return n.getRotation(); },
                   {{30, 360}, {60, 720}}},
        // 0 -> 270 turns the short way, through -45 at the midpoint.
        ActionCase{"rotateToShortWay",
                   [] { return RotateTo::create(1, 270); },
                   [](const Node& n) { return n.getRotation(); },
                   {{30, -45}, {60, -90}}},
        ActionCase{"sequenceCarriesTime",
                   [] {
                       // The middle step moves by nothing and acts as a pause from frame 30 to 60.
                       // The last step covers 60 in one second, so at frame 90 it has added half,
                       // giving 160.
                       return Sequence::create({MoveBy::create(0.5f, Vec2(30, 0)),
                                                MoveBy::create(0.5f, Vec2(0, 0)),
                                                MoveBy::create(1, Vec2(60, 0))});
                   },
                   x,
                   {{30, 130}, {60, 130}, {90, 160}, {120, 190}}},
        ActionCase{"spawnTogether",
                   [] {
                       // The shorter child is over at frame 30; x must still go on to 160, since
                       // the spawn lasts as long as its longest child.
                       return Spawn::create(
                           {MoveBy::create(1, Vec2(60, 0)), MoveBy::create(0.5f, Vec2(0, 30))});
                   },
                   x,
                   {{30, 130}, {60, 160}}},
        ActionCase{"repeatThreeTimes",
                   [] { return Repeat::create(MoveBy::create(0.5f, Vec2(10, 0)), 3); },
                   x,
                   {{15, 105}, {30, 110}, {45, 115}, {90, 130}, {120, 130}}},
        ActionCase{"repeatForever",
                   [] { return RepeatForever::create(MoveBy::create(0.25f, Vec2(4, 0))); },
                   x,
                   {{15, 104}, {60, 116}, {600, 260}}},
        ActionCase{"easeBounceInOut",
                   [] { return EaseBounceInOut::create(MoveBy::create(1, Vec2(100, 0))); },
                   x,
                   {{0, 100}, {30, 150}, {60, 200}}}),
    [](const ::testing::TestParamInfo<ActionCase>& info) { return info.param.name; });

TEST(ActionDurations, CompositesAddUp) {
    test::EngineHarness h;  // drains what the test autoreleased
    // A sequence sums its parts, and the callback adds no time: 1.5 + 0 + 0.25 = 1.75. The spawn
    // below takes the longest part, and the repeat multiplies, 7 * 0.12 = 0.84.
    Sequence* seq = Sequence::create(
        {DelayTime::create(1.5f), CallFunc::create([] {}), MoveBy::create(0.25f, Vec2())});
    EXPECT_FLOAT_EQ(seq->getDuration(), 1.75f);
    Spawn* spawn = Spawn::create({DelayTime::create(0.3f), DelayTime::create(1.2f)});
    EXPECT_FLOAT_EQ(spawn->getDuration(), 1.2f);
    EXPECT_FLOAT_EQ(Repeat::create(DelayTime::create(0.12f), 7)->getDuration(), 0.84f);
}

TEST(ActionTiming, CallbackInSequenceFiresOnTheFrameItsTurnComes) {
    test::EngineHarness h;
    Scene* scene = h.runNewScene();
    int calls = 0;
    uint64_t frameOfCall = 0;
    scene->runAction(Sequence::create({DelayTime::create(1.5f), CallFunc::create([&] {
                                           ++calls;
                                           frameOfCall = h.engine().runner().frameCount();
                                       })}));
    // A delay of 1.5 seconds is 90 frames, so the callback is still silent after 89 and must fire
    // on the next one.
    h.frames(89);
    EXPECT_EQ(calls, 0);
    h.frames(1);
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(frameOfCall, 90u);
    h.frames(100);
    EXPECT_EQ(calls, 1);
    // The finished sequence must also have left the node's list of running actions.
    EXPECT_EQ(scene->numberOfRunningActions(), 0u);
}

TEST(ActionTiming, RepeatCountsCallbacks) {
    test::EngineHarness h;
    Scene* scene = h.runNewScene();
    int calls = 0;
    scene->runAction(Repeat::create(
        Sequence::create({DelayTime::create(0.1f), CallFunc::create([&] { ++calls; })}), 4));
    // A round takes 0.1 seconds, so two fit into 0.25 and the third is due at 0.3. The following
    // second would have room for many more, but the count stops at 4.
    h.advance(0.25);
    EXPECT_EQ(calls, 2);
    h.advance(1);
    EXPECT_EQ(calls, 4);
}

TEST(ActionTiming, ActionRunsOnlyWhileNodeIsInTheRunningScene) {
    test::EngineHarness h;
    Scene* scene = h.runNewScene();
    // Held by a RefPtr because the node spends time without a parent to keep it alive, before the
    // first addChild and again after the removal.
    RefPtr<Node> node = Node::create();
    node->runAction(MoveBy::create(1, Vec2(60, 0)));
    h.frames(30);
    EXPECT_EQ(node->getPositionX(), 0);  // not added yet
    scene->addChild(node.get());
    h.frames(30);
    EXPECT_NEAR(node->getPositionX(), 30, 0.01);
    node->removeFromParentAndCleanup(false);  // kept: resumes when added again
    h.frames(30);
    scene->addChild(node.get());
    h.frames(30);
    // The two spells of 30 frames in the scene add up to the action's one second, so x reaches the
    // full 60.
    EXPECT_NEAR(node->getPositionX(), 60, 0.01);
}

TEST(ActionSafety, NodeRemovedByItsOwnCallbackIsReleasedSafely) {
    test::EngineHarness h;
    Scene* scene = h.runNewScene();
    struct Probe : Node {
        bool* destroyed = nullptr;
        // Writes through the pointer without a check, so destroyed must be set before the probe
        // can be freed.
        ~Probe() override { *destroyed = true; }
    };
    bool destroyed = false;
    Probe* probe = createAutoreleased<Probe>();
    probe->destroyed = &destroyed;
    scene->addChild(probe);
    int after = 0;
    probe->runAction(Sequence::create({DelayTime::create(0.1f),
                                       CallFuncN::create([](Node* n) { n->removeFromParent(); }),
                                       CallFunc::create([&] { ++after; })}));
    // A second action is still running when the callback removes the node, so the removal has to
    // deal with both.
    probe->runAction(MoveBy::create(1, Vec2(10, 0)));
    // The removal comes after 0.1 seconds, or about 6 frames. From here on the raw probe pointer
    // is dangling and must not be used.
    h.frames(10);
    EXPECT_TRUE(destroyed);
    EXPECT_EQ(after, 0);  // the rest of the sequence was stopped with the node
    EXPECT_EQ(scene->getChildrenCount(), 0u);
    // Further frames without the node, so that an action entry left behind would be stepped here.
    h.frames(10);
}

TEST(ActionSafety, StopByTagAndStopAllFromACallback) {
    test::EngineHarness h;
    Scene* scene = h.runNewScene();
    Node* node = Node::create();
    scene->addChild(node);
    Action* move = MoveBy::create(1, Vec2(60, 0));
    move->setTag(123);
    node->runAction(move);
    Action* other = MoveBy::create(1, Vec2(0, 60));
    other->setTag(124);
    node->runAction(other);
    // Stopped before any frame has run, so x must stay at 0 while the action tagged 124 goes on.
    node->stopActionByTag(123);
    h.frames(30);
    EXPECT_EQ(node->getPositionX(), 0);
    EXPECT_NEAR(node->getPositionY(), 30, 0.01);
    // The callback is itself one of the actions it stops, so the list is emptied while it is being
    // worked through.
    node->runAction(CallFuncN::create([](Node* n) { n->stopAllActions(); }));
    h.frames(30);
    EXPECT_EQ(node->numberOfRunningActions(), 0u);
    // The move covers 1 unit per frame and may take one more step before the callback stops it,
    // hence the tolerance of 1.01.
    EXPECT_NEAR(node->getPositionY(), 30, 1.01);
}

TEST(ActionValuesMisc, ShowHideAndCallbackData) {
    test::EngineHarness h;
    Scene* scene = h.runNewScene();
    Node* node = Node::create();
    scene->addChild(node);
    int payload = 7;
    void* seen = nullptr;
    node->runAction(Sequence::create(
        {Hide::create(), CallFuncND::create([&](Node*, void* d) { seen = d; }, &payload)}));
    // Hide and the callback take no time, so one frame must finish both.
    h.frames(1);
    EXPECT_FALSE(node->isVisible());
    EXPECT_EQ(seen, &payload);
    node->runAction(Show::create());
    h.frames(1);
    EXPECT_TRUE(node->isVisible());
}

TEST(EaseBounceInOut, CurveEndsAndMiddle) {
    EXPECT_FLOAT_EQ(EaseBounceInOut::curve(0), 0);
    EXPECT_FLOAT_EQ(EaseBounceInOut::curve(0.5f), 0.5f);
    EXPECT_FLOAT_EQ(EaseBounceInOut::curve(1), 1);
    // Adding 0.05 in floating point may end just short of 1 or step past it, so the end point has
    // its own exact check above. The loop only looks for overshoot, with a little room for
    // rounding.
    for (float t = 0; t <= 1; t += 0.05f) {
        EXPECT_GE(EaseBounceInOut::curve(t), -0.001f);
        EXPECT_LE(EaseBounceInOut::curve(t), 1.001f);
    }
}

}  // namespace
}  // namespace tide
