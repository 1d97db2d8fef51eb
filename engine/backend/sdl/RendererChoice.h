#pragma once

#include <optional>
#include <string>
#include <vector>

namespace tide {

// Which SDL renderer the window draws with.
enum class SdlRendererChoice {
    // The accelerated renderer, unless its OpenGL is a software rasteriser;
    // then the software one.
    Auto,
    // The accelerated renderer whatever it runs on (software when there is none).
    Gpu,
    // SDL's software renderer on the window's own surface, never GL-backed.
    Software,
};

// "auto", "gpu" or "software"; nullopt for anything else.
std::optional<SdlRendererChoice> rendererChoiceNamed(const std::string& name);
const char* rendererChoiceName(SdlRendererChoice choice);

// The rasteriser named in a GL_RENDERER string when it draws on the
// processor (Mesa's llvmpipe, softpipe and swrast, which calls itself
// "Software Rasterizer"), else empty.
std::string softwareRasteriserIn(const std::string& glRenderer);

// Whether a hardware OpenGL could draw here: on Linux a DRM node
// (/dev/dri/card*, /dev/dri/renderD*) or NVIDIA's /dev/nvidia0..; elsewhere
// assumed. Without one, OpenGL can only be a software rasteriser, and
// trying it first would load it (tens of megabytes) for nothing.
bool hasGraphicsDevice();
// The same decision from the names in /dev and in /dev/dri.
bool graphicsDeviceAmong(const std::vector<std::string>& devNames,
                         const std::vector<std::string>& driNames);

}  // namespace tide
