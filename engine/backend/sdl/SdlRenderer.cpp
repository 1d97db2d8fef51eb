/*
 * Draws a scene graph through SDL by recording it as a list of commands and then issuing those
 * that touch what differs from the frame before. renderScene sets the viewport, opens the frame,
 * visits the scene and closes the frame, in that order. During the visit, drawTexture and fillRect
 * turn quads into commands, which submit stores; endFrame finds the changed areas and redraw
 * issues the commands for each. Pictures are uploaded on first use and kept in the texture's
 * backend slot, or in a side map while another renderer owns that slot. Draws outside a recorded
 * frame go straight to the target and force the next frame to be drawn whole.
 */
#include "engine/backend/sdl/SdlRenderer.h"

#include <cmath>
#include <cstring>
#include <optional>

#include "engine/backend/sdl/QuadPlacement.h"
#include "engine/backend/sdl/SdlRendererImpl.h"
#include "engine/backend/sdl/ViewportMapping.h"
#include "engine/base/Log.h"
#include "engine/core/Engine.h"
#include "engine/core/Node.h"
#include "engine/core/Scene.h"
#include "engine/services/PixelBuffer.h"
#include "engine/services/TextureCache.h"

namespace tide {
namespace {

constexpr const char* kTag = "RENDER";
// The four corners run round the quad; the two triangles share the diagonal from corner 0 to
// corner 2.
const int kQuadIndices[6] = {0, 1, 2, 0, 2, 3};

// Whole-pixel edges: the software renderer truncates float rectangles, and
// neighbouring tiles must meet without a seam or an overlap.
SDL_Rect snapped(const Rect& r) {
    // Edges are rounded, not the size. Tiles from 0 to 10.4 and from 10.4 to 20.8 become 0 to 10
    // and 10 to 21: they meet at 10, though one is 10 wide and the other 11.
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
    // The comparisons are strict, so a rectangle that merely touches the clip's edge counts as
    // outside.
    return bounds.maxX() > clip.x && bounds.minX() < clip.x + clip.w && bounds.maxY() > clip.y &&
           bounds.minY() < clip.y + clip.h;
}

SDL_Rect intersection(const SDL_Rect& a, const SDL_Rect& b) {
    SDL_Rect out{0, 0, 0, 0};
    // Rectangles that do not meet give a zero size at a's corner; callers test w and h for that.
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
    // Alpha is the fourth byte of each RGBA pixel. One pixel below 255 is enough to make the
    // picture count as translucent.
    for (size_t i = 3; i < pixels.rgba.size(); i += 4)
        if (pixels.rgba[i] != 255) return false;
    return true;
}

void destroyUploaded(UploadedTexture* texture) {
    // A renderer that is gone has freed its textures already.
    if (texture->sdl && !texture->owner.expired()) SDL_DestroyTexture(texture->sdl);
    // The record is freed in either case, also after a failed upload that left sdl null.
    delete texture;
}

}  // namespace

// ---- Impl ----

SdlRenderer::Impl::Impl(SDL_Renderer* renderer, bool takesGenerated)
    : sdl(renderer), takesGeneratedPixels(takesGenerated) {
    SDL_RendererInfo info;
    if (SDL_GetRendererInfo(sdl, &info) == 0) software = (info.flags & SDL_RENDERER_SOFTWARE) != 0;
    // The software renderer draws into a surface that keeps its pixels; a
    // GPU's back buffer is undefined after presenting.
    partialRedraw = software;
    int w = 0, h = 0;
    // When SDL cannot tell the size, 0 x 0 leaves an empty clip, and draws are skipped until a
    // real viewport is set.
    if (SDL_GetRendererOutputSize(sdl, &w, &h) != 0) w = h = 0;
    const Size output(static_cast<float>(w), static_cast<float>(h));
    setViewport(Viewport{1, Vec2(), output}, output);
}

SdlRenderer::Impl::~Impl() {
    // These textures are destroyed by hand, so they have to go while the SDL renderer still
    // exists.
    dropPrescaled();
    // Uploads still held by textures must not free what the renderer frees.
    life.reset();
    // With life gone, destroyUploaded frees just the records of the side copies; their textures go
    // with the renderer on the next line.
    aside.clear();
    if (sdl) SDL_DestroyRenderer(sdl);
}

void SdlRenderer::Impl::setViewport(const Viewport& viewport, Size design) {
    toPixels = designToPixels(viewport);
    const SDL_Rect frame{0, 0, static_cast<int>(std::lround(viewport.frame.width)),
                         static_cast<int>(std::lround(viewport.frame.height))};
    // The design area is cut to the frame, so drawing stays off the black bars. Clips pushed under
    // the old mapping are in the wrong pixels now and are dropped.
    base = intersection(snapped(designAreaInPixels(viewport, design)), frame);
    clips.clear();
    clipEmpty = base.w <= 0 || base.h <= 0;
}

void SdlRenderer::Impl::applyClip() {
    const SDL_Rect& clip = currentClip();
    clipEmpty = clip.w <= 0 || clip.h <= 0;
    // An empty clip draws nothing at all; every draw is skipped meanwhile.
    // Recorded commands carry their clip.
    if (!clipEmpty && !recording) setSdlClip(clip);
}

void SdlRenderer::Impl::setSdlClip(const SDL_Rect& clip) {
    // Skips the call when SDL already has this clip. That is right only while sdlClip mirrors
    // SDL's state, so code that changes the clip by another way must clear sdlClipKnown.
    if (sdlClipKnown && SDL_RectEquals(&clip, &sdlClip)) return;
    SDL_RenderSetClipRect(sdl, &clip);
    sdlClip = clip;
    sdlClipKnown = true;
}

void SdlRenderer::Impl::beginFrame() {
    frame.clear();
    // Set before applyClip, which would otherwise send the clip to SDL although nothing is drawn
    // yet.
    recording = true;
    clips.clear();
    applyClip();
}

// Repaints one area from the recorded list, bottom to top. The search runs from the topmost
// command down: if command 5 of 0 to 7 covers the area, only 5, 6 and 7 are considered. Without
// such a command the area is first filled with black, so nothing of the old frame shows through.
void SdlRenderer::Impl::redraw(const SDL_Rect& area) {
    size_t first = 0;
    bool overBlack = true;
    // Whatever lies below a command that covers the area whole is hidden.
    for (size_t i = frame.size(); i-- > 0;)
        if (frame[i].covers && rectContains(frame[i].bounds, area)) {
            first = i;
            overBlack = false;
            break;
        }
    if (overBlack) {
        setSdlClip(area);
        setDrawBlend(SDL_BLENDMODE_NONE);
        SDL_SetRenderDrawColor(sdl, 0, 0, 0, 255);
        SDL_RenderFillRect(sdl, &area);
    }
    for (size_t i = first; i < frame.size(); ++i) issue(frame[i], &area);
    stats.redrawnPixels += static_cast<uint64_t>(area.w) * static_cast<uint64_t>(area.h);
}

// Closes the recording, works out which areas differ from the previous frame, repaints them and
// makes this frame the one to compare with next. Clips left pushed are dropped with a warning, so
// they cannot narrow later drawing.
void SdlRenderer::Impl::endFrame() {
    if (!clips.empty()) {
        TIDE_LOGW(kTag, "%zu clip(s) still pushed at the end of the frame", clips.size());
        clips.clear();
    }
    recording = false;
    int w = 0, h = 0;
    if (SDL_GetRendererOutputSize(sdl, &w, &h) != 0) w = h = 0;
    const SDL_Rect output{0, 0, w, h};
    // The old commands can serve as a comparison only if they were drawn to the same output with
    // the same design area. After a resize the whole output is drawn, as it is after invalidate or
    // a direct draw.
    const bool whole = redrawWhole || !partialRedraw || !SDL_RectEquals(&output, &previousOutput) ||
                       !SDL_RectEquals(&base, &previousBase);
    changedWhole = whole;
    if (whole)
        changed.assign(1, output);
    else
        changed = damageBetween(previous, frame, output, changedWhole);
    // The clip SDL holds may have been changed behind this renderer's back.
    sdlClipKnown = false;
    for (const SDL_Rect& area : changed) redraw(area);
    if (changedWhole)
        ++stats.wholeFrames;
    else if (!changed.empty())
        ++stats.partialFrames;
    else
        ++stats.unchangedFrames;
    // Leaves SDL without a clip for whoever draws next; the flag below then makes the next
    // setSdlClip call go through.
    SDL_RenderSetClipRect(sdl, nullptr);
    sdlClipKnown = false;
    // The new list becomes the reference for the next comparison, and the old one is cleared. This
    // has to follow damageBetween, which needs both.
    previous.swap(frame);
    frame.clear();
    previousOutput = output;
    previousBase = base;
    redrawWhole = false;
    // Runs before frameNumber grows, so a copy drawn in this frame has an idle time of 0 and is
    // kept.
    trimPrescaled();
    // Sizes noted in this frame become the ones prescaled may make copies for in the next. A size
    // must therefore turn up in two frames running.
    scaledLastFrame.swap(scaledThisFrame);
    scaledThisFrame.clear();
    ++frameNumber;
    ++stats.frames;
}

void SdlRenderer::Impl::pushClip(const Rect& worldRect) {
    const Vec2 a = toPixels.apply(worldRect.origin);
    const Vec2 b = toPixels.apply(Vec2(worldRect.maxX(), worldRect.maxY()));
    // The mapping may flip an axis, which swaps the smaller and the larger corner; minimum and
    // absolute value put them in order again.
    const Rect pixels(std::min(a.x, b.x), std::min(a.y, b.y), std::fabs(b.x - a.x),
                      std::fabs(b.y - a.y));
    // Each clip is stored already cut by the one around it, so popClip just drops the last entry.
    // An empty result is pushed as well, which keeps pushes and pops paired.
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

// Makes the SDL texture for a picture. The record returned is never null: on failure its sdl stays
// null, and textureFor stores it all the same, so a picture that cannot be loaded is not tried and
// logged again at every draw.
std::shared_ptr<UploadedTexture> SdlRenderer::Impl::upload(const Texture& texture) {
    std::shared_ptr<UploadedTexture> uploaded(new UploadedTexture, destroyUploaded);
    uploaded->owner = life;

    // The slot and the held pixels are the backends' to manage: the texture
    // is const to the scene graph only.
    Texture& mutableTexture = const_cast<Texture&>(texture);
    std::optional<PixelBuffer> pixels;
    // Three sources, in order. Generated pixels are taken out of the texture if this renderer may
    // have them. Otherwise the cache loads them: the one renderScene set, or the current engine's
    // outside a frame. Only without any cache are the texture's own pixels copied.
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
    const bool opaque = allOpaque(*pixels);
    // The native layout of the software renderer (and one every renderer
    // takes), so blits need no per-pixel conversion; an opaque picture in
    // the target's own layout is copied row by row as it is.
    const Uint32 format =
        opaque && software ? opaqueFormat : static_cast<Uint32>(SDL_PIXELFORMAT_ARGB8888);
    // Source and target rows are both w * 4 bytes here, so the converted picture needs a buffer of
    // the same size.
    std::vector<uint8_t> native(pixels->rgba.size());
    SDL_Texture* sdlTexture = SDL_CreateTexture(sdl, format, SDL_TEXTUREACCESS_STATIC, w, h);
    // The steps run left to right and stop at the first failure, so the texture may exist already
    // when the error branch is entered; it is destroyed there.
    if (!sdlTexture ||
        SDL_ConvertPixels(w, h, SDL_PIXELFORMAT_RGBA32, pixels->rgba.data(), w * 4, format,
                          native.data(), w * 4) != 0 ||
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
    uploaded->opaque = opaque;
    // Failed uploads are not counted; warm relies on this number to tell how many pictures it
    // really uploaded.
    ++stats.textureUploads;
    return uploaded;
}

// Finds the upload that belongs to this renderer. A slot whose owner is this renderer is used as
// it is; one owned by another living renderer is left alone and a side copy is used. If the slot
// is empty or its owner is gone, the picture is uploaded and the slot replaced. The result may
// have a null sdl, which callers must check.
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
            // The entry holds a reference to the picture, because its address is the map's key and
            // must not come to mean another picture.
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

// Sets tint, opacity and blend mode on a texture, calling SDL just for those that differ from the
// record. The record has to match what SDL holds, so later changes belong here; quads in a row
// with the same look then cost no calls.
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
    // Fills and untextured triangles use this renderer-wide blend mode, which is separate from the
    // one each texture carries.
    if (drawBlendKnown && drawBlend == blend) return;
    SDL_SetRenderDrawBlendMode(sdl, blend);
    drawBlend = blend;
    drawBlendKnown = true;
}

size_t SdlRenderer::Impl::PrescaledHash::operator()(const PrescaledKey& k) const {
    size_t h = std::hash<const void*>()(k.texture);
    // Multiplying before mixing in each value makes the order count, so 10 x 20 and 20 x 10 do not
    // simply cancel to the same hash.
    for (int v : {k.x, k.y, k.w, k.h, k.width, k.height, k.flip})
        h = h * 1000003u ^ static_cast<size_t>(v);
    return h;
}

// Returns a copy of the picture part already scaled and flipped, or null when the caller should
// draw it scaled itself. For a size that stays: frame 10 notes the key and returns null, frame 11
// makes the copy, and frame 12 finds it.
UploadedTexture* SdlRenderer::Impl::prescaled(UploadedTexture& texture, const Texture& picture,
                                              const SDL_Rect& source, int w, int h, int flip) {
    const PrescaledKey key{&texture, source.x, source.y, source.w, source.h, w, h, flip};
    auto found = prescaledCopies.find(key);
    if (found != prescaledCopies.end()) {
        // Counts frames, not draws: a panel drawn three times in one frame adds one at most.
        // trimPrescaled uses the number to decide how long to keep the copy.
        if (found->second.lastFrame != frameNumber) ++found->second.framesUsed;
        found->second.lastFrame = frameNumber;
        return found->second.scaled.get();
    }
    // A size first drawn this frame is drawn as it is: it is new, so it is
    // drawn again whole anyway. Only one that stays (a panel shown scaled,
    // not a scaling animation) is worth scaling once.
    if (!scaledLastFrame.count(key)) {
        scaledThisFrame.insert(key);
        return nullptr;
    }
    const Uint32 format =
        texture.opaque ? opaqueFormat : static_cast<Uint32>(SDL_PIXELFORMAT_ARGB8888);
    SDL_Texture* target = SDL_CreateTexture(sdl, format, SDL_TEXTUREACCESS_TARGET, w, h);
    // Not an error for the caller, which falls back to scaling at draw time. The key is not noted
    // again on this path, so the next frame notes it and the one after that tries anew.
    if (!target) return nullptr;
    // The picture as it is (no modulation, no blending) into the copy.
    setModulation(texture, Color3B::white(), 255, SDL_BLENDMODE_NONE);
    SDL_Texture* before = SDL_GetRenderTarget(sdl);
    const SDL_Rect whole{0, 0, w, h};
    bool made = SDL_SetRenderTarget(sdl, target) == 0;
    if (made)
        made = SDL_RenderCopyEx(sdl, texture.sdl, &source, &whole, 0, nullptr,
                                static_cast<SDL_RendererFlip>(flip)) == 0;
    // Restored whether or not the copy worked; otherwise the following draws would land in the
    // copy.
    SDL_SetRenderTarget(sdl, before);
    // Switching targets resets the clip SDL holds.
    sdlClipKnown = false;
    if (!made) {
        noteFailure("a scaled copy");
        SDL_DestroyTexture(target);
        return nullptr;
    }
    SDL_SetTextureBlendMode(target, SDL_BLENDMODE_BLEND);
    auto scaled = std::make_unique<UploadedTexture>();
    scaled->sdl = target;
    scaled->owner = life;
    scaled->opaque = texture.opaque;
    UploadedTexture* out = scaled.get();
    Prescaled entry{RefPtr<Texture>(const_cast<Texture*>(&picture)), std::move(scaled),
                    frameNumber};
    prescaledCopies.emplace(key, std::move(entry));
    // Four bytes a pixel: a copy of 200 x 100 adds 80000. trimPrescaled takes the same amount off
    // again.
    prescaledBytes += static_cast<size_t>(w) * static_cast<size_t>(h) * 4;
    ++stats.scaledCopiesMade;
    return out;
}

void SdlRenderer::Impl::trimPrescaled() {
    // Sizes that stay are kept a while after they were last drawn, as long
    // as they had been shown, up to half a second.
    // Never one the last frame drew: the next frame compares against it.
    constexpr uint64_t kKeepFrames = 30;
    constexpr size_t kMaxBytes = 8u << 20;
    for (auto it = prescaledCopies.begin(); it != prescaledCopies.end();) {
        const uint64_t idle = frameNumber - it->second.lastFrame;
        const uint64_t keep = std::min(kKeepFrames, it->second.framesUsed);
        // With framesUsed at 5, a copy is kept through 5 idle frames and goes at the next; with
        // 200 it goes after 30. Above 8 MiB in total, copies go as soon as they have been idle for
        // 2 frames, until the sum is back under the limit.
        if (idle > 1 && (idle > keep || prescaledBytes > kMaxBytes)) {
            int w = 0, h = 0;
            SDL_QueryTexture(it->second.scaled->sdl, nullptr, nullptr, &w, &h);
            // The minimum keeps the unsigned sum from wrapping below zero.
            prescaledBytes -= std::min(prescaledBytes, static_cast<size_t>(w) * h * 4);
            // The record is held by a plain unique_ptr, which does not free the SDL texture, so it
            // is destroyed here before the entry is erased.
            SDL_DestroyTexture(it->second.scaled->sdl);
            it = prescaledCopies.erase(it);
        } else {
            ++it;
        }
    }
}

void SdlRenderer::Impl::dropPrescaled() {
    // The sets are emptied too, since their keys contain addresses of upload records that may not
    // outlive this call.
    for (auto& [key, entry] : prescaledCopies) SDL_DestroyTexture(entry.scaled->sdl);
    prescaledCopies.clear();
    scaledLastFrame.clear();
    scaledThisFrame.clear();
    prescaledBytes = 0;
}

namespace {

// The whole pixels a float rectangle may touch, and `margin` more around.
SDL_Rect enclosing(const Rect& r, int margin) {
    // Rounds outward: 3.2 to 7.6 with a margin of 1 becomes 2 to 9.
    const int x0 = static_cast<int>(std::floor(r.minX())) - margin;
    const int y0 = static_cast<int>(std::floor(r.minY())) - margin;
    const int x1 = static_cast<int>(std::ceil(r.maxX())) + margin;
    const int y1 = static_cast<int>(std::ceil(r.maxY())) + margin;
    return SDL_Rect{x0, y0, x1 - x0, y1 - y0};
}

}  // namespace

// Places the quad in pixels, picks the cheapest way to draw it (plain, flipped or turned copy, or
// two triangles) and submits one command. The bounds stored with it are cut to the clip and must
// take in each pixel the command can touch, since changes are repainted by area.
void SdlRenderer::Impl::drawTexture(const AffineTransform& nodeToWorld,
                                    const Renderer::TextureQuad& quad) {
    if (!quad.texture || quad.opacity == 0) return;
    if (clipEmpty) {
        ++stats.culled;
        return;
    }
    const QuadPlacement placed = placeQuad(toPixels.concat(nodeToWorld), quad.destination,
                                           quad.rotated, quad.flipX, quad.flipY);
    // Tested before textureFor, so a picture that lies outside the clip is not uploaded.
    if (placed.kind == QuadPlacement::Kind::Empty || !overlaps(currentClip(), placed.bounds)) {
        ++stats.culled;
        return;
    }
    UploadedTexture* texture = textureFor(*quad.texture);
    if (!texture || !texture->sdl) return;

    DrawCommand c;
    // Keeps the picture alive as long as the command, which stays in the list for comparison
    // through the next frame; uploaded is a bare pointer that does not own anything.
    c.texture = RefPtr<Texture>(const_cast<Texture*>(quad.texture));
    c.uploaded = texture;
    c.source = snapped(quad.region);
    c.clip = currentClip();
    c.color = quad.color;
    c.alpha = quad.opacity;
    c.blend = SDL_BLENDMODE_BLEND;
    switch (placed.kind) {
        case QuadPlacement::Kind::AxisAligned: {
            const SDL_Rect d = snapped(placed.destination);
            // Narrow quads can vanish in rounding: 10.1 to 10.4 starts and ends at pixel 10.
            if (d.w <= 0 || d.h <= 0) {
                ++stats.culled;
                return;
            }
            // An opaque picture shown at full opacity covers what is below
            // exactly as blending would; the copy is then a plain block copy.
            const bool cover = texture->opaque && quad.opacity == 255;
            c.blend = cover ? SDL_BLENDMODE_NONE : SDL_BLENDMODE_BLEND;
            c.destination = toFRect(d);
            c.flip = (placed.flipHorizontal ? SDL_FLIP_HORIZONTAL : 0) |
                     (placed.flipVertical ? SDL_FLIP_VERTICAL : 0);
            c.bounds = intersection(d, c.clip);
            // The size on screen decides: a 64 x 64 source shown at 96 x 96 asks for a copy of 96
            // x 96. GPU renderers skip this and scale while drawing.
            if (software && (d.w != c.source.w || d.h != c.source.h)) {
                if (UploadedTexture* scaled =
                        prescaled(*texture, *quad.texture, c.source, d.w, d.h, c.flip)) {
                    // Scale and flip are already in the copy. The command then takes all of it
                    // unflipped, and the test below records it as a plain, exact copy.
                    c.uploaded = scaled;
                    c.source = SDL_Rect{0, 0, d.w, d.h};
                    c.flip = SDL_FLIP_NONE;
                }
            }
            if (c.flip == SDL_FLIP_NONE) {
                c.kind = DrawCommand::Kind::Copy;
                // One source pixel for each target pixel. Only such a copy may count as covering
                // what lies below, which lets redraw skip the commands under it.
                c.exact = d.w == c.source.w && d.h == c.source.h;
                c.covers = cover && c.exact;
                ++stats.copies;
            } else {
                c.kind = DrawCommand::Kind::FlippedCopy;
                c.exact = d.w == c.source.w && d.h == c.source.h;
                ++stats.flippedCopies;
            }
            break;
        }
        case QuadPlacement::Kind::Rotated: {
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
            c.kind = DrawCommand::Kind::TurnedCopy;
            c.destination = fd;
            c.angle = placed.angle;
            // A vertical flip together with an angle can express any mirrored turn, so no
            // horizontal flip is passed on.
            c.flip = placed.flipVertical ? SDL_FLIP_VERTICAL : SDL_FLIP_NONE;
            // The turned picture may reach a pixel or two past its corners
            // once rounded to whole pixels.
            c.bounds = intersection(enclosing(placed.bounds, 2), c.clip);
            // The software renderer scales and turns the whole picture aside
            // and clips only the copy of the result.
            c.exact = software;
            ++stats.rotatedCopies;
            break;
        }
        case QuadPlacement::Kind::Skewed: {
            int tw = 0, th = 0;
            SDL_QueryTexture(texture->sdl, nullptr, nullptr, &tw, &th);
            if (tw <= 0 || th <= 0) return;
            // Triangles take their modulation from the vertices; the texture's
            // own is left neutral so no renderer applies it twice.
            c.color = Color3B::white();
            c.alpha = 255;
            // The tint and opacity of the quad travel in the vertices instead.
            const SDL_Color vc{quad.color.r, quad.color.g, quad.color.b, quad.opacity};
            const SDL_Rect& source = c.source;
            // A hair past each texel edge, so that truncating renderers land on
            // the texel meant and not the one before it; never outside 0..1.
            auto coord = [](int texel, int size) {
                // With 128 texels, edge 64 becomes 64.001 / 128, just over 0.5, while edge 128
                // would pass 1 and is held at 1.
                return std::min(1.0f, (static_cast<float>(texel) + 1e-3f) / size);
            };
            const float x0 = coord(source.x, tw), x1 = coord(source.x + source.w, tw);
            const float y0 = coord(source.y, th), y1 = coord(source.y + source.h, th);
            c.vertices[0] = vertex(placed.corners[0], vc, x0, y0);
            c.vertices[1] = vertex(placed.corners[1], vc, x1, y0);
            c.vertices[2] = vertex(placed.corners[2], vc, x1, y1);
            c.vertices[3] = vertex(placed.corners[3], vc, x0, y1);
            c.kind = DrawCommand::Kind::TexturedQuad;
            c.bounds = intersection(enclosing(placed.bounds, 1), c.clip);
            // Each pixel is sampled from its own position, clip or not.
            c.exact = software;
            ++stats.geometryQuads;
            break;
        }
        case QuadPlacement::Kind::Empty:
            return;
    }
    submit(std::move(c));
}

void SdlRenderer::Impl::fillRect(const AffineTransform& nodeToWorld, const Rect& rect,
                                 Color4B color) {
    if (color.a == 0) return;
    if (clipEmpty) {
        ++stats.culled;
        return;
    }
    const AffineTransform t = toPixels.concat(nodeToWorld);
    // Corners go round the rectangle, as kQuadIndices expects; a turned node needs all four for
    // the triangles, an upright one just their bounding box.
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
    DrawCommand c;
    c.clip = currentClip();
    // A fully opaque colour replaces what is below, so blending would be wasted work.
    c.blend = color.a == 255 ? SDL_BLENDMODE_NONE : SDL_BLENDMODE_BLEND;
    c.fill = SDL_Color{color.r, color.g, color.b, color.a};
    if (keepsRectanglesAxisAligned(t)) {
        const SDL_Rect d = snapped(bounds);
        if (d.w <= 0 || d.h <= 0) {
            ++stats.culled;
            return;
        }
        c.kind = DrawCommand::Kind::Fill;
        c.destination = toFRect(d);
        c.bounds = intersection(d, c.clip);
        c.exact = true;
        // An opaque upright fill hides all beneath it, and redraw can start from it. The turned
        // quad below makes no such claim, as its bounds are larger than its shape.
        c.covers = color.a == 255;
        ++stats.rectFills;
    } else {
        for (int i = 0; i < 4; ++i) c.vertices[i] = vertex(corners[i], c.fill);
        c.kind = DrawCommand::Kind::FilledQuad;
        c.bounds = intersection(enclosing(bounds, 1), c.clip);
        c.exact = software;
        ++stats.geometryFills;
    }
    submit(std::move(c));
}

void SdlRenderer::Impl::submit(DrawCommand&& command) {
    // Bounds were cut to the clip already, so an empty one means no visible pixel.
    if (command.bounds.w <= 0 || command.bounds.h <= 0) return;
    if (recording) {
        // Sealed once all fields are final and before the command is stored; do not change a
        // command after this.
        command.seal();
        frame.push_back(std::move(command));
        return;
    }
    // Drawn straight onto the target: what it holds is no longer the last
    // frame, which the next one must not build on.
    redrawWhole = true;
    issue(command, nullptr);
}

// Sends one command to SDL, narrowed to `within` when given. Only the clip shrinks, while the
// destination stays as recorded, so a partial repaint keeps the picture in the same place and
// scale. Commands that do not reach the remaining clip are skipped.
void SdlRenderer::Impl::issue(const DrawCommand& c, const SDL_Rect* within) {
    SDL_Rect clip = c.clip;
    if (within) clip = intersection(clip, *within);
    if (clip.w <= 0 || clip.h <= 0 || !rectsOverlap(clip, c.bounds)) return;
    setSdlClip(clip);
    ++stats.drawCalls;
    switch (c.kind) {
        case DrawCommand::Kind::Copy:
            // Set at issue time, not when recorded: several commands may share one texture with
            // different tints.
            setModulation(*c.uploaded, c.color, c.alpha, c.blend);
            if (SDL_RenderCopyF(sdl, c.uploaded->sdl, &c.source, &c.destination) != 0)
                noteFailure("a copy");
            return;
        case DrawCommand::Kind::FlippedCopy:
            setModulation(*c.uploaded, c.color, c.alpha, c.blend);
            if (SDL_RenderCopyExF(sdl, c.uploaded->sdl, &c.source, &c.destination, 0, nullptr,
                                  static_cast<SDL_RendererFlip>(c.flip)) != 0)
                noteFailure("a flipped copy");
            return;
        case DrawCommand::Kind::TurnedCopy:
            setModulation(*c.uploaded, c.color, c.alpha, c.blend);
            if (SDL_RenderCopyExF(sdl, c.uploaded->sdl, &c.source, &c.destination, c.angle, nullptr,
                                  static_cast<SDL_RendererFlip>(c.flip)) != 0)
                noteFailure("a turned copy");
            return;
        case DrawCommand::Kind::TexturedQuad:
            setModulation(*c.uploaded, c.color, c.alpha, c.blend);
            if (SDL_RenderGeometry(sdl, c.uploaded->sdl, c.vertices, 4, kQuadIndices, 6) != 0)
                noteFailure("textured triangles");
            return;
        case DrawCommand::Kind::Fill:
            setDrawBlend(c.blend);
            SDL_SetRenderDrawColor(sdl, c.fill.r, c.fill.g, c.fill.b, c.fill.a);
            if (SDL_RenderFillRectF(sdl, &c.destination) != 0) noteFailure("a rectangle");
            return;
        case DrawCommand::Kind::FilledQuad:
            setDrawBlend(c.blend);
            if (SDL_RenderGeometry(sdl, nullptr, c.vertices, 4, kQuadIndices, 6) != 0)
                noteFailure("triangles");
            return;
    }
}

// ---- SdlRenderer ----

SdlRenderer::SdlRenderer(std::unique_ptr<Impl> impl) : impl_(std::move(impl)) {}
SdlRenderer::~SdlRenderer() = default;

void SdlRenderer::renderScene(Engine& engine, const Viewport& viewport) {
    // Set for this frame alone and cleared at the end, so no pointer to the engine's cache is left
    // behind. Without a running scene the recorded frame is empty, and its changed areas are
    // painted black.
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
    // Outside a recording this also hands the new clip to SDL, ready for direct draws.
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

void SdlRenderer::invalidate() {
    // Takes effect when the next frame ends, and is reset there.
    impl_->redrawWhole = true;
}

void SdlRenderer::setPartialRedraw(bool on) {
    // A request to turn it on is ignored for GPU renderers, whose target does not keep the last
    // frame.
    impl_->partialRedraw = on && impl_->software;
}

// The areas repainted by the latest endFrame, in output pixels. An empty list with `whole` false
// means the frame was the same as the one before.
std::vector<Rect> SdlRenderer::lastChanges(bool& whole) const {
    whole = impl_->changedWhole;
    std::vector<Rect> out;
    for (const SDL_Rect& r : impl_->changed)
        out.emplace_back(float(r.x), float(r.y), float(r.w), float(r.h));
    return out;
}

namespace {

// Visits a subtree only to upload what it would draw.
class Warmer : public Renderer {
  public:
    explicit Warmer(SdlRenderer::Impl& impl) : impl_(impl) {}
    void drawTexture(const AffineTransform&, const TextureQuad& quad) override {
        // Clip, position and opacity are not looked at, so a picture that starts off screen or
        // transparent is uploaded as well.
        if (quad.texture) impl_.textureFor(*quad.texture);
    }
    void fillRect(const AffineTransform&, const Rect&, Color4B) override {}
    void pushClip(const Rect&) override {}
    void popClip() override {}

  private:
    SdlRenderer::Impl& impl_;
};

}  // namespace

void SdlRenderer::warm(const Node* subtree, const std::vector<const Texture*>& pictures) {
    // The difference at the end counts new uploads; pictures uploaded earlier by this renderer add
    // nothing.
    const uint64_t before = impl_->stats.textureUploads;
    for (const Texture* texture : pictures)
        if (texture) impl_->textureFor(*texture);
    if (subtree) {
        Warmer warmer(*impl_);
        // The scene graph's visit is not const; it changes nothing here.
        const_cast<Node*>(subtree)->visit(warmer, AffineTransform::identity(), 255);
    }
    if (impl_->stats.textureUploads > before)
        TIDE_LOGD(kTag, "%llu picture(s) uploaded ahead of their first frame",
                  static_cast<unsigned long long>(impl_->stats.textureUploads - before));
}

void SdlRenderer::forgetUploads() {
    impl_->forgetUploads();
}

const SdlRenderer::Stats& SdlRenderer::stats() const {
    // A reference to the live counters: the values go on changing as frames are drawn, so copy
    // them to compare two moments.
    return impl_->stats;
}

void SdlRenderer::resetStats() {
    impl_->stats = Stats{};
}

}  // namespace tide
