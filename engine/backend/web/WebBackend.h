#pragma once

#include <functional>
#include <memory>

#include "engine/backend/Backend.h"

namespace tide {

class Application;
class Engine;
class KeyboardHandler;

struct WebBackendOptions {
    // Opens the sound device and installs it as the engine's audio. Browsers
    // keep it silent until the player first clicks, touches or presses a key;
    // the page resumes it then.
    bool audio = true;
    // Catch-up limit when the browser draws slower than 60 frames a second.
    int maxStepsPerFrame = 4;
    // > 0: every browser frame steps exactly this many logic frames,
    // whatever the time (fast-forwarded soak runs and tests); 0: real time.
    int fixedStepsPerFrame = 0;
    // Called once when the frame loop stops for good (the scene runner
    // ended or a limit was reached), after the last frame; may be empty.
    std::function<void(uint64_t frames)> onStopped;
};

// The browser backend (emscripten): the page's canvas shows the design area
// whole (show-all, black bars), drawn with the SDL backend's renderer on
// WebGL, with the SDL backend's sound.
//
// The browser drives the frame loop: on each of its animation frames the
// logic steps as many fixed 1/60 s frames as real time says are due (at
// most `maxStepsPerFrame`), then draws if something visible changed. The
// canvas follows the page's size; the mouse is touch 0, fingers are touches
// 1 upward, keys go to the keyboard handler as on the desktop and Escape is
// the back key. A hidden page (another tab, a minimised window) sends the
// application to the background, cancelling touches in progress; showing
// it again brings it back.
class WebBackend : public Backend {
  public:
    // Takes the page's canvas for `engine`, whose design size must be set
    // first. Nullptr, logged, when it is not or when WebGL is unavailable.
    static std::unique_ptr<WebBackend> create(Engine& engine, const WebBackendOptions& options);
    ~WebBackend() override;
    WebBackend(const WebBackend&) = delete;
    WebBackend& operator=(const WebBackend&) = delete;

    // Borrowed, may be null; must outlive the frame loop.
    void setApplication(Application* application);
    void setKeyboardHandler(KeyboardHandler* handler);

    const char* name() const override { return "web"; }
    bool isLogicOnly() const override { return false; }
    // Hands the frame loop to the browser and does not return: the caller's
    // stack stays as it is (its objects stay alive) while the browser calls
    // the frames. The end is reported to options.onStopped.
    uint64_t run(Engine& engine, const RunLimits& limits) override;

  private:
    struct Impl;
    explicit WebBackend(std::unique_ptr<Impl> impl);
    std::unique_ptr<Impl> impl_;
};

}  // namespace tide
