#pragma once

#include <optional>
#include <string>

#include "Manifest.h"

namespace assetgen {

// A colour with straight (not premultiplied) alpha, each channel 0..1.
struct Rgba {
    double r = 0;
    double g = 0;
    double b = 0;
    double a = 1;
};

// "#RRGGBB", "#RRGGBBAA" or a name from the palette (whose values are such
// strings; a palette entry may name another entry). Nullopt otherwise.
std::optional<Rgba> parseColour(const std::string& text, const Json& palette);

Rgba mix(const Rgba& a, const Rgba& b, double t);
Rgba lighten(const Rgba& c, double t);  // t of the way towards white
Rgba darken(const Rgba& c, double t);   // t of the way towards black
Rgba withAlpha(const Rgba& c, double alpha);
Rgba greyed(const Rgba& c);  // the same brightness without colour

}  // namespace assetgen
