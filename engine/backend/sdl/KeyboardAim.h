#pragma once

#include <optional>

#include "engine/base/Geometry.h"

namespace tide {

// Aiming and shooting from the keyboard, as one touch of its own: the first
// Left or Right press puts a finger down at the starting aim point (the
// host's choice: where a player's finger would begin to aim); every further
// press, and every repeat while the key is held, moves it one step along x,
// kept inside the design area; Space lifts it there, which shoots. Space with
// no touch down does nothing. The next Left or Right starts again at the
// starting point.
class KeyboardAim {
  public:
    // Apart from the mouse (0) and the fingers (1 upward).
    static constexpr int kTouchId = 1000;
    static constexpr float kStep = 10;

    enum class Key { Left, Right, Release };
    struct TouchEvent {
        enum class Phase { Began, Moved, Ended };
        Phase phase = Phase::Began;
        Vec2 location;
    };

    // Every touch begins at `start` (its x kept inside the area); `designWidth`
    // bounds the aim point's x. The default aims nowhere useful: a zero-wide
    // area at the origin.
    KeyboardAim() = default;
    KeyboardAim(Vec2 start, float designWidth) : start_(start), width_(designWidth) {}

    // The touch event a key press (or a held key's repeat) makes, if any
    // (none for Space without a touch, or a step against the edge).
    std::optional<TouchEvent> press(Key key);
    // Forgets a touch in progress without an event (the app went to the
    // background; the touch dispatcher cancels touches itself).
    void cancel() { active_ = false; }

    bool isActive() const { return active_; }
    Vec2 aimPoint() const { return aim_; }
    Vec2 startPoint() const { return start_; }

  private:
    Vec2 start_;
    float width_ = 0;
    bool active_ = false;
    Vec2 aim_;
};

}  // namespace tide
