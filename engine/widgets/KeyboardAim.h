#pragma once

#include "engine/base/Geometry.h"

namespace tide {

// The keyboard's aim: a direction in whole degrees from the shooter, turned
// by Left and Right, and the point of the aiming area a touch is put down and
// released at for that direction (KeyboardControl owns the touch).
//
// Degrees run from 0 (to the right) through 90 (straight up) to 180 (to the
// left). The range is what a finger allows: the directions of the points of
// the aiming area, down to the shallow ones of its bottom corners, in the
// whole degrees a shot takes. A press turns one degree at once; a key held
// for kHoldFrames frames turns one degree every frame after that, so a tap
// aims finely and a held key sweeps (frame-stepped, no clock).
class KeyboardAim {
  public:
    // Apart from the mouse (0), the fingers (1 upward) and the focus's taps.
    static constexpr int kTouchId = 1000;
    static constexpr int kStartDegrees = 90;
    static constexpr int kHoldFrames = 15;
    // How far from the shooter the aim point lies when the area allows it:
    // low in the aiming area, away from the buttons along its top.
    static constexpr float kReach = 200;

    enum class Turn { Left, Right };
    struct Range {
        int low = 0;
        int high = 180;
    };

    // The whole degrees a release in `area` can give from `origin`, which
    // lies below the area (the shooter's position). An empty area: 90 only.
    static Range angleRange(Vec2 origin, const Rect& area);
    // A point of `area` whose direction from `origin`, taken as a shot takes
    // it (in degrees truncated toward zero, mirrored for the left), is
    // `degrees` (kept in angleRange). Where no point of the area lies in that
    // direction exactly, the nearest corner.
    static Vec2 aimPoint(Vec2 origin, const Rect& area, int degrees);

    int degrees() const { return degrees_; }
    // Turns one degree now (the key went down), kept in `range`; whether it moved.
    bool press(Turn turn, const Range& range);
    // The key went up.
    void release(Turn turn);
    // One frame: a key held long enough (and not both) turns one degree.
    // Also brings the aim into `range`. Whether it moved.
    bool stepFrame(const Range& range);
    // Forgets held keys (the app went to the background); the aim stays.
    void releaseAll();

  private:
    bool turnBy(int step, const Range& range);

    int degrees_ = kStartDegrees;
    bool left_ = false;
    bool right_ = false;
    int heldFrames_ = 0;
};

}  // namespace tide
