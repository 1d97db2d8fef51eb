/*
 * Renders a scene into an SDL surface in memory and reads the pixels back as a buffer, a single
 * colour or a PNG. create makes the surface and a software renderer bound to it, render draws one
 * frame into it, and the reading methods then see whatever the surface holds. saveScreenshot runs
 * that whole sequence once with a temporary object.
 */
#include "engine/backend/sdl/SdlOffscreen.h"

#include <SDL.h>

#include <cmath>

#include "engine/backend/sdl/SdlRenderer.h"
#include "engine/backend/sdl/SdlRendererImpl.h"
#include "engine/backend/sdl/ViewportMapping.h"
#include "engine/base/Log.h"
#include "engine/core/Engine.h"
#include "engine/services/ImageCodec.h"

namespace tide {
namespace {

constexpr const char* kTag = "OFFSCREEN";
constexpr int kMaxSide = 16384;

}  // namespace

struct SdlOffscreen::Impl {
    ~Impl() {
        // The renderer draws into the surface: it goes first.
        renderer.reset();
        if (surface) SDL_FreeSurface(surface);
    }
    SDL_Surface* surface = nullptr;
    std::unique_ptr<SdlRenderer> renderer;
};

SdlOffscreen::SdlOffscreen(std::unique_ptr<Impl> impl) : impl_(std::move(impl)) {}
SdlOffscreen::~SdlOffscreen() = default;

std::unique_ptr<SdlOffscreen> SdlOffscreen::create(int width, int height) {
    if (width <= 0 || height <= 0 || width > kMaxSide || height > kMaxSide) {
        TIDE_LOGE(kTag, "cannot draw a %d x %d frame", width, height);
        return nullptr;
    }
    // Holds the surface from the moment it is made, so the early returns below free it through
    // ~Impl.
    auto impl = std::make_unique<Impl>();
    // No alpha channel: a frame on screen is opaque, and blending into an
    // alpha channel would leave it slightly translucent in a screenshot.
    impl->surface = SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_RGB888);
    if (!impl->surface) {
        TIDE_LOGE(kTag, "cannot make a %d x %d surface: %s", width, height, SDL_GetError());
        return nullptr;
    }
    SDL_Renderer* sdl = SDL_CreateSoftwareRenderer(impl->surface);
    if (!sdl) {
        TIDE_LOGE(kTag, "cannot make the software renderer: %s", SDL_GetError());
        return nullptr;
    }
    // Generated pictures keep their pixels: the window may still need them.
    auto rendererImpl = std::make_unique<SdlRenderer::Impl>(sdl, false);
    // Opaque pictures are uploaded in the surface's own format, which lets them be copied without
    // conversion.
    rendererImpl->opaqueFormat = impl->surface->format->format;
    impl->renderer = std::make_unique<SdlRenderer>(std::move(rendererImpl));
    // The constructor is private, so std::make_unique cannot call it.
    return std::unique_ptr<SdlOffscreen>(new SdlOffscreen(std::move(impl)));
}

int SdlOffscreen::width() const {
    return impl_->surface->w;
}

int SdlOffscreen::height() const {
    return impl_->surface->h;
}

void SdlOffscreen::render(Engine& engine) {
    const Size frame(static_cast<float>(width()), static_cast<float>(height()));
    impl_->renderer->renderScene(engine, fitShowAll(engine.runner().getVisibleSize(), frame));
    // Draw calls are queued; the surface holds the frame only once they ran.
    SDL_RenderFlush(impl_->renderer->impl().renderer());
}

PixelBuffer SdlOffscreen::pixels() const {
    PixelBuffer out;
    out.width = width();
    out.height = height();
    // The output rows are packed at width * 4 bytes, while the surface's rows are pitch bytes
    // apart; the conversion takes both. If it fails, the buffer still has its full size and holds
    // the zeros written here.
    out.rgba.resize(static_cast<size_t>(out.width) * static_cast<size_t>(out.height) * 4);
    SDL_Surface* s = impl_->surface;
    if (SDL_ConvertPixels(s->w, s->h, s->format->format, s->pixels, s->pitch,
                          SDL_PIXELFORMAT_RGBA32, out.rgba.data(), out.width * 4) != 0)
        TIDE_LOGE(kTag, "cannot read the frame: %s", SDL_GetError());
    return out;
}

Color4B SdlOffscreen::pixelAt(int x, int y) const {
    SDL_Surface* s = impl_->surface;
    if (x < 0 || y < 0 || x >= s->w || y >= s->h) return Color4B{0, 0, 0, 255};
    // Rows are found by pitch, which may be longer than the pixels in them; each pixel is 4 bytes,
    // as the surface was made with 32 bits.
    const auto* row = static_cast<const uint8_t*>(s->pixels) + static_cast<size_t>(y) * s->pitch;
    Uint32 value = 0;
    SDL_memcpy(&value, row + static_cast<size_t>(x) * 4, 4);
    Color4B c;
    // The format has no alpha channel, so SDL reports alpha 255.
    SDL_GetRGBA(value, s->format, &c.r, &c.g, &c.b, &c.a);
    return c;
}

bool SdlOffscreen::savePng(const std::string& path) const {
    return writePng(pixels(), path);
}

SdlRenderer& SdlOffscreen::renderer() {
    return *impl_->renderer;
}

bool saveScreenshot(Engine& engine, const std::string& path) {
    const Size frame = engine.runner().getFrameSize();
    // Rounded rather than cut: a frame 1279.6 wide gives 1280 pixels. A size that rounds to 0
    // makes create fail, and no picture is written.
    auto offscreen = SdlOffscreen::create(static_cast<int>(std::lround(frame.width)),
                                          static_cast<int>(std::lround(frame.height)));
    if (!offscreen) return false;
    offscreen->render(engine);
    if (!offscreen->savePng(path)) return false;
    TIDE_LOGI(kTag, "screenshot written to %s", path.c_str());
    return true;
}

}  // namespace tide
