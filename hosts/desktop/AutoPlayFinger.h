#pragma once

#include <deque>

#include "engine/base/Geometry.h"

namespace tide {
class TouchDispatcher;
}

// The built-in player's finger: it touches the screen only through the
// engine's touch dispatcher, in design coordinates, one step a frame, as a
// person's finger would. One gesture at a time.
class AutoPlayFinger {
  public:
    // A touch id apart from the mouse's and real fingers' ids.
    static constexpr int kTouchId = 4711;

    // `touches` must outlive the finger.
    explicit AutoPlayFinger(tide::TouchDispatcher& touches) : touches_(touches) {}

    // Down at `at` now, up there `holdFrames` frames later.
    void tap(tide::Vec2 at, int holdFrames = 2);
    // Down at `from`, sliding to `to` over `moveFrames` frames, up at `to`.
    void drag(tide::Vec2 from, tide::Vec2 to, int moveFrames);
    // A gesture is under way.
    bool busy() const { return !steps_.empty(); }
    // Plays the gesture's next step; called once before every frame.
    void step();
    // Whether the finger released the screen in the last step.
    bool justReleased() const { return justReleased_; }

  private:
    enum class Kind { Down, Move, Up, Hold };
    struct Step {
        Kind kind;
        tide::Vec2 at;
    };

    tide::TouchDispatcher& touches_;
    std::deque<Step> steps_;
    bool justReleased_ = false;
};
