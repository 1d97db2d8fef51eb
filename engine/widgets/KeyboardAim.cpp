#include "engine/widgets/KeyboardAim.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace tide {
namespace {

constexpr float kDegreesPerRadian = 57.29578f;

// The whole degrees of the direction from `origin` to `p`, as a shot takes it:
// the arc tangent truncated toward zero, mirrored for points to the left.
int wholeDegrees(Vec2 origin, Vec2 p) {
    const float dx = p.x - origin.x, dy = p.y - origin.y;
    if (dx == 0) return 90;
    const int d = static_cast<int>(std::atan(dy / std::fabs(dx)) * kDegreesPerRadian);
    return dx < 0 ? 180 - d : d;
}

Vec2 clampInto(const Rect& area, Vec2 p) {
    return Vec2(std::clamp(p.x, area.minX(), area.maxX()),
                std::clamp(p.y, area.minY(), area.maxY()));
}

}  // namespace

KeyboardAim::Range KeyboardAim::angleRange(Vec2 origin, const Rect& area) {
    if (area.size.width <= 0 || area.size.height <= 0) return {90, 90};
    const Vec2 lowRight(area.maxX(), area.minY());
    const Vec2 lowLeft(area.minX(), area.minY());
    Range range;
    range.low = std::clamp(wholeDegrees(origin, lowRight), 0, 90);
    range.high = std::clamp(wholeDegrees(origin, lowLeft), 90, 180);
    return range;
}

Vec2 KeyboardAim::aimPoint(Vec2 origin, const Rect& area, int degrees) {
    const Range range = angleRange(origin, area);
    degrees = std::clamp(degrees, range.low, range.high);
    // Aim half a degree inside the whole degree, so that the truncation of
    // the shot's angle cannot drop a rounding error into the degree below.
    float aimed = static_cast<float>(degrees);
    if (degrees < 90) aimed += 0.5f;
    if (degrees > 90) aimed -= 0.5f;
    const float radians = aimed / kDegreesPerRadian;
    const Vec2 dir = degrees == 90 ? Vec2(0, 1) : Vec2(std::cos(radians), std::sin(radians));

    // Where the ray runs inside the area (slab test).
    float enter = 0, leave = std::numeric_limits<float>::max();
    const float o[2] = {origin.x, origin.y}, d[2] = {dir.x, dir.y};
    const float lo[2] = {area.minX(), area.minY()}, hi[2] = {area.maxX(), area.maxY()};
    for (int axis = 0; axis < 2; ++axis) {
        if (d[axis] == 0) {
            if (o[axis] < lo[axis] || o[axis] > hi[axis]) enter = leave + 1;
            continue;
        }
        float t0 = (lo[axis] - o[axis]) / d[axis], t1 = (hi[axis] - o[axis]) / d[axis];
        if (t0 > t1) std::swap(t0, t1);
        enter = std::max(enter, t0);
        leave = std::min(leave, t1);
    }
    if (enter > leave) {
        // The direction passes beside the area: its nearest bottom corner
        // gives the shallowest direction the area has on that side.
        return Vec2(dir.x < 0 ? area.minX() : area.maxX(), area.minY());
    }
    // A little inside the edge the ray enters by, so that rounding keeps the
    // point in the area.
    const float inside = enter + std::min(2.0f, (leave - enter) / 2);
    const float t = std::clamp(kReach, inside, leave);
    Vec2 p = clampInto(area, origin + Vec2(dir.x * t, dir.y * t));
    if (degrees == 90) p.x = origin.x;
    return p;
}

bool KeyboardAim::turnBy(int step, const Range& range) {
    const int turned = std::clamp(degrees_ + step, range.low, range.high);
    if (turned == degrees_) return false;
    degrees_ = turned;
    return true;
}

bool KeyboardAim::press(Turn turn, const Range& range) {
    (turn == Turn::Left ? left_ : right_) = true;
    heldFrames_ = 0;
    return turnBy(turn == Turn::Left ? 1 : -1, range);
}

void KeyboardAim::release(Turn turn) {
    (turn == Turn::Left ? left_ : right_) = false;
    heldFrames_ = 0;
}

void KeyboardAim::releaseAll() {
    left_ = right_ = false;
    heldFrames_ = 0;
}

bool KeyboardAim::stepFrame(const Range& range) {
    const int before = degrees_;
    degrees_ = std::clamp(degrees_, range.low, range.high);
    if (left_ != right_ && ++heldFrames_ > kHoldFrames) turnBy(left_ ? 1 : -1, range);
    return degrees_ != before;
}

}  // namespace tide
