#pragma once

#include <cstdint>
#include <memory>

#include "engine/backend/sdl/SdlOffscreen.h"

namespace tide {

class Engine;

// Every frame of a headless run drawn offscreen with the software renderer,
// as a window would draw it (only what changed), to measure what drawing
// costs. While it lives it is the engine's texture warmer. Main thread only.
class OffscreenFrames {
  public:
    // A frame the size of the scene runner's frame (the design size when
    // none is set); nullptr, logged, when it cannot be made. `engine` must
    // outlive it.
    static std::unique_ptr<OffscreenFrames> create(Engine& engine);
    ~OffscreenFrames();
    OffscreenFrames(const OffscreenFrames&) = delete;
    OffscreenFrames& operator=(const OffscreenFrames&) = delete;

    // Draws the running scene (a LogicBackend's frame drawer).
    void draw(Engine& engine);
    uint64_t framesDrawn() const { return framesDrawn_; }
    // Wall-clock time spent in draw.
    double drawSeconds() const { return drawSeconds_; }
    SdlOffscreen& offscreen() { return *offscreen_; }

  private:
    OffscreenFrames(Engine& engine, std::unique_ptr<SdlOffscreen> offscreen);
    Engine& engine_;
    std::unique_ptr<SdlOffscreen> offscreen_;
    uint64_t framesDrawn_ = 0;
    double drawSeconds_ = 0;
};

}  // namespace tide
