// Recipes for items: coins, rubies, carrots, stars, prop icons, the potion,
// the capsule machine and its parts, boxes, the trophy and loading spinner.
#include <algorithm>
#include <cmath>

#include "Painter.h"
#include "Recipes.h"

namespace assetgen {
namespace {

// Gives the place in an animation as a fraction, which the coin, gem and trophy recipes turn into
// motion. With frames 8 and firstFrame 1, frame 3 gives 2 / 8 = 0.25 and frame 8 gives 7 / 8, so
// the loop does not show its start twice. The result is not wrapped, so a frame number outside the
// sequence falls below 0 or reaches 1 and more.
double frameTurn(const DrawContext& c) {
    int frames = std::max(1, c.p.integer("frames", 1));
    double phase = (c.p.number("frame", 0) - c.p.number("firstFrame", 0)) / frames;
    // A still picture gets phase 0 whatever its frame number, which shows the coin face on and
    // leaves the glints at their start.
    return frames > 1 ? phase : 0;
}

void coinRecipe(DrawContext& c) {
    // A spin: the coin narrows to its edge and widens again over the frames.
    double phase = frameTurn(c);
    // Phase 0 is face on, 0.25 gives about 0.71 and 0.5 is edge on. The absolute value matters for
    // a phase outside 0 to 1: a negative turn would make paintCoin draw the coin wider than its
    // radius.
    double turn = std::fabs(std::sin(phase * kPi));
    paintCoin(c, c.w / 2, c.h / 2, std::min(c.w, c.h) / 2 - 1, turn);
}

void gemRecipe(DrawContext& c) {
    double phase = frameTurn(c);
    paintGem(c, c.w / 2, c.h / 2, std::min(c.w, c.h) / 2 - 1, phase);
}

// A heap of rubies, bigger with `count`, for the shop's packs.
void gemPileRecipe(DrawContext& c) {
    int count = std::max(1, c.p.integer("count", 3));
    Rng rng("pile" + std::to_string(count));
    // Up to 2 gems make one row, up to 5 make two, and larger counts three. The next line divides
    // rounding up to get the fullest row: 7 gems give (7 + 2) / 3 = 3.
    int rows = count <= 2 ? 1 : count <= 5 ? 2 : 3;
    int widest = (count + rows - 1) / rows;
    // Takes the tightest of three limits: the width shared by the fullest row, the height shared
    // by the rows, and a fifth of the width, which stops a small heap from getting huge gems. The
    // factors 1.5 and 1.05 are the spacings used in the loop below and have to change with them.
    double r = std::min({c.w / (widest * 1.5 + 0.6), c.h / (rows * 1.05 + 1.1), c.w / 5.0});
    if (c.p.flag("pouch", false)) {
        double pw = c.w * 0.7, ph = c.h * 0.62;
        cairo_new_path(c.cr);
        cairo_move_to(c.cr, c.w / 2 - pw * 0.3, c.h - ph);
        cairo_curve_to(c.cr, c.w / 2 - pw * 0.7, c.h - ph * 0.4, c.w / 2 - pw * 0.55, c.h - 2,
                       c.w / 2, c.h - 2);
        cairo_curve_to(c.cr, c.w / 2 + pw * 0.55, c.h - 2, c.w / 2 + pw * 0.7, c.h - ph * 0.4,
                       c.w / 2 + pw * 0.3, c.h - ph);
        cairo_close_path(c.cr);
        fillAndStroke(c.cr, {0.62, 0.36, 0.75, 1}, c.ink(), 3);
    }
    int placed = 0;
    for (int row = 0; row < rows && placed < count; ++row) {
        // Shares the gems still to place among the rows still to fill, rounding up, so lower rows
        // take the surplus. Five gems in two rows give (5 + 2 - 1) / 2 = 3, then (2 + 1 - 1) / 1 =
        // 2. The last row divides by 1 and takes whatever is left.
        int inRow = std::max(1, (count - placed + (rows - row) - 1) / (rows - row));
        for (int i = 0; i < inRow; ++i, ++placed) {
            // Centres the row on the canvas: three gems sit at -1.5r, 0 and 1.5r, two at -0.75r
            // and 0.75r. The random shift is in pixels and does not scale with r.
            double x = c.w / 2 + (i - (inRow - 1) / 2.0) * r * 1.5 + rng.uniform(-2, 2);
            double y = c.h - r * 1.1 - row * r * 1.05;
            paintGem(c, x, y, r, rng.uniform(0, 1));
        }
    }
}

void carrotRecipe(DrawContext& c) {
    // The size follows the height alone. The body is 0.4 of that size across, so the canvas must
    // be at least about 0.4 of its height wide, plus the outline.
    paintCarrot(c, c.w / 2, c.h / 2, c.h * 0.95, c.p.flag("empty", false));
}

void starRecipe(DrawContext& c) {
    cairo_t* cr = c.cr;
    double r = std::min(c.w, c.h) / 2 - 2, cx = c.w / 2, cy = c.h / 2 + r * 0.04;
    if (c.p.flag("glow", false)) softGlow(cr, cx, cy, r, {1, 0.95, 0.5, 0.6});
    Rgba base = c.p.colour("colour", "gold");
    starPath(cr, cx, cy, r * 0.98, r * 0.48, 5, 0);
    cairo_pattern_t* g =
        cairo_pattern_create_radial(cx - r * 0.2, cy - r * 0.3, r * 0.1, cx, cy, r);
    Rgba hi = lighten(base, 0.55), lo = darken(base, 0.2);
    cairo_pattern_add_color_stop_rgba(g, 0, hi.r, hi.g, hi.b, 1);
    cairo_pattern_add_color_stop_rgba(g, 1, lo.r, lo.g, lo.b, 1);
    cairo_set_source(cr, g);
    // The path is kept for the outline stroke below; a plain fill would clear it. The pattern can
    // be released straight after, because the context holds its own reference to its source.
    cairo_fill_preserve(cr);
    cairo_pattern_destroy(g);
    setSource(cr, c.ink());
    cairo_set_line_width(cr, std::max(1.5, r * 0.08));
    cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
    cairo_stroke(cr);
    shine(cr, cx - r * 0.15, cy - r * 0.3, r * 0.3, r * 0.14, -0.4, 0.8);
}

// Draws a duck facing right, reaching from 0.42s left of cx to 0.49s right of it at the beak.
// Later shapes cover parts of earlier ones, so the order body, head, beak, eye matters. Outline
// widths are in pixels and do not grow with s.
void miniDuck(cairo_t* cr, double cx, double cy, double s, const Rgba& ink) {
    ellipse(cr, cx, cy + s * 0.15, s * 0.42, s * 0.27);
    fillAndStroke(cr, {1, 0.85, 0.2, 1}, ink, 2);
    ellipse(cr, cx + s * 0.15, cy - s * 0.18, s * 0.22, s * 0.22);
    fillAndStroke(cr, {1, 0.85, 0.2, 1}, ink, 2);
    ellipse(cr, cx + s * 0.38, cy - s * 0.14, s * 0.11, s * 0.06);
    fillAndStroke(cr, {1, 0.5, 0.15, 1}, ink, 1.5);
    ellipse(cr, cx + s * 0.19, cy - s * 0.22, s * 0.035, s * 0.035);
    setSource(cr, ink);
    cairo_fill(cr);
}

// A prop's menu icon: a rounded tile with a pictogram and a short caption.
void propIconRecipe(DrawContext& c) {
    cairo_t* cr = c.cr;
    Rgba ink = c.ink();
    Rgba tile = c.p.colour("colour", "blue");
    glossyRect(cr, 0, 0, c.w, c.h, c.w * 0.22, tile, ink, 3, 4);
    std::string icon = c.p.text("icon", "random");
    std::string text = c.p.text("text");
    // A caption pushes the pictogram up from 0.47 to 0.4 of the height, to make room for the text
    // centred at 0.8.
    double cx = c.w / 2, cy = (text.empty() ? c.h * 0.47 : c.h * 0.4), s = c.w * 0.62;
    if (icon == "revive") {
        for (double side : {-1.0, 1.0}) {
            ellipse(cr, cx + side * s * 0.42, cy - s * 0.05, s * 0.22, s * 0.12, side * -0.5);
            fillAndStroke(cr, {1, 1, 1, 1}, ink, 2);
        }
        paintSymbol(cr, "heart", cx, cy, s * 0.7, c.p.colourOf("red"), ink);
    } else if (icon == "random") {
        paintSymbol(cr, "question", cx, cy, s * 0.85, {1, 1, 1, 1}, ink);
    } else if (icon == "colour") {
        paintBubble(c, cx, cy, s * 0.42, {1, 1, 1, 1}, "rainbow", "none");
    } else if (icon == "power") {
        paintBubble(c, cx, cy, s * 0.42, c.p.colourOf("power"), "arrow", "none");
    } else if (icon == "duck") {
        miniDuck(cr, cx, cy, s, ink);
    } else if (icon == "aim") {
        for (int i = 0; i < 5; ++i) {
            ellipse(cr, cx - s * 0.35 + i * s * 0.14, cy + s * 0.3 - i * s * 0.16, s * 0.06,
                    s * 0.06);
            fillAndStroke(cr, {1, 1, 1, 1}, ink, 1.5);
        }
        paintSymbol(cr, "arrow", cx + s * 0.32, cy - s * 0.3, s * 0.4, {1, 1, 1, 1}, ink);
    } else if (icon == "time") {
        paintSymbol(cr, "clock", cx, cy, s * 0.8, {1, 1, 1, 1}, ink);
    } else if (icon == "coin") {
        paintCoin(c, cx, cy, s * 0.38, 0);
    } else if (icon == "score") {
        starPath(cr, cx, cy, s * 0.42, s * 0.2, 5, 0);
        fillAndStroke(cr, c.p.colourOf("gold"), ink, 2.5);
    } else {
        // The problem is reported but drawing goes on, so the tile still gets its caption and
        // glint.
        c.p.problem("unknown prop icon \"" + icon + "\"");
    }
    if (!text.empty()) {
        TextStyle st;
        st.fill = {1, 1, 1, 1};
        st.fillBottom = {1, 0.95, 0.7, 1};
        st.outline = ink;
        drawText(cr, c.style.font, text, cx, c.h * 0.8, c.w * 0.9, c.h * 0.28, st);
    }
    // Lit buttons pulse: a glint runs round the tile from frame to frame.
    if (c.p.has("frame")) {
        // Frame 1 gives -45 degrees, the upper right because y grows downwards, and frame 2 gives
        // 45 degrees, the lower right. Four frames complete a clockwise round, so frame 5 repeats
        // frame 1.
        double a = (c.p.number("frame", 1) - 1) * kPi / 2 - kPi / 4;
        sparkle(cr, cx + std::cos(a) * c.w * 0.36, c.h * 0.45 + std::sin(a) * c.h * 0.36,
                c.w * 0.12, {1, 1, 0.9, 1});
    }
}

// The revive potion: a round bottle with a heart.
void bottleRecipe(DrawContext& c) {
    cairo_t* cr = c.cr;
    Rgba ink = c.ink();
    double w = c.w, h = c.h;
    roundedRect(cr, w * 0.36, h * 0.02, w * 0.28, h * 0.14, 4);
    fillAndStroke(cr, {0.65, 0.45, 0.3, 1}, ink, 2.5);
    roundedRect(cr, w * 0.38, h * 0.14, w * 0.24, h * 0.18, 3);
    fillAndStroke(cr, {0.85, 0.93, 1, 0.9}, ink, 2.5);
    // The radius follows the width but the centre follows the height, so the bottle fits only
    // while w is at most about 0.8h. At 80 by 100 the ball runs from 28 to 100 and covers the end
    // of the neck, which stops at 32.
    glossyBall(cr, w / 2, h * 0.64, w * 0.45, c.p.colour("colour", "pink"), ink, 3);
    paintSymbol(cr, "heart", w / 2, h * 0.66, w * 0.45, {1, 1, 1, 1},
                darken(c.p.colour("colour", "pink"), 0.5));
}

// The capsule machine, its front flap, the switch knob and the glass dome.
void machineRecipe(DrawContext& c) {
    cairo_t* cr = c.cr;
    Rgba ink = c.ink(), base = c.p.colour("colour", "red");
    std::string part = c.p.text("part", "body");
    if (part == "body") {
        glossyRect(cr, c.w * 0.08, c.h * 0.05, c.w * 0.84, c.h * 0.8, 30, base, ink, 4, 10);
        glossyRect(cr, 0, c.h * 0.82, c.w, c.h * 0.18, 18, darken(base, 0.2), ink, 4, 6);
        roundedRect(cr, c.w * 0.2, c.h * 0.2, c.w * 0.6, c.h * 0.3, 16);
        fillAndStroke(cr, lighten(base, 0.75), ink, 3);
        TextStyle st;
        st.outline = darken(base, 0.5);
        drawText(cr, c.style.font, c.p.text("text", "召唤"), c.w / 2, c.h * 0.35, c.w * 0.5,
                 c.h * 0.2, st);
    } else if (part == "front") {
        roundedRect(cr, 2, 2, c.w - 4, c.h - 4, c.h * 0.3);
        fillAndStroke(cr, darken(base, 0.25), ink, 3);
        ellipse(cr, c.w / 2, c.h / 2, c.w * 0.3, c.h * 0.28);
        fillAndStroke(cr, {0.15, 0.12, 0.18, 1}, ink, 2);
    } else if (part == "knob") {
        // The knob reads the colour parameter again instead of using base, because its default is
        // yellow where the other parts default to red.
        glossyBall(cr, c.w / 2, c.h / 2, c.w / 2 - 2, c.p.colour("colour", "yellow"), ink, 3);
        roundedRect(cr, c.w * 0.42, c.h * 0.12, c.w * 0.16, c.h * 0.76, 5);
        fillAndStroke(cr, {1, 1, 1, 1}, ink, 2);
    } else if (part == "dome") {
        double cx = c.w / 2, cy = c.h * 0.52, r = std::min(c.w / 2, c.h * 0.48) - 3;
        cairo_save(cr);
        cairo_new_path(cr);
        cairo_arc(cr, cx, cy, r, 0, 2 * kPi);
        // Cuts off the parts of the balls that would stick out of the glass. The clip stays in
        // force until the restore below.
        cairo_clip(cr);
        Rng rng("dome");
        const char* colours[] = {"bubble2", "bubble3", "bubble4", "bubble1", "bubble8", "bubble5"};
        for (int i = 0; i < 14; ++i) {
            double x = cx + rng.uniform(-0.75, 0.75) * r, y = cy + rng.uniform(-0.1, 0.85) * r;
            glossyBall(cr, x, y, r * 0.2, c.p.colourOf(colours[i % 6]), ink, 2);
        }
        cairo_restore(cr);
        cairo_new_path(cr);
        // The circle is built again because cairo_clip consumed the first one. The rim has to come
        // after the restore, or the clip would cut away its outer half, 2 px. The pale tint lies
        // over the balls so that they seem to be behind glass.
        cairo_arc(cr, cx, cy, r, 0, 2 * kPi);
        setSource(cr, {0.8, 0.92, 1, 0.3});
        cairo_fill_preserve(cr);
        setSource(cr, withAlpha(ink, 0.8));
        cairo_set_line_width(cr, 4);
        cairo_stroke(cr);
        shine(cr, cx - r * 0.45, cy - r * 0.45, r * 0.4, r * 0.18, -0.7, 0.9);
    } else {
        c.p.problem("unknown machine part \"" + part + "\"");
    }
}

// A capsule ball: two coloured halves.
void capsuleRecipe(DrawContext& c) {
    cairo_t* cr = c.cr;
    double cx = c.w / 2, cy = c.h / 2, r = std::min(c.w, c.h) / 2 - 2;
    glossyBall(cr, cx, cy, r, {0.97, 0.97, 0.97, 1}, c.ink(), 2.5);
    cairo_save(cr);
    cairo_new_path(cr);
    // With y growing downwards, the arc from pi to 2 pi passes over the top, so the clip keeps the
    // upper half. Its radius is 1.5 px short to leave the rim of the first ball showing.
    cairo_arc(cr, cx, cy, r - 1.5, kPi, 2 * kPi);
    cairo_close_path(cr);
    cairo_clip(cr);
    glossyBall(cr, cx, cy, r, c.p.colour("colour", "red"), c.ink(), 2.5);
    cairo_restore(cr);
    cairo_move_to(cr, cx - r, cy);
    cairo_line_to(cr, cx + r, cy);
    setSource(cr, c.ink());
    cairo_set_line_width(cr, 2.5);
    cairo_stroke(cr);
}

// A gift box, or its lid.
void giftBoxRecipe(DrawContext& c) {
    cairo_t* cr = c.cr;
    Rgba ink = c.ink(), base = c.p.colour("colour", "blue"), band = c.p.colour("band", "yellow");
    // The lid's canvas keeps its upper 30 percent for the bow. Its band spans 0.44 to 0.56 of the
    // width, the same fractions as on the box, so the two line up when lid and box are equally
    // wide.
    if (c.p.flag("lid", false)) {
        glossyRect(cr, 0, c.h * 0.3, c.w, c.h * 0.7, 10, base, ink, 3, 4);
        roundedRect(cr, c.w * 0.44, c.h * 0.3, c.w * 0.12, c.h * 0.62, 2);
        fillAndStroke(cr, band, ink, 2);
        for (double side : {-1.0, 1.0}) {
            ellipse(cr, c.w / 2 + side * c.w * 0.09, c.h * 0.2, c.w * 0.09, c.h * 0.18, side * 0.5);
            fillAndStroke(cr, band, ink, 2.5);
        }
        return;
    }
    glossyRect(cr, 0, 0, c.w, c.h, 14, base, ink, 3, 6);
    roundedRect(cr, c.w * 0.44, 1.5, c.w * 0.12, c.h - 9, 2);
    fillAndStroke(cr, band, ink, 2.5);
    paintSymbol(cr, "question", c.w * 0.25, c.h * 0.5, c.h * 0.35, {1, 1, 1, 0.9},
                darken(base, 0.5));
    paintSymbol(cr, "star", c.w * 0.75, c.h * 0.5, c.h * 0.35, {1, 1, 1, 0.9}, darken(base, 0.5));
}

// The high-score trophy; the frames move a glint across it.
void trophyRecipe(DrawContext& c) {
    cairo_t* cr = c.cr;
    Rgba ink = c.ink(), gold = c.p.colour("colour", "gold");
    double w = c.w, h = c.h, phase = frameTurn(c);
    softGlow(cr, w / 2, h * 0.45, w * 0.5, {1, 0.95, 0.55, 0.5});
    for (double side : {-1.0, 1.0}) {
        cairo_new_path(cr);
        cairo_arc(cr, w / 2 + side * w * 0.27, h * 0.32, w * 0.12, 0, 2 * kPi);
        setSource(cr, ink);
        cairo_set_line_width(cr, w * 0.06);
        // One ring is stroked twice, wide in ink and then narrower in gold. At w = 200 that is 12
        // px under 7 px, leaving 2.5 px of ink on either side. The cup is painted later and hides
        // the inner part of the handles.
        cairo_stroke_preserve(cr);
        setSource(cr, gold);
        cairo_set_line_width(cr, w * 0.035);
        cairo_stroke(cr);
    }
    cairo_new_path(cr);
    cairo_move_to(cr, w * 0.25, h * 0.15);
    cairo_line_to(cr, w * 0.75, h * 0.15);
    cairo_curve_to(cr, w * 0.75, h * 0.5, w * 0.6, h * 0.58, w * 0.53, h * 0.6);
    cairo_line_to(cr, w * 0.53, h * 0.72);
    cairo_line_to(cr, w * 0.47, h * 0.72);
    cairo_line_to(cr, w * 0.47, h * 0.6);
    cairo_curve_to(cr, w * 0.4, h * 0.58, w * 0.25, h * 0.5, w * 0.25, h * 0.15);
    cairo_close_path(cr);
    fillAndStroke(cr, gold, ink, 4);
    glossyRect(cr, w * 0.3, h * 0.72, w * 0.4, h * 0.16, 8, darken(gold, 0.15), ink, 3, 3);
    starPath(cr, w / 2, h * 0.34, w * 0.1, w * 0.045, 5, 0);
    fillAndStroke(cr, {1, 1, 1, 1}, darken(gold, 0.4), 2);
    // The main glint slides right and down while the second drifts left and shrinks. At phase 0.5
    // they are at 0.5w and 0.7w, and the second has lost half of its variable size.
    double gx = w * (0.25 + 0.5 * phase);
    sparkle(cr, gx, h * (0.25 + 0.2 * phase), w * 0.09, {1, 1, 1, 1});
    sparkle(cr, w * 0.85 - gx * 0.3, h * 0.12, w * 0.05 * (1 - phase) + 2, {1, 1, 0.8, 1});
}

// Twinkling lights: each frame lights a different set of sparkles.
void twinkleRecipe(DrawContext& c) {
    cairo_t* cr = c.cr;
    int frame = c.p.integer("frame", 1), frames = std::max(1, c.p.integer("frames", 1));
    Rgba colour = c.p.colour("colour", "#FFF6B0");
    double cx = c.w / 2, cy = c.h / 2, R = std::min(c.w, c.h) / 2;
    softGlow(cr, cx, cy, R * (0.6 + 0.3 * std::sin(frame * 2 * kPi / frames)),
             withAlpha(colour, 0.5));
    // The seed leaves out the frame number on purpose of continuity: the sparkles must keep their
    // places from frame to frame and change in size alone.
    Rng rng("twinkle");
    for (int i = 0; i < 24; ++i) {
        double a = rng.uniform(0, 2 * kPi), d = R * rng.uniform(0.2, 0.95);
        // Each sparkle starts at its own point of the cycle and wraps at 1. A start of 0.7 in
        // frame 3 of 5 gives 1.3, wrapped to 0.3, and a size of about 0.08R. At frame == frames a
        // whole cycle has been added, so the loop closes.
        double phase = std::fmod(rng.uniform(0, 1) + static_cast<double>(frame) / frames, 1.0);
        double s = R * 0.1 * std::sin(phase * kPi);
        sparkle(cr, cx + d * std::cos(a), cy + d * std::sin(a), s, colour);
    }
}

// A loading spinner: a ring of dots, one lit per frame.
void spinnerRecipe(DrawContext& c) {
    cairo_t* cr = c.cr;
    int frame = c.p.integer("frame", 1), frames = std::max(1, c.p.integer("frames", 7));
    double cx = c.w / 2, cy = c.h / 2, R = std::min(c.w, c.h) * 0.36;
    for (int i = 0; i < frames; ++i) {
        double a = -kPi / 2 + i * 2 * kPi / frames;
        // Counts the steps since dot i was the brightest; adding frames keeps the remainder from
        // going negative. In frame 3 of 7, dot 2 has age 0 and k = 1, dot 1 has age 1 and k =
        // 0.86, and dot 3 has age 6 and k = 0.14. This makes a fading tail behind the lit dot.
        int age = (frame - 1 - i + frames) % frames;
        double k = 1 - static_cast<double>(age) / frames;
        Rgba col = mix(c.p.colourOf("grey"), c.p.colour("colour", "yellow"), k);
        ellipse(cr, cx + R * std::cos(a), cy + R * std::sin(a), R * (0.16 + 0.1 * k),
                R * (0.16 + 0.1 * k));
        fillAndStroke(cr, col, c.ink(), 2);
    }
    paintCarrot(c, cx, cy, R * 1.1, false);
}

}  // namespace

// Takes turn 0 as face on and 1 as edge on, and narrows the coin by shrinking rx while the height
// stays 2r. The floor of 0.12r keeps an edge visible: a turn of 0.9 still draws 0.12r, not 0.1r.
// The first, darker ellipse is slightly offset and shows as the coin's thickness.
void paintCoin(DrawContext& c, double cx, double cy, double r, double turn) {
    cairo_t* cr = c.cr;
    Rgba ink = c.ink(), gold = c.p.colourOf("gold");
    double rx = std::max(r * 0.12, r * (1 - turn));
    ellipse(cr, cx + r * 0.06 * (1 - turn), cy + r * 0.04, rx, r);
    fillAndStroke(cr, darken(gold, 0.3), ink, std::max(1.2, r * 0.1));
    ellipse(cr, cx, cy, rx * 0.92, r * 0.92);
    cairo_pattern_t* g =
        cairo_pattern_create_radial(cx - rx * 0.3, cy - r * 0.4, r * 0.1, cx, cy, r);
    Rgba hi = lighten(gold, 0.6), lo = darken(gold, 0.15);
    cairo_pattern_add_color_stop_rgba(g, 0, hi.r, hi.g, hi.b, 1);
    cairo_pattern_add_color_stop_rgba(g, 1, lo.r, lo.g, lo.b, 1);
    cairo_set_source(cr, g);
    cairo_fill_preserve(cr);
    cairo_pattern_destroy(g);
    setSource(cr, darken(gold, 0.35));
    cairo_set_line_width(cr, std::max(1.0, r * 0.07));
    cairo_stroke(cr);
    // Past this turn the face is too narrow for the star. Below it, the star is squeezed about the
    // coin's own centre, which is why the translate comes before the scale; a turn of 0.5 draws it
    // at half width.
    if (turn < 0.6) {
        cairo_save(cr);
        cairo_translate(cr, cx, cy);
        cairo_scale(cr, std::max(0.05, 1 - turn), 1);
        starPath(cr, 0, r * 0.04, r * 0.5, r * 0.22, 5, 0);
        setSource(cr, darken(gold, 0.25));
        cairo_fill(cr);
        cairo_restore(cr);
    }
    shine(cr, cx - rx * 0.35, cy - r * 0.45, rx * 0.35, r * 0.18, -0.5, 0.8);
}

// Paints the whole outline in ruby first and lays the facets over it. The crown repeats four of
// the outline's corners, so moving one means moving both. The shape reaches 0.62r above cy and
// 0.95r below, which gemPileRecipe counts on when it sets its lowest row 1.1r above the bottom.
void paintGem(DrawContext& c, double cx, double cy, double r, double glint) {
    cairo_t* cr = c.cr;
    Rgba ink = c.ink(), ruby = c.p.colourOf("ruby");
    double top = cy - r * 0.62, mid = cy - r * 0.18, bottom = cy + r * 0.95;
    cairo_new_path(cr);
    cairo_move_to(cr, cx - r * 0.55, top);
    cairo_line_to(cr, cx + r * 0.55, top);
    cairo_line_to(cr, cx + r * 0.98, mid);
    cairo_line_to(cr, cx, bottom);
    cairo_line_to(cr, cx - r * 0.98, mid);
    cairo_close_path(cr);
    fillAndStroke(cr, ruby, ink, std::max(1.2, r * 0.09));
    // Facets: a lighter crown and table, darker pavilion sides.
    cairo_new_path(cr);
    cairo_move_to(cr, cx - r * 0.55, top);
    cairo_line_to(cr, cx + r * 0.55, top);
    cairo_line_to(cr, cx + r * 0.98, mid);
    cairo_line_to(cr, cx - r * 0.98, mid);
    cairo_close_path(cr);
    setSource(cr, lighten(ruby, 0.35));
    cairo_fill(cr);
    cairo_new_path(cr);
    cairo_move_to(cr, cx - r * 0.3, mid);
    cairo_line_to(cr, cx, bottom);
    cairo_line_to(cr, cx + r * 0.3, mid);
    cairo_close_path(cr);
    setSource(cr, lighten(ruby, 0.15));
    cairo_fill(cr);
    cairo_new_path(cr);
    cairo_move_to(cr, cx - r * 0.55, top);
    cairo_line_to(cr, cx - r * 0.3, mid);
    cairo_move_to(cr, cx + r * 0.55, top);
    cairo_line_to(cr, cx + r * 0.3, mid);
    setSource(cr, withAlpha(darken(ruby, 0.4), 0.7));
    cairo_set_line_width(cr, std::max(1.0, r * 0.05));
    cairo_stroke(cr);
    // Runs from cx - 0.6r to cx + 0.6r. The whole part of glint is dropped, so 0.5 is the middle
    // and 1 is back at the left.
    double gx = cx - r * 0.6 + 1.2 * r * std::fmod(glint, 1.0);
    sparkle(cr, gx, top + r * 0.15, r * 0.35, {1, 1, 1, 0.95});
}

// Draws the leaves first so that the body covers their lower ends. With size 100 the body starts
// 22 above cy, ends 48 below it and is 40 wide.
void paintCarrot(DrawContext& c, double cx, double cy, double size, bool empty) {
    cairo_t* cr = c.cr;
    Rgba ink = c.ink(), orange = c.p.colourOf("carrot"), leaf = c.p.colourOf("leaf");
    // An empty carrot swaps its colours for translucent ones here and skips the creases and shine
    // further down, which leaves a faded shape for the same outline.
    if (empty) {
        orange = withAlpha(c.p.colourOf("grey"), 0.55);
        leaf = withAlpha(c.p.colourOf("grey"), 0.55);
        ink = withAlpha(ink, 0.45);
    }
    double top = cy - size * 0.22, tip = cy + size * 0.48, half = size * 0.2;
    for (int i = -1; i <= 1; ++i) {
        ellipse(cr, cx + i * size * 0.1, top - size * 0.14, size * 0.06, size * 0.16, i * 0.45);
        fillAndStroke(cr, leaf, ink, std::max(1.0, size * 0.035));
    }
    cairo_new_path(cr);
    cairo_move_to(cr, cx - half, top);
    cairo_curve_to(cr, cx - half, top - size * 0.08, cx + half, top - size * 0.08, cx + half, top);
    cairo_curve_to(cr, cx + half * 0.8, top + size * 0.3, cx + half * 0.2, tip, cx, tip);
    cairo_curve_to(cr, cx - half * 0.2, tip, cx - half * 0.8, top + size * 0.3, cx - half, top);
    cairo_close_path(cr);
    fillAndStroke(cr, orange, ink, std::max(1.2, size * 0.045));
    if (!empty) {
        // The creases get shorter and move towards the middle as the body tapers: the first runs
        // from -0.7 to -0.2 of half, the third from -0.34 to -0.1.
        for (int i = 0; i < 3; ++i) {
            double y = top + size * (0.12 + i * 0.1);
            cairo_move_to(cr, cx - half * (0.7 - i * 0.18), y);
            cairo_line_to(cr, cx - half * (0.2 - i * 0.05), y + size * 0.015);
        }
        setSource(cr, darken(orange, 0.3));
        cairo_set_line_width(cr, std::max(1.0, size * 0.025));
        cairo_stroke(cr);
        shine(cr, cx + half * 0.35, top + size * 0.12, half * 0.25, size * 0.1, 0.2, 0.6);
    }
}

// The recipe functions are private to this source file, so this table is how other code reaches
// them. The keys are the names a caller looks up; renaming one here breaks whoever asks for the
// old name.
void addItemRecipes(RecipeTable& t) {
    t["coin"] = coinRecipe;
    t["gem"] = gemRecipe;
    t["gemPile"] = gemPileRecipe;
    t["carrot"] = carrotRecipe;
    t["star"] = starRecipe;
    t["propIcon"] = propIconRecipe;
    t["bottle"] = bottleRecipe;
    t["machine"] = machineRecipe;
    t["capsule"] = capsuleRecipe;
    t["giftBox"] = giftBoxRecipe;
    t["trophy"] = trophyRecipe;
    t["twinkle"] = twinkleRecipe;
    t["spinner"] = spinnerRecipe;
}

}  // namespace assetgen
