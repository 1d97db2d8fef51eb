/*
 * Checks the pure helpers behind the choice of renderer with tables of strings: option names,
 * renderer descriptions and device listings. No window or graphics device is needed.
 */
#include "engine/backend/sdl/RendererChoice.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace tide {
namespace {

TEST(RendererChoice, NamesGoBothWays) {
    for (SdlRendererChoice choice :
         {SdlRendererChoice::Auto, SdlRendererChoice::Gpu, SdlRendererChoice::Software})
        EXPECT_EQ(rendererChoiceNamed(rendererChoiceName(choice)), choice);
    // Names must match exactly: another case, a shortened name or a trailing space gives no
    // choice.
    for (const char* other : {"", "Auto", "opengl", "soft", "software "})
        EXPECT_EQ(rendererChoiceNamed(other), std::nullopt) << other;
}

TEST(RendererChoice, KnowsMesasSoftwareRasterisersFromRealOnes) {
    struct Row {
        const char* glRenderer;
        const char* rasteriser;
    };
    // The result is a fixed short name, or empty for other renderers. The radeonsi row mentions
    // LLVM too, so that word alone must not count as software.
    const Row rows[] = {
        {"llvmpipe (LLVM 15.0.7, 256 bits)", "llvmpipe"},
        {"Gallium 0.4 on llvmpipe (LLVM 3.4, 128 bits)", "llvmpipe"},
        {"Gallium 0.4 on softpipe", "softpipe"},
        {"Software Rasterizer", "swrast"},
        {"Mesa X11 swrast", "swrast"},
        {"Mesa Intel(R) UHD Graphics 620 (KBL GT2)", ""},
        {"NVIDIA GeForce RTX 3060/PCIe/SSE2", ""},
        {"AMD Radeon RX 6600 (radeonsi, navi23, LLVM 15.0.7, DRM 3.49)", ""},
        {"virgl (Apple M1)", ""},
        {"", ""},
    };
    for (const Row& row : rows)
        EXPECT_EQ(softwareRasteriserIn(row.glRenderer), row.rasteriser) << row.glRenderer;
}

TEST(RendererChoice, AGraphicsDeviceIsADrmNodeOrAnNvidiaCard) {
    struct Row {
        std::vector<std::string> dev, dri;
        bool device;
    };
    // A "dri" folder counts only with a card or render node in it, and "nvidiactl" needs a
    // numbered card beside it.
    const Row rows[] = {
        {{"null", "tty0", "shm"}, {}, false},  {{"null", "dri"}, {"by-path"}, false},
        {{"dri"}, {"card0", "by-path"}, true}, {{"dri"}, {"renderD128"}, true},
        {{"nvidia0", "nvidiactl"}, {}, true},  {{"nvidiactl", "nvidia-uvm"}, {}, false},
    };
    // A row with an empty `dri` needs a name in `dev`, because the failure message takes its first
    // entry.
    for (const Row& row : rows)
        EXPECT_EQ(graphicsDeviceAmong(row.dev, row.dri), row.device)
            << (row.dri.empty() ? row.dev.front() : row.dri.front());
}

}  // namespace
}  // namespace tide
