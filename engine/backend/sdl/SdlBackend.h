#pragma once

#include <memory>
#include <string>

#include "engine/backend/Backend.h"
#include "engine/backend/sdl/RendererChoice.h"
#include "engine/backend/sdl/SdlRenderer.h"
#include "engine/base/Geometry.h"

namespace tide {

class Application;
class Engine;
class KeyboardHandler;

// How the desktop window is opened.
struct SdlBackendOptions {
    std::string title;
    // Window size in screen points; 0 x 0 fits the design area into the
    // display (at most 1:1). The window can be resized; the design area is
    // always shown whole (show-all) with black bars.
    int windowWidth = 0;
    int windowHeight = 0;
    // Opens the sound device and installs it as the engine's audio; without
    // a device the engine keeps its recorder.
    bool audio = true;
    bool vsync = true;
    // false: every loop turn steps exactly one frame and nothing sleeps (tests).
    bool realTime = true;
    // Catch-up limit when the display is slower than 60 frames a second.
    int maxStepsPerFrame = 4;
    // An SDL video driver to insist on ("dummy" draws into memory, for tests).
    // Empty: a real display's, and create fails when SDL finds none.
    std::string videoDriver;
    // Auto keeps the accelerated renderer unless its OpenGL draws on the
    // processor: then SDL's software renderer on a plain window surface
    // costs far less (no GL-backed window framebuffer). Without a graphics
    // device it goes to software at once, without loading OpenGL. One log
    // line says which was chosen and why.
    SdlRendererChoice renderer = SdlRendererChoice::Auto;
};

// The desktop backend on SDL2: a resizable, high-density-aware window showing
// the design area, drawing with SdlRenderer, input from mouse, touch screen
// and keyboard, and SDL2_mixer audio.
//
// The frame loop steps the logic in fixed 1/60 s frames: as many as real time
// says are due, at most `maxStepsPerFrame` per drawn frame (beyond that the
// game slows down instead of racing). It draws only when something visible
// changed (Engine::visualRevision) or the window was exposed or resized, and
// otherwise sleeps until the next frame is due, so a still menu costs almost
// no processor time. With the software renderer only what changed is drawn
// again and sent to the display. While the backend lives, it is the engine's
// texture warmer (Engine::warmTextures).
//
// Input, in design coordinates: the left mouse button is touch 0; fingers
// of a touch screen are touches 1 upward; the arrows, Tab, Enter and Space go
// to the keyboard handler as engine key codes (the game's KeyboardControl
// aims or moves the focus with them), which also hears when the pointer goes
// down and steps once before every logic frame; Escape and the Android back
// key are the back key. Losing the focus or being minimised sends the application to the
// background (touches in progress are cancelled), getting it back brings it
// to the foreground; while the application has stopped the frame loop
// nothing is stepped. Closing the window ends the scene runner.
class SdlBackend : public Backend {
  public:
    // Opens the window (and, if asked, the sound device) for `engine`, whose
    // frame size becomes the window's size in pixels; the engine's design
    // size must be set first. Nullptr, logged, when it is not, when there is
    // no display or when the window cannot be made. One per process is meant
    // (the sound device can be opened only once).
    static std::unique_ptr<SdlBackend> create(Engine& engine,
                                              const SdlBackendOptions& options = {});
    // Closes the window; the audio engine installed stays with the engine.
    ~SdlBackend() override;
    SdlBackend(const SdlBackend&) = delete;
    SdlBackend& operator=(const SdlBackend&) = delete;

    // The application told about background and foreground; borrowed, may be
    // null (then nobody is told). Must outlive run().
    void setApplication(Application* application);
    // Where the keys go; borrowed, may be null (then only the back key
    // acts). Must outlive run().
    void setKeyboardHandler(KeyboardHandler* handler);

    const char* name() const override { return "sdl"; }
    bool isLogicOnly() const override { return false; }
    // `engine` is the one given to create. Returns when the scene runner ends
    // (closing the window ends it), a limit is reached or beforeFrame says so.
    uint64_t run(Engine& engine, const RunLimits& limits) override;
    // Draws the running scene in the window's renderer and saves what it drew.
    bool saveScreenshot(Engine& engine, const std::string& path) override;

    // Frames drawn and presented since creation, and the wall-clock time
    // spent drawing and presenting them.
    uint64_t framesDrawn() const;
    double drawSeconds() const;
    const SdlRenderer::Stats& rendererStats() const;
    // The window's drawable size in pixels.
    Size outputSize() const;
    // SDL's name of the renderer drawing ("software", "opengl", ...).
    std::string rendererName() const;

  private:
    struct Impl;
    explicit SdlBackend(std::unique_ptr<Impl> impl);
    std::unique_ptr<Impl> impl_;
};

}  // namespace tide
