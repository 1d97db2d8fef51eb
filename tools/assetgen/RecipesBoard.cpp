// Recipes for the round board: bubbles, their faces and pops, bombs, the big
// duck, the aim dot, the warning line, blasts and fireworks.
#include <algorithm>
#include <cmath>

#include "Painter.h"
#include "Recipes.h"

namespace assetgen {
namespace {

// Strokes and clears the current path. Cap, join and width stay set, and callers begin each shape
// with cairo_new_path so that no line runs in from an earlier point.
void strokeLine(cairo_t* cr, const Rgba& c, double width) {
    setSource(cr, c);
    cairo_set_line_width(cr, width);
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
    cairo_stroke(cr);
}

void tear(cairo_t* cr, double x, double y, double s) {
    // The drop is appended to the current path, so the path must be empty here.
    symbolPath(cr, "drop", x, y, s);
    fillAndStroke(cr, {0.55, 0.82, 1, 0.95}, {0.2, 0.45, 0.8, 1}, std::max(0.8, s * 0.08));
}

// Eyes and mouth in the lower half of a ball of radius r.
void paintFace(cairo_t* cr, double cx, double cy, double r, const std::string& face,
               const Rgba& ink) {
    // Ink is made opaque for the features. All offsets are fractions of r, and a name other than
    // idle, cry or wail draws nothing.
    Rgba dark = withAlpha(ink, 1);
    double ex = 0.33 * r, ey = cy + 0.12 * r, lw = std::max(1.2, 0.1 * r);
    if (face == "idle") {
        for (double side : {-1.0, 1.0}) {
            cairo_new_path(cr);
            // With y pointing down, 1.15 to 1.85 pi is the top of a circle, which gives an arched,
            // closed eye. The mouth below uses 0.15 to 0.85 pi, the bottom of the circle, for a
            // smile.
            cairo_arc(cr, cx + side * ex, ey + 0.06 * r, 0.15 * r, 1.15 * kPi, 1.85 * kPi);
            strokeLine(cr, dark, lw);
            cairo_save(cr);
            cairo_translate(cr, cx + side * 0.6 * r, cy + 0.36 * r);
            cairo_scale(cr, 0.16 * r, 0.09 * r);
            circle(cr, 0, 0, 1);
            // Restored before the fill, so the cheek's path stays an ellipse while later drawing
            // is unscaled.
            cairo_restore(cr);
            setSource(cr, {1, 0.45, 0.55, 0.55});
            cairo_fill(cr);
        }
        cairo_new_path(cr);
        cairo_arc(cr, cx, cy + 0.32 * r, 0.2 * r, 0.15 * kPi, 0.85 * kPi);
        strokeLine(cr, dark, lw);
    } else if (face == "cry") {
        for (double side : {-1.0, 1.0}) {
            cairo_new_path(cr);
            // Multiplying by `side` mirrors the slant: both eyes are higher at the inner end,
            // which gives the sad look.
            cairo_move_to(cr, cx + side * ex - 0.15 * r, ey - side * 0.05 * r);
            cairo_line_to(cr, cx + side * ex + 0.15 * r, ey + side * 0.05 * r);
            strokeLine(cr, dark, lw);
            tear(cr, cx + side * ex, ey + 0.36 * r, 0.26 * r);
        }
        cairo_new_path(cr);
        // The idle smile turned over: the top of a circle makes a frown.
        cairo_arc(cr, cx, cy + 0.62 * r, 0.18 * r, 1.15 * kPi, 1.85 * kPi);
        strokeLine(cr, dark, lw);
    } else if (face == "wail") {
        for (double side : {-1.0, 1.0}) {
            cairo_new_path(cr);
            // Three points form a wedge whose tip points to the middle, so the eyes look squeezed
            // shut, like > and <.
            cairo_move_to(cr, cx + side * (ex + 0.13 * r), ey - 0.1 * r);
            cairo_line_to(cr, cx + side * (ex - 0.1 * r), ey);
            cairo_line_to(cr, cx + side * (ex + 0.13 * r), ey + 0.1 * r);
            strokeLine(cr, dark, lw);
            tear(cr, cx + side * 0.78 * r, ey + 0.05 * r, 0.3 * r);
        }
        cairo_save(cr);
        cairo_translate(cr, cx, cy + 0.5 * r);
        cairo_scale(cr, 0.2 * r, 0.17 * r);
        circle(cr, 0, 0, 1);
        cairo_restore(cr);
        fillAndStroke(cr, {0.55, 0.1, 0.15, 1}, dark, lw * 0.7);
    }
}

// Draws from back to front: the eye bumps come first so that the body covers their lower parts,
// then the eyes and mouth go on top. Open eyes with pupils appear only without a face; every other
// face gets closed arcs.
void paintFrog(DrawContext& c, double cx, double cy, double r, const Rgba& colour,
               const std::string& face) {
    cairo_t* cr = c.cr;
    Rgba ink = c.ink();
    double line = std::max(1.5, r * 0.07);
    double bodyR = r * 0.9, by = cy + r * 0.1;
    for (double side : {-1.0, 1.0})
        glossyBall(cr, cx + side * 0.45 * r, by - 0.78 * r, 0.3 * r, colour, ink, line * 0.8);
    glossyBall(cr, cx, by, bodyR, colour, ink, line);
    for (double side : {-1.0, 1.0}) {
        double ex = cx + side * 0.45 * r, ey = by - 0.8 * r;
        if (face.empty() || face == "none") {
            circle(cr, ex, ey, 0.19 * r);
            fillAndStroke(cr, {1, 1, 1, 1}, ink, line * 0.5);
            circle(cr, ex + side * 0.03 * r, ey + 0.03 * r, 0.09 * r);
            setSource(cr, ink);
            cairo_fill(cr);
        } else {
            cairo_new_path(cr);
            cairo_arc(cr, ex, ey + 0.05 * r, 0.12 * r, 1.15 * kPi, 1.85 * kPi);
            strokeLine(cr, ink, line * 0.8);
        }
    }
    if (face.empty() || face == "none" || face == "idle") {
        cairo_new_path(cr);
        cairo_arc(cr, cx, by - 0.05 * r, 0.5 * r, 0.2 * kPi, 0.8 * kPi);
        strokeLine(cr, darken(colour, 0.6), line);
        if (face == "idle") {
            for (double side : {-1.0, 1.0}) {
                circle(cr, cx + side * 0.6 * r, by + 0.12 * r, 0.12 * r);
                setSource(cr, {1, 0.45, 0.55, 0.5});
                cairo_fill(cr);
            }
        }
    } else {
        // The face is scaled to the body's radius rather than r, and raised a little.
        paintFace(cr, cx, by - 0.15 * r, bodyR, face, ink);
    }
}

void paintBomb(DrawContext& c, double cx, double cy, double r, const Rgba& colour,
               const std::string& face) {
    cairo_t* cr = c.cr;
    Rgba ink = c.ink();
    double line = std::max(1.5, r * 0.07);
    // The ball is smaller than r and moved left and down, which leaves the top-right corner to the
    // fuse while the body still stays within r: its left edge is at 0.94 r and its bottom at 0.96
    // r.
    double br = r * 0.86, bx = cx - 0.08 * r, by = cy + 0.1 * r;
    // The fuse runs to the top-right corner, where the spark sits.
    cairo_new_path(cr);
    cairo_move_to(cr, bx + 0.55 * br, by - 0.6 * br);
    cairo_curve_to(cr, bx + 0.8 * br, by - 1.0 * br, bx + 0.95 * r, cy - 0.75 * r, cx + 0.98 * r,
                   cy - 0.98 * r);
    strokeLine(cr, {0.55, 0.38, 0.22, 1}, std::max(1.5, 0.12 * r));
    // Painted over the fuse to hide its lower end; the collar that follows then covers the joint.
    glossyBall(cr, bx, by, br, colour, ink, line);
    cairo_save(cr);
    cairo_translate(cr, bx + 0.55 * br, by - 0.62 * br);
    cairo_rotate(cr, kPi / 4);
    roundedRect(cr, -0.22 * r, -0.14 * r, 0.44 * r, 0.28 * r, 0.06 * r);
    fillAndStroke(cr, {0.62, 0.65, 0.7, 1}, ink, line * 0.7);
    cairo_restore(cr);
    if (face.empty() || face == "none")
        paintSymbol(cr, "bolt", bx, by + 0.05 * br, br * 0.95, {1, 0.82, 0.2, 1}, ink);
    else
        paintFace(cr, bx, by - 0.1 * br, br, face, {1, 0.95, 0.85, 1});
}

void paintRainbowBall(cairo_t* cr, double cx, double cy, double r, const Rgba& ink, double line) {
    glossyBall(cr, cx, cy, r, {1, 1, 1, 1}, ink, line);
    cairo_save(cr);
    // The clip keeps the bands off the outline, and the restore below lifts it again.
    circle(cr, cx, cy, r - line);
    cairo_clip(cr);
    const Rgba bands[6] = {{0.95, 0.27, 0.27, 0.9}, {1, 0.55, 0.16, 0.9}, {1, 0.85, 0.2, 0.9},
                           {0.3, 0.78, 0.33, 0.9},  {0.24, 0.55, 1, 0.9}, {0.6, 0.36, 0.88, 0.9}};
    for (int i = 0; i < 6; ++i) {
        cairo_new_path(cr);
        // Nested arches around a point near the bottom of the ball, with radii going from 1.7 r
        // down to 0.6 r. They step by 0.22 r but are 0.23 r wide, so neighbours overlap slightly
        // and no gap shows.
        cairo_arc(cr, cx, cy + r * 0.9, r * (1.7 - i * 0.22), kPi, 2 * kPi);
        setSource(cr, bands[i]);
        cairo_set_line_width(cr, r * 0.23);
        cairo_stroke(cr);
    }
    cairo_restore(cr);
    // The bands have covered the shine painted by glossyBall, so it is painted again.
    shine(cr, cx - 0.32 * r, cy - 0.42 * r, 0.42 * r, 0.24 * r, -0.6, 0.9);
}

void bubbleRecipe(DrawContext& c) {
    // The default radius of 0.47 of the shorter side leaves a margin of 3% at each edge: 47 pixels
    // in a picture of 100.
    paintBubble(c, c.w / 2, c.h / 2, std::min(c.w, c.h) * c.p.number("radius", 0.47),
                c.p.colour("colour", "bubble1"), c.p.text("symbol", "star"),
                c.p.text("face", "none"));
}

// Eight frames of a pop: the bubble swells and flashes, then bursts into a
// ring of droplets that fly out and fade.
void bubblePopRecipe(DrawContext& c) {
    cairo_t* cr = c.cr;
    Rgba colour = c.p.colour("colour", "bubble1");
    std::string symbol = c.p.text("symbol", "star");
    int frames = std::max(1, c.p.integer("frames", 8));
    // Frames count from 0 here. With eight of them, t is 0.125 and 0.25 for the swelling bubble,
    // the third frame at 0.375 starts the burst, and the last one reaches exactly 1.
    double t = (c.p.number("frame", 0) + 1) / frames;
    double cx = c.w / 2, cy = c.h / 2, r = std::min(c.w, c.h) * 0.47;
    if (t <= 0.3) {
        double s = 1 + 0.25 * t;
        // Swelling stops at 1.06, because 0.47 x 1.06 is just under half the side and anything
        // larger would be cut off by the picture's edge.
        paintBubble(c, cx, cy, r * std::min(s, 1.06), colour, symbol, "none");
        softGlow(cr, cx, cy, r, {1, 1, 1, std::min(0.9, t * 3)});
        return;
    }
    double u = (t - 0.3) / 0.7;  // 0..1 through the burst
    // A rainbow ball has no single colour of its own, so its droplets use pink.
    if (symbol == "rainbow") colour = c.p.colourOf("pink");
    Rgba light = lighten(colour, 0.5);
    cairo_new_path(cr);
    circle(cr, cx, cy, r * (0.55 + 0.4 * u));
    setSource(cr, withAlpha(light, 0.85 * (1 - u)));
    cairo_set_line_width(cr, std::max(1.0, r * 0.18 * (1 - u)));
    cairo_stroke(cr);
    Rng burst("pop:" + symbol);  // the same droplets in every frame
    for (int i = 0; i < 9; ++i) {
        // Each droplet takes two random numbers, angle then distance, whatever the frame. A draw
        // that happened in some frames only would make the droplets jump about.
        double a = i * 2 * kPi / 9 + burst.uniform(-0.25, 0.25);
        double d = r * (0.35 + 0.62 * u) * burst.uniform(0.8, 1.0);
        // Droplets shrink as they travel. At the end they are at most 0.97 r out with a radius of
        // 0.08 r, or 1.05 r in total, which still fits the picture.
        double s = r * 0.4 * (1 - 0.6 * u);
        circle(cr, cx + d * std::cos(a), cy + d * std::sin(a), s / 2);
        fillAndStroke(cr, withAlpha(colour, 1 - 0.7 * u),
                      withAlpha(darken(colour, 0.4), 1 - 0.9 * u), 1);
    }
    sparkle(cr, cx, cy, r * 0.6 * (1 - u), {1, 1, 0.9, 1 - u});
}

// The power and colour shots: a ball on top of a short trail (60 x 68).
void specialBubbleRecipe(DrawContext& c) {
    cairo_t* cr = c.cr;
    Rgba ink = c.ink();
    std::string variant = c.p.text("variant", "power");
    double r = c.w * 0.47, cx = c.w / 2, cy = r + 1;
    // The height left under the ball: at 60 x 68 the radius is 28.2 and the trail gets 11.6
    // pixels.
    double tail = c.h - 2 * r;
    for (int i = 0; i < 3; ++i) {
        // Three streaks, left, middle and right. They start inside the ball's outline and are
        // painted first, so the ball hides their upper ends.
        double x = cx + (i - 1) * r * 0.45;
        cairo_new_path(cr);
        cairo_move_to(cr, x - r * 0.18, cy + r * 0.7);
        cairo_curve_to(cr, x - r * 0.1, cy + r + tail * 0.6, x + r * 0.1, cy + r + tail * 0.6,
                       x + r * 0.18, cy + r * 0.7);
        Rgba trail = variant == "power" ? Rgba{1, 0.55 + 0.15 * i, 0.1, 0.9}
                                        : Rgba{0.6 + 0.2 * i, 0.5, 1 - 0.2 * i, 0.85};
        setSource(cr, trail);
        cairo_fill(cr);
    }
    if (variant == "power") {
        glossyBall(cr, cx, cy, r, c.p.colour("colour", "power"), ink, 2);
        paintSymbol(cr, "arrow", cx, cy, r * 1.0, {1, 0.95, 0.75, 1},
                    darken(c.p.colour("colour", "power"), 0.5));
    } else {
        paintRainbowBall(cr, cx, cy, r, ink, 2);
        paintSymbol(cr, "star", cx, cy + 1, r * 0.8, {1, 1, 1, 1}, {0.5, 0.3, 0.7, 1});
    }
}

// The fuse spark beside a bomb: two frames that flicker.
void sparkRecipe(DrawContext& c) {
    cairo_t* cr = c.cr;
    int frame = c.p.integer("frame", 1);
    double cx = c.w / 2, cy = c.h / 2, r = std::min(c.w, c.h) / 2;
    softGlow(cr, cx, cy, r, {1, 0.7, 0.2, 0.8});
    // Frame 1 is a long star with six points, any other frame a shorter one with eight; the
    // changing rotation adds to the flicker.
    starPath(cr, cx, cy, r * (frame == 1 ? 0.95 : 0.75), r * 0.3, frame == 1 ? 6 : 8, frame * 0.4);
    setSource(cr, {1, 0.9, 0.35, 1});
    cairo_fill(cr);
    sparkle(cr, cx, cy, r * 0.5, {1, 1, 1, 1});
}

// The big duck: a rubber duck floating inside a large clear bubble.
void duckRecipe(DrawContext& c) {
    cairo_t* cr = c.cr;
    Rgba ink = c.ink();
    double s = std::min(c.w, c.h), cx = c.w / 2, cy = c.h / 2, r = s * 0.47;
    circle(cr, cx, cy, r);
    // The rim is more opaque than the middle (0.8 against about 0.5), so the disc looks like a
    // hollow shell.
    cairo_pattern_t* g =
        cairo_pattern_create_radial(cx - r * 0.3, cy - r * 0.3, r * 0.1, cx, cy, r);
    cairo_pattern_add_color_stop_rgba(g, 0, 0.85, 0.95, 1, 0.5);
    cairo_pattern_add_color_stop_rgba(g, 0.8, 0.6, 0.85, 1, 0.45);
    cairo_pattern_add_color_stop_rgba(g, 1, 0.35, 0.6, 0.95, 0.8);
    cairo_set_source(cr, g);
    cairo_fill_preserve(cr);
    cairo_pattern_destroy(g);
    setSource(cr, withAlpha(ink, 0.7));
    cairo_set_line_width(cr, s * 0.02);
    cairo_stroke(cr);
    Rgba yellow = c.p.colour("colour", "duck");
    double bw = s * 0.3;
    // Body, tail, head, wing, beak, eye.
    cairo_save(cr);
    cairo_translate(cr, cx - s * 0.02, cy + s * 0.12);
    cairo_scale(cr, bw, bw * 0.62);
    circle(cr, 0, 0, 1);
    // The squashed circle is painted after the restore, so its outline keeps an even width. Wing
    // and beak are built the same way.
    cairo_restore(cr);
    fillAndStroke(cr, yellow, ink, s * 0.018);
    cairo_new_path(cr);
    cairo_move_to(cr, cx - bw * 0.95, cy + s * 0.06);
    cairo_line_to(cr, cx - bw * 1.3, cy - s * 0.06);
    cairo_line_to(cr, cx - bw * 0.75, cy - s * 0.0);
    cairo_close_path(cr);
    fillAndStroke(cr, yellow, ink, s * 0.015);
    // The head goes over the body, and the beak later goes over the head: with s = 100 the head
    // ends 27 right of the centre and the beak starts at 20.5, so they overlap.
    glossyBall(cr, cx + s * 0.12, cy - s * 0.1, s * 0.15, yellow, ink, s * 0.018);
    cairo_save(cr);
    cairo_translate(cr, cx - s * 0.04, cy + s * 0.1);
    cairo_rotate(cr, -0.3);
    cairo_scale(cr, bw * 0.55, bw * 0.3);
    circle(cr, 0, 0, 1);
    cairo_restore(cr);
    fillAndStroke(cr, darken(yellow, 0.08), withAlpha(ink, 0.6), s * 0.01);
    cairo_save(cr);
    cairo_translate(cr, cx + s * 0.29, cy - s * 0.07);
    cairo_scale(cr, s * 0.085, s * 0.045);
    circle(cr, 0, 0, 1);
    cairo_restore(cr);
    fillAndStroke(cr, {1, 0.5, 0.12, 1}, ink, s * 0.012);
    circle(cr, cx + s * 0.16, cy - s * 0.14, s * 0.028);
    setSource(cr, ink);
    cairo_fill(cr);
    circle(cr, cx + s * 0.17, cy - s * 0.15, s * 0.009);
    setSource(cr, {1, 1, 1, 1});
    cairo_fill(cr);
    // Painted last, across the duck, so that the duck appears to be inside the bubble.
    shine(cr, cx - r * 0.45, cy - r * 0.5, r * 0.35, r * 0.16, -0.7, 0.85);
}

// A glowing ring (the duck's halo, the sweeping circle).
void ringRecipe(DrawContext& c) {
    cairo_t* cr = c.cr;
    Rgba colour = c.p.colour("colour", "#FFF2A8");
    double cx = c.w / 2, cy = c.h / 2, r = std::min(c.w, c.h) / 2;
    double width = r * c.p.number("width", 0.18);
    softGlow(cr, cx, cy, r, withAlpha(colour, 0.35));
    // The inset keeps the whole band inside the picture. With r = 100 and width 0.18 the circle
    // has radius 78.4 and the band covers 69.4 to 87.4.
    circle(cr, cx, cy, r - width * 1.2);
    setSource(cr, withAlpha(colour, 0.9));
    cairo_set_line_width(cr, width);
    cairo_stroke(cr);
    // The stroke used up the path, so the circle is built again for the narrow white core.
    circle(cr, cx, cy, r - width * 1.2);
    cairo_set_source_rgba(cr, 1, 1, 1, 0.8);
    cairo_set_line_width(cr, width * 0.35);
    cairo_stroke(cr);
}

// A soft round light (bubbles lit before they vanish).
void glowDiscRecipe(DrawContext& c) {
    double r = std::min(c.w, c.h) / 2;
    softGlow(c.cr, c.w / 2, c.h / 2, r, c.p.colour("colour", "#FFFFFF"));
    sparkle(c.cr, c.w / 2, c.h / 2, r * 0.55, {1, 1, 1, 0.9});
}

// One dot of the aim line.
void dotRecipe(DrawContext& c) {
    double r = std::min(c.w, c.h) / 2;
    // Half of the 0.3 r outline lies outside the disc, so the dot ends at 0.95 r.
    circle(c.cr, c.w / 2, c.h / 2, r * 0.8);
    fillAndStroke(c.cr, c.p.colour("colour", "#FFFFFF"), c.p.colour("outline", "blue"), r * 0.3);
}

// The red warning line across row 0; the dashes crawl from frame to frame.
void warnLineRecipe(DrawContext& c) {
    cairo_t* cr = c.cr;
    int frame = c.p.integer("frame", 1), frames = std::max(1, c.p.integer("frames", 4));
    double cy = c.h / 2;
    cairo_pattern_t* g = cairo_pattern_create_linear(0, 0, 0, c.h);
    cairo_pattern_add_color_stop_rgba(g, 0, 1, 0.2, 0.2, 0);
    cairo_pattern_add_color_stop_rgba(g, 0.5, 1, 0.25, 0.2, 0.35 + 0.1 * (frame % 2));
    cairo_pattern_add_color_stop_rgba(g, 1, 1, 0.2, 0.2, 0);
    cairo_rectangle(cr, 0, 0, c.w, c.h);
    cairo_set_source(cr, g);
    cairo_fill(cr);
    cairo_pattern_destroy(g);
    // Dashes repeat every 42 pixels, and the frames divide that distance evenly: with four frames
    // the offsets are 0, 10.5, 21 and 31.5. One more step would be a full 42, which looks like
    // frame 1, so the loop has no jump.
    double dash = 28, gap = 14, offset = (frame - 1) * (dash + gap) / frames;
    // Starts one period to the left of the picture so that dashes sliding in also cover the left
    // edge.
    for (double x = -dash - gap + offset; x < c.w; x += dash + gap) {
        roundedRect(cr, x, cy - c.h * 0.16, dash, c.h * 0.32, c.h * 0.16);
        setSource(cr, {1, 0.93, 0.9, 0.95});
        cairo_fill_preserve(cr);
        setSource(cr, {0.85, 0.1, 0.12, 1});
        cairo_set_line_width(cr, 2);
        cairo_stroke(cr);
    }
}

// An explosion in 15 frames: a flash, a fireball that swells, smoke and sparks.
void blastRecipe(DrawContext& c) {
    cairo_t* cr = c.cr;
    int frames = std::max(1, c.p.integer("frames", 15));
    double t = c.p.number("frame", 1) / frames;
    double cx = c.w / 2, cy = c.h / 2, R = std::min(c.w, c.h) / 2;
    // Growth is complete at about t = 0.56, just as the fade begins at 0.55; the fade reaches 0 at
    // t = 1, the last frame.
    double grow = std::min(1.0, t * 1.8);
    double fade = t < 0.55 ? 1.0 : std::max(0.0, 1 - (t - 0.55) / 0.45);
    softGlow(cr, cx, cy, R * (0.4 + 0.6 * grow), {1, 0.95, 0.6, 0.9 * fade});
    // One generator serves the puffs and then the sparks. Each puff takes three numbers and each
    // spark two in every frame, which keeps both on the same courses through the animation.
    Rng smoke("blast");
    for (int i = 0; i < 9; ++i) {
        double a = i * 2 * kPi / 9 + smoke.uniform(-0.3, 0.3);
        double d = R * 0.45 * grow * smoke.uniform(0.7, 1.1);
        double s = R * (0.2 + 0.25 * grow) * smoke.uniform(0.8, 1.2);
        circle(cr, cx + d * std::cos(a), cy + d * std::sin(a), s);
        // The mix weight reaches 1 at about t = 0.77, so the fire has turned to smoke before it is
        // gone.
        Rgba fire = mix({1, 0.85, 0.3, 1}, {0.45, 0.4, 0.42, 1}, std::min(1.0, t * 1.3));
        setSource(cr, withAlpha(fire, 0.85 * fade));
        cairo_fill(cr);
    }
    // The bright core is largest when growth ends, at about 0.23 R, and then shrinks to 0.07 R.
    circle(cr, cx, cy, R * 0.35 * grow * (1.2 - t));
    setSource(cr, {1, 1, 0.85, fade});
    cairo_fill(cr);
    for (int i = 0; i < 12; ++i) {
        double a = smoke.uniform(0, 2 * kPi);
        double d = R * (0.3 + 0.65 * t) * smoke.uniform(0.8, 1.0);
        // The extra pixel keeps the radius above the 0.5 below which sparkle draws nothing.
        sparkle(cr, cx + d * std::cos(a), cy + d * std::sin(a), R * 0.08 * (1 - t) + 1,
                {1, 0.9, 0.4, fade});
    }
}

// Fireworks rising from the bottom edge; three rockets burst in turn, so
// that the 20 frames loop.
void fireworkRecipe(DrawContext& c) {
    cairo_t* cr = c.cr;
    int frames = std::max(1, c.p.integer("frames", 20));
    // Runs from 0 to 0.95 over 20 frames and never reaches 1, because that moment is frame 1
    // again.
    double t = (c.p.number("frame", 1) - 1) / frames;
    const Rgba colours[3] = {c.p.colour("colourA", "bubble2"), c.p.colour("colourB", "bubble1"),
                             c.p.colour("colourC", "bubble3")};
    const double xs[3] = {0.25, 0.62, 0.42}, tops[3] = {0.3, 0.45, 0.2};
    for (int k = 0; k < 3; ++k) {
        // Each rocket is a third of the loop from the next. In frame 1 the phases are 0, 0.33 and
        // 0.67: one is leaving the ground, one is almost at its top and one is in mid-burst.
        double phase = std::fmod(t + k / 3.0, 1.0);
        double x = c.w * xs[k], topY = c.h * tops[k];
        if (phase < 0.35) {
            double y = c.h - (c.h - topY) * (phase / 0.35);
            cairo_new_path(cr);
            cairo_move_to(cr, x, y);
            // The trail is cut at the bottom edge while the rocket is still low.
            cairo_line_to(cr, x, std::min(c.h, y + c.h * 0.12));
            setSource(cr, withAlpha(colours[k], 0.8));
            cairo_set_line_width(cr, 4);
            cairo_stroke(cr);
            sparkle(cr, x, y, 10, {1, 1, 0.9, 1});
        } else {
            double u = (phase - 0.35) / 0.65;
            // The square root makes the burst open fast and then slow down: half the final radius
            // is reached at u = 0.25.
            double radius = c.w * 0.4 * std::sqrt(u);
            Rgba spark = lighten(colours[k], 0.35);
            softGlow(cr, x, topY, radius * 0.8 + 4, withAlpha(colours[k], 0.45 * (1 - u)));
            for (int i = 0; i < 18; ++i) {
                // Adding k turns each rocket's ring by a different angle.
                double a = i * 2 * kPi / 18 + k;
                // Sparks sink with the square of time, as if falling, by up to 30 pixels. The
                // inner end of a streak gets half the drop, so streaks tilt as they fall.
                double drop = 30 * u * u;
                double px = x + radius * std::cos(a), py = topY + radius * std::sin(a) + drop;
                cairo_new_path(cr);
                cairo_move_to(cr, x + radius * 0.55 * std::cos(a),
                              topY + radius * 0.55 * std::sin(a) + drop * 0.5);
                cairo_line_to(cr, px, py);
                setSource(cr, withAlpha(spark, 0.7 * (1 - u)));
                cairo_set_line_width(cr, 3 * (1 - u) + 1);
                cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
                cairo_stroke(cr);
                sparkle(cr, px, py, 9 * (1 - u) + 3, withAlpha(spark, 1 - 0.8 * u));
            }
        }
    }
}

// A full-screen flash, bright in the middle.
void flashRecipe(DrawContext& c) {
    cairo_t* cr = c.cr;
    Rgba colour = c.p.colour("colour", "#FFF6C8");
    // Half the diagonal, so the last stop lies exactly in the corners: 500 for a picture of 800 x
    // 600. The alphas are fixed, and the alpha of `colour` is not used.
    double cx = c.w / 2, cy = c.h / 2, r = std::hypot(c.w, c.h) / 2;
    cairo_pattern_t* g = cairo_pattern_create_radial(cx, cy, 0, cx, cy, r);
    cairo_pattern_add_color_stop_rgba(g, 0, colour.r, colour.g, colour.b, 0.85);
    cairo_pattern_add_color_stop_rgba(g, 0.5, colour.r, colour.g, colour.b, 0.45);
    cairo_pattern_add_color_stop_rgba(g, 1, colour.r, colour.g, colour.b, 0.12);
    cairo_rectangle(cr, 0, 0, c.w, c.h);
    cairo_set_source(cr, g);
    cairo_fill(cr);
    cairo_pattern_destroy(g);
}

}  // namespace

// Frogs and bombs are drawn completely by their own painters. Everything else is a ball first,
// then the symbol, then the face.
void paintBubble(DrawContext& c, double cx, double cy, double r, const Rgba& colour,
                 const std::string& symbol, const std::string& face) {
    cairo_t* cr = c.cr;
    Rgba ink = c.ink();
    double line = std::max(1.5, r * 0.07);
    if (symbol == "frog") return paintFrog(c, cx, cy, r, colour, face);
    if (symbol == "bomb") return paintBomb(c, cx, cy, r, colour, face);
    if (symbol == "rainbow")
        paintRainbowBall(cr, cx, cy, r, ink, line);
    else
        glossyBall(cr, cx, cy, r, colour, ink, line);
    Rgba fill = symbol == "rainbow" ? Rgba{1, 1, 1, 1} : lighten(colour, 0.82);
    Rgba edge = symbol == "rainbow" ? Rgba{0.45, 0.3, 0.65, 1} : darken(colour, 0.55);
    bool plain = face.empty() || face == "none";
    // The rainbow ball carries a white star; every other symbol stands for itself.
    std::string mark = symbol == "rainbow" ? "star" : symbol;
    if (!mark.empty() && mark != "none") {
        // Without a face the symbol fills the middle at about r across. With one it shrinks to
        // 0.56 r and moves up, leaving the lower half to paintFace.
        bool known = plain ? paintSymbol(cr, mark, cx, cy + 0.03 * r, 1.02 * r, fill, edge)
                           : paintSymbol(cr, mark, cx, cy - 0.45 * r, 0.56 * r, fill, edge);
        // An unknown symbol is reported, but the ball and any face are still painted.
        if (!known) c.p.problem("unknown symbol \"" + symbol + "\"");
    }
    if (!plain) paintFace(cr, cx, cy, r, face, darken(colour, 0.7));
}

// The keys are the kinds that findRecipe looks up. Assigning through [] replaces an existing
// entry, so a kind must be unique across all the add functions, or the one called later wins.
void addBoardRecipes(RecipeTable& t) {
    t["bubble"] = bubbleRecipe;
    t["bubblePop"] = bubblePopRecipe;
    t["specialBubble"] = specialBubbleRecipe;
    t["spark"] = sparkRecipe;
    t["duck"] = duckRecipe;
    t["ring"] = ringRecipe;
    t["glowDisc"] = glowDiscRecipe;
    t["dot"] = dotRecipe;
    t["warnLine"] = warnLineRecipe;
    t["blast"] = blastRecipe;
    t["firework"] = fireworkRecipe;
    t["flash"] = flashRecipe;
}

}  // namespace assetgen
