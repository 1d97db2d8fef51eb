/*
 * Checks the aim that the left and right keys turn in whole degrees about a shooter. The first two
 * tests compare angleRange and aimPoint with shotDegrees, which works out the angle a release at a
 * point would give, so that the keys reach the same shots as a finger. The last test follows one
 * KeyboardAim through a press, a hold, the edge of the range, both keys together and a release,
 * each step starting from the angle the step before left.
 */
#include "engine/widgets/KeyboardAim.h"

#include <gtest/gtest.h>

#include <cmath>

namespace tide {
namespace {

// The round's shooter and aiming area.
constexpr Vec2 kOrigin{350, 120};
constexpr Rect kArea{0, 240, 640, 660};

// The whole degrees a release at `p` gives a shot from kOrigin: the arc
// tangent truncated, mirrored for the left.
int shotDegrees(Vec2 p) {
    const float dx = p.x - kOrigin.x, dy = p.y - kOrigin.y;
    // Straight up is answered first, as the division below would have a zero divisor.
    if (dx == 0) return 90;
    // The factor turns radians into degrees. The cut happens before mirroring, so (0, 240) gives
    // 18.92, then 18, then 180 - 18 = 162.
    const int d = static_cast<int>(std::atan(dy / std::fabs(dx)) * 57.29578f);
    return dx < 0 ? 180 - d : d;
}

TEST(KeyboardAimTest, TheRangeIsWhatAReleaseInTheAreaAllows) {
    const KeyboardAim::Range range = KeyboardAim::angleRange(kOrigin, kArea);
    // The bottom corners: (640, 240) is 22.48 degrees up, (0, 240) 18.92 from the left.
    EXPECT_EQ(range.low, 22);
    EXPECT_EQ(range.high, 162);
    EXPECT_EQ(KeyboardAim::aimPoint(kOrigin, kArea, 162), Vec2(0, 240))
        << "the shallowest left shot is the one from the area's corner";
}

TEST(KeyboardAimTest, EveryDegreeOfTheRangeHasAPointInTheArea) {
    for (int degrees = 22; degrees <= 162; ++degrees) {
        const Vec2 p = KeyboardAim::aimPoint(kOrigin, kArea, degrees);
        EXPECT_TRUE(kArea.containsPoint(p)) << degrees;
        EXPECT_EQ(shotDegrees(p), degrees) << degrees;
        EXPECT_LE(p.y, 500) << degrees << ": low in the area, away from the top bar";
    }
    EXPECT_EQ(shotDegrees(KeyboardAim::aimPoint(kOrigin, kArea, 5)), 22) << "kept in range";
    EXPECT_EQ(shotDegrees(KeyboardAim::aimPoint(kOrigin, kArea, 175)), 162);
}

TEST(KeyboardAimTest, APressTurnsOneDegreeAndAHeldKeyTurnsEveryFrame) {
    using Turn = KeyboardAim::Turn;
    const KeyboardAim::Range range{22, 162};
    KeyboardAim aim;
    EXPECT_EQ(aim.degrees(), 90) << "straight up to begin";
    EXPECT_TRUE(aim.press(Turn::Left, range));
    EXPECT_EQ(aim.degrees(), 91);
    // These frames are the wait before a held key repeats, so the aim stays at 91; the two steps
    // after them add one degree each.
    for (int i = 0; i < KeyboardAim::kHoldFrames; ++i) aim.stepFrame(range);
    EXPECT_EQ(aim.degrees(), 91) << "a short press is one degree";
    aim.stepFrame(range);
    aim.stepFrame(range);
    EXPECT_EQ(aim.degrees(), 93) << "held on: one degree a frame";
    for (int i = 0; i < 200; ++i) aim.stepFrame(range);
    EXPECT_EQ(aim.degrees(), 162) << "no further than a finger can aim";
    EXPECT_FALSE(aim.press(Turn::Left, range)) << "against the edge nothing moves";

    aim.release(Turn::Left);
    aim.press(Turn::Right, range);
    // The two presses cancel out, 162 to 161 and back, so turning in the frames that follow would
    // show.
    aim.press(Turn::Left, range);
    for (int i = 0; i < 50; ++i) aim.stepFrame(range);
    EXPECT_EQ(aim.degrees(), 162) << "both held: no turning";

    aim.releaseAll();
    for (int i = 0; i < 50; ++i) aim.stepFrame(range);
    EXPECT_EQ(aim.degrees(), 162) << "released keys stop turning; the aim stays";
}

}  // namespace
}  // namespace tide
