/*
 * Converts the renderer setting to and from text and supplies the two checks behind the automatic
 * choice. The backend asks for a graphics device before it opens a window, and tests the
 * GL_RENDERER text only once an accelerated renderer exists.
 */
#include "engine/backend/sdl/RendererChoice.h"

#include <algorithm>
#include <cctype>
#include <filesystem>

namespace tide {

// The match is exact and case-sensitive, so "GPU" gives nullopt.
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
    // Going through unsigned char matters: std::tolower is undefined for negative char values.
    std::transform(lower.begin(), lower.end(), lower.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    for (const char* name : {"llvmpipe", "softpipe", "swrast"})
        if (lower.find(name) != std::string::npos) return name;
    if (lower.find("software rasterizer") != std::string::npos) return "swrast";
    return "";
}

namespace {

bool startsWith(const std::string& s, const char* prefix) {
    // Searching backwards from position 0 can only match at the very start.
    return s.rfind(prefix, 0) == 0;
}

// Called only in the Linux branch below, hence maybe_unused.
[[maybe_unused]] std::vector<std::string> namesIn(const char* folder) {
    std::vector<std::string> out;
    std::error_code ec;
    // With the error code a missing folder yields an empty list instead of an exception.
    for (std::filesystem::directory_iterator it(folder, ec), end; !ec && it != end;
         it.increment(ec))
        out.push_back(it->path().filename().string());
    return out;
}

}  // namespace

bool graphicsDeviceAmong(const std::vector<std::string>& devNames,
                         const std::vector<std::string>& driNames) {
    for (const std::string& name : driNames)
        if (startsWith(name, "card") || startsWith(name, "renderD")) return true;
    for (const std::string& name : devNames)
        if (startsWith(name, "nvidia") && name.size() > 6 &&
            std::isdigit(static_cast<unsigned char>(name[6])))
            return true;
    return false;
}

bool hasGraphicsDevice() {
#ifdef __linux__
    return graphicsDeviceAmong(namesIn("/dev"), namesIn("/dev/dri"));
#else
    return true;
#endif
}

}  // namespace tide
