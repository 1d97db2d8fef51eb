#pragma once

#include <memory>
#include <string>

#include "engine/base/Geometry.h"
#include "engine/services/PixelBuffer.h"

namespace tide {

class Engine;
class SdlRenderer;

// The SDL renderer drawing into a picture in memory with SDL's software
// renderer: no window, no display, no video driver needed (it works with
// SDL_VIDEODRIVER=dummy or with no video set up at all). For screenshots of
// headless runs, tests and benchmarks. Main thread only.
class SdlOffscreen {
  public:
    // A surface of width x height pixels; nullptr, logged, when either is not
    // positive, larger than 16384, or SDL cannot make the surface.
    static std::unique_ptr<SdlOffscreen> create(int width, int height);
    ~SdlOffscreen();
    SdlOffscreen(const SdlOffscreen&) = delete;
    SdlOffscreen& operator=(const SdlOffscreen&) = delete;

    int width() const;
    int height() const;

    // Draws a whole frame of `engine`'s running scene, its design area fitted
    // to this surface with the show-all policy (uniform scale, black bars).
    void render(Engine& engine);
    // The surface as it stands, RGBA8888.
    PixelBuffer pixels() const;
    // One pixel (x rightward, y downward from the top-left corner); opaque
    // black outside the surface.
    Color4B pixelAt(int x, int y) const;
    // Writes the surface as a PNG; false, logged, when it cannot.
    bool savePng(const std::string& path) const;

    // The renderer, for its statistics.
    SdlRenderer& renderer();

  private:
    struct Impl;
    explicit SdlOffscreen(std::unique_ptr<Impl> impl);
    std::unique_ptr<Impl> impl_;
};

// Draws `engine`'s running scene offscreen at the scene runner's frame size
// and writes it to `path` as a PNG; pictures are decoded from their files for
// the purpose, whatever the texture cache's mode. False, logged, on failure.
bool saveScreenshot(Engine& engine, const std::string& path);

}  // namespace tide
