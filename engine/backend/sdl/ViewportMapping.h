#pragma once

#include <algorithm>

#include "engine/base/Geometry.h"
#include "engine/core/SceneRunner.h"

namespace tide {

// Window pixels here have their origin at the top-left corner and y growing
// downward, as SDL has them; design space has y growing upward.

// The show-all fit of `design` into a frame of `frame` pixels: the largest
// uniform scale that shows all of it, centred, bars on the two other sides.
// The same fit as the scene runner's; a frame or design without area gives
// scale 1 at the origin.
inline Viewport fitShowAll(Size design, Size frame) {
    Viewport v;
    v.frame = frame;
    if (design.width <= 0 || design.height <= 0 || frame.width <= 0 || frame.height <= 0) return v;
    v.scale = std::min(frame.width / design.width, frame.height / design.height);
    v.offset = Vec2((frame.width - design.width * v.scale) / 2,
                    (frame.height - design.height * v.scale) / 2);
    return v;
}

// Maps design (world) coordinates to window pixels.
inline AffineTransform designToPixels(const Viewport& v) {
    AffineTransform t;
    t.a = v.scale;
    t.d = -v.scale;
    t.tx = v.offset.x;
    t.ty = v.frame.height - v.offset.y;
    return t;
}

// The design area's rectangle in window pixels (origin top-left).
inline Rect designAreaInPixels(const Viewport& v, Size design) {
    const float w = design.width * v.scale;
    const float h = design.height * v.scale;
    return Rect(v.offset.x, v.frame.height - v.offset.y - h, w, h);
}

}  // namespace tide
