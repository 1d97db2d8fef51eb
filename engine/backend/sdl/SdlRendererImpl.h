#pragma once

// Private to engine/backend/sdl: the SDL side of SdlRenderer.

#include <SDL.h>

#include <memory>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "engine/backend/sdl/DrawList.h"
#include "engine/backend/sdl/SdlRenderer.h"
#include "engine/base/Ref.h"
#include "engine/services/Texture.h"

namespace tide {

class TextureCache;

// A picture uploaded by one SdlRenderer, with the modulation last set on it.
// It sits in the Texture's backend slot; when the texture dies it destroys
// the SDL texture, unless its renderer (which frees all its textures itself)
// is already gone.
struct UploadedTexture {
    SDL_Texture* sdl = nullptr;  // null: the upload failed and is not retried
    std::weak_ptr<void> owner;
    bool opaque = false;  // every pixel fully opaque
    Color3B color = Color3B::white();
    uint8_t alpha = 255;
    SDL_BlendMode blend = SDL_BLENDMODE_BLEND;
};

struct SdlRenderer::Impl {
    // Takes `renderer` over; it is destroyed with this. With
    // `takesGeneratedPixels`, generated pictures hand their pixels over when
    // uploaded (memory is freed; a window's renderer); without, they are
    // copied and stay uploadable by another renderer (offscreen frames).
    Impl(SDL_Renderer* renderer, bool takesGeneratedPixels);
    ~Impl();
    Impl(const Impl&) = delete;
    Impl& operator=(const Impl&) = delete;

    SDL_Renderer* renderer() const { return sdl; }

    // ---- used by SdlRenderer ----
    void setViewport(const Viewport& viewport, Size design);
    // Between these, draw calls are recorded; endFrame draws what changed.
    void beginFrame();
    void endFrame();
    void drawTexture(const AffineTransform& nodeToWorld, const Renderer::TextureQuad& quad);
    void fillRect(const AffineTransform& nodeToWorld, const Rect& rect, Color4B color);
    void pushClip(const Rect& worldRect);
    void popClip();
    void forgetUploads() {
        previous.clear();
        frame.clear();
        dropPrescaled();
        redrawWhole = true;
        life = std::make_shared<int>(0);
        aside.clear();
    }

    UploadedTexture* textureFor(const Texture& texture);
    std::shared_ptr<UploadedTexture> upload(const Texture& texture);
    void setModulation(UploadedTexture& texture, Color3B color, uint8_t alpha, SDL_BlendMode blend);
    void setDrawBlend(SDL_BlendMode blend);
    void noteFailure(const char* what);
    const SDL_Rect& currentClip() const { return clips.empty() ? base : clips.back(); }
    void applyClip();
    // Recorded during a frame, drawn at once outside one.
    void submit(DrawCommand&& command);
    // Draws one command, its clip narrowed to `within` when given.
    void issue(const DrawCommand& command, const SDL_Rect* within);
    void setSdlClip(const SDL_Rect& clip);
    // `texture`'s `source` scaled (and mirrored by `flip`) to w x h, made
    // once and kept while it is drawn; null (draw it as it is) when the last
    // frame did not draw it at this size, or it cannot be made.
    UploadedTexture* prescaled(UploadedTexture& texture, const Texture& picture,
                               const SDL_Rect& source, int w, int h, int flip);
    // Frees the scaled copies not drawn for a while.
    void trimPrescaled();
    void dropPrescaled();
    // Redraws `area` from `frame`: from the last command that covers it
    // whole, else over black.
    void redraw(const SDL_Rect& area);

    SDL_Renderer* sdl = nullptr;
    bool software = false;
    bool takesGeneratedPixels = true;
    // The uploads' token of this renderer: a handle whose token is gone
    // belongs to a renderer that no longer exists (or lost its textures).
    std::shared_ptr<int> life = std::make_shared<int>(0);
    // For decoding file pictures: the frame's engine's during renderScene,
    // else the current engine's.
    TextureCache* cache = nullptr;
    AffineTransform toPixels;
    SDL_Rect base{0, 0, 0, 0};
    std::vector<SDL_Rect> clips;
    bool clipEmpty = false;
    bool failureLogged = false;
    bool drawBlendKnown = false;
    SDL_BlendMode drawBlend = SDL_BLENDMODE_NONE;
    // Pictures whose slot holds another live renderer's upload: this
    // renderer's own copies, kept (with the texture) until it goes.
    struct Aside {
        RefPtr<Texture> texture;
        std::shared_ptr<UploadedTexture> uploaded;
    };
    std::unordered_map<const Texture*, Aside> aside;
    SdlRenderer::Stats stats;

    // ---- partial redraw ----
    // Only what changed since the last frame is drawn again; a target that
    // keeps its pixels between frames is needed (the software renderer's).
    bool partialRedraw = false;
    // The next frame is drawn whole: nothing drawn yet, the output changed,
    // or something was drawn outside a frame.
    bool redrawWhole = true;
    bool recording = false;
    DrawList frame;
    DrawList previous;
    SDL_Rect previousOutput{0, 0, 0, 0};
    SDL_Rect previousBase{0, 0, 0, 0};
    // What the last frame changed on the target, and whether that was all of it.
    std::vector<SDL_Rect> changed;
    bool changedWhole = false;
    bool sdlClipKnown = false;
    SDL_Rect sdlClip{0, 0, 0, 0};
    // Scaled copies on the software renderer are drawn from a copy scaled
    // once to the size shown: SDL samples a scaled blit from where a clip
    // cuts it, so a part drawn again would not match; an unscaled copy
    // does, and costs a plain copy.
    struct PrescaledKey {
        const UploadedTexture* texture;
        int x, y, w, h;  // the source region
        int width, height, flip;
        bool operator==(const PrescaledKey& o) const {
            return texture == o.texture && x == o.x && y == o.y && w == o.w && h == o.h &&
                   width == o.width && height == o.height && flip == o.flip;
        }
    };
    struct PrescaledHash {
        size_t operator()(const PrescaledKey& k) const;
    };
    struct Prescaled {
        RefPtr<Texture> picture;  // keeps the source's address from being reused
        std::unique_ptr<UploadedTexture> scaled;
        uint64_t lastFrame = 0;
        uint64_t framesUsed = 1;
    };
    std::unordered_map<PrescaledKey, Prescaled, PrescaledHash> prescaledCopies;
    // Scaled copies drawn as they are, by frame: the second frame in a row
    // makes the scaled copy.
    std::unordered_set<PrescaledKey, PrescaledHash> scaledLastFrame;
    std::unordered_set<PrescaledKey, PrescaledHash> scaledThisFrame;
    size_t prescaledBytes = 0;
    uint64_t frameNumber = 0;

    // The layout opaque pictures are uploaded in: the target's own on the
    // software renderer, so that copying them is a plain memory copy.
    Uint32 opaqueFormat = SDL_PIXELFORMAT_ARGB8888;
};

}  // namespace tide
