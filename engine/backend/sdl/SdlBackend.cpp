#include "engine/backend/sdl/SdlBackend.h"

#include <SDL.h>
#include <SDL_opengl.h>

#include <algorithm>
#include <cmath>

#include "engine/backend/sdl/FramePacer.h"
#include "engine/backend/sdl/SdlAudioEngine.h"
#include "engine/backend/sdl/SdlInput.h"
#include "engine/backend/sdl/SdlRendererImpl.h"
#include "engine/base/Log.h"
#include "engine/core/Application.h"
#include "engine/core/Engine.h"
#include "engine/core/KeyboardHandler.h"
#include "engine/services/ImageCodec.h"

namespace tide {
namespace {

constexpr const char* kTag = "SDL";
constexpr double kFrameSeconds = FramePacer::kDefaultInterval;
// How long the loop waits for an event while the app is in the background;
// bounded so that a run limit or a quit is still noticed.
constexpr int kBackgroundWaitMs = 100;

double secondsNow() {
    return static_cast<double>(SDL_GetPerformanceCounter()) /
           static_cast<double>(SDL_GetPerformanceFrequency());
}

// The design area at 1:1, or smaller to fit the display with room to spare
// for the title bar and panels.
void defaultWindowSize(Size design, int& w, int& h) {
    float scale = 1;
    SDL_Rect usable;
    if (SDL_GetDisplayUsableBounds(0, &usable) == 0 && usable.w > 0 && usable.h > 0)
        scale = std::min({1.0f, 0.9f * usable.w / design.width, 0.9f * usable.h / design.height});
    w = std::max(1, static_cast<int>(std::lround(design.width * scale)));
    h = std::max(1, static_cast<int>(std::lround(design.height * scale)));
}

// GL_RENDERER of the context an OpenGL renderer draws with (SDL leaves it
// current after making the renderer); empty for other renderers.
std::string glRendererOf(const char* rendererName) {
    if (SDL_strncmp(rendererName, "opengl", 6) != 0 || !SDL_GL_GetCurrentContext()) return "";
    using GetString = const GLubyte*(APIENTRY*)(GLenum);
    auto getString = reinterpret_cast<GetString>(SDL_GL_GetProcAddress("glGetString"));
    const GLubyte* text = getString ? getString(GL_RENDERER) : nullptr;
    return text ? reinterpret_cast<const char*>(text) : "";
}

}  // namespace

struct SdlBackend::Impl {
    ~Impl() {
        if (engine) engine->setTextureWarmer({});
        // Textures belong to the renderer, the renderer to the window.
        renderer.reset();
        if (window) SDL_DestroyWindow(window);
        if (plainSurface) SDL_ResetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION);
        if (videoStarted) SDL_QuitSubSystem(SDL_INIT_VIDEO);
    }

    bool openWindow(int w, int h);
    // Makes the window's surface a plain one in memory, sent to the display
    // as it is, instead of a texture of a GL renderer: with a software GL
    // that texture costs more than the drawing. SDL reads the hint when it
    // first makes a window surface.
    void usePlainSurface() {
        SDL_SetHintWithPriority(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0", SDL_HINT_OVERRIDE);
        plainSurface = true;
    }
    SDL_Renderer* createRenderer();

    SDL_Renderer* sdl() const { return renderer->impl().renderer(); }
    void updateFrameSize(Engine& engine);
    void handle(Engine& engine, const SDL_Event& event);
    void handleWindowEvent(Engine& engine, const SDL_WindowEvent& event);
    void setBackground(Engine& engine);
    void draw(Engine& engine);

    void present();

    SdlBackendOptions options;
    Engine* engine = nullptr;
    bool videoStarted = false;
    bool plainSurface = false;
    // Auto on a machine without a graphics device: software from the start.
    bool noGraphicsDevice = false;
    SDL_Window* window = nullptr;
    std::unique_ptr<SdlRenderer> renderer;
    Application* application = nullptr;
    FramePacer pacer;
    SdlInput input;
    bool focused = true;
    bool minimised = false;
    bool inBackground = false;
    bool restartTiming = true;
    uint64_t framesDrawn = 0;
    double drawSeconds = 0;
};

SdlBackend::SdlBackend(std::unique_ptr<Impl> impl) : impl_(std::move(impl)) {}
SdlBackend::~SdlBackend() = default;

std::unique_ptr<SdlBackend> SdlBackend::create(Engine& engine, const SdlBackendOptions& options) {
    const Size design = engine.runner().getVisibleSize();
    if (design.width <= 0 || design.height <= 0) {
        TIDE_LOGE(kTag, "no design size set: the window has nothing to fit");
        return nullptr;
    }
    auto impl = std::make_unique<Impl>();
    impl->options = options;
    impl->pacer = FramePacer(kFrameSeconds, options.maxStepsPerFrame);

    // Touches come as finger events only; the mouse as mouse events only.
    SDL_SetHint(SDL_HINT_TOUCH_MOUSE_EVENTS, "0");
    SDL_SetHint(SDL_HINT_MOUSE_TOUCH_EVENTS, "0");
    // Sharp on high-density screens on Windows too (elsewhere the window flag does it).
    SDL_SetHint(SDL_HINT_WINDOWS_DPI_AWARENESS, "permonitorv2");
    // A windowed casual game: leave the desktop compositor on.
    SDL_SetHint(SDL_HINT_VIDEO_X11_NET_WM_BYPASS_COMPOSITOR, "0");
    if (!options.videoDriver.empty())
        SDL_SetHint(SDL_HINT_VIDEODRIVER, options.videoDriver.c_str());
    const int started = SDL_InitSubSystem(SDL_INIT_VIDEO);
    if (!options.videoDriver.empty()) SDL_ResetHint(SDL_HINT_VIDEODRIVER);
    if (started != 0) {
        TIDE_LOGE(kTag, "no display: %s", SDL_GetError());
        return nullptr;
    }
    impl->videoStarted = true;
    // Without a display SDL quietly falls back to drivers that draw into
    // memory; a window nobody sees is no window, unless it was asked for.
    const char* driver = SDL_GetCurrentVideoDriver();
    if (options.videoDriver.empty() && driver &&
        (SDL_strcmp(driver, "offscreen") == 0 || SDL_strcmp(driver, "dummy") == 0)) {
        TIDE_LOGE(kTag, "no display (only SDL's %s video driver started)", driver);
        return nullptr;
    }

    int w = options.windowWidth, h = options.windowHeight;
    if (w <= 0 || h <= 0) defaultWindowSize(design, w, h);
    impl->noGraphicsDevice = options.renderer == SdlRendererChoice::Auto && !hasGraphicsDevice();
    if (options.renderer == SdlRendererChoice::Software || impl->noGraphicsDevice)
        impl->usePlainSurface();
    if (!impl->openWindow(w, h)) return nullptr;
    SDL_Renderer* sdl = impl->createRenderer();
    if (!sdl && impl->window == nullptr) return nullptr;
    if (!sdl) {
        TIDE_LOGE(kTag, "cannot draw into the window: %s", SDL_GetError());
        return nullptr;
    }
    auto rendererImpl = std::make_unique<SdlRenderer::Impl>(sdl, true);
    if (rendererImpl->software) {
        // Opaque pictures in the window surface's own layout copy as they are.
        SDL_Surface* surface = SDL_GetWindowSurface(impl->window);
        if (surface && surface->format->BytesPerPixel == 4)
            rendererImpl->opaqueFormat = surface->format->format;
    }
    impl->renderer = std::make_unique<SdlRenderer>(std::move(rendererImpl));
    impl->updateFrameSize(engine);
    impl->engine = &engine;
    SdlRenderer* renderer = impl->renderer.get();
    engine.setTextureWarmer(
        [renderer](const Node* subtree, const std::vector<const Texture*>& pictures) {
            renderer->warm(subtree, pictures);
        });

    if (options.audio) {
        if (auto audio = SdlAudioEngine::create(engine.resources()))
            engine.setAudio(std::move(audio));
        else
            TIDE_LOGW(kTag, "no sound device: sounds are recorded, not played");
    }
    return std::unique_ptr<SdlBackend>(new SdlBackend(std::move(impl)));
}

bool SdlBackend::Impl::openWindow(int w, int h) {
    window = SDL_CreateWindow(options.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                              w, h, SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
    if (!window) {
        TIDE_LOGE(kTag, "cannot open a %d x %d window: %s", w, h, SDL_GetError());
        return false;
    }
    SDL_SetWindowMinimumSize(window, 160, 240);
    return true;
}

// The renderer options.renderer asks for, with one line saying which and
// why. Null when none could be made (window null too when it could not be
// opened again).
SDL_Renderer* SdlBackend::Impl::createRenderer() {
    const Uint32 vsync = options.vsync ? SDL_RENDERER_PRESENTVSYNC : 0;
    std::string why =
        noGraphicsDevice ? "no accelerated renderer: no graphics device" : "asked for";
    if (options.renderer != SdlRendererChoice::Software && !noGraphicsDevice) {
        SDL_Renderer* sdl = SDL_CreateRenderer(window, -1, SDL_RENDERER_ACCELERATED | vsync);
        if (!sdl) {
            why = std::string("no accelerated renderer: ") + SDL_GetError();
        } else {
            SDL_RendererInfo info;
            if (SDL_GetRendererInfo(sdl, &info) != 0) info.name = "accelerated";
            const std::string gl = glRendererOf(info.name);
            const std::string rasteriser = softwareRasteriserIn(gl);
            const bool gpu = options.renderer == SdlRendererChoice::Gpu;
            if (gpu || rasteriser.empty()) {
                std::string reason = gpu ? "asked for" : "accelerated";
                if (!gl.empty()) reason += ", OpenGL is " + gl;
                TIDE_LOGI(kTag, "renderer: %s (%s)", info.name, reason.c_str());
                return sdl;
            }
            why = "OpenGL is " + rasteriser + ", a software rasteriser";
            // Making the GL renderer turned the window into a GL one; a new
            // window without GL gets the plain surface (and unloads the GL).
            int w = 0, h = 0;
            SDL_GetWindowSize(window, &w, &h);
            SDL_DestroyRenderer(sdl);
            SDL_DestroyWindow(window);
            window = nullptr;
            usePlainSurface();
            if (!openWindow(w, h)) return nullptr;
        }
        usePlainSurface();
    }
    SDL_Renderer* sdl = SDL_CreateRenderer(window, -1, SDL_RENDERER_SOFTWARE | vsync);
    if (sdl) TIDE_LOGI(kTag, "renderer: software (%s)", why.c_str());
    return sdl;
}

void SdlBackend::setApplication(Application* application) {
    impl_->application = application;
}

void SdlBackend::setKeyboardHandler(KeyboardHandler* handler) {
    impl_->input.setKeyboardHandler(handler);
}

uint64_t SdlBackend::framesDrawn() const {
    return impl_->framesDrawn;
}

double SdlBackend::drawSeconds() const {
    return impl_->drawSeconds;
}

const SdlRenderer::Stats& SdlBackend::rendererStats() const {
    return impl_->renderer->stats();
}

std::string SdlBackend::rendererName() const {
    SDL_RendererInfo info;
    return SDL_GetRendererInfo(impl_->sdl(), &info) == 0 ? info.name : "";
}

Size SdlBackend::outputSize() const {
    int w = 0, h = 0;
    SDL_GetRendererOutputSize(impl_->sdl(), &w, &h);
    return Size(static_cast<float>(w), static_cast<float>(h));
}

void SdlBackend::Impl::updateFrameSize(Engine& engine) {
    int w = 0, h = 0;
    if (SDL_GetRendererOutputSize(sdl(), &w, &h) != 0 || w <= 0 || h <= 0) return;
    const Size pixels(static_cast<float>(w), static_cast<float>(h));
    // Setting the same size again would still count as a visible change.
    if (engine.runner().getFrameSize() != pixels) engine.runner().setFrameSize(pixels);
}

void SdlBackend::Impl::setBackground(Engine& engine) {
    const bool background = !focused || minimised;
    if (background == inBackground) return;
    inBackground = background;
    if (background) {
        // Nothing held down survives the trip: the player lets go meanwhile.
        input.cancelAll(engine);
        TIDE_LOGI(kTag, "to the background");
        engine.didEnterBackground();
        if (application) application->applicationDidEnterBackground();
    } else {
        TIDE_LOGI(kTag, "back to the foreground");
        if (application) application->applicationWillEnterForeground();
        restartTiming = true;
        pacer.invalidate();
    }
}

void SdlBackend::Impl::handleWindowEvent(Engine& engine, const SDL_WindowEvent& event) {
    switch (event.event) {
        case SDL_WINDOWEVENT_SIZE_CHANGED:
        case SDL_WINDOWEVENT_RESIZED:
            updateFrameSize(engine);
            renderer->invalidate();
            pacer.invalidate();
            break;
        case SDL_WINDOWEVENT_EXPOSED:
            renderer->invalidate();
            pacer.invalidate();
            break;
        case SDL_WINDOWEVENT_FOCUS_LOST:
            focused = false;
            setBackground(engine);
            break;
        case SDL_WINDOWEVENT_FOCUS_GAINED:
            focused = true;
            setBackground(engine);
            break;
        case SDL_WINDOWEVENT_MINIMIZED:
            minimised = true;
            setBackground(engine);
            break;
        case SDL_WINDOWEVENT_RESTORED:
        case SDL_WINDOWEVENT_MAXIMIZED:
            minimised = false;
            setBackground(engine);
            pacer.invalidate();
            break;
        default:
            break;
    }
}

void SdlBackend::Impl::handle(Engine& engine, const SDL_Event& event) {
    if (input.handle(engine, window, event)) return;
    switch (event.type) {
        case SDL_QUIT:
            engine.runner().end();
            break;
        case SDL_WINDOWEVENT:
            handleWindowEvent(engine, event.window);
            break;
        case SDL_RENDER_TARGETS_RESET:
            renderer->invalidate();
            pacer.invalidate();
            break;
        case SDL_RENDER_DEVICE_RESET:
            renderer->forgetUploads();
            pacer.invalidate();
            break;
        default:
            break;
    }
}

void SdlBackend::Impl::present() {
    SdlRenderer::Impl& r = renderer->impl();
    if (!r.partialRedraw || r.changedWhole) {
        SDL_RenderPresent(sdl());
        return;
    }
    if (r.changed.empty()) return;
    // The software renderer draws straight into the window surface: only
    // the rectangles drawn again go to the display.
    SDL_RenderFlush(sdl());
    if (SDL_UpdateWindowSurfaceRects(window, r.changed.data(),
                                     static_cast<int>(r.changed.size())) != 0)
        SDL_RenderPresent(sdl());
}

void SdlBackend::Impl::draw(Engine& engine) {
    // Read first: a change made while drawing belongs to the next frame.
    const uint64_t revision = engine.visualRevision();
    const double start = secondsNow();
    renderer->renderScene(engine, engine.runner().viewport());
    present();
    drawSeconds += secondsNow() - start;
    pacer.markDrawn(revision);
    ++framesDrawn;
}

uint64_t SdlBackend::run(Engine& engine, const RunLimits& limits) {
    Impl& s = *impl_;
    SceneRunner& runner = engine.runner();
    uint64_t frames = 0;
    double seconds = 0;
    bool stop = false;
    s.updateFrameSize(engine);
    s.restartTiming = true;

    bool justWaited = false;
    while (!stop && !runner.hasEnded()) {
        SDL_Event event;
        // Each look at the display asks the X server anew: one per turn, none
        // right after a wait that has just looked.
        if (!justWaited) SDL_PumpEvents();
        justWaited = false;
        while (SDL_PeepEvents(&event, 1, SDL_GETEVENT, SDL_FIRSTEVENT, SDL_LASTEVENT) > 0)
            s.handle(engine, event);
        if (runner.hasEnded()) break;

        if (!runner.isAnimating()) {
            // In the background no frame runs; keep the window painted and
            // wait for it to come back.
            if (s.pacer.needsDraw(engine.visualRevision())) s.draw(engine);
            if (SDL_WaitEventTimeout(&event, kBackgroundWaitMs)) s.handle(engine, event);
            s.restartTiming = true;
            continue;
        }
        if (s.restartTiming) {
            s.pacer.reset(secondsNow());
            s.restartTiming = false;
        }

        const int due = s.options.realTime ? s.pacer.stepsDue(secondsNow()) : 1;
        for (int i = 0; i < due && !stop; ++i) {
            if (frames >= limits.maxFrames ||
                seconds + kFrameSeconds / 2 >= limits.maxGameSeconds ||
                (limits.beforeFrame && !limits.beforeFrame())) {
                stop = true;
                break;
            }
            if (runner.hasEnded() || !runner.isAnimating()) break;
            if (KeyboardHandler* keys = s.input.keyboardHandler()) keys->stepFrame();
            runner.stepFrame(kFrameSeconds);
            ++frames;
            seconds += kFrameSeconds;
        }
        if (runner.hasEnded()) break;

        if (s.pacer.needsDraw(engine.visualRevision())) s.draw(engine);
        if (s.options.realTime && !stop) {
            // Sleep to the next frame instead of spinning, waking for input;
            // rounded up, as a turn that wakes early only looks and sleeps again.
            const double wait = s.pacer.secondsUntilNextStep(secondsNow());
            if (wait > 0) {
                if (SDL_WaitEventTimeout(&event, static_cast<int>(std::ceil(wait * 1000))))
                    s.handle(engine, event);
                else
                    justWaited = true;
            }
        }
    }
    return frames;
}

bool SdlBackend::saveScreenshot(Engine& engine, const std::string& path) {
    Impl& s = *impl_;
    s.updateFrameSize(engine);
    const uint64_t revision = engine.visualRevision();
    s.renderer->renderScene(engine, engine.runner().viewport());
    // Read before presenting: afterwards the back buffer's content is undefined.
    int w = 0, h = 0;
    SDL_GetRendererOutputSize(s.sdl(), &w, &h);
    PixelBuffer pixels;
    bool read = false;
    if (w > 0 && h > 0) {
        pixels.width = w;
        pixels.height = h;
        pixels.rgba.resize(static_cast<size_t>(w) * static_cast<size_t>(h) * 4);
        read = SDL_RenderReadPixels(s.sdl(), nullptr, SDL_PIXELFORMAT_RGBA32, pixels.rgba.data(),
                                    w * 4) == 0;
    }
    s.present();
    s.pacer.markDrawn(revision);
    ++s.framesDrawn;
    if (!read) {
        TIDE_LOGE(kTag, "cannot read the window's pixels: %s", SDL_GetError());
        return false;
    }
    return writePng(pixels, path);
}

}  // namespace tide
