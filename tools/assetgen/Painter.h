#pragma once

#include <cairo.h>

#include <string>

#include "Colour.h"

namespace assetgen {

// Drawing helpers shared by the recipes. Path helpers only build a path;
// the others paint. All take pixel coordinates with the origin top-left.

constexpr double kPi = 3.14159265358979323846;

// Adds an ellipse (centre, radii, turned by `angle` radians) to the path as a
// closed sub-path; radii below 0.01 are raised to it so cairo never scales to 0.
void ellipse(cairo_t* cr, double cx, double cy, double rx, double ry, double angle = 0);

// Adds a circle to the path as a closed sub-path.
void circle(cairo_t* cr, double cx, double cy, double r);

void setSource(cairo_t* cr, const Rgba& c);
void roundedRect(cairo_t* cr, double x, double y, double w, double h, double r);
// Fills the current path, then strokes it (skipped when width <= 0); clears it.
void fillAndStroke(cairo_t* cr, const Rgba& fill, const Rgba& line, double width);

// A glossy sphere: lit from the top left, with a dark outline and a shine.
void glossyBall(cairo_t* cr, double cx, double cy, double r, const Rgba& base, const Rgba& ink,
                double line);
// A raised rounded block: vertical gradient, a darker lip of `depth` pixels
// below, an outline and a soft shine across the top half.
void glossyRect(cairo_t* cr, double x, double y, double w, double h, double r, const Rgba& base,
                const Rgba& ink, double line, double depth);
// A white elliptical shine fading out, tilted by `angle` radians.
void shine(cairo_t* cr, double cx, double cy, double rx, double ry, double angle, double alpha);
// A radial glow of `colour` fading to nothing at radius r.
void softGlow(cairo_t* cr, double cx, double cy, double r, const Rgba& colour);
// Alternating light wedges around a centre, fading outwards.
void rays(cairo_t* cr, double cx, double cy, double r, int count, double phase, const Rgba& colour);
// A four-pointed twinkle.
void sparkle(cairo_t* cr, double cx, double cy, double r, const Rgba& colour);

void starPath(cairo_t* cr, double cx, double cy, double outer, double inner, int points,
              double rotation);
// The shape of a named symbol fitting a size x size box centred on (cx, cy):
// star, heart, drop, leaf, moon, flower, diamond, snowflake, paw, arrow,
// bolt, clock, question, plus, cross, check, note. False for an unknown name.
bool symbolPath(cairo_t* cr, const std::string& symbol, double cx, double cy, double size);
// Symbols drawn as strokes rather than filled shapes.
bool symbolIsStroked(const std::string& symbol);
// Paints a symbol: filled (or stroked) in `fill` with an `ink` outline.
bool paintSymbol(cairo_t* cr, const std::string& symbol, double cx, double cy, double size,
                 const Rgba& fill, const Rgba& ink);

struct TextStyle {
    Rgba fill{1, 1, 1, 1};
    Rgba fillBottom{1, 1, 1, 1};  // the fill fades to this towards the bottom
    Rgba outline{0.23, 0.14, 0.09, 1};
    double outlineRatio = 0.14;  // outline width as a part of the font size
    bool shadow = true;
};

// Draws text (lines split at '\n') centred on (cx, cy), as large as fits a
// maxW x maxH box, in a bold face of `font`.
void drawText(cairo_t* cr, const std::string& font, const std::string& text, double cx, double cy,
              double maxW, double maxH, const TextStyle& style);

}  // namespace assetgen
