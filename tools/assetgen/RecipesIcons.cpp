// Recipes for the game's icon on the desktop: the application menu, the
// task bar and the software centre show it from 16 to 512 pixels.
#include <algorithm>

#include "Painter.h"
#include "Recipes.h"

namespace assetgen {
namespace {

// The panda under a row of bubbles on a rounded sky tile, the way a round
// looks from the bench. Square; small sizes leave out the bubbles' symbols,
// which would only blur into noise below 32 pixels.
void appIconRecipe(DrawContext& c) {
    cairo_t* cr = c.cr;
    const double n = std::min(c.w, c.h);
    const double margin = n * 0.04, side = n - 2 * margin, radius = n * 0.2;
    const double line = std::max(1.0, n / 48);
    const bool small = n < 32;

    cairo_save(cr);
    roundedRect(cr, margin, margin, side, side, radius);
    cairo_clip_preserve(cr);
    cairo_pattern_t* sky = cairo_pattern_create_linear(0, margin, 0, margin + side);
    const Rgba top = c.p.colourOf("skyTop"), bottom = c.p.colourOf("skyBottom");
    cairo_pattern_add_color_stop_rgba(sky, 0, top.r, top.g, top.b, 1);
    cairo_pattern_add_color_stop_rgba(sky, 1, bottom.r, bottom.g, bottom.b, 1);
    cairo_set_source(cr, sky);
    cairo_fill(cr);
    cairo_pattern_destroy(sky);
    if (!small) {
        ellipse(cr, n * 0.5, n * 1.02, n * 0.62, n * 0.22);
        setSource(cr, c.p.colourOf("grass"));
        cairo_fill(cr);
    }

    // Three bubbles hanging from the top, the middle one lower, as in a
    // staggered grid; then the panda looking up at them.
    const struct {
        double x, y;
        const char* colour;
        const char* symbol;
    } bubbles[] = {{0.27, 0.19, "bubble2", "heart"},
                   {0.5, 0.25, "bubble1", "star"},
                   {0.73, 0.19, "bubble3", "drop"}};
    for (const auto& b : bubbles)
        paintBubble(c, n * b.x, n * b.y, n * 0.125, c.p.colourOf(b.colour),
                    small ? "none" : b.symbol, "");
    paintPanda(c, n * 0.5, n * 1.05, n * 0.72, "stand", 0);
    cairo_restore(cr);

    roundedRect(cr, margin + line / 2, margin + line / 2, side - line, side - line, radius);
    setSource(cr, c.ink());
    cairo_set_line_width(cr, line);
    cairo_stroke(cr);
}

}  // namespace

void addIconRecipes(RecipeTable& t) {
    t["appIcon"] = appIconRecipe;
}

}  // namespace assetgen
