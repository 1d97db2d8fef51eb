#pragma once

#include <functional>
#include <vector>

#include "engine/base/Geometry.h"

// The arithmetic of a shot: its direction in whole degrees, its wall bounces
// and the dotted aim line. Directions are truncated to whole degrees, exactly
// as the shot flies, so the aim line shows the path the bubble takes.

// A flying bubble moves this far every frame, whatever the frame time.
constexpr float kFlightStep = 40;
// The aim line's dots are this far apart...
constexpr float kAimDotSpacing = 18;
// ...and without the long aim line it ends this far from the shooter.
constexpr float kAimLineReach = 200;
// The aim line stops at the top of the screen.
constexpr float kAimLineTop = 960;

struct ShotDirection {
    int degrees = 90;  // 0 to 359; targets to the left are mirrored onto the right half
    tide::Vec2 step;   // movement per step, pointing at the target
};

// The direction from `from` towards `to` with steps of `stepLength`: D is the
// arc tangent of |dy / dx| in degrees truncated toward zero (mod 360), the
// step is (±len cos D, len sin D), negative x for targets to the left. dx = 0
// gives 90 (270 for a target straight below).
ShotDirection shotDirection(tide::Vec2 from, tide::Vec2 to, float stepLength);

// The panda's throw angle for a shot from `shot` towards `touch`: the arc
// tangent of the slope in whole degrees, plus 180, mod 180 (0 to 179).
int pandaThrowAngle(tide::Vec2 shot, tide::Vec2 touch);

// The panda's throw animation for an angle ("panda/pandaThrowRight" up to
// 70, "panda/pandaThrowUp" up to 110, "panda/pandaThrowLeft" below 180), or
// nullptr for 0 and other angles.
const char* pandaThrowAnimation(int angle);

// Whether a bubble at `x` moving `stepX` per step turns at a side wall: moving
// left with x truncated at 59 or less, or right with it above 580.
bool bouncesOffWall(float x, float stepX);

// The dots of the aim line from `from` towards `to`, as offsets from `from`:
// steps of 18 along the shot's direction, turning at the same walls as the
// shot, ending before the first point within reach of a bubble (`hitsBubble`),
// at the top of the screen, or (without `longLine`) once a point would lie
// more than 200 from `from`.
std::vector<tide::Vec2> aimLineDots(tide::Vec2 from, tide::Vec2 to, bool longLine,
                                    const std::function<bool(tide::Vec2)>& hitsBubble);
