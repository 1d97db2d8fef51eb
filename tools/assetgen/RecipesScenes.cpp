// Recipes for whole screens and scenery: backgrounds, the splash and logo,
// the how-to-play pages, the ground, ceiling and bench of the round screen,
// rays, ribbons and leafy corners.
#include <algorithm>
#include <cmath>

#include "Painter.h"
#include "Recipes.h"

namespace assetgen {
namespace {

// Both colours give up their own alpha: the alpha argument replaces it at either end. The fill
// starts at the origin, so a caller who wants it elsewhere has to move the context first.
void verticalGradient(cairo_t* cr, double w, double h, const Rgba& top, const Rgba& bottom,
                      double alpha) {
    cairo_pattern_t* g = cairo_pattern_create_linear(0, 0, 0, h);
    cairo_pattern_add_color_stop_rgba(g, 0, top.r, top.g, top.b, alpha);
    cairo_pattern_add_color_stop_rgba(g, 1, bottom.r, bottom.g, bottom.b, alpha);
    cairo_rectangle(cr, 0, 0, w, h);
    cairo_set_source(cr, g);
    cairo_fill(cr);
    cairo_pattern_destroy(g);
}

void cloud(cairo_t* cr, double x, double y, double s, double alpha) {
    const double puffs[5][3] = {
        {0, 0, 0.5}, {0.45, -0.15, 0.42}, {0.85, 0.05, 0.38}, {-0.4, 0.08, 0.36}, {0.3, 0.2, 0.45}};
    for (const auto& p : puffs) ellipse(cr, x + p[0] * s, y + p[1] * s, p[2] * s, p[2] * s * 0.8);
    cairo_set_source_rgba(cr, 1, 1, 1, alpha);
    cairo_fill(cr);
}

// Here x is the left edge of the stalk. It starts 10 px above the canvas and ends 10 px below,
// which keeps its rounded ends out of sight. Joints come every 130 px from y = 40, each with a
// leaf on the right.
void bambooStalk(cairo_t* cr, double x, double h, double width, double alpha) {
    Rgba stalk{0.42, 0.72, 0.32, alpha}, joint{0.3, 0.55, 0.22, alpha};
    roundedRect(cr, x, -10, width, h + 20, width * 0.3);
    setSource(cr, stalk);
    cairo_fill(cr);
    for (double y = 40; y < h; y += 130) {
        roundedRect(cr, x - 2, y, width + 4, 8, 3);
        setSource(cr, joint);
        cairo_fill(cr);
        ellipse(cr, x + width + 22, y - 18, 26, 8, -0.5);
        setSource(cr, withAlpha(stalk, alpha * 0.9));
        cairo_fill(cr);
    }
}

void floatingBubbles(DrawContext& c, int count, double alpha) {
    Rng rng("float:" + c.name);
    for (int i = 0; i < count; ++i) {
        double x = rng.uniform(0, c.w), y = rng.uniform(0, c.h), r = rng.uniform(8, 30);
        cairo_new_path(c.cr);
        cairo_arc(c.cr, x, y, r, 0, 2 * kPi);
        cairo_set_source_rgba(c.cr, 1, 1, 1, alpha * 0.35);
        cairo_fill_preserve(c.cr);
        cairo_set_source_rgba(c.cr, 1, 1, 1, alpha);
        cairo_set_line_width(c.cr, 2);
        cairo_stroke(c.cr);
        shine(c.cr, x - r * 0.35, y - r * 0.4, r * 0.3, r * 0.16, -0.6, alpha);
    }
}

// Sizes run from 4 to 14 px, and alpha is an upper limit: a star gets between 0.4 and 1 times that
// value.
void stars(DrawContext& c, int count, double alpha) {
    Rng rng("stars:" + c.name);
    for (int i = 0; i < count; ++i)
        sparkle(c.cr, rng.uniform(0, c.w), rng.uniform(0, c.h), rng.uniform(4, 14),
                {1, 1, 0.85, alpha * rng.uniform(0.4, 1)});
}

// A full-screen background: a vertical gradient with gentle decorations.
void backgroundRecipe(DrawContext& c) {
    cairo_t* cr = c.cr;
    // This one value fades the gradient and the decorations together, which lets the recipe make a
    // translucent overlay. The title is not affected by it.
    double alpha = c.p.number("alpha", 1);
    verticalGradient(cr, c.w, c.h, c.p.colour("top", "skyTop"), c.p.colour("bottom", "skyBottom"),
                     alpha);
    // The two arms of the choice yield a temporary Json, which the const reference keeps alive for
    // the loop. Without a decor entry the array is empty and the gradient stays bare.
    const Json& decor = c.p.raw().contains("decor") ? c.p.raw()["decor"] : Json::array();
    for (const auto& d : decor) {
        // An entry that is not a string becomes an empty kind and ends up in the last branch,
        // where it is reported. Decorations are painted in the order listed, so a vignette darkens
        // just those named before it.
        std::string kind = d.is_string() ? d.get<std::string>() : std::string();
        if (kind == "clouds") {
            Rng rng("clouds:" + c.name);
            for (int i = 0; i < 6; ++i)
                cloud(cr, rng.uniform(0, c.w), rng.uniform(c.h * 0.05, c.h * 0.8),
                      rng.uniform(50, 90), 0.35 * alpha);
        } else if (kind == "bamboo") {
            bambooStalk(cr, 6, c.h, 18, 0.55 * alpha);
            bambooStalk(cr, c.w - 24, c.h, 18, 0.55 * alpha);
        } else if (kind == "bubbles") {
            floatingBubbles(c, 18, 0.5 * alpha);
        } else if (kind == "stars") {
            stars(c, 40, alpha);
        } else if (kind == "rays") {
            // The farthest corner is at most 0.55 of the diagonal from this centre, so a radius of
            // 0.7 covers the canvas.
            rays(cr, c.w / 2, c.h * 0.55, std::hypot(c.w, c.h) * 0.7, 18, 0,
                 {1, 1, 1, 0.12 * alpha});
        } else if (kind == "dots") {
            // Odd rows start 20 px further right, half the spacing: y = 20 begins at x = 10, y =
            // 60 at x = 30.
            for (double y = 20; y < c.h; y += 40)
                for (double x = (static_cast<int>(y / 40) % 2) * 20 + 10; x < c.w; x += 40) {
                    ellipse(cr, x, y, 4, 4);
                    cairo_set_source_rgba(cr, 1, 1, 1, 0.06 * alpha);
                    cairo_fill(cr);
                }
        } else if (kind == "vignette") {
            // Stays clear up to 0.3 of the height from the centre and darkens to full strength at
            // 0.75. Beyond that the gradient keeps its last colour, so wide canvases have evenly
            // dark sides.
            cairo_pattern_t* g = cairo_pattern_create_radial(c.w / 2, c.h / 2, c.h * 0.3, c.w / 2,
                                                             c.h / 2, c.h * 0.75);
            cairo_pattern_add_color_stop_rgba(g, 0, 0, 0, 0, 0);
            cairo_pattern_add_color_stop_rgba(g, 1, 0, 0, 0, 0.35 * alpha);
            cairo_rectangle(cr, 0, 0, c.w, c.h);
            cairo_set_source(cr, g);
            cairo_fill(cr);
            cairo_pattern_destroy(g);
        } else {
            c.p.problem("unknown decoration " + d.dump());
        }
    }
    std::string title = c.p.text("title");
    if (!title.empty()) {
        TextStyle s;
        s.fill = c.p.colour("titleColour", "yellow");
        s.fillBottom = c.p.colour("titleBottom", "orange");
        s.outline = c.ink();
        drawText(cr, c.style.font, title, c.w / 2, c.h * c.p.number("titleY", 0.22), c.w * 0.85,
                 c.h * 0.14, s);
    }
}

// The splash: the game's name, its only title, over a sunny sky, the panda
// among bubbles.
void splashRecipe(DrawContext& c) {
    // The background recipe reads the same parameters and also paints the title, so it has to run
    // first. The bubbles then keep their centres below 0.32 of the height, under the title's
    // default place at 0.22.
    backgroundRecipe(c);
    cairo_t* cr = c.cr;
    Rng rng("splash");
    const char* colours[] = {"bubble1", "bubble2", "bubble3", "bubble4", "bubble5", "bubble8"};
    const char* symbols[] = {"star", "heart", "drop", "leaf", "moon", "diamond"};
    for (int i = 0; i < 12; ++i) {
        // The side margin of 40 equals the largest radius, which keeps bubbles from being cut at
        // the sides. Colour and symbol share an index, so the six pairs appear twice each.
        double x = rng.uniform(40, c.w - 40), y = rng.uniform(c.h * 0.32, c.h * 0.62);
        paintBubble(c, x, y, rng.uniform(26, 40), c.p.colourOf(colours[i % 6]), symbols[i % 6],
                    "none");
    }
    ellipse(cr, c.w / 2, c.h * 0.86, c.w * 0.7, c.h * 0.12);
    setSource(cr, c.p.colourOf("grass"));
    cairo_fill(cr);
    paintPanda(c, c.w / 2, c.h * 0.86, c.h * 0.3, "cheer", 0.25, 1);
}

void logoRecipe(DrawContext& c) {
    cairo_t* cr = c.cr;
    cairo_rectangle(cr, 0, 0, c.w, c.h);
    cairo_set_source_rgb(cr, 1, 1, 1);
    cairo_fill(cr);
    paintBubble(c, c.w * 0.2, c.h * 0.45, c.h * 0.22, c.p.colourOf("bubble3"), "star", "idle");
    TextStyle s;
    s.fill = c.p.colourOf("orange");
    s.fillBottom = c.p.colourOf("red");
    s.outline = c.ink();
    drawText(cr, c.style.font, c.p.text("text", "Quenlade"), c.w * 0.6, c.h * 0.42, c.w * 0.6,
             c.h * 0.3, s);
    TextStyle sub;
    // Giving both ends of the text gradient the same grey makes the small line flat, and it goes
    // without outline and shadow.
    sub.fill = sub.fillBottom = c.p.colourOf("grey");
    sub.outlineRatio = 0;
    sub.shadow = false;
    drawText(cr, c.style.font, c.p.text("sub"), c.w * 0.6, c.h * 0.68, c.w * 0.5, c.h * 0.12, sub);
}

// A small board of bubbles for the how-to-play pages.
void miniBoard(DrawContext& c, double x0, double y0, double r, int rows, int cols, int seed) {
    const char* colours[] = {"bubble1", "bubble2", "bubble3", "bubble4"};
    const char* symbols[] = {"star", "heart", "drop", "leaf"};
    for (int row = 0; row < rows; ++row)
        for (int col = 0; col < cols; ++col) {
            // Neighbours in a row differ by 2 and adjacent rows by an odd number, so touching
            // bubbles do not share a colour. Seed 1 gives 1, 3, 1, 3 in the first row and 0, 2, 0,
            // 2 in the second. The seed must not be negative, or k could fall outside the arrays.
            int k = (row * 3 + col * 2 + seed) % 4;
            double x = x0 + col * r * 1.85 + (row % 2) * r * 0.92, y = y0 + row * r * 1.7;
            paintBubble(c, x, y, r, c.p.colourOf(colours[k]), symbols[k], "none");
        }
}

// One page of the how-to-play guide: title, an illustration, a caption.
void guidePageRecipe(DrawContext& c) {
    cairo_t* cr = c.cr;
    verticalGradient(cr, c.w, c.h, c.p.colourOf("skyTop"), c.p.colourOf("skyBottom"), 1);
    floatingBubbles(c, 10, 0.35);
    int page = c.p.integer("page", 1), pages = c.p.integer("pages", 8);
    TextStyle title;
    title.fill = c.p.colourOf("yellow");
    title.fillBottom = c.p.colourOf("orange");
    title.outline = c.ink();
    drawText(cr, c.style.font, c.p.text("title", "玩法说明"), c.w / 2, c.h * 0.08, c.w * 0.8,
             c.h * 0.08, title);
    double px = 40, py = c.h * 0.15, pw = c.w - 80, ph = c.h * 0.55;
    roundedRect(cr, px, py, pw, ph, 30);
    fillAndStroke(cr, {1, 1, 1, 0.55}, withAlpha(c.ink(), 0.5), 3);
    std::string scene = c.p.text("scene", "aim");
    double r = 26;
    // Eight columns reach about 447 px from the panel's left edge, so the canvas has to be at
    // least 527 px wide to hold them. The page number is the seed, which varies the colours
    // between pages.
    miniBoard(c, px + 60, py + 60, r, scene == "drop" ? 4 : 3, 8, page);
    double sx = c.w / 2, sy = py + ph - 60;
    // Written 5.0 / 7 because integer division would pass 0.
    paintPanda(c, sx - 90, py + ph - 10, 150, scene == "fever" ? "cheer" : "throwUp", 5.0 / 7, 1);
    if (scene == "aim" || scene == "shoot") {
        // The dots climb from the launch point in steps of 14 right and 26 up. The bubble is
        // painted after them and covers the first, which lies at its centre.
        for (int i = 0; i < 9; ++i) {
            ellipse(cr, sx + i * 14, sy - i * 26, 6, 6);
            fillAndStroke(cr, {1, 1, 1, 1}, c.p.colourOf("blue"), 2);
        }
        paintBubble(c, sx, sy, r, c.p.colourOf("bubble2"), "heart", "none");
    } else if (scene == "match" || scene == "drop") {
        for (int i = 0; i < 3; ++i) sparkle(cr, px + 120 + i * 70, py + 150, 26, {1, 1, 0.8, 1});
        if (scene == "drop") {
            for (int i = 0; i < 4; ++i)
                paintCoin(c, px + 140 + i * 60, py + ph - 120 + (i % 2) * 30, 20, 0.2 * i);
        }
    } else if (scene == "fever") {
        paintBubble(c, sx + 40, sy - 30, r * 1.4, c.p.colourOf("bomb"), "bomb", "none");
        stars(c, 20, 1);
    } else if (scene == "specials") {
        paintBubble(c, sx, sy - 40, r * 1.3, c.p.colourOf("power"), "arrow", "none");
        paintBubble(c, sx + 100, sy - 40, r * 1.3, {1, 1, 1, 1}, "rainbow", "none");
    } else if (scene == "deadline") {
        cairo_rectangle(cr, px, py + ph - 160, pw, 10);
        setSource(cr, {0.95, 0.2, 0.2, 0.85});
        cairo_fill(cr);
    } else if (scene == "props") {
        paintCoin(c, sx + 20, sy - 60, 34, 0);
        paintGem(c, sx + 110, sy - 60, 34, 0.3);
        paintCarrot(c, sx + 190, sy - 60, 70, false);
    } else {
        // The caption and page dots below are still drawn after an unknown scene.
        c.p.problem("unknown guide scene \"" + scene + "\"");
    }
    roundedRect(cr, 40, c.h * 0.73, c.w - 80, c.h * 0.16, 24);
    fillAndStroke(cr, withAlpha(c.p.colourOf("dark"), 0.75), {1, 1, 1, 0.8}, 3);
    TextStyle body;
    body.outlineRatio = 0.08;
    drawText(cr, c.style.font, c.p.text("text"), c.w / 2, c.h * 0.81, c.w - 130, c.h * 0.12, body);
    for (int i = 1; i <= pages; ++i) {
        // Centres the row of dots: with 8 pages the first lies 91 px left of the middle and the
        // eighth 91 px right. A page number outside 1 to pages leaves no dot highlighted.
        ellipse(cr, c.w / 2 + (i - (pages + 1) / 2.0) * 26, c.h * 0.94, i == page ? 9 : 6,
                i == page ? 9 : 6);
        setSource(cr, i == page ? c.p.colourOf("yellow") : Rgba{1, 1, 1, 0.7});
        cairo_fill(cr);
    }
}

// The floor under the panda: a grassy strip, opaque.
void groundRecipe(DrawContext& c) {
    cairo_t* cr = c.cr;
    verticalGradient(cr, c.w, c.h, c.p.colour("top", "grass"), c.p.colour("bottom", "grassDark"),
                     1);
    cairo_rectangle(cr, 0, 0, c.w, 10);
    setSource(cr, darken(c.p.colour("top", "grass"), 0.3));
    cairo_fill(cr);
    // Tufts and flowers draw from one generator in turn, so changing the number of tufts also
    // moves the flowers. The flower range needs a canvas more than 40 px high.
    Rng rng("ground");
    for (int i = 0; i < 40; ++i) {
        double x = rng.uniform(0, c.w), y = rng.uniform(18, c.h - 8);
        cairo_move_to(cr, x - 5, y);
        cairo_line_to(cr, x, y - 10);
        cairo_line_to(cr, x + 5, y);
        cairo_set_source_rgba(cr, 0.2, 0.45, 0.15, 0.45);
        cairo_set_line_width(cr, 2);
        cairo_stroke(cr);
    }
    for (int i = 0; i < 8; ++i) {
        double x = rng.uniform(10, c.w - 10), y = rng.uniform(30, c.h - 10);
        paintSymbol(cr, "flower", x, y, 12, c.p.colourOf(i % 2 ? "bubble8" : "bubble1"),
                    withAlpha(c.ink(), 0.5));
    }
}

// The wooden beam at the top of the board.
void ceilingRecipe(DrawContext& c) {
    cairo_t* cr = c.cr;
    Rgba wood = c.p.colour("colour", "wood");
    // The wood stops 12 px above the bottom, hidden under the dark strip that covers c.h - 16 to
    // c.h - 8. The last 8 px are left for the shadow, which fades downwards to nothing.
    verticalGradient(cr, c.w, c.h - 12, lighten(wood, 0.1), darken(wood, 0.2), 1);
    for (double y = 14; y < c.h - 14; y += 22) {
        cairo_move_to(cr, 0, y);
        // Adding y to the angle shifts the wave from row to row, so the grain lines do not run in
        // step. Points are 40 px apart, so the lines meet the right edge exactly when the width is
        // a multiple of 40.
        for (double x = 0; x <= c.w; x += 40) cairo_line_to(cr, x, y + 3 * std::sin(x * 0.05 + y));
        setSource(cr, withAlpha(darken(wood, 0.35), 0.35));
        cairo_set_line_width(cr, 2);
        cairo_stroke(cr);
    }
    cairo_rectangle(cr, 0, c.h - 16, c.w, 8);
    setSource(cr, darken(wood, 0.45));
    cairo_fill(cr);
    cairo_pattern_t* g = cairo_pattern_create_linear(0, c.h - 8, 0, c.h);
    cairo_pattern_add_color_stop_rgba(g, 0, 0, 0, 0, 0.35);
    cairo_pattern_add_color_stop_rgba(g, 1, 0, 0, 0, 0);
    cairo_rectangle(cr, 0, c.h - 8, c.w, 8);
    cairo_set_source(cr, g);
    cairo_fill(cr);
    cairo_pattern_destroy(g);
}

// The translucent band that marks the death row.
void dangerBandRecipe(DrawContext& c) {
    cairo_t* cr = c.cr;
    cairo_rectangle(cr, 0, 0, c.w, c.h);
    cairo_set_source_rgba(cr, 1, 0.3, 0.3, 0.12);
    cairo_fill(cr);
    cairo_save(cr);
    cairo_rectangle(cr, 0, 0, c.w, c.h);
    cairo_clip(cr);
    // Starting at -c.h lets the slanting lines fill the left side too, since each one moves c.h to
    // the right on its way up. The lines share one stroke.
    for (double x = -c.h; x < c.w; x += 28) {
        cairo_move_to(cr, x, c.h);
        cairo_line_to(cr, x + c.h, 0);
    }
    cairo_set_source_rgba(cr, 1, 0.35, 0.3, 0.16);
    cairo_set_line_width(cr, 9);
    cairo_stroke(cr);
    cairo_restore(cr);
    cairo_rectangle(cr, 0, 0, c.w, 3);
    cairo_set_source_rgba(cr, 1, 0.35, 0.3, 0.5);
    cairo_fill(cr);
}

// The stand that holds the waiting bubble, left of the panda.
void benchRecipe(DrawContext& c) {
    cairo_t* cr = c.cr;
    Rgba wood = c.p.colour("colour", "wood"), ink = c.ink();
    // A pixel position on the bench's own canvas. The cup reaches 40 px to either side, so the
    // default spans 40 to 120; it is painted after the bench to overlap the top edge at y = 40.
    double cupX = c.p.number("cupX", 80);
    cairo_new_path(cr);
    cairo_move_to(cr, 10, c.h);
    cairo_line_to(cr, 30, 40);
    cairo_line_to(cr, c.w - 30, 40);
    cairo_line_to(cr, c.w - 10, c.h);
    cairo_close_path(cr);
    fillAndStroke(cr, wood, ink, 3);
    for (double y = 60; y < c.h; y += 22) {
        cairo_move_to(cr, 24, y);
        cairo_line_to(cr, c.w - 24, y);
    }
    setSource(cr, withAlpha(darken(wood, 0.4), 0.5));
    cairo_set_line_width(cr, 2);
    cairo_stroke(cr);
    ellipse(cr, cupX, 34, 40, 14);
    fillAndStroke(cr, darken(wood, 0.25), ink, 3);
    ellipse(cr, cupX, 30, 30, 8);
    setSource(cr, darken(wood, 0.5));
    cairo_fill(cr);
}

// A ray for the ribbon wheel: a 15 degree wedge from the bottom-left corner.
void wedgeRecipe(DrawContext& c) {
    cairo_t* cr = c.cr;
    Rgba colour = c.p.colour("colour", "yellow");
    // The wedge's angle is not set here but follows from the canvas: 15 degrees needs a height of
    // about 0.268 of the width, such as 107 for 400. The glow fades along the radius from the
    // corner.
    cairo_pattern_t* g = cairo_pattern_create_radial(0, c.h, 0, 0, c.h, c.w);
    cairo_pattern_add_color_stop_rgba(g, 0, colour.r, colour.g, colour.b, 0.75);
    cairo_pattern_add_color_stop_rgba(g, 1, colour.r, colour.g, colour.b, 0.1);
    cairo_move_to(cr, 0, c.h);
    cairo_line_to(cr, c.w, c.h);
    cairo_line_to(cr, c.w, 0);
    cairo_close_path(cr);
    cairo_set_source(cr, g);
    cairo_fill(cr);
    cairo_pattern_destroy(g);
}

void raysRecipe(DrawContext& c) {
    double r = std::min(c.w, c.h) / 2;
    Rgba colour = c.p.colour("colour", "#FFF3A0");
    // The glow goes under the rays, and both take their own alpha in place of the colour's.
    softGlow(c.cr, c.w / 2, c.h / 2, r, withAlpha(colour, c.p.number("glow", 0.6)));
    rays(c.cr, c.w / 2, c.h / 2, r, c.p.integer("count", 16), c.p.number("phase", 0),
         withAlpha(colour, c.p.number("alpha", 0.7)));
}

// Lotus leaves and a flower for the corners of the celebration screens.
void lotusRecipe(DrawContext& c) {
    cairo_t* cr = c.cr;
    Rgba ink = c.ink();
    cairo_save(cr);
    if (c.p.flag("mirror", false)) {
        // Maps x to c.w - x, so a leaf centred at 0.32 of the width lands at 0.68. The translate
        // must come before the scale; the other way round the drawing would end up off the left
        // side.
        cairo_translate(cr, c.w, 0);
        cairo_scale(cr, -1, 1);
    }
    const double leaves[3][3] = {{0.32, 0.78, 0.25}, {0.66, 0.86, 0.2}, {0.14, 0.56, 0.15}};
    for (const auto& l : leaves) {
        double x = c.w * l[0], y = c.h * l[1], r = c.w * l[2];
        cairo_new_path(cr);
        // The arc leaves a gap of 0.3 radians, about 17 degrees, at the upper right. Running the
        // line to the centre turns it into the notch of the leaf.
        cairo_arc(cr, x, y, r, -0.25, 2 * kPi - 0.55);
        cairo_line_to(cr, x, y);
        cairo_close_path(cr);
        cairo_save(cr);
        cairo_scale(cr, 1, 1);
        fillAndStroke(cr, {0.36, 0.7, 0.32, 1}, ink, 3);
        cairo_restore(cr);
    }
    double fx = c.w * 0.32, fy = c.h * 0.55;
    for (int i = 0; i < 5; ++i) {
        // The five petals fan out from straight up, 0.45 radians apart and up to 0.9 to either
        // side. Turning the ellipse by a + pi / 2 points its long axis outwards. These sizes are
        // in pixels, while the leaves scale with the canvas.
        double a = -kPi / 2 + (i - 2) * 0.45;
        ellipse(cr, fx + std::cos(a) * 28, fy + std::sin(a) * 28, 14, 30, a + kPi / 2);
        fillAndStroke(cr, {1, 0.7, 0.82, 1}, ink, 2.5);
    }
    ellipse(cr, fx, fy + 6, 16, 10);
    fillAndStroke(cr, {1, 0.85, 0.3, 1}, ink, 2);
    cairo_restore(cr);
}

}  // namespace

// The key "rays" names the stand-alone picture; the background's decoration of the same name calls
// the painter directly and does not go through this table.
void addSceneRecipes(RecipeTable& t) {
    t["background"] = backgroundRecipe;
    t["splash"] = splashRecipe;
    t["logo"] = logoRecipe;
    t["guidePage"] = guidePageRecipe;
    t["ground"] = groundRecipe;
    t["ceiling"] = ceilingRecipe;
    t["dangerBand"] = dangerBandRecipe;
    t["bench"] = benchRecipe;
    t["wedge"] = wedgeRecipe;
    t["rays"] = raysRecipe;
    t["lotus"] = lotusRecipe;
}

}  // namespace assetgen
