/*
 * Runs the engine in a web page: create takes the canvas through SDL and a WebGL renderer, and run
 * leaves the frame loop to the browser. Impl::frame is the loop's body: it handles queued events,
 * steps the logic and draws if the pacer finds the picture out of date. Visibility changes arrive
 * through a callback of their own and switch between background and foreground. Both callbacks
 * hold a raw pointer to the Impl, so it has to stay alive and in place while they are registered.
 */
#include "engine/backend/web/WebBackend.h"

#include <SDL.h>
#include <emscripten.h>
#include <emscripten/html5.h>

#include "engine/backend/sdl/FramePacer.h"
#include "engine/backend/sdl/SdlAudioEngine.h"
#include "engine/backend/sdl/SdlInput.h"
#include "engine/backend/sdl/SdlRendererImpl.h"
#include "engine/base/Log.h"
#include "engine/core/Application.h"
#include "engine/core/Engine.h"
#include "engine/core/KeyboardHandler.h"

namespace tide {
namespace {

constexpr const char* kTag = "WEB";
constexpr double kFrameSeconds = FramePacer::kDefaultInterval;

double secondsNow() {
    return emscripten_get_now() / 1000.0;
}

}  // namespace

struct WebBackend::Impl {
    ~Impl() {
        // The SDL renderer belongs to the window and has to go first; left to the member's own
        // destructor, it would go after this body has destroyed the window. This also runs when
        // create gives up halfway, hence the null check below.
        renderer.reset();
        if (window) SDL_DestroyWindow(window);
    }

    SDL_Renderer* sdl() const { return renderer->impl().renderer(); }
    void updateFrameSize();
    void setHidden(bool hidden);
    void handle(const SDL_Event& event);
    void draw();
    void frame();
    void stop();

    // Emscripten's callbacks are plain functions with a user pointer; self is the Impl registered
    // with them.
    static void frameCallback(void* self) { static_cast<Impl*>(self)->frame(); }
    static EM_BOOL visibilityChanged(int, const EmscriptenVisibilityChangeEvent* event,
                                     void* self) {
        static_cast<Impl*>(self)->setHidden(event->hidden != 0);
        return EM_FALSE;
    }

    Engine* engine = nullptr;
    WebBackendOptions options;
    SDL_Window* window = nullptr;
    std::unique_ptr<SdlRenderer> renderer;
    Application* application = nullptr;
    SdlInput input;
    FramePacer pacer;
    RunLimits limits;
    bool hidden = false;
    // Makes the next stepping frame reset the pacer to the present, so time spent paused or hidden
    // is not caught up.
    bool restartTiming = true;
    bool stopped = false;
    bool drawnOnce = false;
    // Logic frames stepped, not browser frames; like seconds, it is held against the run's limits.
    uint64_t frames = 0;
    double seconds = 0;
};

WebBackend::WebBackend(std::unique_ptr<Impl> impl) : impl_(std::move(impl)) {}
WebBackend::~WebBackend() {
    // The callback holds the Impl's address, so it is removed before impl_ is destroyed.
    emscripten_set_visibilitychange_callback(nullptr, EM_FALSE, nullptr);
}

std::unique_ptr<WebBackend> WebBackend::create(Engine& engine, const WebBackendOptions& options) {
    const Size design = engine.runner().getVisibleSize();
    if (design.width <= 0 || design.height <= 0) {
        TIDE_LOGE(kTag, "no design size set: the page has nothing to fit");
        return nullptr;
    }
    auto impl = std::make_unique<Impl>();
    impl->engine = &engine;
    impl->options = options;
    impl->pacer = FramePacer(kFrameSeconds, options.maxStepsPerFrame);

    // Touches come as finger events only; the mouse as mouse events only.
    SDL_SetHint(SDL_HINT_TOUCH_MOUSE_EVENTS, "0");
    SDL_SetHint(SDL_HINT_MOUSE_TOUCH_EVENTS, "0");
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
        TIDE_LOGE(kTag, "no canvas: %s", SDL_GetError());
        return nullptr;
    }
    // Resizable: SDL then sizes the canvas's pixels to the size the page's
    // style gives it (times the screen's density) and reports each change.
    impl->window = SDL_CreateWindow("zorpix", SDL_WINDOWPOS_UNDEFINED, SDL_WINDOWPOS_UNDEFINED,
                                    static_cast<int>(design.width), static_cast<int>(design.height),
                                    SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
    if (!impl->window) {
        TIDE_LOGE(kTag, "cannot take the canvas: %s", SDL_GetError());
        return nullptr;
    }
    SDL_Renderer* sdl = SDL_CreateRenderer(impl->window, -1, SDL_RENDERER_ACCELERATED);
    if (!sdl) {
        TIDE_LOGE(kTag, "no WebGL: %s", SDL_GetError());
        return nullptr;
    }
    impl->renderer = std::make_unique<SdlRenderer>(std::make_unique<SdlRenderer::Impl>(sdl, true));
    // The canvas may have more pixels than the design size asked for above, so the runner gets the
    // real size before anything is drawn.
    impl->updateFrameSize();
    if (options.audio) {
        if (auto audio = SdlAudioEngine::create(engine.resources()))
            engine.setAudio(std::move(audio));
        else
            TIDE_LOGW(kTag, "no sound: sounds are recorded, not played");
    }
    // The Impl is on the heap: moving its unique_ptr into the WebBackend below leaves this address
    // valid.
    emscripten_set_visibilitychange_callback(impl.get(), EM_FALSE, &Impl::visibilityChanged);
    TIDE_LOGI(kTag, "drawing with WebGL");
    return std::unique_ptr<WebBackend>(new WebBackend(std::move(impl)));
}

void WebBackend::setApplication(Application* application) {
    impl_->application = application;
}

void WebBackend::setKeyboardHandler(KeyboardHandler* handler) {
    impl_->input.setKeyboardHandler(handler);
}

void WebBackend::Impl::updateFrameSize() {
    int w = 0, h = 0;
    // Asks for the renderer's pixels, not the window's size, as the two differ on dense screens. A
    // failed or empty answer keeps the last good size.
    if (SDL_GetRendererOutputSize(sdl(), &w, &h) != 0 || w <= 0 || h <= 0) return;
    const Size pixels(static_cast<float>(w), static_cast<float>(h));
    // Setting the same size again would still count as a visible change.
    if (engine->runner().getFrameSize() != pixels) engine->runner().setFrameSize(pixels);
}

void WebBackend::Impl::setHidden(bool nowHidden) {
    if (nowHidden == hidden) return;
    hidden = nowHidden;
    if (hidden) {
        // Nothing held down survives the trip: the player lets go meanwhile.
        input.cancelAll(*engine);
        TIDE_LOGI(kTag, "page hidden: to the background");
        if (application) application->applicationDidEnterBackground();
    } else {
        TIDE_LOGI(kTag, "page shown: back to the foreground");
        if (application) application->applicationWillEnterForeground();
        restartTiming = true;
        pacer.invalidate();
    }
}

void WebBackend::Impl::handle(const SDL_Event& event) {
    // Input has the first look; an event it takes never reaches the switch.
    if (input.handle(*engine, window, event)) return;
    switch (event.type) {
        case SDL_WINDOWEVENT:
            if (event.window.event == SDL_WINDOWEVENT_SIZE_CHANGED ||
                event.window.event == SDL_WINDOWEVENT_RESIZED)
                updateFrameSize();
            pacer.invalidate();
            break;
        case SDL_RENDER_TARGETS_RESET:
            pacer.invalidate();
            break;
        case SDL_RENDER_DEVICE_RESET:
            // The WebGL context was lost and given back: upload everything again.
            renderer->forgetUploads();
            pacer.invalidate();
            break;
        default:
            break;
    }
}

void WebBackend::Impl::draw() {
    // Read first: a change made while drawing belongs to the next frame.
    const uint64_t revision = engine->visualRevision();
    renderer->renderScene(*engine, engine->runner().viewport());
    SDL_RenderPresent(sdl());
    pacer.markDrawn(revision);
    // Tells the page once, after the first picture has been presented; the page may leave the hook
    // undefined.
    if (!drawnOnce) {
        drawnOnce = true;
        // clang-format off
        EM_ASM({ if (Module.zxFirstFrame) Module.zxFirstFrame(); });
        // clang-format on
    }
}

void WebBackend::Impl::stop() {
    // frame can get here from several places; the flag keeps onStopped to one call.
    if (stopped) return;
    stopped = true;
    emscripten_cancel_main_loop();
    TIDE_LOGI(kTag, "the frame loop stopped after %llu frames",
              static_cast<unsigned long long>(frames));
    if (options.onStopped) options.onStopped(frames);
}

void WebBackend::Impl::frame() {
    SceneRunner& runner = engine->runner();
    SDL_Event event;
    while (SDL_PollEvent(&event)) handle(event);
    if (runner.hasEnded()) {
        stop();
        return;
    }
    // Limits are not checked and beforeFrame is not called here: a hidden or paused game uses up
    // none of its run.
    if (hidden || !runner.isAnimating()) {
        // Nothing steps; keep the canvas painted for when it shows again.
        if (pacer.needsDraw(engine->visualRevision())) draw();
        restartTiming = true;
        return;
    }
    if (restartTiming) {
        pacer.reset(secondsNow());
        restartTiming = false;
    }
    const int due =
        options.fixedStepsPerFrame > 0 ? options.fixedStepsPerFrame : pacer.stepsDue(secondsNow());
    for (int i = 0; i < due; ++i) {
        // Half a frame of slack absorbs rounding in the summed seconds. With 1/60 s frames and a
        // limit of 1 s, 59 steps give 0.983 + 0.008, still below 1, so a 60th runs; after it the
        // sum passes 1 and the loop stops. beforeFrame is asked once per logic step, and only
        // while both other limits hold.
        if (frames >= limits.maxFrames || seconds + kFrameSeconds / 2 >= limits.maxGameSeconds ||
            (limits.beforeFrame && !limits.beforeFrame())) {
            stop();
            return;
        }
        // A step may end or pause the scene; the remaining due steps are then dropped.
        if (runner.hasEnded() || !runner.isAnimating()) break;
        if (KeyboardHandler* keys = input.keyboardHandler()) keys->stepFrame();
        runner.stepFrame(kFrameSeconds);
        ++frames;
        seconds += kFrameSeconds;
    }
    if (runner.hasEnded()) {
        stop();
        return;
    }
    if (pacer.needsDraw(engine->visualRevision())) draw();
}

uint64_t WebBackend::run(Engine& engine, const RunLimits& limits) {
    Impl& s = *impl_;
    if (&engine != s.engine) {
        TIDE_LOGE(kTag, "run with another engine than the one given to create");
        return 0;
    }
    // Copied, because the frames read the limits after this call has left its caller.
    s.limits = limits;
    s.updateFrameSize();
    s.restartTiming = true;
    // 0: on the browser's animation frames. True: the caller's stack is left
    // as it is and this call never returns.
    emscripten_set_main_loop_arg(&Impl::frameCallback, &s, 0, 1);
    return s.frames;
}

}  // namespace tide
