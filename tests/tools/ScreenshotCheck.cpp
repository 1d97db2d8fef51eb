// Checks a saved frame as a person would look at it, without comparing whole
// images: boxes must be all white, or must hold some drawing.
//   screenshot_check FILE [white|ink X0 Y0 X1 Y1]...
// Coordinates in pixels of the 640 x 960 frame, from its top-left corner.
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "engine/services/ImageCodec.h"

namespace {

bool isWhite(const tide::PixelBuffer& p, int x, int y) {
    const size_t o = p.offset(x, y);
    return p.rgba[o] > 240 && p.rgba[o + 1] > 240 && p.rgba[o + 2] > 240;
}

// Share of pixels in the box that are not white.
double inkShare(const tide::PixelBuffer& p, int x0, int y0, int x1, int y1) {
    long ink = 0, all = 0;
    for (int y = y0; y < y1; ++y)
        for (int x = x0; x < x1; ++x, ++all) ink += isWhite(p, x, y) ? 0 : 1;
    return all ? double(ink) / all : 0;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 2 || (argc - 2) % 5 != 0) {
        std::fprintf(stderr, "usage: screenshot_check FILE [white|ink X0 Y0 X1 Y1]...\n");
        return 2;
    }
    auto picture = tide::decodeImage(argv[1]);
    if (!picture || picture->width != 640 || picture->height != 960) {
        std::fprintf(stderr, "screenshot_check: %s is not a 640 x 960 picture\n", argv[1]);
        return 1;
    }
    int failures = 0;
    for (int i = 2; i + 4 < argc; i += 5) {
        const int x0 = std::atoi(argv[i + 1]), y0 = std::atoi(argv[i + 2]);
        const int x1 = std::atoi(argv[i + 3]), y1 = std::atoi(argv[i + 4]);
        if (x0 < 0 || y0 < 0 || x1 > 640 || y1 > 960 || x0 >= x1 || y0 >= y1) {
            std::fprintf(stderr, "screenshot_check: bad box\n");
            return 2;
        }
        const double share = inkShare(*picture, x0, y0, x1, y1);
        const bool wantWhite = std::strcmp(argv[i], "white") == 0;
        // Some drawing means at least a twentieth of the box.
        const bool ok = wantWhite ? share == 0 : share >= 0.05;
        if (!ok) {
            std::fprintf(stderr, "screenshot_check: box (%d,%d)-(%d,%d) should be %s (ink %.3f)\n",
                         x0, y0, x1, y1, argv[i], share);
            ++failures;
        }
    }
    std::printf("screenshot_check: %d of %d boxes as expected\n", (argc - 2) / 5 - failures,
                (argc - 2) / 5);
    return failures == 0 ? 0 : 1;
}
