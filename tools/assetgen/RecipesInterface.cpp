// Recipes for the interface: buttons, captions, panels and their pieces,
// badges, switches, bars, icons and the glyphs of the digit fonts.
#include <algorithm>
#include <cmath>

#include "Painter.h"
#include "Recipes.h"

namespace assetgen {
namespace {

// Builds the text style from the recipe's own keys. The two arguments are only the fallback
// colours for "textColour" and "textOutline", so each caller picks its defaults while a recipe can
// still override them. Without "textBottom" the lower gradient colour is the fill darkened by
// 0.08. Labels and digit glyphs fill in their own TextStyle and do not follow these keys.
TextStyle textStyle(const DrawContext& c, const std::string& fill, const std::string& outline) {
    TextStyle s;
    s.fill = c.p.colour("textColour", fill);
    s.fillBottom = c.p.has("textBottom") ? c.p.colour("textBottom", fill) : darken(s.fill, 0.08);
    s.outline = c.p.colour("textOutline", outline);
    s.outlineRatio = c.p.number("outlineRatio", 0.13);
    s.shadow = c.p.flag("shadow", true);
    return s;
}

// A glossy button; an optional caption (and icon) on its face.
void buttonRecipe(DrawContext& c) {
    cairo_t* cr = c.cr;
    Rgba base = c.p.colour("colour", "red");
    Rgba ink = c.ink();
    std::string shape = c.p.text("shape", "round");
    // The line is 4% of the shorter side but never under 2, and the raised lip is 9% of the height
    // but never under 3. A 200 by 80 button gets a line of 3.2 and a depth of 7.2.
    double line = std::max(2.0, std::min(c.w, c.h) * 0.04);
    double depth = c.p.number("depth", std::max(3.0, c.h * 0.09));
    if (shape == "circle") {
        double r = std::min(c.w, c.h) / 2;
        glossyBall(cr, c.w / 2, c.h / 2, r - 1, base, ink, line);
        // A ball has no lip, so the depth goes back to zero and the icon and caption are centred
        // on the whole disc. This also overrides a "depth" given in the recipe.
        depth = 0;
    } else {
        // Any shape other than "circle", "rect" and "pill" gets the default rounding of 0.3 of the
        // height, without a problem being reported.
        double radius = shape == "rect" ? c.h * 0.16 : shape == "pill" ? c.h / 2 : c.h * 0.3;
        glossyRect(cr, 0, 0, c.w, c.h, radius, base, ink, line, depth);
    }
    std::string caption = c.p.text("caption");
    std::string icon = c.p.text("icon");
    // Everything on the button is placed on the face, which is the height without the lip. For the
    // 200 by 80 button the face is 72.8 high and its centre line sits at 36.4 + 0.96, about 37.4.
    double faceH = c.h - depth, cy = faceH / 2 + line * 0.3;
    bool twoLines = caption.find('\n') != std::string::npos;
    double textSize = c.p.number("textSize", twoLines ? 0.8 : 0.62);
    TextStyle s = textStyle(c, "#FFFFFF", "#00000000");
    // The transparent outline passed above is only a placeholder: unless the recipe names
    // "textOutline", the caption is edged with a dark shade of the button's own colour.
    if (!c.p.has("textOutline")) s.outline = darken(base, 0.55);
    // Squarish buttons stack the icon over the caption; wide ones put it on the left.
    bool stacked = !icon.empty() && !caption.empty() && c.w < c.h * 1.8;
    double left = 0;
    if (!icon.empty()) {
        double size = stacked ? faceH * 0.5 : faceH * 0.55;
        double ix = caption.empty() || stacked ? c.w / 2 : line + faceH * 0.45;
        double iy = stacked ? faceH * 0.38 : cy;
        if (!paintSymbol(cr, icon, ix, iy, size, {1, 1, 1, 1}, darken(base, 0.5)))
            c.p.problem("unknown icon \"" + icon + "\"");
        // Width reserved for an icon at the left. With a face 72.8 high it is 54.6, so on a 200
        // wide button the caption is centred at 54.6 + 72.7 = 127.3 and may be about 122 wide. An
        // icon that is alone or stacked reserves nothing.
        left = caption.empty() || stacked ? 0 : faceH * 0.75;
    }
    if (caption.empty()) return;
    if (stacked) {
        drawText(cr, c.style.font, caption, c.w / 2, faceH * 0.78, c.w * 0.8, faceH * 0.3, s);
    } else {
        double maxW = (c.w - left) * 0.84, maxH = faceH * textSize;
        drawText(cr, c.style.font, caption, left + (c.w - left) / 2, cy, maxW, maxH, s);
    }
}

// Draws both tails first and the front band last, so that the band hides their inner ends. At a
// height of 100 the fold is 35: a tail reaches 56 inwards while the band starts at 35, which
// leaves an overlap of 21. The width must exceed twice the fold, or the band has no width left.
void ribbon(cairo_t* cr, double w, double h, const Rgba& base, const Rgba& ink) {
    double fold = h * 0.35;
    for (double side : {-1.0, 1.0}) {
        // Subtracting side * distance from x0 moves inwards at both ends, so one set of points
        // serves the left and the right tail. The last point, at 0.62 of the height, cuts the
        // notch into the outer edge.
        double x0 = side < 0 ? 0 : w;
        cairo_new_path(cr);
        cairo_move_to(cr, x0, h * 0.3);
        cairo_line_to(cr, x0 - side * fold * 1.6, h * 0.3);
        cairo_line_to(cr, x0 - side * fold * 1.6, h * 0.95);
        cairo_line_to(cr, x0, h * 0.95);
        cairo_line_to(cr, x0 - side * fold * 0.6, h * 0.62);
        cairo_close_path(cr);
        fillAndStroke(cr, darken(base, 0.25), ink, 2);
    }
    glossyRect(cr, fold, h * 0.08, w - 2 * fold, h * 0.75, h * 0.12, base, ink, 2.5, 0);
}

// Text on a transparent picture, optionally on a ribbon or a plate.
void captionRecipe(DrawContext& c) {
    cairo_t* cr = c.cr;
    std::string back = c.p.text("back", "none");
    TextStyle s = textStyle(c, "#FFFFFF", "ink");
    // This is the text box for a caption without a back. Each back below replaces only the values
    // it needs; "burst", for instance, changes just the height, and an unknown back keeps them
    // all.
    double boxW = c.w * 0.94, boxH = c.h * c.p.number("textSize", 0.9), cy = c.h / 2;
    if (back == "ribbon") {
        ribbon(cr, c.w, c.h, c.p.colour("colour", "red"), c.ink());
        boxW = c.w * 0.62;
        boxH = c.h * 0.55;
        // The ribbon's band runs from 0.08 to 0.83 of the height, so its middle is near 0.45 and
        // the text moves up with it.
        cy = c.h * 0.45;
    } else if (back == "plate") {
        roundedRect(cr, 2, 2, c.w - 4, c.h - 4, c.h * 0.3);
        fillAndStroke(cr, withAlpha(c.p.colour("colour", "dark"), 0.8), {1, 1, 1, 0.7}, 2);
        boxW = c.w * 0.86;
        boxH = c.h * 0.7;
    } else if (back == "burst") {
        rays(cr, c.w / 2, c.h / 2, c.w * 0.55, 16, 0,
             withAlpha(c.p.colour("colour", "yellow"), 0.7));
        boxH = c.h * 0.6;
    } else if (back != "none") {
        c.p.problem("unknown caption back \"" + back + "\"");
    }
    drawText(cr, c.style.font, c.p.text("text", "?"), c.w / 2, cy, boxW, boxH, s);
    if (c.p.flag("sparkles", false)) {
        sparkle(cr, c.w * 0.08, c.h * 0.2, c.h * 0.16, {1, 1, 0.85, 1});
        sparkle(cr, c.w * 0.93, c.h * 0.75, c.h * 0.13, {1, 1, 0.85, 1});
    }
}

// A round icon button: a glossy disc with a white pictogram.
void roundIconRecipe(DrawContext& c) {
    cairo_t* cr = c.cr;
    Rgba base = c.p.colour("colour", "blue");
    Rgba ink = c.ink();
    double cx = c.w / 2, cy = c.h / 2, r = std::min(c.w, c.h) / 2 - 1;
    glossyBall(cr, cx, cy, r, base, ink, std::max(2.0, r * 0.1));
    std::string icon = c.p.text("icon", "close");
    Rgba white{1, 1, 1, 1}, edge = darken(base, 0.55);
    // The round cap stays set for the strokes that follow and gives the open ends of the "swap"
    // arcs their rounded look.
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    if (icon == "pause") {
        for (double side : {-1.0, 1.0}) {
            // Each bar is 0.26 r wide and centred 0.28 r from the middle, hence the 0.13 r taken
            // off to find its left edge.
            roundedRect(cr, cx + side * r * 0.28 - r * 0.13, cy - r * 0.42, r * 0.26, r * 0.84,
                        r * 0.08);
            fillAndStroke(cr, white, edge, r * 0.08);
        }
    } else if (icon == "swap") {
        for (double side : {-1.0, 1.0}) {
            // cairo_arc joins itself to an existing current point with a straight line, so the
            // path is emptied before each arc.
            cairo_new_path(cr);
            // The two start angles differ by half a turn, which makes the second arrow the first
            // one rotated by 180 degrees. Each arc covers 0.65 pi, or 117 degrees, leaving gaps
            // for the heads.
            double a0 = side < 0 ? 0.2 * kPi : 1.2 * kPi;
            cairo_arc(cr, cx, cy, r * 0.5, a0, a0 + 0.65 * kPi);
            setSource(cr, edge);
            cairo_set_line_width(cr, r * 0.28);
            // The path is kept so that the same arc can be stroked again in white. The narrower
            // second stroke leaves an edge of (0.28 - 0.15) / 2 = 0.065 r on either side.
            cairo_stroke_preserve(cr);
            setSource(cr, white);
            cairo_set_line_width(cr, r * 0.15);
            cairo_stroke(cr);
            double a1 = a0 + 0.65 * kPi, hx = cx + r * 0.5 * std::cos(a1),
                   hy = cy + r * 0.5 * std::sin(a1);
            // (tx, ty) is the unit tangent at the arc's end, pointing the way the arc was drawn.
            // The head's tip lies 0.3 r ahead along it, and the two base corners lie 0.22 r to
            // either side along the radius, which is the tangent turned by 90 degrees.
            double tx = -std::sin(a1), ty = std::cos(a1);
            cairo_new_path(cr);
            cairo_move_to(cr, hx + tx * r * 0.3, hy + ty * r * 0.3);
            cairo_line_to(cr, hx - ty * r * 0.22, hy + tx * r * 0.22);
            cairo_line_to(cr, hx + ty * r * 0.22, hy - tx * r * 0.22);
            cairo_close_path(cr);
            fillAndStroke(cr, white, edge, r * 0.06);
        }
    } else if (icon == "gear") {
        starPath(cr, cx, cy, r * 0.62, r * 0.5, 8, 0);
        fillAndStroke(cr, white, edge, r * 0.07);
        // The hub is painted in the disc's base colour over the white gear, so it reads as a hole.
        circle(cr, cx, cy, r * 0.22);
        setSource(cr, base);
        cairo_fill(cr);
    } else if (icon == "grid") {
        for (int i = 0; i < 4; ++i) {
            // The remainder of i picks the column and the quotient picks the row. Cells of 0.4 r
            // start at -0.46 r and 0.06 r, so they end at -0.06 r and 0.46 r, and the grid is
            // centred with a gap of 0.12 r.
            double x = cx + (i % 2 ? 0.06 : -0.46) * r, y = cy + (i / 2 ? 0.06 : -0.46) * r;
            roundedRect(cr, x, y, r * 0.4, r * 0.4, r * 0.1);
            fillAndStroke(cr, white, edge, r * 0.06);
        }
    } else if (icon == "close" || icon == "plus" || icon == "check") {
        // "close" is this recipe's name for the symbol "cross". These three are drawn larger than
        // other symbols, at 1.25 r instead of 1.1 r.
        paintSymbol(cr, icon == "close" ? "cross" : icon, cx, cy, r * 1.25, white, edge);
    } else if (!paintSymbol(cr, icon, cx, cy, r * 1.1, white, edge)) {
        c.p.problem("unknown icon \"" + icon + "\"");
    }
}

// Paints the fill, the edge and a pale inner line in the given rectangle, with colours and widths
// read from the recipe. The whole panel and its slices both go through here, so a change to the
// look keeps them matching.
void panelFace(DrawContext& c, double x, double y, double w, double h, double radius) {
    cairo_t* cr = c.cr;
    Rgba fill = c.p.colour("colour", "panel"), edge = c.p.colour("edge", "panelEdge");
    double line = c.p.number("line", 4);
    // A stroke lies half on each side of its path, so the path is moved in by half the line. With
    // a line of 4 the path runs at 2 and the edge covers 0 to 4, inside the rectangle.
    roundedRect(cr, x + line / 2, y + line / 2, w - line, h - line, radius);
    setSource(cr, withAlpha(fill, fill.a * c.p.number("alpha", 1)));
    cairo_fill_preserve(cr);
    setSource(cr, edge);
    cairo_set_line_width(cr, line);
    cairo_stroke(cr);
    // The inner line sits inside the edge by "inset": with the defaults that is 4 + 8 = 12. The
    // corner radius shrinks by the same amount to keep the curves parallel, 28 becoming 16, and
    // stops at 2 when the inset is larger.
    double inset = line + c.p.number("inset", 8);
    roundedRect(cr, x + inset, y + inset, w - 2 * inset, h - 2 * inset,
                std::max(2.0, radius - inset));
    setSource(cr, withAlpha(lighten(edge, 0.55), 0.9));
    cairo_set_line_width(cr, 2);
    cairo_stroke(cr);
}

void labelsOn(DrawContext& c) {
    // Both branches of the conditional give a temporary Json, whose life the const reference
    // extends to the end of the function. A recipe without "labels" yields a null value, which the
    // array test turns away.
    const Json& labels = c.p.raw().contains("labels") ? c.p.raw()["labels"] : Json();
    if (!labels.is_array()) return;
    for (const auto& l : labels) {
        // The tests run from left to right, so "at" is only looked into once it is known to exist.
        // A malformed label is reported and skipped, and the loop goes on with the next one.
        if (!l.is_object() || !l.contains("text") || !l.contains("at") || !l["at"].is_array() ||
            l["at"].size() != 2) {
            c.p.problem("a label needs \"text\" and \"at\": [x, y]");
            continue;
        }
        TextStyle s;
        s.fill = c.p.colourOf(l.value("colour", std::string("#FFFFFF")));
        s.fillBottom = darken(s.fill, 0.08);
        s.outline = c.p.colourOf(l.value("outline", std::string("ink")));
        // The size also sets the text box unless "width" is given: a size of 30 allows a width of
        // 240 and a height of 39. "at" is the centre of that box in picture coordinates.
        double size = l.value("size", 30.0);
        drawText(c.cr, c.style.font, l["text"].get<std::string>(), l["at"][0].get<double>(),
                 l["at"][1].get<double>(), l.value("width", size * 8.0), size * 1.3, s);
    }
}

// A rounded panel with an optional title tab and labels at given points.
void panelRecipe(DrawContext& c) {
    cairo_t* cr = c.cr;
    double radius = c.p.number("radius", 28);
    std::string title = c.p.text("title");
    // With a title the panel starts lower, so that the tab sticks out above it. A tab of 56 moves
    // the panel down by 22.4 and overlaps it by the remaining 33.6.
    double top = title.empty() ? 0 : c.p.number("titleHeight", 56) * 0.4;
    panelFace(c, 0, top, c.w, c.h - top, radius);
    if (c.p.flag("stripes", false)) {
        // A clip can only be narrowed, so the state is saved here and restored after the stripes;
        // otherwise the pet, the title and the labels would be cut to this inner area too.
        cairo_save(cr);
        roundedRect(cr, 14, top + 14, c.w - 28, c.h - top - 28, radius - 10);
        cairo_clip(cr);
        // Each stripe rises at 45 degrees from the bottom edge to the top, moving right by the
        // panel's height. Starting at -c.h is what covers the upper left corner. All the lines are
        // gathered in one path and stroked once.
        for (double x = -c.h; x < c.w; x += 36) {
            cairo_move_to(cr, x, c.h);
            cairo_line_to(cr, x + c.h, 0);
        }
        cairo_set_source_rgba(cr, 1, 1, 1, 0.18);
        cairo_set_line_width(cr, 12);
        cairo_stroke(cr);
        cairo_restore(cr);
    }
    std::string pet = c.p.text("pet");
    if (!pet.empty()) {
        // A missing "petAt", or one that is not a pair, falls back to the middle of the width and
        // 70% of the height.
        const Json& at = c.p.raw().contains("petAt") ? c.p.raw()["petAt"] : Json();
        double x = at.is_array() && at.size() == 2 ? at[0].get<double>() : c.w / 2;
        double y = at.is_array() && at.size() == 2 ? at[1].get<double>() : c.h * 0.7;
        double size = c.p.number("petSize", c.h * 0.5);
        softGlow(cr, x, y - size * 0.3, size * 0.45, {1, 0.95, 0.6, 0.6});
        paintPet(c, pet, x, y, size, "allclear", 0.25, false);
    }
    if (!title.empty()) {
        // The tab is five times as wide as it is high but takes at most 70% of the panel: a height
        // of 56 gives 280, and on a panel 300 wide it gives 210.
        double th = c.p.number("titleHeight", 56), tw = std::min(c.w * 0.7, th * 5);
        glossyRect(cr, (c.w - tw) / 2, 0, tw, th, th * 0.4, c.p.colour("titleColour", "orange"),
                   c.ink(), 3, 4);
        TextStyle s = textStyle(c, "#FFFFFF", "ink");
        drawText(cr, c.style.font, title, c.w / 2, th / 2 - 1, tw * 0.85, th * 0.7, s);
    }
    labelsOn(c);
}

// One slice of the stretchable pop-up panel: "top", "middle" or "bottom".
// The slices share the fill, edge and inner line so that they stack seamlessly.
void panelPieceRecipe(DrawContext& c) {
    cairo_t* cr = c.cr;
    std::string part = c.p.text("part", "middle");
    // Each slice is drawn as a panel longer than its picture, so that the closing edge and rounded
    // corners fall outside it. With a radius of 34 the excess is 102: a top slice 60 high is drawn
    // 162 high and only its straight sides reach the cut. It must stay larger than the radius and
    // the inner line's inset, or curves would show at the seams.
    double radius = c.p.number("radius", 34), extra = radius * 3;
    cairo_save(cr);
    if (part == "top") {
        panelFace(c, 0, 0, c.w, c.h + extra, radius);
        cairo_pattern_t* g = cairo_pattern_create_linear(0, 0, 0, c.h * 0.5);
        cairo_pattern_add_color_stop_rgba(g, 0, 1, 1, 1, 0.45);
        cairo_pattern_add_color_stop_rgba(g, 1, 1, 1, 1, 0);
        roundedRect(cr, 6, 6, c.w - 12, c.h * 0.5, radius - 4);
        cairo_set_source(cr, g);
        cairo_fill(cr);
        cairo_pattern_destroy(g);
    } else if (part == "bottom") {
        panelFace(c, 0, -extra, c.w, c.h + extra, radius);
    } else if (part == "middle") {
        // The middle slice overshoots at both ends, so only the straight side edges and inner
        // lines remain in view.
        panelFace(c, 0, -extra, c.w, c.h + 2 * extra, radius);
    } else {
        c.p.problem("unknown panel part \"" + part + "\"");
    }
    cairo_restore(cr);
}

void badgeRecipe(DrawContext& c) {
    cairo_t* cr = c.cr;
    Rgba base = c.p.colour("colour", "orange");
    double r = c.h * 0.5;
    glossyRect(cr, 0, 0, c.w, c.h, r, base, c.ink(), 2.5, 0);
    std::string text = c.p.text("text");
    // A badge without text is complete at this point and serves as a blank plate.
    if (text.empty()) return;
    TextStyle s = textStyle(c, "#FFFFFF", "ink");
    std::string align = c.p.text("align", "centre");
    // "right" keeps the text out of the left 45%. On a badge 200 wide the box is centred at 145
    // and is 93.5 wide. Any other value centres the text on the whole badge.
    double x0 = align == "right" ? c.w * 0.45 : 0, x1 = c.w;
    drawText(cr, c.style.font, text, (x0 + x1) / 2, c.h / 2, (x1 - x0) * 0.85, c.h * 0.7, s);
}

// The parts of the slide switch: "mask", "on", "off" and "thumb".
void switchPartRecipe(DrawContext& c) {
    cairo_t* cr = c.cr;
    std::string part = c.p.text("part", "mask");
    Rgba ink = c.ink();
    if (part == "thumb") {
        glossyBall(cr, c.w / 2, c.h / 2, std::min(c.w, c.h) / 2 - 1, {0.97, 0.97, 0.97, 1}, ink,
                   2.5);
        return;
    }
    roundedRect(cr, 1, 1, c.w - 2, c.h - 2, (c.h - 2) / 2);
    if (part == "mask") {
        setSource(cr, {1, 1, 1, 1});
        cairo_fill(cr);
        return;
    }
    bool on = part == "on";
    // An unknown part is reported here and then handled as "off", since only "on" sets the flag.
    if (!on && part != "off") c.p.problem("unknown switch part \"" + part + "\"");
    Rgba base = on ? c.p.colourOf("green") : c.p.colourOf("grey");
    // The pill path built above was meant for the mask, so it is dropped before the glossy pill is
    // drawn.
    cairo_new_path(cr);
    glossyRect(cr, 0, 0, c.w, c.h, c.h / 2, base, ink, 2.5, 0);
    TextStyle s = textStyle(c, "#FFFFFF", "#00000000");
    s.outline = darken(base, 0.5);
    // The word sits left of the middle when on and right of it when off, leaving the opposite end
    // free for the thumb.
    drawText(cr, c.style.font, on ? c.p.text("onText", "开") : c.p.text("offText", "关"),
             on ? c.w * 0.32 : c.w * 0.68, c.h / 2, c.w * 0.4, c.h * 0.62, s);
}

// The experience bar: "fill", "frame" (outline only) and "track".
void progressRecipe(DrawContext& c) {
    cairo_t* cr = c.cr;
    std::string part = c.p.text("part", "fill");
    double r = c.h / 2;
    if (part == "fill") {
        cairo_pattern_t* g = cairo_pattern_create_linear(0, 0, c.w, 0);
        cairo_pattern_add_color_stop_rgba(g, 0, 0.35, 0.82, 0.3, 1);
        cairo_pattern_add_color_stop_rgba(g, 1, 1, 0.85, 0.25, 1);
        // The fill and the track use the same inset and radius, so a full bar covers its track
        // exactly.
        roundedRect(cr, 2, 2, c.w - 4, c.h - 4, r - 2);
        cairo_set_source(cr, g);
        cairo_fill(cr);
        cairo_pattern_destroy(g);
        shine(cr, c.w / 2, c.h * 0.3, c.w * 0.45, c.h * 0.2, 0, 0.6);
    } else if (part == "frame") {
        // The 3 wide stroke covers 0 to 3 from the border, and the pale line below covers 3.25 to
        // 4.75, so the two do not touch. Each radius is reduced by its inset to keep the ends
        // concentric.
        roundedRect(cr, 1.5, 1.5, c.w - 3, c.h - 3, r - 1.5);
        setSource(cr, c.ink());
        cairo_set_line_width(cr, 3);
        cairo_stroke(cr);
        roundedRect(cr, 4, 4, c.w - 8, c.h - 8, r - 4);
        cairo_set_source_rgba(cr, 1, 1, 1, 0.5);
        cairo_set_line_width(cr, 1.5);
        cairo_stroke(cr);
    } else if (part == "track") {
        roundedRect(cr, 2, 2, c.w - 4, c.h - 4, r - 2);
        setSource(cr, withAlpha(c.p.colourOf("dark"), 0.85));
        cairo_fill(cr);
    } else {
        c.p.problem("unknown progress part \"" + part + "\"");
    }
}

void checkFlagRecipe(DrawContext& c) {
    cairo_t* cr = c.cr;
    double r = std::min(c.w, c.h) / 2 - 2, cx = c.w / 2, cy = c.h / 2;
    bool checked = c.p.flag("checked", false);
    if (checked) {
        glossyBall(cr, cx, cy, r, c.p.colourOf("green"), c.ink(), 2.5);
        paintSymbol(cr, "check", cx, cy, r * 1.3, {1, 1, 1, 1}, darken(c.p.colourOf("green"), 0.5));
    } else {
        circle(cr, cx, cy, r);
        fillAndStroke(cr, {1, 1, 1, 0.85}, withAlpha(c.ink(), 0.6), 3);
    }
}

void lockRecipe(DrawContext& c) {
    cairo_t* cr = c.cr;
    Rgba ink = c.ink(), gold = c.p.colour("colour", "gold");
    double w = c.w, h = c.h;
    cairo_new_path(cr);
    // With y pointing down, the angles from pi to 2 pi trace the upper half of the circle. It ends
    // at 0.5 + 0.28 = 0.78 of the width, where the next line carries on straight down as the right
    // leg.
    cairo_arc(cr, w / 2, h * 0.38, w * 0.28, kPi, 2 * kPi);
    cairo_line_to(cr, w * 0.78, h * 0.5);
    setSource(cr, ink);
    cairo_set_line_width(cr, w * 0.16);
    cairo_stroke_preserve(cr);
    setSource(cr, {0.75, 0.77, 0.8, 1});
    cairo_set_line_width(cr, w * 0.09);
    cairo_stroke(cr);
    cairo_move_to(cr, w * 0.22, h * 0.38);
    cairo_line_to(cr, w * 0.22, h * 0.5);
    setSource(cr, ink);
    cairo_set_line_width(cr, w * 0.16);
    cairo_stroke(cr);
    // The body comes after the shackle because it starts at 0.45 of the height and has to cover
    // the legs, which end at 0.5.
    glossyRect(cr, w * 0.06, h * 0.45, w * 0.88, h * 0.53, w * 0.14, gold, ink, 2.5, 0);
    circle(cr, w / 2, h * 0.68, w * 0.08);
    setSource(cr, darken(gold, 0.6));
    cairo_fill(cr);
}

// A tag-shaped arrow pointing right.
void arrowTagRecipe(DrawContext& c) {
    cairo_t* cr = c.cr;
    double w = c.w, h = c.h;
    cairo_new_path(cr);
    // The outline starts at the shaft's upper left corner and runs clockwise. The shaft fills the
    // middle 60% of the height, and the head takes the last 32% of the width. The 3 pixel inset
    // leaves room for the stroke.
    cairo_move_to(cr, 3, h * 0.2);
    cairo_line_to(cr, w * 0.68, h * 0.2);
    cairo_line_to(cr, w * 0.68, 3);
    cairo_line_to(cr, w - 3, h / 2);
    cairo_line_to(cr, w * 0.68, h - 3);
    cairo_line_to(cr, w * 0.68, h * 0.8);
    cairo_line_to(cr, 3, h * 0.8);
    cairo_close_path(cr);
    fillAndStroke(cr, c.p.colour("colour", "yellow"), c.ink(), 3);
    shine(cr, w * 0.4, h * 0.35, w * 0.3, h * 0.1, 0, 0.7);
}

void redDotRecipe(DrawContext& c) {
    // The rim is white instead of the ink colour used by the other badges.
    glossyBall(c.cr, c.w / 2, c.h / 2, std::min(c.w, c.h) / 2 - 1, c.p.colour("colour", "red"),
               {1, 1, 1, 1}, 2);
}

void levelBadgeRecipe(DrawContext& c) {
    cairo_t* cr = c.cr;
    Rgba base = c.p.colour("colour", "blue");
    glossyRect(cr, 0, c.h * 0.1, c.w, c.h * 0.8, c.h * 0.25, base, c.ink(), 2.5, 0);
    TextStyle s = textStyle(c, "#FFFFFF", "ink");
    drawText(cr, c.style.font, c.p.text("text", "Lv"), c.w / 2, c.h / 2, c.w * 0.85, c.h * 0.6, s);
}

void dividerRecipe(DrawContext& c) {
    cairo_t* cr = c.cr;
    Rgba colour = c.p.colour("colour", "panelEdge");
    cairo_pattern_t* g = cairo_pattern_create_linear(0, 0, c.w, 0);
    // The outer stops keep the divider's colour and change only its opacity, so the line fades out
    // at both ends without a shift in hue.
    cairo_pattern_add_color_stop_rgba(g, 0, colour.r, colour.g, colour.b, 0);
    cairo_pattern_add_color_stop_rgba(g, 0.5, colour.r, colour.g, colour.b, 1);
    cairo_pattern_add_color_stop_rgba(g, 1, colour.r, colour.g, colour.b, 0);
    roundedRect(cr, 0, 0, c.w, c.h, c.h / 2);
    cairo_set_source(cr, g);
    cairo_fill(cr);
    cairo_pattern_destroy(g);
}

// A row strip with its caption on the left (the settings rows).
void rowLabelRecipe(DrawContext& c) {
    cairo_t* cr = c.cr;
    roundedRect(cr, 2, 2, c.w - 4, c.h - 4, c.h * 0.3);
    fillAndStroke(cr, withAlpha(c.p.colour("colour", "#FFFFFF"), 0.6), c.p.colourOf("panelEdge"),
                  2);
    TextStyle s = textStyle(c, "#FFFFFF", "ink");
    // The caption's box starts 20 pixels in and takes 45% of the width, leaving the right side of
    // the row free. On a row 400 wide it is 180 wide and centred at 110.
    double boxW = c.w * 0.45;
    drawText(cr, c.style.font, c.p.text("text", "?"), 20 + boxW / 2, c.h / 2, boxW, c.h * 0.6, s);
}

// One glyph of a digit font; "*" is drawn as a times sign.
void glyphRecipe(DrawContext& c) {
    std::string ch = c.p.text("ch", "0");
    if (ch == "*") ch = "\xC3\x97";  // U+00D7 multiplication sign
    TextStyle s;
    s.fill = c.p.colour("fill", "#FFFFFF");
    s.fillBottom =
        c.p.has("fillBottom") ? c.p.colour("fillBottom", "#FFFFFF") : darken(s.fill, 0.15);
    s.outline = c.p.colour("outline", "ink");
    // A bold outline: digits are shown small (half size on many panels) and
    // over busy boards, and must still read there.
    s.outlineRatio = c.p.number("outlineRatio", 0.16);
    s.shadow = false;
    cairo_t* cr = c.cr;
    cairo_save(cr);
    cairo_select_font_face(cr, c.style.font.c_str(), CAIRO_FONT_SLANT_NORMAL,
                           CAIRO_FONT_WEIGHT_BOLD);
    // Digits and signs share one size per font, fitted to the cell height,
    // so that a label's characters line up.
    double size = c.h * 0.78;
    cairo_set_font_size(cr, size);
    cairo_text_extents_t e;
    cairo_text_extents(cr, ch.c_str(), &e);
    double outline = 2 * s.outlineRatio * size;
    // Shrinks a glyph that is too wide for its cell and never enlarges one. In a 40 by 50 cell the
    // size is 39 and the default outline 12.48, leaving 26.52; a glyph with an advance of 30 is
    // scaled by 0.884. The lower bound of 1 avoids a division by zero. The cell must be wider than
    // the outline plus 1, or the scale is not positive.
    double scale = std::min(1.0, (c.w - outline - 1) / std::max(1.0, e.x_advance));
    size *= scale;
    cairo_set_font_size(cr, size);
    // The glyph is measured again because the centring below needs its bearing and width at the
    // final size.
    cairo_text_extents(cr, ch.c_str(), &e);
    // Baseline fixed for every glyph of the font, so that "." sits low and ":" mid-height.
    double baseline = c.h * 0.5 + size * 0.36;
    // Centres the visible ink, not the advance width: the left bearing is taken off along with
    // half the ink's width.
    cairo_move_to(cr, c.w / 2 - (e.x_bearing + e.width / 2), baseline);
    cairo_text_path(cr, ch.c_str());
    cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
    setSource(cr, s.outline);
    cairo_set_line_width(cr, outline);
    // The outline goes first and the fill then covers its inner half, so the visible border is
    // half the stroke width. The path is kept for that fill.
    cairo_stroke_preserve(cr);
    // The gradient is tied to the cell, from 15% to 85% of its height, and not to the glyph's own
    // bounds, so the characters of a font are shaded alike at the same height.
    cairo_pattern_t* g = cairo_pattern_create_linear(0, c.h * 0.15, 0, c.h * 0.85);
    cairo_pattern_add_color_stop_rgba(g, 0, s.fill.r, s.fill.g, s.fill.b, s.fill.a);
    cairo_pattern_add_color_stop_rgba(g, 1, s.fillBottom.r, s.fillBottom.g, s.fillBottom.b,
                                      s.fillBottom.a);
    cairo_set_source(cr, g);
    cairo_fill(cr);
    cairo_pattern_destroy(g);
    cairo_restore(cr);
}

}  // namespace

// The key given here is the name a recipe is found under, so a new recipe function needs a line in
// this list. Assigning to a key that is already in the table replaces its entry.
void addInterfaceRecipes(RecipeTable& t) {
    t["button"] = buttonRecipe;
    t["caption"] = captionRecipe;
    t["roundIcon"] = roundIconRecipe;
    t["panel"] = panelRecipe;
    t["panelPiece"] = panelPieceRecipe;
    t["badge"] = badgeRecipe;
    t["switchPart"] = switchPartRecipe;
    t["progress"] = progressRecipe;
    t["checkFlag"] = checkFlagRecipe;
    t["lock"] = lockRecipe;
    t["arrowTag"] = arrowTagRecipe;
    t["redDot"] = redDotRecipe;
    t["levelBadge"] = levelBadgeRecipe;
    t["divider"] = dividerRecipe;
    t["rowLabel"] = rowLabelRecipe;
    t["glyph"] = glyphRecipe;
}

}  // namespace assetgen
