/*
 * Turns colour texts into Rgba values and derives new colours from them. parseColour follows
 * palette names until it meets a hex text, which parseHex reads. Lightening and darkening are both
 * a mix with white or black.
 */
#include "Colour.h"

#include <cctype>
#include <cstdlib>

namespace assetgen {
namespace {

std::optional<Rgba> parseHex(const std::string& t) {
    if (t.size() != 7 && t.size() != 9) return std::nullopt;
    for (size_t i = 1; i < t.size(); ++i)
        if (!std::isxdigit(static_cast<unsigned char>(t[i]))) return std::nullopt;
    // Reads two hex digits and scales them to 0..1, so "80" gives 128 / 255, about 0.502.
    auto channel = [&](size_t at) {
        return std::strtol(t.substr(at, 2).c_str(), nullptr, 16) / 255.0;
    };
    Rgba c{channel(1), channel(3), channel(5), 1.0};
    if (t.size() == 9) c.a = channel(7);
    return c;
}

}  // namespace

std::optional<Rgba> parseColour(const std::string& text, const Json& palette) {
    std::string t = text;
    // Follow palette names a few steps; a loop of names is an error.
    for (int depth = 0; depth < 4; ++depth) {
        // Of the four passes the last can still parse a hex text, so a chain of up to three names
        // resolves.
        if (!t.empty() && t[0] == '#') return parseHex(t);
        if (!palette.contains(t) || !palette[t].is_string()) return std::nullopt;
        t = palette[t].get<std::string>();
    }
    return std::nullopt;
}

Rgba mix(const Rgba& a, const Rgba& b, double t) {
    return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t,
            a.a + (b.a - a.a) * t};
}

Rgba lighten(const Rgba& c, double t) {
    // The target takes c's own alpha, so the mix leaves transparency unchanged.
    return mix(c, {1, 1, 1, c.a}, t);
}
Rgba darken(const Rgba& c, double t) {
    return mix(c, {0, 0, 0, c.a}, t);
}
Rgba withAlpha(const Rgba& c, double alpha) {
    return {c.r, c.g, c.b, alpha};
}

Rgba greyed(const Rgba& c) {
    // The weights add up to 1, so white stays white and each grey keeps its value.
    double y = 0.3 * c.r + 0.59 * c.g + 0.11 * c.b;
    return {y, y, y, c.a};
}

}  // namespace assetgen
