#pragma once

#include <optional>
#include <string_view>

#include "engine/base/Geometry.h"

namespace tide {

// The brace notation of frame-sheet files: a point or size "{1,2}", a
// rectangle "{{x,y},{w,h}}". Spaces around numbers are allowed; numbers are
// decimal, optionally signed and fractional. Anything else (missing or extra
// parts, trailing text, nan/inf, hex, magnitudes beyond 1e9) is rejected
// with nullopt.
// A lone number ("12", " -1.5 "), as in <integer> and <real> values.
std::optional<float> parsePlistNumber(std::string_view text);
std::optional<Vec2> parsePlistPoint(std::string_view text);
std::optional<Size> parsePlistSize(std::string_view text);
std::optional<Rect> parsePlistRect(std::string_view text);

}  // namespace tide
