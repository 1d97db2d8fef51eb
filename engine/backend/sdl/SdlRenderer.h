#pragma once

#include <cstdint>
#include <memory>

#include "engine/core/Renderer.h"
#include "engine/core/SceneRunner.h"

namespace tide {

class Engine;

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
// Pictures are uploaded on first use: file pictures decoded from their file
// through the texture cache, generated ones from their held pixels. The
// uploaded texture lives in the Texture's backend slot. Main thread only.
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
    };

    struct Impl;
    // Made by SdlBackend and SdlOffscreen.
    explicit SdlRenderer(std::unique_ptr<Impl> impl);
    ~SdlRenderer() override;
    SdlRenderer(const SdlRenderer&) = delete;
    SdlRenderer& operator=(const SdlRenderer&) = delete;

    // One whole frame without presenting it: clears to black, then draws the
    // running scene of `engine` (if any) into the design area placed by
    // `viewport`, clipped to it so that the bars stay black.
    void renderScene(Engine& engine, const Viewport& viewport);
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
