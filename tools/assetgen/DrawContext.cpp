/*
 * Reads typed drawing parameters from a recipe's JSON and supplies repeatable random numbers. The
 * readers don't stop on a bad value: they note a problem and return something usable, so one run
 * can collect several mistakes for the caller to check.
 */
#include "DrawContext.h"

namespace assetgen {

std::string Params::text(const char* key, const std::string& fallback) const {
    if (!draw_.contains(key)) return fallback;
    const Json& v = draw_[key];
    if (v.is_string()) return v.get<std::string>();
    // Whole numbers are accepted as text, since a template placeholder that fills a whole string
    // keeps its number type.
    if (v.is_number_integer()) return std::to_string(v.get<long long>());
    problem(std::string("\"") + key + "\" should be text");
    return fallback;
}

double Params::number(const char* key, double fallback) const {
    if (!draw_.contains(key)) return fallback;
    const Json& v = draw_[key];
    if (v.is_number()) return v.get<double>();
    problem(std::string("\"") + key + "\" should be a number");
    return fallback;
}

bool Params::flag(const char* key, bool fallback) const {
    if (!draw_.contains(key)) return fallback;
    const Json& v = draw_[key];
    if (v.is_boolean()) return v.get<bool>();
    problem(std::string("\"") + key + "\" should be true or false");
    return fallback;
}

Rgba Params::colourOf(const std::string& text) const {
    auto c = parseColour(text, palette_);
    if (!c) {
        problem("unknown colour \"" + text + "\"");
        // Opaque magenta stands in so that drawing can go on; the noted problem is what reports
        // the mistake.
        return Rgba{1, 0, 1, 1};
    }
    return *c;
}

Rgba Params::colour(const char* key, const std::string& fallback) const {
    return colourOf(text(key, fallback));
}

Rng::Rng(const std::string& seedText) {
    // FNV-1a of the text; never zero, which xorshift cannot leave.
    uint64_t h = 1469598103934665603ull;
    for (unsigned char c : seedText) {
        h ^= c;
        h *= 1099511628211ull;
    }
    state_ = h ? h : 0x9E3779B97F4A7C15ull;
}

uint32_t Rng::next() {
    state_ ^= state_ << 13;
    state_ ^= state_ >> 7;
    state_ ^= state_ << 17;
    // Each call moves state_ on, so adding or reordering calls in a recipe changes the numbers
    // that follow.
    return static_cast<uint32_t>(state_ >> 32);
}

double Rng::uniform(double lo, double hi) {
    // Dividing by 2^32 maps next() to 0 up to just below 1.
    return lo + (hi - lo) * (next() / 4294967296.0);
}

}  // namespace assetgen
