#pragma once

// Private to engine/backend/sdl: the draw calls of one frame as they go to
// SDL, and what changed on screen between two frames.

#include <SDL.h>

#include <cstddef>
#include <cstdint>
#include <vector>

#include "engine/base/Geometry.h"
#include "engine/base/Ref.h"
#include "engine/services/Texture.h"

namespace tide {

struct UploadedTexture;

// One draw call with everything that decides its pixels. Two equal commands
// under the same clip write the same pixels.
struct DrawCommand {
    enum class Kind : uint8_t { Copy, FlippedCopy, TurnedCopy, TexturedQuad, Fill, FilledQuad };
    Kind kind = Kind::Fill;
    // Kept alive while the command is remembered, so that a new picture can
    // never reuse the address of one drawn last frame.
    RefPtr<Texture> texture;
    UploadedTexture* uploaded = nullptr;  // owned by the texture's slot
    SDL_Rect source{0, 0, 0, 0};
    SDL_FRect destination{0, 0, 0, 0};
    double angle = 0;
    int flip = SDL_FLIP_NONE;
    SDL_Vertex vertices[4]{};
    Color3B color = Color3B::white();  // texture modulation
    uint8_t alpha = 255;
    SDL_Color fill{0, 0, 0, 0};
    SDL_BlendMode blend = SDL_BLENDMODE_NONE;
    SDL_Rect clip{0, 0, 0, 0};
    // Every pixel it may write, inside its clip.
    SDL_Rect bounds{0, 0, 0, 0};
    // Drawn under a smaller clip it writes exactly the same pixels inside
    // that clip (unscaled copies and rectangles); other kinds are redrawn
    // whole or not at all, as SDL's scaled and turned blits start their
    // sampling where the clip cuts them.
    bool exact = false;
    // Writes every pixel of `bounds` without reading what is below.
    bool covers = false;
    size_t hash = 0;

    // Fills `hash` from the fields that decide the pixels; call once set.
    void seal();
    bool sameDrawAs(const DrawCommand& other) const;
};

using DrawList = std::vector<DrawCommand>;

inline bool rectsOverlap(const SDL_Rect& a, const SDL_Rect& b) {
    return a.x < b.x + b.w && b.x < a.x + a.w && a.y < b.y + b.h && b.y < a.y + a.h;
}

inline bool rectContains(const SDL_Rect& outer, const SDL_Rect& inner) {
    return inner.x >= outer.x && inner.y >= outer.y && inner.x + inner.w <= outer.x + outer.w &&
           inner.y + inner.h <= outer.y + outer.h;
}

// The rectangles of `output` whose pixels differ between a frame drawn from
// `before` and one drawn from `after` (both drawn whole over black): the
// bounds of every command of either list not matched, in the same order, by
// an equal one in the other, merged into a few rectangles and widened to
// take whole every inexact command they touch. Redrawing `after` clipped to
// each of them over the old frame gives the whole new frame.
//
// Empty when nothing changed. `full` is set when redrawing everything costs
// about as much (more than half the output changed) or the rectangles would
// not settle; the result is then the whole output.
std::vector<SDL_Rect> damageBetween(const DrawList& before, const DrawList& after,
                                    const SDL_Rect& output, bool& full);

}  // namespace tide
