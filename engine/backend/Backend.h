#pragma once

#include <cstdint>
#include <functional>
#include <limits>
#include <string>

namespace tide {

class Engine;

// When a backend's frame loop stops by itself.
struct RunLimits {
    double maxGameSeconds = std::numeric_limits<double>::infinity();
    uint64_t maxFrames = std::numeric_limits<uint64_t>::max();
    // Called before every frame (scripted input, built-in players); returning
    // false stops the loop.
    std::function<bool()> beforeFrame;
};

// Drives the engine: the frame loop, input, drawing and the audio device.
class Backend {
  public:
    virtual ~Backend() = default;
    virtual const char* name() const = 0;
    virtual bool isLogicOnly() const = 0;
    // Runs frames until the scene runner ends or a limit is reached; returns
    // the number of frames run.
    virtual uint64_t run(Engine& engine, const RunLimits& limits) = 0;
    // Draws the running scene and saves it as a PNG; false when it cannot.
    virtual bool saveScreenshot(Engine& /*engine*/, const std::string& /*path*/) { return false; }
};

}  // namespace tide
