#pragma once

#include <functional>
#include <string>
#include <utility>

#include "engine/backend/Backend.h"

namespace tide {

// No window, no GPU, no audio device: steps fixed 1/60 s frames as fast as
// the processor allows, so a whole round runs in milliseconds.
class LogicBackend : public Backend {
  public:
    static constexpr double kFrameSeconds = 1.0 / 60;
    // Draws the running scene somewhere other than a window and writes it to
    // the path as a PNG; false, logged, when it cannot. The host gives one
    // (the SDL backend's software renderer, say), so that this backend needs
    // no drawing library of its own.
    using ScreenshotWriter = std::function<bool(Engine&, const std::string&)>;
    // Draws the running scene somewhere (offscreen, to measure what drawing
    // costs); called after a frame whenever something visible changed, as a
    // window would draw.
    using FrameDrawer = std::function<void(Engine&)>;

    // Without a writer, screenshots fail (logged).
    LogicBackend() = default;
    explicit LogicBackend(ScreenshotWriter writer) : writer_(std::move(writer)) {}

    const char* name() const override { return "logic"; }
    bool isLogicOnly() const override { return true; }
    uint64_t run(Engine& engine, const RunLimits& limits) override;
    // Hands the running scene to the screenshot writer; false, logged, when
    // there is none or it fails.
    bool saveScreenshot(Engine& engine, const std::string& path) override;
    // Without a drawer (the default) no frame is drawn.
    void setFrameDrawer(FrameDrawer drawer) { drawer_ = std::move(drawer); }
    // Frames handed to the drawer since creation.
    uint64_t framesDrawn() const { return framesDrawn_; }

  private:
    ScreenshotWriter writer_;
    FrameDrawer drawer_;
    uint64_t framesDrawn_ = 0;
    bool drawnOnce_ = false;
    uint64_t drawnRevision_ = 0;
};

}  // namespace tide
