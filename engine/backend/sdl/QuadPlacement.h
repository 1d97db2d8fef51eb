#pragma once

#include "engine/base/Geometry.h"

namespace tide {

// Where a picture's texture region lands in window pixels (origin top-left,
// y down) and the cheapest kind of copy that reproduces it exactly:
//  - AxisAligned: a plain copy into `destination`, mirrored by the flips;
//  - Rotated: `destination` (the unturned rectangle, centred where the quad's
//    centre lands), mirrored vertically when asked, then turned `angle`
//    degrees clockwise about its centre;
//  - Skewed: only two textured triangles through `corners` show it;
//  - Empty: the quad has no area on screen.
struct QuadPlacement {
    enum class Kind { Empty, AxisAligned, Rotated, Skewed };
    Kind kind = Kind::Empty;
    // Where the region's top-left, top-right, bottom-right and bottom-left
    // corners, as stored in the texture, land.
    Vec2 corners[4];
    // The corners' axis-aligned bounds.
    Rect bounds;
    Rect destination;
    double angle = 0;
    bool flipHorizontal = false;
    bool flipVertical = false;
};

// Places a texture quad. `nodeToPixels` maps the node's space (y up) to window
// pixels; `destination` is where the picture lies in node space; `rotated`
// says the region is stored turned 90 degrees clockwise; the flips mirror the
// picture inside its rectangle.
QuadPlacement placeQuad(const AffineTransform& nodeToPixels, const Rect& destination, bool rotated,
                        bool flipX, bool flipY);

// Whether rectangles stay axis-aligned rectangles under the transform (turns
// by multiples of 90 degrees and mirroring included).
bool keepsRectanglesAxisAligned(const AffineTransform& t);

}  // namespace tide
