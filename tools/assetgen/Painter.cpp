/*
 * Works on a cairo context in layers: path builders such as roundedRect, starPath and symbolPath
 * append outlines to the current path, fillAndStroke consumes that path, and glossyBall,
 * glossyRect, paintSymbol and drawText combine both with gradients. The context is the shared
 * state, and its current path is the part to watch. Builders add to whatever is already there,
 * while fill and stroke clear it, so a leftover path would be painted together with the next
 * shape. cairo_save and cairo_restore bring back the matrix, source and line settings but leave
 * the path as it is, which several helpers rely on.
 */
#include "Painter.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace assetgen {
namespace {

void addStop(cairo_pattern_t* p, double at, const Rgba& c) {
    cairo_pattern_add_color_stop_rgba(p, at, c.r, c.g, c.b, c.a);
}

// Cuts at each '\n' and keeps empty pieces, so the result has at least one entry: "" gives one
// empty line and "ab\n" gives "ab" and "". For the last piece nl is npos, which substr takes as
// "to the end".
std::vector<std::string> splitLines(const std::string& text) {
    std::vector<std::string> lines;
    size_t start = 0;
    while (true) {
        size_t nl = text.find('\n', start);
        lines.push_back(text.substr(start, nl == std::string::npos ? nl : nl - start));
        if (nl == std::string::npos) break;
        start = nl + 1;
    }
    return lines;
}

}  // namespace

void circle(cairo_t* cr, double cx, double cy, double r) {
    // Without a new sub-path the arc would be joined to the current point by a straight line.
    cairo_new_sub_path(cr);
    cairo_arc(cr, cx, cy, r, 0, 2 * kPi);
    cairo_close_path(cr);
}

// The unit circle is added under a moved, turned and scaled matrix, and the matrix is restored
// before anyone strokes it. The path keeps its stretched shape, while a later outline has the same
// width all round.
void ellipse(cairo_t* cr, double cx, double cy, double rx, double ry, double angle) {
    cairo_save(cr);
    cairo_translate(cr, cx, cy);
    cairo_rotate(cr, angle);
    cairo_scale(cr, std::max(0.01, rx), std::max(0.01, ry));
    cairo_new_sub_path(cr);
    cairo_arc(cr, 0, 0, 1, 0, 2 * kPi);
    cairo_close_path(cr);
    cairo_restore(cr);
}

void setSource(cairo_t* cr, const Rgba& c) {
    cairo_set_source_rgba(cr, c.r, c.g, c.b, c.a);
}

// The corner radius is limited to half the shorter side, so opposite arcs never overlap: a 40 x 10
// box asked for r = 8 gets 5. A negative radius becomes 0. The four arcs run clockwise from the
// top right, and cairo draws the straight edges between them by itself.
void roundedRect(cairo_t* cr, double x, double y, double w, double h, double r) {
    r = std::max(0.0, std::min(r, std::min(w, h) / 2));
    cairo_new_sub_path(cr);
    cairo_arc(cr, x + w - r, y + r, r, -kPi / 2, 0);
    cairo_arc(cr, x + w - r, y + h - r, r, 0, kPi / 2);
    cairo_arc(cr, x + r, y + h - r, r, kPi / 2, kPi);
    cairo_arc(cr, x + r, y + r, r, kPi, 3 * kPi / 2);
    cairo_close_path(cr);
}

// The stroke is centred on the path, so half of `width` lies over the fill and half outside it.
// The source, and after a stroke the line width and round join, stay set on the context; callers
// that care wrap the call in save and restore.
void fillAndStroke(cairo_t* cr, const Rgba& fill, const Rgba& line, double width) {
    setSource(cr, fill);
    if (width > 0) {
        cairo_fill_preserve(cr);
        setSource(cr, line);
        cairo_set_line_width(cr, width);
        cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
        cairo_stroke(cr);
    } else {
        cairo_fill(cr);
    }
}

void glossyBall(cairo_t* cr, double cx, double cy, double r, const Rgba& base, const Rgba& ink,
                double line) {
    cairo_save(cr);
    // The inner circle of the gradient sits up and to the left, which puts the highlight there.
    // The outer one is slightly larger than the ball, so the rim stops just short of the darkest
    // stop.
    cairo_pattern_t* body =
        cairo_pattern_create_radial(cx - 0.35 * r, cy - 0.4 * r, 0.1 * r, cx, cy, r * 1.05);
    addStop(body, 0, lighten(base, 0.6));
    addStop(body, 0.45, base);
    addStop(body, 1, darken(base, 0.32));
    // Drawn smaller by half the line width so that the outer edge of the outline lands exactly on
    // r.
    circle(cr, cx, cy, r - line / 2);
    cairo_set_source(cr, body);
    cairo_fill_preserve(cr);
    // The context holds its own reference to its source, so ours can go at once; the other
    // patterns here are released the same way.
    cairo_pattern_destroy(body);
    if (line > 0) {
        setSource(cr, withAlpha(ink, 0.85 * ink.a));
        cairo_set_line_width(cr, line);
        cairo_stroke(cr);
    }
    // With line = 0 nothing has consumed the path kept by the fill, and the rim stroke below would
    // otherwise trace the whole ball too.
    cairo_new_path(cr);
    // A thin rim of reflected light at the bottom right.
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    cairo_set_source_rgba(cr, 1, 1, 1, 0.35);
    cairo_set_line_width(cr, std::max(1.0, 0.08 * r));
    // Angles grow clockwise because y points down, so 0.15 to 0.42 pi (27 to about 76 degrees) is
    // the lower right.
    cairo_arc(cr, cx, cy, 0.76 * r, 0.15 * kPi, 0.42 * kPi);
    cairo_stroke(cr);
    shine(cr, cx - 0.32 * r, cy - 0.42 * r, 0.42 * r, 0.24 * r, -0.6, 0.9);
    cairo_restore(cr);
}

void glossyRect(cairo_t* cr, double x, double y, double w, double h, double r, const Rgba& base,
                const Rgba& ink, double line, double depth) {
    cairo_save(cr);
    double inset = line / 2;
    if (depth > 0) {
        // The lip is a full block of the face's height, moved down by `depth` and painted first;
        // the face then hides all but its bottom strip. With h = 50, line = 2 and depth = 6 both
        // are 42 high, the face from y + 1 to y + 43 and the lip from y + 7 to y + 49, so the
        // outline ends at y + 50.
        roundedRect(cr, x + inset, y + inset + depth, w - line, h - line - depth, r);
        fillAndStroke(cr, darken(base, 0.35), ink, line);
    }
    double faceH = h - line - depth;
    cairo_pattern_t* g = cairo_pattern_create_linear(0, y, 0, y + faceH);
    addStop(g, 0, lighten(base, 0.35));
    addStop(g, 0.5, base);
    addStop(g, 1, darken(base, 0.12));
    roundedRect(cr, x + inset, y + inset, w - line, faceH, r);
    cairo_set_source(cr, g);
    cairo_fill_preserve(cr);
    cairo_pattern_destroy(g);
    if (line > 0) {
        setSource(cr, ink);
        cairo_set_line_width(cr, line);
        cairo_stroke(cr);
    }
    cairo_new_path(cr);
    // Shine across the upper half, kept inside the face.
    double sx = x + line * 1.5, sy = y + line * 1.5, sw = w - line * 3, sh = faceH * 0.42;
    // Small blocks get no shine, since the insets of 1.5 line widths per side can leave a width
    // that is tiny or negative.
    if (sw > 2 && sh > 2) {
        cairo_pattern_t* s = cairo_pattern_create_linear(0, sy, 0, sy + sh);
        cairo_pattern_add_color_stop_rgba(s, 0, 1, 1, 1, 0.55);
        cairo_pattern_add_color_stop_rgba(s, 1, 1, 1, 1, 0.05);
        roundedRect(cr, sx, sy, sw, sh, std::max(0.0, r - line));
        cairo_set_source(cr, s);
        cairo_fill(cr);
        cairo_pattern_destroy(s);
    }
    cairo_restore(cr);
}

// Paints a unit circle under a scaled matrix, so the radial fade becomes elliptical as well. A
// radius of zero or less returns early, because scaling by 0 would put the context into an error
// state that stops all later drawing. The arc starts no sub-path of its own, so the path must be
// empty on entry.
void shine(cairo_t* cr, double cx, double cy, double rx, double ry, double angle, double alpha) {
    if (rx <= 0 || ry <= 0) return;
    cairo_save(cr);
    cairo_translate(cr, cx, cy);
    cairo_rotate(cr, angle);
    cairo_scale(cr, rx, ry);
    cairo_pattern_t* p = cairo_pattern_create_radial(0, -0.2, 0, 0, 0, 1);
    cairo_pattern_add_color_stop_rgba(p, 0, 1, 1, 1, alpha);
    cairo_pattern_add_color_stop_rgba(p, 1, 1, 1, 1, 0);
    cairo_arc(cr, 0, 0, 1, 0, 2 * kPi);
    cairo_set_source(cr, p);
    cairo_fill(cr);
    cairo_pattern_destroy(p);
    cairo_restore(cr);
}

// The fade has a bend in it: full alpha at the centre, 45% of it at half the radius and 0 at the
// edge. A colour with alpha 0.8 passes through 0.36 halfway.
void softGlow(cairo_t* cr, double cx, double cy, double r, const Rgba& colour) {
    cairo_save(cr);
    cairo_pattern_t* p = cairo_pattern_create_radial(cx, cy, 0, cx, cy, r);
    addStop(p, 0, colour);
    addStop(p, 0.5, withAlpha(colour, colour.a * 0.45));
    addStop(p, 1, withAlpha(colour, 0));
    circle(cr, cx, cy, r);
    cairo_set_source(cr, p);
    cairo_fill(cr);
    cairo_pattern_destroy(p);
    cairo_restore(cr);
}

void rays(cairo_t* cr, double cx, double cy, double r, int count, double phase,
          const Rgba& colour) {
    cairo_save(cr);
    cairo_pattern_t* p = cairo_pattern_create_radial(cx, cy, 0, cx, cy, r);
    addStop(p, 0, colour);
    addStop(p, 0.6, withAlpha(colour, colour.a * 0.5));
    addStop(p, 1, withAlpha(colour, 0));
    // Each wedge fills the first half of its step: 12 rays make steps of 30 degrees, with 15 lit
    // and 15 empty. The wedges form one path and share one fill.
    double step = 2 * kPi / count;
    for (int i = 0; i < count; ++i) {
        double a = phase + i * step;
        cairo_move_to(cr, cx, cy);
        cairo_arc(cr, cx, cy, r, a, a + step * 0.5);
        cairo_close_path(cr);
    }
    cairo_set_source(cr, p);
    cairo_fill(cr);
    cairo_pattern_destroy(p);
    cairo_restore(cr);
}

void sparkle(cairo_t* cr, double cx, double cy, double r, const Rgba& colour) {
    // Animations shrink sparkles towards 0, so tiny and negative radii are simply skipped.
    if (r <= 0.5) return;
    cairo_save(cr);
    softGlow(cr, cx, cy, r * 0.9, withAlpha(colour, colour.a * 0.5));
    starPath(cr, cx, cy, r, r * 0.22, 4, 0);
    setSource(cr, colour);
    cairo_fill(cr);
    cairo_restore(cr);
}

void starPath(cairo_t* cr, double cx, double cy, double outer, double inner, int points,
              double rotation) {
    cairo_new_sub_path(cr);
    for (int i = 0; i < points * 2; ++i) {
        double rad = (i % 2 == 0) ? outer : inner;
        // Even vertices lie on the outer radius and odd ones on the inner, half a point apart;
        // five points give ten vertices 36 degrees apart. The -pi/2 turns the first tip straight
        // up when rotation is 0.
        double a = rotation - kPi / 2 + i * kPi / points;
        double x = cx + rad * std::cos(a), y = cy + rad * std::sin(a);
        if (i == 0)
            cairo_move_to(cr, x, y);
        else
            cairo_line_to(cr, x, y);
    }
    cairo_close_path(cr);
}

// Must agree with symbolPath: these shapes contain open lines, which have no area to fill, so
// paintSymbol has to stroke them. A new line-drawn symbol needs an entry here as well.
bool symbolIsStroked(const std::string& s) {
    return s == "snowflake" || s == "cross" || s == "check" || s == "plus" || s == "clock";
}

// Appends the outline without painting it, with every measure a fraction of the half-size u, so
// shapes scale freely. An unknown name adds nothing and returns false.
bool symbolPath(cairo_t* cr, const std::string& s, double cx, double cy, double size) {
    double u = size / 2;  // half-size unit
    if (s == "star") {
        // A five-pointed star reaches u above its centre but only about 0.81u below it, so it is
        // moved down a little to look centred.
        starPath(cr, cx, cy + 0.05 * u, u, 0.45 * u, 5, 0);
    } else if (s == "heart") {
        cairo_new_sub_path(cr);
        cairo_move_to(cr, cx, cy + 0.85 * u);
        cairo_curve_to(cr, cx - 1.1 * u, cy + 0.05 * u, cx - 0.95 * u, cy - 0.95 * u, cx,
                       cy - 0.4 * u);
        cairo_curve_to(cr, cx + 0.95 * u, cy - 0.95 * u, cx + 1.1 * u, cy + 0.05 * u, cx,
                       cy + 0.85 * u);
        cairo_close_path(cr);
    } else if (s == "drop") {
        cairo_new_sub_path(cr);
        cairo_move_to(cr, cx, cy - u);
        cairo_curve_to(cr, cx + 0.35 * u, cy - 0.45 * u, cx + 0.75 * u, cy - 0.05 * u,
                       cx + 0.75 * u, cy + 0.3 * u);
        // The bottom half of the drop; the two curves meet this arc at its ends, 0.75u to either
        // side.
        cairo_arc(cr, cx, cy + 0.3 * u, 0.75 * u, 0, kPi);
        cairo_curve_to(cr, cx - 0.75 * u, cy - 0.05 * u, cx - 0.35 * u, cy - 0.45 * u, cx, cy - u);
        cairo_close_path(cr);
    } else if (s == "leaf") {
        cairo_new_sub_path(cr);
        cairo_move_to(cr, cx - 0.8 * u, cy + 0.8 * u);
        cairo_curve_to(cr, cx - 0.9 * u, cy - 0.5 * u, cx + 0.2 * u, cy - 0.95 * u, cx + 0.9 * u,
                       cy - 0.9 * u);
        cairo_curve_to(cr, cx + 0.95 * u, cy - 0.1 * u, cx + 0.4 * u, cy + 0.9 * u, cx - 0.8 * u,
                       cy + 0.8 * u);
        cairo_close_path(cr);
    } else if (s == "moon") {
        cairo_new_sub_path(cr);
        // The outer arc goes the long way round the left side, and the smaller circle, shifted
        // right, is traced backwards to cut the hollow of the crescent.
        cairo_arc(cr, cx, cy, 0.9 * u, 0.3 * kPi, 1.7 * kPi);
        cairo_arc_negative(cr, cx + 0.38 * u, cy - 0.12 * u, 0.62 * u, 1.62 * kPi, 0.5 * kPi);
        cairo_close_path(cr);
    } else if (s == "flower") {
        for (int i = 0; i < 5; ++i) {
            double a = -kPi / 2 + i * 2 * kPi / 5;
            circle(cr, cx + 0.5 * u * std::cos(a), cy + 0.5 * u * std::sin(a), 0.42 * u);
        }
        circle(cr, cx, cy, 0.42 * u);
        // Petals and centre overlap and all run the same way, so the winding rule fills their
        // union; even-odd would punch holes where two circles meet. The setting outlives this
        // call, and paintSymbol undoes it with its restore.
        cairo_set_fill_rule(cr, CAIRO_FILL_RULE_WINDING);
    } else if (s == "diamond") {
        cairo_new_sub_path(cr);
        cairo_move_to(cr, cx - 0.9 * u, cy - 0.3 * u);
        cairo_line_to(cr, cx - 0.5 * u, cy - 0.8 * u);
        cairo_line_to(cr, cx + 0.5 * u, cy - 0.8 * u);
        cairo_line_to(cr, cx + 0.9 * u, cy - 0.3 * u);
        cairo_line_to(cr, cx, cy + 0.9 * u);
        cairo_close_path(cr);
    } else if (s == "snowflake") {
        // Three lines through the centre make six arms.
        for (int i = 0; i < 3; ++i) {
            double a = i * kPi / 3;
            double dx = 0.85 * u * std::cos(a), dy = 0.85 * u * std::sin(a);
            cairo_move_to(cr, cx - dx, cy - dy);
            cairo_line_to(cr, cx + dx, cy + dy);
        }
        // Each arm gets two barbs starting at 0.55u, leaning 0.7 radians (about 40 degrees) to
        // either side of the arm's direction.
        for (int i = 0; i < 6; ++i) {
            double a = i * kPi / 3;
            double tx = cx + 0.55 * u * std::cos(a), ty = cy + 0.55 * u * std::sin(a);
            for (double side : {-1.0, 1.0}) {
                double b = a + side * 0.7;
                cairo_move_to(cr, tx, ty);
                cairo_line_to(cr, tx + 0.3 * u * std::cos(b), ty + 0.3 * u * std::sin(b));
            }
        }
    } else if (s == "paw") {
        cairo_new_sub_path(cr);
        cairo_save(cr);
        cairo_translate(cr, cx, cy + 0.35 * u);
        cairo_scale(cr, 0.55 * u, 0.45 * u);
        cairo_arc(cr, 0, 0, 1, 0, 2 * kPi);
        // Drops the scale but keeps the pad in the path, so the outline will not be stretched.
        cairo_restore(cr);
        cairo_close_path(cr);
        const double toes[4][2] = {{-0.62, -0.2}, {-0.24, -0.62}, {0.24, -0.62}, {0.62, -0.2}};
        for (const auto& t : toes) circle(cr, cx + t[0] * u, cy + t[1] * u, 0.22 * u);
    } else if (s == "arrow") {
        cairo_new_sub_path(cr);
        cairo_move_to(cr, cx, cy - u);
        cairo_line_to(cr, cx + 0.8 * u, cy - 0.1 * u);
        cairo_line_to(cr, cx + 0.32 * u, cy - 0.1 * u);
        cairo_line_to(cr, cx + 0.32 * u, cy + 0.9 * u);
        cairo_line_to(cr, cx - 0.32 * u, cy + 0.9 * u);
        cairo_line_to(cr, cx - 0.32 * u, cy - 0.1 * u);
        cairo_line_to(cr, cx - 0.8 * u, cy - 0.1 * u);
        cairo_close_path(cr);
    } else if (s == "bolt") {
        cairo_new_sub_path(cr);
        cairo_move_to(cr, cx + 0.2 * u, cy - u);
        cairo_line_to(cr, cx - 0.6 * u, cy + 0.15 * u);
        cairo_line_to(cr, cx - 0.05 * u, cy + 0.15 * u);
        cairo_line_to(cr, cx - 0.25 * u, cy + u);
        cairo_line_to(cr, cx + 0.6 * u, cy - 0.2 * u);
        cairo_line_to(cr, cx + 0.05 * u, cy - 0.2 * u);
        cairo_close_path(cr);
    } else if (s == "clock") {
        circle(cr, cx, cy, 0.85 * u);
        cairo_move_to(cr, cx, cy - 0.55 * u);
        cairo_line_to(cr, cx, cy);
        cairo_line_to(cr, cx + 0.4 * u, cy + 0.2 * u);
    } else if (s == "question") {
        cairo_new_sub_path(cr);
        // The hook is a thick band: the outer arc runs clockwise from the left over the top to the
        // lower right (2.3 pi is 54 degrees past a full turn), and the inner arc comes back along
        // it.
        cairo_arc(cr, cx, cy - 0.35 * u, 0.55 * u, kPi, 2.3 * kPi);
        cairo_arc_negative(cr, cx, cy - 0.35 * u, 0.22 * u, 2.3 * kPi, kPi);
        cairo_close_path(cr);
        cairo_rectangle(cr, cx - 0.17 * u, cy - 0.05 * u, 0.34 * u, 0.45 * u);
        circle(cr, cx, cy + 0.72 * u, 0.2 * u);
    } else if (s == "plus") {
        cairo_move_to(cr, cx - 0.7 * u, cy);
        cairo_line_to(cr, cx + 0.7 * u, cy);
        cairo_move_to(cr, cx, cy - 0.7 * u);
        cairo_line_to(cr, cx, cy + 0.7 * u);
    } else if (s == "cross") {
        cairo_move_to(cr, cx - 0.6 * u, cy - 0.6 * u);
        cairo_line_to(cr, cx + 0.6 * u, cy + 0.6 * u);
        cairo_move_to(cr, cx + 0.6 * u, cy - 0.6 * u);
        cairo_line_to(cr, cx - 0.6 * u, cy + 0.6 * u);
    } else if (s == "check") {
        cairo_move_to(cr, cx - 0.65 * u, cy);
        cairo_line_to(cr, cx - 0.15 * u, cy + 0.5 * u);
        cairo_line_to(cr, cx + 0.7 * u, cy - 0.55 * u);
    } else if (s == "note") {
        circle(cr, cx - 0.3 * u, cy + 0.55 * u, 0.32 * u);
        // The stem begins 0.04u inside the right edge of the note head, so the two join without a
        // gap.
        cairo_rectangle(cr, cx - 0.02 * u, cy - 0.85 * u, 0.16 * u, 1.4 * u);
        cairo_new_sub_path(cr);
        cairo_move_to(cr, cx + 0.14 * u, cy - 0.85 * u);
        cairo_curve_to(cr, cx + 0.5 * u, cy - 0.6 * u, cx + 0.75 * u, cy - 0.4 * u, cx + 0.55 * u,
                       cy - 0.05 * u);
        cairo_curve_to(cr, cx + 0.55 * u, cy - 0.35 * u, cx + 0.35 * u, cy - 0.45 * u,
                       cx + 0.14 * u, cy - 0.5 * u);
        cairo_close_path(cr);
    } else {
        return false;
    }
    return true;
}

bool paintSymbol(cairo_t* cr, const std::string& symbol, double cx, double cy, double size,
                 const Rgba& fill, const Rgba& ink) {
    cairo_save(cr);
    // symbolPath only appends, so anything left on the path has to go first.
    cairo_new_path(cr);
    if (!symbolPath(cr, symbol, cx, cy, size)) {
        cairo_restore(cr);
        return false;
    }
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
    // Line symbols get their outline from two strokes of the same path: ink at 0.2 of the size,
    // then fill at 0.11 on top. At size 100 that is 20 and 11 pixels, leaving 4.5 pixels of ink on
    // each side.
    if (symbolIsStroked(symbol)) {
        setSource(cr, ink);
        cairo_set_line_width(cr, size * 0.2);
        cairo_stroke_preserve(cr);
        setSource(cr, fill);
        cairo_set_line_width(cr, size * 0.11);
        cairo_stroke(cr);
    } else {
        fillAndStroke(cr, fill, ink, std::max(1.0, size * 0.075));
    }
    cairo_restore(cr);
    return true;
}

void drawText(cairo_t* cr, const std::string& font, const std::string& text, double cx, double cy,
              double maxW, double maxH, const TextStyle& style) {
    if (text.empty() || maxW <= 1 || maxH <= 1) return;
    cairo_save(cr);
    cairo_select_font_face(cr, font.c_str(), CAIRO_FONT_SLANT_NORMAL, CAIRO_FONT_WEIGHT_BOLD);
    std::vector<std::string> lines = splitLines(text);
    const double spacing = 1.12;
    const double n = static_cast<double>(lines.size());
    // First guess from the height alone, allowing for line spacing and the outline: one line in 60
    // pixels with ratio 0.14 starts at 60 / 1.12 / 1.28, about 42.
    double size = maxH / (n * spacing) / (1 + 2 * style.outlineRatio);
    // Shrink until the widest line (with its outline) and the ink height fit.
    for (int pass = 0; pass < 3; ++pass) {
        cairo_set_font_size(cr, size);
        double widest = 0, tallest = 0;
        for (const auto& line : lines) {
            cairo_text_extents_t e;
            cairo_text_extents(cr, line.c_str(), &e);
            widest = std::max(widest, e.width);
            tallest = std::max(tallest, e.height);
        }
        // Room for the outline on both sides and for the shadow's drop. It depends on the size, so
        // it is worked out again on each pass.
        double pad = 2 * style.outlineRatio * size + (style.shadow ? 0.06 * size : 0);
        double scale = std::min((maxW - pad) / std::max(1.0, widest),
                                (maxH - pad) / std::max(1.0, tallest + (n - 1) * size * spacing));
        if (scale >= 1.0) break;
        size *= scale * 0.98;
    }
    // The last pass may have changed the size after setting the font, so it is set again before
    // the glyphs are placed.
    cairo_set_font_size(cr, size);
    cairo_new_path(cr);
    for (size_t i = 0; i < lines.size(); ++i) {
        cairo_text_extents_t e;
        cairo_text_extents(cr, lines[i].c_str(), &e);
        // Lines are spread evenly around cy: with two lines the slots lie 0.56 of the size above
        // and below it.
        double slot = cy + (static_cast<double>(i) - (n - 1) / 2) * size * spacing;
        // Centres the visible ink rather than the advance box, by taking off the bearing between
        // the pen position and the ink.
        cairo_move_to(cr, cx - (e.x_bearing + e.width / 2), slot - (e.y_bearing + e.height / 2));
        cairo_text_path(cr, lines[i].c_str());
    }
    // The glyph outlines are needed for both shadow and text, while painting clears the current
    // path, so a copy is kept and freed at the end.
    cairo_path_t* path = cairo_copy_path(cr);
    cairo_new_path(cr);
    cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
    double outline = 2 * style.outlineRatio * size;
    if (style.shadow) {
        cairo_save(cr);
        cairo_translate(cr, 0, 0.06 * size);
        cairo_append_path(cr, path);
        setSource(cr, withAlpha(style.outline, 0.45 * style.outline.a));
        if (outline > 0) {
            cairo_set_line_width(cr, outline);
            cairo_stroke_preserve(cr);
        }
        cairo_fill(cr);
        cairo_restore(cr);
    }
    cairo_append_path(cr, path);
    // The outline goes down before the fill, which covers its inner half. That is why the stroke
    // is twice outlineRatio wide.
    if (outline > 0) {
        setSource(cr, style.outline);
        cairo_set_line_width(cr, outline);
        cairo_stroke_preserve(cr);
    }
    double top = cy - n * size * spacing / 2, bottom = cy + n * size * spacing / 2;
    cairo_pattern_t* g = cairo_pattern_create_linear(0, top, 0, bottom);
    addStop(g, 0.2, style.fill);
    addStop(g, 0.9, style.fillBottom);
    cairo_set_source(cr, g);
    cairo_fill(cr);
    cairo_pattern_destroy(g);
    cairo_path_destroy(path);
    cairo_restore(cr);
}

}  // namespace assetgen
