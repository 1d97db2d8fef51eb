#include "engine/backend/sdl/RendererChoice.h"

#include <algorithm>
#include <cctype>

namespace tide {

std::optional<SdlRendererChoice> rendererChoiceNamed(const std::string& name) {
    if (name == "auto") return SdlRendererChoice::Auto;
    if (name == "gpu") return SdlRendererChoice::Gpu;
    if (name == "software") return SdlRendererChoice::Software;
    return std::nullopt;
}

const char* rendererChoiceName(SdlRendererChoice choice) {
    switch (choice) {
        case SdlRendererChoice::Auto:
            return "auto";
        case SdlRendererChoice::Gpu:
            return "gpu";
        case SdlRendererChoice::Software:
            return "software";
    }
    return "auto";
}

std::string softwareRasteriserIn(const std::string& glRenderer) {
    std::string lower = glRenderer;
    std::transform(lower.begin(), lower.end(), lower.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    for (const char* name : {"llvmpipe", "softpipe", "swrast"})
        if (lower.find(name) != std::string::npos) return name;
    if (lower.find("software rasterizer") != std::string::npos) return "swrast";
    return "";
}

}  // namespace tide
