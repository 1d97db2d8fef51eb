/*
 * Feeds key presses to KeyboardAim and checks the single touch it makes of them. The first arrow
 * press begins a touch, further ones move it sideways, and Release ends it. A press that changes
 * nothing yields no event, so the tests check for missing events as closely as for the ones that
 * come.
 */
#include "engine/backend/sdl/KeyboardAim.h"

#include <gtest/gtest.h>

#include <optional>
#include <vector>

namespace tide {
namespace {

using Key = KeyboardAim::Key;
using Phase = KeyboardAim::TouchEvent::Phase;

// The desktop game's start: mid-width of a 640-wide area, high over the shooter.
constexpr Vec2 kStart{320, 600};
constexpr float kWidth = 640;

// One key press and the event it must yield; `x` is read only when `phase` is set.
struct Step {
    Key key;
    std::optional<Phase> phase;  // nullopt: no touch event
    float x = 0;
};

// Presses the keys in order on one aim, since each result depends on the touch left by the presses
// before. A failed ASSERT leaves only this helper, and the caller goes on to its next case.
void play(KeyboardAim& aim, const std::vector<Step>& steps, const char* name) {
    int i = 0;
    for (const Step& s : steps) {
        const auto event = aim.press(s.key);
        ASSERT_EQ(event.has_value(), s.phase.has_value()) << name << " step " << i;
        if (event) {
            EXPECT_EQ(event->phase, *s.phase) << name << " step " << i;
            EXPECT_FLOAT_EQ(event->location.x, s.x) << name << " step " << i;
            // The keys move the aim sideways only, so y must stay at the start height.
            EXPECT_FLOAT_EQ(event->location.y, kStart.y) << name << " step " << i;
        }
        ++i;
    }
}

TEST(KeyboardAimTest, KeysMapToOneTouch) {
    const float x0 = kStart.x, step = KeyboardAim::kStep;
    const struct {
        const char* name;
        std::vector<Step> steps;
    } cases[] = {
        {"space alone does nothing", {{Key::Release, std::nullopt}}},
        {"first press begins at the start point, without moving",
         {{Key::Left, Phase::Began, x0}, {Key::Release, Phase::Ended, x0}}},
        {"presses and repeats move one step each",
         {{Key::Right, Phase::Began, x0},
          {Key::Right, Phase::Moved, x0 + step},
          {Key::Right, Phase::Moved, x0 + 2 * step},
          {Key::Left, Phase::Moved, x0 + step},
          {Key::Release, Phase::Ended, x0 + step},
          {Key::Release, std::nullopt}}},
        {"the next touch starts at the start point again",
         {{Key::Left, Phase::Began, x0},
          {Key::Left, Phase::Moved, x0 - step},
          {Key::Release, Phase::Ended, x0 - step},
          {Key::Right, Phase::Began, x0}}},
    };
    for (const auto& c : cases) {
        // A new aim for each case, because the last case ends with its touch still down.
        KeyboardAim aim(kStart, kWidth);
        play(aim, c.steps, c.name);
    }
}

TEST(KeyboardAimTest, AimStaysInsideTheDesignArea) {
    KeyboardAim aim(kStart, kWidth);
    // This press only begins the touch at x 320; moving starts with the next one.
    ASSERT_TRUE(aim.press(Key::Right));
    std::optional<KeyboardAim::TouchEvent> last;
    int moves = 0;
    for (int i = 0; i < 100; ++i)
        if (auto e = aim.press(Key::Right)) {
            last = e;
            ++moves;
        }
    ASSERT_TRUE(last);
    EXPECT_FLOAT_EQ(last->location.x, 640);
    // From 320 to 640 at 10 units a step is 32 moves; the other 68 presses yield no event.
    EXPECT_EQ(moves, 32) << "pressing against the edge makes no more moves";
    // 64 presses cover the 640 units back to 0, and the remaining 36 must leave the aim there.
    for (int i = 0; i < 100; ++i) aim.press(Key::Left);
    EXPECT_FLOAT_EQ(aim.aimPoint().x, 0);
    const auto end = aim.press(Key::Release);
    ASSERT_TRUE(end);
    EXPECT_FLOAT_EQ(end->location.x, 0);
}

TEST(KeyboardAimTest, AStartOutsideTheAreaBeginsAtItsEdge) {
    // The start x of 900 is brought back to the width, 500, while y is kept.
    KeyboardAim aim(Vec2(900, 450), 500);
    const auto began = aim.press(Key::Right);
    ASSERT_TRUE(began);
    EXPECT_EQ(began->location, Vec2(500, 450));
    EXPECT_FALSE(aim.press(Key::Right)) << "already at the edge";
    const auto moved = aim.press(Key::Left);
    ASSERT_TRUE(moved);
    EXPECT_EQ(moved->location, Vec2(490, 450));
}

TEST(KeyboardAimTest, CancelDropsTheTouchSilently) {
    KeyboardAim aim(kStart, kWidth);
    aim.press(Key::Left);
    aim.press(Key::Left);
    ASSERT_TRUE(aim.isActive());
    aim.cancel();
    EXPECT_FALSE(aim.isActive());
    EXPECT_FALSE(aim.press(Key::Release)) << "no touch left to lift";
    const auto again = aim.press(Key::Right);
    ASSERT_TRUE(again);
    // Began, not Moved: after a cancel the next arrow press starts a new touch.
    EXPECT_EQ(again->phase, Phase::Began);
}

}  // namespace
}  // namespace tide
