/*
 * Times the drawing of an engine's scene into memory. The factory sizes the surface, and the
 * constructor and destructor install and remove the engine's texture warmer, so warming goes to
 * the same renderer that draw() uses.
 */
#include "engine/backend/sdl/OffscreenFrames.h"

#include <SDL.h>

#include <cmath>
#include <vector>

#include "engine/backend/sdl/SdlRenderer.h"
#include "engine/core/Engine.h"

namespace tide {

std::unique_ptr<OffscreenFrames> OffscreenFrames::create(Engine& engine) {
    Size frame = engine.runner().getFrameSize();
    if (frame.width <= 0 || frame.height <= 0) frame = engine.runner().getVisibleSize();
    auto offscreen = SdlOffscreen::create(static_cast<int>(std::lround(frame.width)),
                                          static_cast<int>(std::lround(frame.height)));
    if (!offscreen) return nullptr;
    return std::unique_ptr<OffscreenFrames>(new OffscreenFrames(engine, std::move(offscreen)));
}

OffscreenFrames::OffscreenFrames(Engine& engine, std::unique_ptr<SdlOffscreen> offscreen)
    : engine_(engine), offscreen_(std::move(offscreen)) {
    // The lambda keeps a bare pointer into offscreen_, so the warmer must not outlive this object.
    SdlRenderer* renderer = &offscreen_->renderer();
    engine_.setTextureWarmer(
        [renderer](const Node* subtree, const std::vector<const Texture*>& pictures) {
            renderer->warm(subtree, pictures);
        });
}

OffscreenFrames::~OffscreenFrames() {
    // Runs before offscreen_ is destroyed, so the engine is never left with a warmer pointing at a
    // dead renderer.
    engine_.setTextureWarmer({});
}

void OffscreenFrames::draw(Engine& engine) {
    const Uint64 start = SDL_GetPerformanceCounter();
    offscreen_->render(engine);
    // Ticks are subtracted as integers first, which keeps full precision however large the counter
    // is.
    drawSeconds_ += static_cast<double>(SDL_GetPerformanceCounter() - start) /
                    static_cast<double>(SDL_GetPerformanceFrequency());
    ++framesDrawn_;
}

}  // namespace tide
