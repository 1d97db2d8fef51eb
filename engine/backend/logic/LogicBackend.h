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
};

}  // namespace tide
