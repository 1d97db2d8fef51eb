#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "engine/core/Renderer.h"
#include "engine/core/SceneRunner.h"

namespace tide {

class Engine;
class Node;

// Draws the scene graph through an SDL renderer: a window's (SdlBackend) or
// the software renderer of an offscreen surface (SdlOffscreen), which make it
// (the SDL side is in SdlRendererImpl.h). Each quad goes through the cheapest
// call that shows it exactly: a plain copy when it stays axis-aligned (a
// flipped copy when mirrored), a turned copy when rotated without skew, and
// textured triangles only for a skew. Colour and alpha modulation are set on
// a texture only when they change; a fully opaque picture at full opacity is
// copied without blending (the same pixels, faster). Quads wholly outside the
// clip are skipped.
//
// A frame is recorded first and then drawn: on a target that keeps its
// pixels (the software renderer's), only the rectangles where this frame's
// draw calls differ from the last one's are drawn again, each from the last
// opaque picture that covers it whole (else over black), so that an idle
// screen costs nothing and a moving bubble costs its own few pixels. The
// result is the same, pixel for pixel, as drawing the whole frame (for that,
// a scaled copy is drawn from the picture scaled once to the size shown and
// kept while it is shown: SDL samples a clipped scaled copy from where the
// clip cuts it). A whole frame is drawn when more than half changed, on the
// first frame, after the output or viewport changed, after invalidate(), and
// always on a GPU.
//
// Pictures are uploaded on first use or when warmed: file pictures decoded
// from their file through the texture cache, generated ones from their held
// pixels; opaque ones on the software renderer in the target's own pixel
// layout, so that copying them is a plain memory copy. The uploaded texture
// lives in the Texture's backend slot. Main thread only.
class SdlRenderer : public Renderer {
  public:
    // What has been drawn since the last reset, by kind of draw call.
    struct Stats {
        uint64_t frames = 0;
        uint64_t copies = 0;         // plain copies: axis-aligned, not mirrored
        uint64_t flippedCopies = 0;  // axis-aligned and mirrored
        uint64_t rotatedCopies = 0;  // turned copies
        uint64_t geometryQuads = 0;  // skewed quads as textured triangles
        uint64_t rectFills = 0;      // axis-aligned solid rectangles
        uint64_t geometryFills = 0;  // turned or skewed solid rectangles
        uint64_t culled = 0;         // quads and rectangles with nothing to show
        uint64_t textureUploads = 0;
        uint64_t colorModChanges = 0;
        uint64_t alphaModChanges = 0;
        uint64_t blendModeChanges = 0;
        // Frames drawn whole, in part, or not at all (nothing changed).
        uint64_t wholeFrames = 0;
        uint64_t partialFrames = 0;
        uint64_t unchangedFrames = 0;
        uint64_t redrawnPixels = 0;     // summed over the rectangles drawn again
        uint64_t drawCalls = 0;         // calls that went to SDL, per rectangle drawn
        uint64_t scaledCopiesMade = 0;  // pictures scaled once to the size shown
    };

    struct Impl;
    // Made by SdlBackend and SdlOffscreen.
    explicit SdlRenderer(std::unique_ptr<Impl> impl);
    ~SdlRenderer() override;
    SdlRenderer(const SdlRenderer&) = delete;
    SdlRenderer& operator=(const SdlRenderer&) = delete;

    // One frame without presenting it: the running scene of `engine` (if
    // any) over black, in the design area placed by `viewport` and clipped to
    // it so that the bars stay black; only what changed is drawn again (see
    // above). The target then holds the whole frame.
    void renderScene(Engine& engine, const Viewport& viewport);
    // Draws the next frame whole (the window was exposed or resized, or the
    // target's pixels were changed by someone else).
    void invalidate();
    // On (the default on the software renderer): only what changed is drawn
    // again. Off: every frame is drawn whole. A GPU's renderer ignores it.
    void setPartialRedraw(bool on);
    // The rectangles of the target (pixels, origin top-left) the last
    // renderScene changed, as x, y, w, h; empty when nothing changed. With
    // `whole` set, the frame was drawn whole.
    std::vector<Rect> lastChanges(bool& whole) const;

    // Uploads now, instead of on the frame that first shows them, every
    // picture `subtree` would draw (visible nodes, whatever their clip) and
    // the pictures given. Pictures already uploaded are skipped.
    void warm(const Node* subtree, const std::vector<const Texture*>& pictures);
    // Where draw calls outside renderScene map the design area (default: a
    // design area the size of the output, at 1:1).
    void setViewport(const Viewport& viewport, Size design);

    void drawTexture(const AffineTransform& nodeToWorld, const TextureQuad& quad) override;
    void fillRect(const AffineTransform& nodeToWorld, const Rect& rect, Color4B color) override;
    void pushClip(const Rect& worldRect) override;
    void popClip() override;

    // After the device lost its textures: every picture is uploaded again on
    // its next use.
    void forgetUploads();

    const Stats& stats() const;
    void resetStats();
    Impl& impl() { return *impl_; }

  private:
    std::unique_ptr<Impl> impl_;
};

}  // namespace tide
