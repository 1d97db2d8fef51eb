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

    // Without a writer, screenshots fail (logged).
    LogicBackend() = default;
    explicit LogicBackend(ScreenshotWriter writer) : writer_(std::move(writer)) {}

    const char* name() const override { return "logic"; }
    bool isLogicOnly() const override { return true; }
    uint64_t run(Engine& engine, const RunLimits& limits) override;
    // Hands the running scene to the screenshot writer; false, logged, when
    // there is none or it fails.
    bool saveScreenshot(Engine& engine, const std::string& path) override;

  private:
    ScreenshotWriter writer_;
};

}  // namespace tide
