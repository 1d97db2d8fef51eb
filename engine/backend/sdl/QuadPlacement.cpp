#include "engine/backend/sdl/QuadPlacement.h"

#include <algorithm>
#include <cmath>

namespace tide {
namespace {

// Relative tolerance: a float transform of a 90-degree turn leaves residues
// near 1e-7 where zeros belong; real skews and tilts are far larger.
constexpr float kTolerance = 1e-4f;
// Below this many pixels a side counts as having no length.
constexpr float kMinimumLength = 1e-4f;
// Angles this close to a multiple of 90 degrees are taken as that multiple,
// so the copy can use the exact quarter-turn paths.
constexpr double kAngleSnapDegrees = 1e-3;

float dot(Vec2 a, Vec2 b) {
    return a.x * b.x + a.y * b.y;
}
float cross(Vec2 a, Vec2 b) {
    return a.x * b.y - a.y * b.x;
}
bool nearZero(float value, float scale) {
    return std::fabs(value) <= kTolerance * scale;
}

Rect boundsOf(const Vec2 (&c)[4]) {
    float minX = c[0].x, maxX = c[0].x, minY = c[0].y, maxY = c[0].y;
    for (const Vec2& p : c) {
        minX = std::min(minX, p.x);
        maxX = std::max(maxX, p.x);
        minY = std::min(minY, p.y);
        maxY = std::max(maxY, p.y);
    }
    return Rect(minX, minY, maxX - minX, maxY - minY);
}

double snapAngle(double degrees) {
    const double quarter = std::round(degrees / 90.0) * 90.0;
    return std::fabs(degrees - quarter) <= kAngleSnapDegrees ? quarter : degrees;
}

}  // namespace

QuadPlacement placeQuad(const AffineTransform& nodeToPixels, const Rect& destination, bool rotated,
                        bool flipX, bool flipY) {
    // (s, t): a point of the region as stored, 0..1 rightward and downward.
    // (u, v): the point of the upright picture shown there, 0..1 rightward and
    // downward. A region stored turned clockwise has the picture's top edge
    // along its right side.
    auto pixelOf = [&](float s, float t) {
        float u = rotated ? t : s;
        float v = rotated ? 1 - s : t;
        if (flipX) u = 1 - u;
        if (flipY) v = 1 - v;
        const Vec2 node(destination.minX() + u * destination.size.width,
                        destination.minY() + (1 - v) * destination.size.height);
        return nodeToPixels.apply(node);
    };

    QuadPlacement p;
    p.corners[0] = pixelOf(0, 0);
    p.corners[1] = pixelOf(1, 0);
    p.corners[2] = pixelOf(1, 1);
    p.corners[3] = pixelOf(0, 1);
    p.bounds = boundsOf(p.corners);

    // Where the region's width and height run on screen.
    const Vec2 across = p.corners[1] - p.corners[0];
    const Vec2 down = p.corners[3] - p.corners[0];
    const float width = across.length();
    const float height = down.length();
    if (width < kMinimumLength || height < kMinimumLength) return p;

    if (nearZero(across.y, width) && nearZero(down.x, height)) {
        p.kind = QuadPlacement::Kind::AxisAligned;
        p.destination = p.bounds;
        p.flipHorizontal = across.x < 0;
        p.flipVertical = down.y < 0;
        return p;
    }
    if (nearZero(dot(across, down), width * height)) {
        // A turn times an axis scale: the width runs along the turned x axis;
        // the height then runs along the turned y axis or against it (mirrored).
        p.kind = QuadPlacement::Kind::Rotated;
        p.angle = snapAngle(std::atan2(across.y, across.x) * 180.0 / M_PI);
        p.flipVertical = cross(across, down) < 0;
        const Vec2 centre = p.corners[0] + (across + down) * 0.5f;
        p.destination = Rect(centre.x - width / 2, centre.y - height / 2, width, height);
        return p;
    }
    p.kind = QuadPlacement::Kind::Skewed;
    return p;
}

bool keepsRectanglesAxisAligned(const AffineTransform& t) {
    const float xScale = std::sqrt(t.a * t.a + t.b * t.b);
    const float yScale = std::sqrt(t.c * t.c + t.d * t.d);
    return (nearZero(t.b, xScale) && nearZero(t.c, yScale)) ||
           (nearZero(t.a, xScale) && nearZero(t.d, yScale));
}

}  // namespace tide
