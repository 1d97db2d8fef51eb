#pragma once

#include <cstddef>

#include "engine/base/Geometry.h"
#include "engine/services/PixelBuffer.h"

namespace tide::test {

// A w x h picture of one colour. Header-only: every test target that takes
// TempAssets takes this too, without another source file to list.
inline PixelBuffer solidPicture(int w, int h, Color4B c) {
    PixelBuffer p;
    p.width = w;
    p.height = h;
    p.rgba.resize(static_cast<size_t>(w) * h * 4);
    for (size_t i = 0; i < p.rgba.size(); i += 4) {
        p.rgba[i] = c.r;
        p.rgba[i + 1] = c.g;
        p.rgba[i + 2] = c.b;
        p.rgba[i + 3] = c.a;
    }
    return p;
}

}  // namespace tide::test
