#include "engine/backend/sdl/SdlRenderer.h"

#include <cmath>
#include <cstring>
#include <optional>

#include "engine/backend/sdl/QuadPlacement.h"
#include "engine/backend/sdl/SdlRendererImpl.h"
#include "engine/backend/sdl/ViewportMapping.h"
#include "engine/base/Log.h"
#include "engine/core/Engine.h"
#include "engine/core/Scene.h"
#include "engine/services/PixelBuffer.h"
#include "engine/services/TextureCache.h"

namespace tide {
namespace {

constexpr const char* kTag = "RENDER";
const int kQuadIndices[6] = {0, 1, 2, 0, 2, 3};

// Whole-pixel edges: the software renderer truncates float rectangles, and
// neighbouring tiles must meet without a seam or an overlap.
SDL_Rect snapped(const Rect& r) {
    const int x0 = static_cast<int>(std::lround(r.minX()));
    const int y0 = static_cast<int>(std::lround(r.minY()));
    const int x1 = static_cast<int>(std::lround(r.maxX()));
    const int y1 = static_cast<int>(std::lround(r.maxY()));
    return SDL_Rect{x0, y0, x1 - x0, y1 - y0};
}

SDL_FRect toFRect(const SDL_Rect& r) {
    return SDL_FRect{float(r.x), float(r.y), float(r.w), float(r.h)};
}

// Whether anything of `bounds` lies inside the clip.
bool overlaps(const SDL_Rect& clip, const Rect& bounds) {
    return bounds.maxX() > clip.x && bounds.minX() < clip.x + clip.w && bounds.maxY() > clip.y &&
           bounds.minY() < clip.y + clip.h;
}

SDL_Rect intersection(const SDL_Rect& a, const SDL_Rect& b) {
    SDL_Rect out{0, 0, 0, 0};
    if (!SDL_IntersectRect(&a, &b, &out)) out = SDL_Rect{a.x, a.y, 0, 0};
    return out;
}

SDL_Vertex vertex(Vec2 p, SDL_Color color, float u = 0, float v = 0) {
    SDL_Vertex out;
    out.position = SDL_FPoint{p.x, p.y};
    out.color = color;
    out.tex_coord = SDL_FPoint{u, v};
    return out;
}

bool allOpaque(const PixelBuffer& pixels) {
    for (size_t i = 3; i < pixels.rgba.size(); i += 4)
        if (pixels.rgba[i] != 255) return false;
    return true;
}

void destroyUploaded(UploadedTexture* texture) {
    // A renderer that is gone has freed its textures already.
    if (texture->sdl && !texture->owner.expired()) SDL_DestroyTexture(texture->sdl);
    delete texture;
}

}  // namespace

// ---- Impl ----

SdlRenderer::Impl::Impl(SDL_Renderer* renderer, bool takesGenerated)
    : sdl(renderer), takesGeneratedPixels(takesGenerated) {
    SDL_RendererInfo info;
    if (SDL_GetRendererInfo(sdl, &info) == 0) software = (info.flags & SDL_RENDERER_SOFTWARE) != 0;
    int w = 0, h = 0;
    if (SDL_GetRendererOutputSize(sdl, &w, &h) != 0) w = h = 0;
    const Size output(static_cast<float>(w), static_cast<float>(h));
    setViewport(Viewport{1, Vec2(), output}, output);
}

SdlRenderer::Impl::~Impl() {
    // Uploads still held by textures must not free what the renderer frees.
    life.reset();
    aside.clear();
    if (sdl) SDL_DestroyRenderer(sdl);
}

void SdlRenderer::Impl::setViewport(const Viewport& viewport, Size design) {
    toPixels = designToPixels(viewport);
    const SDL_Rect frame{0, 0, static_cast<int>(std::lround(viewport.frame.width)),
                         static_cast<int>(std::lround(viewport.frame.height))};
    base = intersection(snapped(designAreaInPixels(viewport, design)), frame);
    clips.clear();
    clipEmpty = base.w <= 0 || base.h <= 0;
}

void SdlRenderer::Impl::applyClip() {
    const SDL_Rect& clip = currentClip();
    clipEmpty = clip.w <= 0 || clip.h <= 0;
    // An empty clip draws nothing at all; every draw is skipped meanwhile.
    if (!clipEmpty) SDL_RenderSetClipRect(sdl, &clip);
}

void SdlRenderer::Impl::beginFrame() {
    SDL_RenderSetClipRect(sdl, nullptr);
    SDL_SetRenderDrawColor(sdl, 0, 0, 0, 255);
    SDL_RenderClear(sdl);
    clips.clear();
    applyClip();
}

void SdlRenderer::Impl::endFrame() {
    if (!clips.empty()) {
        TIDE_LOGW(kTag, "%zu clip(s) still pushed at the end of the frame", clips.size());
        clips.clear();
    }
    SDL_RenderSetClipRect(sdl, nullptr);
    ++stats.frames;
}

void SdlRenderer::Impl::pushClip(const Rect& worldRect) {
    const Vec2 a = toPixels.apply(worldRect.origin);
    const Vec2 b = toPixels.apply(Vec2(worldRect.maxX(), worldRect.maxY()));
    const Rect pixels(std::min(a.x, b.x), std::min(a.y, b.y), std::fabs(b.x - a.x),
                      std::fabs(b.y - a.y));
    clips.push_back(intersection(snapped(pixels), currentClip()));
    applyClip();
}

void SdlRenderer::Impl::popClip() {
    if (clips.empty()) {
        TIDE_LOGW(kTag, "popClip without a matching pushClip");
        return;
    }
    clips.pop_back();
    applyClip();
}

std::shared_ptr<UploadedTexture> SdlRenderer::Impl::upload(const Texture& texture) {
    std::shared_ptr<UploadedTexture> uploaded(new UploadedTexture, destroyUploaded);
    uploaded->owner = life;

    // The slot and the held pixels are the backends' to manage: the texture
    // is const to the scene graph only.
    Texture& mutableTexture = const_cast<Texture&>(texture);
    std::optional<PixelBuffer> pixels;
    if (texture.isGenerated() && takesGeneratedPixels && texture.pixels())
        pixels = mutableTexture.takePixels();
    else if (TextureCache* source =
                 cache ? cache : (Engine::current() ? &Engine::current()->textures() : nullptr))
        pixels = source->loadPixels(texture);
    else if (texture.pixels())
        pixels = *texture.pixels();
    if (!pixels || !pixels->isValid()) {
        TIDE_LOGE(kTag, "no pixels for picture %s; it is not drawn", texture.name().c_str());
        return uploaded;
    }

    const int w = pixels->width, h = pixels->height;
    // The native layout of the software renderer (and one every renderer
    // takes), so blits need no per-pixel conversion.
    std::vector<uint8_t> native(pixels->rgba.size());
    SDL_Texture* sdlTexture =
        SDL_CreateTexture(sdl, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STATIC, w, h);
    if (!sdlTexture ||
        SDL_ConvertPixels(w, h, SDL_PIXELFORMAT_RGBA32, pixels->rgba.data(), w * 4,
                          SDL_PIXELFORMAT_ARGB8888, native.data(), w * 4) != 0 ||
        SDL_UpdateTexture(sdlTexture, nullptr, native.data(), w * 4) != 0) {
        TIDE_LOGE(kTag, "cannot upload picture %s (%d x %d): %s", texture.name().c_str(), w, h,
                  SDL_GetError());
        if (sdlTexture) SDL_DestroyTexture(sdlTexture);
        return uploaded;
    }
    SDL_SetTextureBlendMode(sdlTexture, SDL_BLENDMODE_BLEND);
    // Smooth scaling on the GPU; the software renderer only blends exactly
    // with nearest sampling.
    SDL_SetTextureScaleMode(sdlTexture, software ? SDL_ScaleModeNearest : SDL_ScaleModeLinear);
    uploaded->sdl = sdlTexture;
    uploaded->opaque = allOpaque(*pixels);
    ++stats.textureUploads;
    return uploaded;
}

UploadedTexture* SdlRenderer::Impl::textureFor(const Texture& texture) {
    if (void* slot = texture.backendHandle()) {
        // Only the SDL renderers fill the slot.
        auto* uploaded = static_cast<UploadedTexture*>(slot);
        std::shared_ptr<void> owner = uploaded->owner.lock();
        if (owner && owner == life) return uploaded;
        if (owner) {
            // Another renderer draws this picture too (a screenshot while the
            // window runs): keep a copy of our own instead of taking its slot.
            auto found = aside.find(&texture);
            if (found != aside.end()) return found->second.uploaded.get();
            Aside entry{RefPtr<Texture>(const_cast<Texture*>(&texture)), upload(texture)};
            UploadedTexture* out = entry.uploaded.get();
            aside.emplace(&texture, std::move(entry));
            return out;
        }
    }
    std::shared_ptr<UploadedTexture> uploaded = upload(texture);
    UploadedTexture* out = uploaded.get();
    const_cast<Texture&>(texture).setBackendHandle(std::move(uploaded));
    return out;
}

void SdlRenderer::Impl::setModulation(UploadedTexture& t, Color3B color, uint8_t alpha,
                                      SDL_BlendMode blend) {
    if (t.color != color) {
        SDL_SetTextureColorMod(t.sdl, color.r, color.g, color.b);
        t.color = color;
        ++stats.colorModChanges;
    }
    if (t.alpha != alpha) {
        SDL_SetTextureAlphaMod(t.sdl, alpha);
        t.alpha = alpha;
        ++stats.alphaModChanges;
    }
    if (t.blend != blend) {
        SDL_SetTextureBlendMode(t.sdl, blend);
        t.blend = blend;
        ++stats.blendModeChanges;
    }
}

void SdlRenderer::Impl::noteFailure(const char* what) {
    // Once per renderer: a call that fails fails every frame.
    if (failureLogged) return;
    failureLogged = true;
    TIDE_LOGE(kTag, "drawing %s failed: %s", what, SDL_GetError());
}

void SdlRenderer::Impl::setDrawBlend(SDL_BlendMode blend) {
    if (drawBlendKnown && drawBlend == blend) return;
    SDL_SetRenderDrawBlendMode(sdl, blend);
    drawBlend = blend;
    drawBlendKnown = true;
}

void SdlRenderer::Impl::drawTexture(const AffineTransform& nodeToWorld,
                                    const Renderer::TextureQuad& quad) {
    if (!quad.texture || quad.opacity == 0) return;
    if (clipEmpty) {
        ++stats.culled;
        return;
    }
    const QuadPlacement placed = placeQuad(toPixels.concat(nodeToWorld), quad.destination,
                                           quad.rotated, quad.flipX, quad.flipY);
    if (placed.kind == QuadPlacement::Kind::Empty || !overlaps(currentClip(), placed.bounds)) {
        ++stats.culled;
        return;
    }
    UploadedTexture* texture = textureFor(*quad.texture);
    if (!texture || !texture->sdl) return;

    const SDL_Rect source = snapped(quad.region);
    switch (placed.kind) {
        case QuadPlacement::Kind::AxisAligned: {
            const SDL_Rect d = snapped(placed.destination);
            if (d.w <= 0 || d.h <= 0) {
                ++stats.culled;
                return;
            }
            // An opaque picture shown at full opacity covers what is below
            // exactly as blending would; the copy is then a plain block copy.
            const bool cover = texture->opaque && quad.opacity == 255;
            setModulation(*texture, quad.color, quad.opacity,
                          cover ? SDL_BLENDMODE_NONE : SDL_BLENDMODE_BLEND);
            const SDL_FRect fd = toFRect(d);
            const int flip = (placed.flipHorizontal ? SDL_FLIP_HORIZONTAL : 0) |
                             (placed.flipVertical ? SDL_FLIP_VERTICAL : 0);
            if (flip == SDL_FLIP_NONE) {
                if (SDL_RenderCopyF(sdl, texture->sdl, &source, &fd) != 0) noteFailure("a copy");
                ++stats.copies;
            } else {
                if (SDL_RenderCopyExF(sdl, texture->sdl, &source, &fd, 0, nullptr,
                                      static_cast<SDL_RendererFlip>(flip)) != 0)
                    noteFailure("a flipped copy");
                ++stats.flippedCopies;
            }
            return;
        }
        case QuadPlacement::Kind::Rotated: {
            setModulation(*texture, quad.color, quad.opacity, SDL_BLENDMODE_BLEND);
            SDL_FRect fd{placed.destination.minX(), placed.destination.minY(),
                         placed.destination.size.width, placed.destination.size.height};
            if (software) {
                // Whole pixels about the same centre (it truncates otherwise).
                const float cx = fd.x + fd.w / 2, cy = fd.y + fd.h / 2;
                fd.w = std::round(fd.w);
                fd.h = std::round(fd.h);
                fd.x = std::round(cx - fd.w / 2);
                fd.y = std::round(cy - fd.h / 2);
            }
            if (SDL_RenderCopyExF(sdl, texture->sdl, &source, &fd, placed.angle, nullptr,
                                  placed.flipVertical ? SDL_FLIP_VERTICAL : SDL_FLIP_NONE) != 0)
                noteFailure("a turned copy");
            ++stats.rotatedCopies;
            return;
        }
        case QuadPlacement::Kind::Skewed: {
            // Triangles take their modulation from the vertices; the texture's
            // own is left neutral so no renderer applies it twice.
            setModulation(*texture, Color3B::white(), 255, SDL_BLENDMODE_BLEND);
            int tw = 0, th = 0;
            SDL_QueryTexture(texture->sdl, nullptr, nullptr, &tw, &th);
            if (tw <= 0 || th <= 0) return;
            const SDL_Color c{quad.color.r, quad.color.g, quad.color.b, quad.opacity};
            // A hair past each texel edge, so that truncating renderers land on
            // the texel meant and not the one before it; never outside 0..1.
            auto coord = [](int texel, int size) {
                return std::min(1.0f, (static_cast<float>(texel) + 1e-3f) / size);
            };
            const float x0 = coord(source.x, tw), x1 = coord(source.x + source.w, tw);
            const float y0 = coord(source.y, th), y1 = coord(source.y + source.h, th);
            const SDL_Vertex v[4] = {
                vertex(placed.corners[0], c, x0, y0), vertex(placed.corners[1], c, x1, y0),
                vertex(placed.corners[2], c, x1, y1), vertex(placed.corners[3], c, x0, y1)};
            if (SDL_RenderGeometry(sdl, texture->sdl, v, 4, kQuadIndices, 6) != 0)
                noteFailure("textured triangles");
            ++stats.geometryQuads;
            return;
        }
        case QuadPlacement::Kind::Empty:
            return;
    }
}

void SdlRenderer::Impl::fillRect(const AffineTransform& nodeToWorld, const Rect& rect,
                                 Color4B color) {
    if (color.a == 0) return;
    if (clipEmpty) {
        ++stats.culled;
        return;
    }
    const AffineTransform t = toPixels.concat(nodeToWorld);
    const Vec2 corners[4] = {
        t.apply(Vec2(rect.minX(), rect.maxY())), t.apply(Vec2(rect.maxX(), rect.maxY())),
        t.apply(Vec2(rect.maxX(), rect.minY())), t.apply(Vec2(rect.minX(), rect.minY()))};
    float minX = corners[0].x, maxX = minX, minY = corners[0].y, maxY = minY;
    for (const Vec2& p : corners) {
        minX = std::min(minX, p.x);
        maxX = std::max(maxX, p.x);
        minY = std::min(minY, p.y);
        maxY = std::max(maxY, p.y);
    }
    const Rect bounds(minX, minY, maxX - minX, maxY - minY);
    if (!overlaps(currentClip(), bounds)) {
        ++stats.culled;
        return;
    }
    setDrawBlend(color.a == 255 ? SDL_BLENDMODE_NONE : SDL_BLENDMODE_BLEND);
    if (keepsRectanglesAxisAligned(t)) {
        const SDL_Rect d = snapped(bounds);
        if (d.w <= 0 || d.h <= 0) {
            ++stats.culled;
            return;
        }
        SDL_SetRenderDrawColor(sdl, color.r, color.g, color.b, color.a);
        const SDL_FRect fd = toFRect(d);
        if (SDL_RenderFillRectF(sdl, &fd) != 0) noteFailure("a rectangle");
        ++stats.rectFills;
        return;
    }
    const SDL_Color c{color.r, color.g, color.b, color.a};
    const SDL_Vertex v[4] = {vertex(corners[0], c), vertex(corners[1], c), vertex(corners[2], c),
                             vertex(corners[3], c)};
    if (SDL_RenderGeometry(sdl, nullptr, v, 4, kQuadIndices, 6) != 0) noteFailure("triangles");
    ++stats.geometryFills;
}

// ---- SdlRenderer ----

SdlRenderer::SdlRenderer(std::unique_ptr<Impl> impl) : impl_(std::move(impl)) {}
SdlRenderer::~SdlRenderer() = default;

void SdlRenderer::renderScene(Engine& engine, const Viewport& viewport) {
    impl_->cache = &engine.textures();
    impl_->setViewport(viewport, engine.runner().getVisibleSize());
    impl_->beginFrame();
    if (Scene* scene = engine.runner().getRunningScene())
        scene->visit(*this, AffineTransform::identity(), 255);
    impl_->endFrame();
    impl_->cache = nullptr;
}

void SdlRenderer::setViewport(const Viewport& viewport, Size design) {
    impl_->setViewport(viewport, design);
    impl_->applyClip();
}

void SdlRenderer::drawTexture(const AffineTransform& nodeToWorld, const TextureQuad& quad) {
    impl_->drawTexture(nodeToWorld, quad);
}

void SdlRenderer::fillRect(const AffineTransform& nodeToWorld, const Rect& rect, Color4B color) {
    impl_->fillRect(nodeToWorld, rect, color);
}

void SdlRenderer::pushClip(const Rect& worldRect) {
    impl_->pushClip(worldRect);
}

void SdlRenderer::popClip() {
    impl_->popClip();
}

void SdlRenderer::forgetUploads() {
    impl_->forgetUploads();
}

const SdlRenderer::Stats& SdlRenderer::stats() const {
    return impl_->stats;
}

void SdlRenderer::resetStats() {
    impl_->stats = Stats{};
}

}  // namespace tide
