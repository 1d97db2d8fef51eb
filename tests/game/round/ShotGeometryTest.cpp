/*
 * Checks the pure geometry of a shot: the direction and step taken from a touch, the panda's
 * throwing angle and animation, the turn at the walls and the dots of the aim line. The pieces
 * share one rule, that angles and wall positions are truncated to whole numbers, so the tables sit
 * close to those edges. Aim line dots are offsets from the shooter, which is why the tests add
 * kShooter before comparing with screen positions.
 */
#include "round/ShotGeometry.h"
#include "support/CaseName.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>

namespace {

const tide::Vec2 kShooter(350, 120);

struct DirectionCase {
    tide::Vec2 target;
    int degrees;
    float stepX;
    float stepY;
};

class FiringDirection : public ::testing::TestWithParam<DirectionCase> {};

TEST_P(FiringDirection, TakesWholeDegreesAndFortyUnitSteps) {
    // The step is built from the truncated angle, not the exact one: 18.9 becomes 18, and 40 * cos
    // 18 = 38.04, where the exact angle would give about 37.84. The degrees carry no side; left or
    // right shows only in the sign of step.x.
    const ShotDirection d = shotDirection(kShooter, GetParam().target, kFlightStep);
    EXPECT_EQ(d.degrees, GetParam().degrees);
    EXPECT_NEAR(d.step.x, GetParam().stepX, 0.01);
    EXPECT_NEAR(d.step.y, GetParam().stepY, 0.01);
}

INSTANTIATE_TEST_SUITE_P(
    Table, FiringDirection,
    ::testing::Values(
        // The lower-left corner of the aiming area: atan(120 / 350) = 18.9 degrees.
        DirectionCase{{0, 240}, 18, -38.04f, 12.36f},
        // Mirrored to the right.
        DirectionCase{{700, 240}, 18, 38.04f, 12.36f},
        // Straight above the shooter.
        DirectionCase{{350, 600}, 90, 0, 40}, DirectionCase{{700, 470}, 45, 28.28f, 28.28f},
        // 44.96 degrees is truncated, not rounded.
        DirectionCase{{350 + 350.5f, 120 + 350}, 44, 28.77f, 27.79f},
        DirectionCase{{0, 470}, 45, -28.28f, 28.28f}),
    [](const auto& info) {
        return tide::test::caseName("To", info.param.target.x, info.param.target.y);
    });

TEST(FiringDirection, AnAimLineStepIsEighteenLong) {
    // Same angle as the first table row, but with the dot spacing as length: 18 * cos 18 = 17.12
    // and 18 * sin 18 = 5.56.
    const ShotDirection d = shotDirection(kShooter, {0, 240}, kAimDotSpacing);
    EXPECT_EQ(d.degrees, 18);
    EXPECT_NEAR(d.step.x, -17.12, 0.01);
    EXPECT_NEAR(d.step.y, 5.56, 0.01);
}

struct ThrowCase {
    tide::Vec2 touch;
    int angle;
    const char* animation;
};

class PandaThrow : public ::testing::TestWithParam<ThrowCase> {};

TEST_P(PandaThrow, PicksTheAnimationByAngle) {
    // Unlike shotDirection, this angle tells the sides apart by running past 90 on the left. A
    // touch at (100, 400) gives atan(280 / -250) = -48.2, truncated to -48, and adding 180 makes
    // 132.
    const int angle = pandaThrowAngle(kShooter, GetParam().touch);
    EXPECT_EQ(angle, GetParam().angle);
    const char* animation = pandaThrowAnimation(angle);
    if (GetParam().animation)
        EXPECT_STREQ(animation, GetParam().animation);
    else
        EXPECT_EQ(animation, nullptr);
}

INSTANTIATE_TEST_SUITE_P(
    Table, PandaThrow,
    ::testing::Values(ThrowCase{{0, 240}, 162, "panda/pandaThrowLeft"},
                      ThrowCase{{700, 240}, 18, "panda/pandaThrowRight"},
                      ThrowCase{{350, 900}, 90, "panda/pandaThrowUp"},
                      // atan(4.2) = 76.6: up; atan(2.8) = 70.3 truncates to 70: still right.
                      ThrowCase{{450, 540}, 76, "panda/pandaThrowUp"},
                      ThrowCase{{450, 400}, 70, "panda/pandaThrowRight"},
                      // atan(-2.8) = -70.3: 110, still up; the mirrored 76 is 104.
                      ThrowCase{{250, 400}, 110, "panda/pandaThrowUp"},
                      ThrowCase{{250, 540}, 104, "panda/pandaThrowUp"},
                      ThrowCase{{100, 400}, 132, "panda/pandaThrowLeft"},
                      // A level throw has angle 0: no animation.
                      ThrowCase{{600, 120}, 0, nullptr}),
    [](const auto& info) {
        return tide::test::caseName("Touch", info.param.touch.x, info.param.touch.y);
    });

struct BounceCase {
    float x;
    float stepX;
    bool bounces;
};

class WallBounce : public ::testing::TestWithParam<BounceCase> {};

TEST_P(WallBounce, TurnsOnlyPastTheTruncatedThresholds) {
    // Both position and direction count. A bubble that has just turned can still be past the
    // threshold, and testing the direction keeps it from being turned back into the wall on its
    // next step.
    EXPECT_EQ(bouncesOffWall(GetParam().x, GetParam().stepX), GetParam().bounces);
}

INSTANTIATE_TEST_SUITE_P(Table, WallBounce,
                         ::testing::Values(
                             // Left wall: x truncated to 59 or less while moving left.
                             BounceCase{59.99f, -38, true}, BounceCase{59, -38, true},
                             BounceCase{20, -38, true}, BounceCase{60, -38, false},
                             BounceCase{60.5f, -38, false},
                             // Moving right near the left wall never turns.
                             BounceCase{20, 38, false},
                             // Right wall: truncated x above 580 while moving right; 580.9 is 580.
                             BounceCase{580.9f, 38, false}, BounceCase{581, 38, true},
                             BounceCase{620, 38, true}, BounceCase{620, -38, false},
                             // No sideways movement never turns.
                             BounceCase{10, 0, false}, BounceCase{630, 0, false}),
                         [](const auto& info) {
                             // The step belongs in the name because gtest needs unique names
                             // within a suite, and x 20 and 620 each appear with both directions.
                             return tide::test::caseName("X", info.param.x, "Step",
                                                         info.param.stepX);
                         });

TEST(AimLine, WithoutTheLongLineNoDotLiesFartherThan200) {
    // Walls play no part at this range: from x 350 the left threshold is more than 290 away and
    // the right one more than 230, both beyond 200.
    for (float x : {0.0f, 100.0f, 350.0f, 500.0f, 640.0f}) {
        const std::vector<tide::Vec2> dots = aimLineDots(kShooter, {x, 300}, false, nullptr);
        ASSERT_FALSE(dots.empty());
        EXPECT_LE(dots.size(), 11u);
        for (const tide::Vec2& d : dots) EXPECT_LE(d.length(), 200.0f) << "aiming at x " << x;
    }
    // Straight up: 11 dots 18 apart, the 12th (216) is too far.
    const std::vector<tide::Vec2> up = aimLineDots(kShooter, {350, 600}, false, nullptr);
    ASSERT_EQ(up.size(), 11u);
    EXPECT_NEAR(up.back().y, 198, 0.01);
}

TEST(AimLine, TheLongLineRunsToTheTopReflectingOffTheWalls) {
    const std::vector<tide::Vec2> dots = aimLineDots(kShooter, {0, 240}, true, nullptr);
    // The top is 840 above the shooter and each dot climbs 5.56, so the line needs about 151 dots.
    ASSERT_GT(dots.size(), 100u);
    // The last dot is the first point at or past the top of the screen.
    const tide::Vec2 last = kShooter + dots.back();
    EXPECT_GE(last.y, 960);
    EXPECT_LT(last.y - 5.57f, 960);
    bool turnedLeft = false, turnedRight = false;
    for (size_t i = 1; i + 1 < dots.size(); ++i) {
        const float before = dots[i].x - dots[i - 1].x;
        const float after = dots[i + 1].x - dots[i].x;
        // A change of sign between neighbouring steps marks dot i as the turning point. The dot is
        // placed before the turn, so it already lies past the threshold: the 17th is at 350 - 17 *
        // 17.12, just under 59.
        if (before < 0 && after > 0) {
            turnedLeft = true;
            EXPECT_LE(static_cast<int>(kShooter.x + dots[i].x), 59);
        }
        if (before > 0 && after < 0) {
            turnedRight = true;
            EXPECT_GT(static_cast<int>(kShooter.x + dots[i].x), 580);
        }
    }
    EXPECT_TRUE(turnedLeft);
    EXPECT_TRUE(turnedRight);
}

TEST(AimLine, EndsBeforeTheFirstPointInReachOfABubble) {
    // A wall of bubbles 100 above the shooter.
    auto hits = [](tide::Vec2 p) { return p.y >= 220; };
    // The callback receives screen points, not offsets: the fifth dot is tested at y 210 and kept,
    // the sixth at 228 and dropped, along with everything after it.
    const std::vector<tide::Vec2> dots = aimLineDots(kShooter, {350, 600}, true, hits);
    ASSERT_EQ(dots.size(), 5u);  // 18, 36, 54, 72, 90; 108 would be in reach
    EXPECT_NEAR(dots.back().y, 90, 0.01);
}

TEST(AimLine, ALongLineAimedDownwardEnds) {
    // A long line stops at the top of the screen, which a downward one never reaches, so it has to
    // be refused at the start.
    EXPECT_TRUE(aimLineDots(kShooter, {500, 0}, true, nullptr).empty());
}

}  // namespace
