#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <string>

#include "engine/base/Geometry.h"
#include "engine/core/Node.h"
#include "engine/services/ImageCodec.h"
#include "engine/services/PixelBuffer.h"
#include "support/SolidPicture.h"
#include "support/TempFolder.h"

namespace tide::test {

// Pictures written by a test into a temporary folder of its own.
class PictureFolder {
  public:
    const std::string& dir() const { return folder_.path(); }
    std::string path(const std::string& name) const { return folder_.file(name); }
    // Writes `pixels` as name (a PNG); false when it could not be written.
    bool write(const std::string& name, const PixelBuffer& pixels) const {
        return writePng(pixels, path(name));
    }

  private:
    TempFolder folder_{"zx-sdl-pictures"};
};

inline void setPixel(PixelBuffer& p, int x, int y, Color4B c) {
    const size_t o = p.offset(x, y);
    p.rgba[o] = c.r;
    p.rgba[o + 1] = c.g;
    p.rgba[o + 2] = c.b;
    p.rgba[o + 3] = c.a;
}

inline Color4B pixelOf(const PixelBuffer& p, int x, int y) {
    const size_t o = p.offset(x, y);
    return Color4B{p.rgba[o], p.rgba[o + 1], p.rgba[o + 2], p.rgba[o + 3]};
}

// The colours of the test pictures; a test file takes them all with
// `using namespace test::colors;` (test::kRed works as well).
inline namespace colors {
constexpr Color4B kRed{255, 0, 0, 255};
constexpr Color4B kGreen{0, 255, 0, 255};
constexpr Color4B kBlue{0, 0, 255, 255};
constexpr Color4B kYellow{255, 255, 0, 255};
constexpr Color4B kWhite{255, 255, 255, 255};
constexpr Color4B kBlack{0, 0, 0, 255};
}  // namespace colors

// A w x h picture in four quadrants, as seen upright: red top-left, green
// top-right, blue bottom-left, yellow bottom-right. Which quadrant lands
// where tells rotation and mirroring apart.
inline PixelBuffer quadrantPicture(int w, int h) {
    PixelBuffer p = solidPicture(w, h, kRed);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            const bool right = x >= w / 2, bottom = y >= h / 2;
            setPixel(p, x, y, bottom ? (right ? kYellow : kBlue) : (right ? kGreen : kRed));
        }
    return p;
}

// `upright` turned 90 degrees clockwise, as a sheet packer stores it.
inline PixelBuffer turnedClockwise(const PixelBuffer& upright) {
    PixelBuffer out = solidPicture(upright.height, upright.width, kBlack);
    for (int y = 0; y < upright.height; ++y)
        for (int x = 0; x < upright.width; ++x)
            setPixel(out, upright.height - 1 - y, x, pixelOf(upright, x, y));
    return out;
}

// Pastes `picture` into `sheet` with its top-left corner at (x, y).
inline void paste(PixelBuffer& sheet, const PixelBuffer& picture, int x, int y) {
    for (int py = 0; py < picture.height; ++py)
        for (int px = 0; px < picture.width; ++px)
            setPixel(sheet, x + px, y + py, pixelOf(picture, px, py));
}

// A node whose drawing is a call-back: lets a test call the renderer in the
// middle of a scene (clips have no node of their own yet).
class DrawHook : public Node {
  public:
    static DrawHook* create(std::function<void(Renderer&)> hook) {
        auto* node = createAutoreleased<DrawHook>();
        node->hook_ = std::move(hook);
        return node;
    }
    void draw(Renderer& renderer, const AffineTransform&, uint8_t) override {
        if (hook_) hook_(renderer);
    }

  private:
    std::function<void(Renderer&)> hook_;
};

// Colour equality within `tolerance` per channel, with a readable failure.
inline ::testing::AssertionResult colorNear(Color4B actual, Color4B expected, int tolerance = 0) {
    auto off = [&](int a, int b) { return std::abs(a - b) > tolerance; };
    if (off(actual.r, expected.r) || off(actual.g, expected.g) || off(actual.b, expected.b) ||
        off(actual.a, expected.a))
        return ::testing::AssertionFailure()
               << "got (" << int(actual.r) << ", " << int(actual.g) << ", " << int(actual.b) << ", "
               << int(actual.a) << "), expected (" << int(expected.r) << ", " << int(expected.g)
               << ", " << int(expected.b) << ", " << int(expected.a) << ") within " << tolerance;
    return ::testing::AssertionSuccess();
}

}  // namespace tide::test
