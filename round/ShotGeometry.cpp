#include "round/ShotGeometry.h"

#include <cmath>

namespace {

constexpr float kDegreesPerRadian = 57.29578f;
constexpr float kRadiansPerDegree = 3.14159265f / 180.0f;

// The arc tangent of dy / dx in degrees, truncated toward zero; a vertical
// line (dx = 0) gives 90, or -90 when it points down.
int wholeDegreesOfSlope(float dy, float dx) {
    if (dx == 0) return dy < 0 ? -90 : 90;
    return static_cast<int>(std::atan(dy / dx) * kDegreesPerRadian);
}

}  // namespace

ShotDirection shotDirection(tide::Vec2 from, tide::Vec2 to, float stepLength) {
    const float dx = to.x - from.x;
    const float dy = to.y - from.y;
    ShotDirection direction;
    direction.degrees = (wholeDegreesOfSlope(dy, std::fabs(dx)) + 360) % 360;
    const float radians = static_cast<float>(direction.degrees) * kRadiansPerDegree;
    const float stepX = stepLength * std::cos(radians);
    direction.step = tide::Vec2(dx < 0 ? -stepX : stepX, stepLength * std::sin(radians));
    return direction;
}

int pandaThrowAngle(tide::Vec2 shot, tide::Vec2 touch) {
    return (wholeDegreesOfSlope(touch.y - shot.y, touch.x - shot.x) + 180) % 180;
}

const char* pandaThrowAnimation(int angle) {
    if (angle > 0 && angle <= 70) return "panda/pandaThrowRight";
    if (angle > 70 && angle <= 110) return "panda/pandaThrowUp";
    if (angle > 110 && angle < 180) return "panda/pandaThrowLeft";
    return nullptr;
}

bool bouncesOffWall(float x, float stepX) {
    const int column = static_cast<int>(x);
    return (stepX < 0 && column <= 59) || (stepX > 0 && column > 580);
}

std::vector<tide::Vec2> aimLineDots(tide::Vec2 from, tide::Vec2 to, bool longLine,
                                    const std::function<bool(tide::Vec2)>& hitsBubble) {
    std::vector<tide::Vec2> dots;
    tide::Vec2 step = shotDirection(from, to, kAimDotSpacing).step;
    // Aiming never points downward (the aiming area lies above the shooter),
    // but a long line that did would never reach the top and never end.
    if (longLine && !(step.y > 0)) return dots;
    tide::Vec2 p = from;
    tide::Vec2 offset;
    while (p.y < kAimLineTop) {
        const tide::Vec2 e = p + step;
        if (hitsBubble && hitsBubble(e)) break;
        offset = offset + step;
        if (!longLine && from.distance(e) > kAimLineReach) break;
        p = e;
        dots.push_back(offset);
        if (bouncesOffWall(e.x, step.x)) step.x = -step.x;
    }
    return dots;
}
