#pragma once

#include "engine/base/Geometry.h"

namespace tide {

class Texture;

// What the scene graph asks of a drawing backend while it is visited. All
// geometry is in design units; `nodeToWorld` maps the node's own space
// (origin at its bottom-left corner) to the 640 x 960 design area.
class Renderer {
  public:
    virtual ~Renderer() = default;

    struct TextureQuad {
        const Texture* texture = nullptr;
        // Region of the texture in pixels, origin at the texture's top-left,
        // as stored (before undoing `rotated`).
        Rect region;
        // The region is stored turned 90 degrees clockwise in the sheet.
        bool rotated = false;
        // Where the region lands in node space (the frame's trimmed offset).
        Rect destination;
        bool flipX = false;
        bool flipY = false;
        Color3B color;
        uint8_t opacity = 255;
    };
    virtual void drawTexture(const AffineTransform& nodeToWorld, const TextureQuad& quad) = 0;
    // A solid rectangle (colour layers, dimming layers).
    virtual void fillRect(const AffineTransform& nodeToWorld, const Rect& rect, Color4B color) = 0;
    // Restricts drawing to a rectangle in world space until the matching pop.
    virtual void pushClip(const Rect& worldRect) = 0;
    virtual void popClip() = 0;
};

}  // namespace tide
