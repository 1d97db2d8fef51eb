#pragma once

#include <cairo.h>

#include <cstdint>
#include <string>
#include <vector>

#include "Colour.h"
#include "Manifest.h"

namespace assetgen {

// Reads a recipe's parameters. A missing key gives the default; a present
// key of the wrong type or an unknown colour is noted as a problem, so that
// a typo in the manifest fails the picture instead of drawing it wrongly.
class Params {
  public:
    Params(const Json& draw, const Json& palette, std::vector<std::string>& problems)
        : draw_(draw), palette_(palette), problems_(problems) {}

    bool has(const char* key) const { return draw_.contains(key); }
    std::string text(const char* key, const std::string& fallback = std::string()) const;
    double number(const char* key, double fallback) const;
    int integer(const char* key, int fallback) const {
        return static_cast<int>(number(key, fallback));
    }
    bool flag(const char* key, bool fallback) const;
    // `fallback` is itself a colour text (a palette name or "#RRGGBB").
    Rgba colour(const char* key, const std::string& fallback) const;
    Rgba colourOf(const std::string& text) const;
    const Json& raw() const { return draw_; }
    void problem(const std::string& what) const { problems_.push_back(what); }

  private:
    const Json& draw_;
    const Json& palette_;
    std::vector<std::string>& problems_;
};

// A small deterministic random generator, seeded from the resource's name so
// that a picture looks the same on every run and on every machine.
class Rng {
  public:
    explicit Rng(const std::string& seedText);
    uint32_t next();
    double uniform(double lo, double hi);  // [lo, hi)

  private:
    uint64_t state_;
};

// Everything a recipe draws with: a cairo context on a cleared transparent
// surface of w x h pixels (origin top-left), the shared style and its params.
struct DrawContext {
    cairo_t* cr = nullptr;
    double w = 0;
    double h = 0;
    const Style& style;
    Params p;
    Rng rng;
    std::string name;

    Rgba ink() const { return p.colourOf("ink"); }
};

}  // namespace assetgen
