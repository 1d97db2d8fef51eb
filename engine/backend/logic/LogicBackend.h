#pragma once

#include "engine/backend/Backend.h"

namespace tide {

// No window, no GPU, no audio device: steps fixed 1/60 s frames as fast as
// the processor allows, so a whole round runs in milliseconds.
class LogicBackend : public Backend {
  public:
    static constexpr double kFrameSeconds = 1.0 / 60;
    const char* name() const override { return "logic"; }
    bool isLogicOnly() const override { return true; }
    uint64_t run(Engine& engine, const RunLimits& limits) override;
    // Draws the running scene offscreen in software at the scene runner's
    // frame size (no window needed; pictures are decoded for it) and writes it
    // as a PNG. False, logged, when it cannot.
    bool saveScreenshot(Engine& engine, const std::string& path) override;
};

}  // namespace tide
