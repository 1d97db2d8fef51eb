// Recipes for the characters: the panda in all its poses, the nine pets,
// their avatars, and the revive angel with its wings.
#include <algorithm>
#include <cmath>

#include "Painter.h"
#include "Recipes.h"

namespace assetgen {
namespace {

// Draws cartoon characters with cairo and registers the drawings as named recipes. A recipe reads
// its parameters from the DrawContext, works out an animation time t and a size, and calls
// paintPanda or paintPet. Those check the name, turn the pose name and t into a Pose through
// pandaPose or petPose, and pass it to panda or critter, which draw in hundredths of size with the
// origin at the feet. Layers are painted back to front on one shared cairo context, so statement
// order decides what covers what. Path helpers leave a current path that the next fill or stroke
// uses up.
void stroke(cairo_t* cr, const Rgba& c, double width) {
    setSource(cr, c);
    cairo_set_line_width(cr, width);
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
    cairo_stroke(cr);
}

// The defaults are the resting figure, so a pose branch sets just what differs from standing. The
// names in eyes and mouth are compared as strings in paintEyes and paintMouth, where an unlisted
// name ends up as open eyes or a smile.
struct Pose {
    double lift = 0;     // upward offset, in units of size
    double squash = 1;   // vertical scale about the feet
    double lean = 0;     // rotation about the feet, radians
    double armL = 0.35;  // 0 hangs down, pi points straight up
    double armR = 0.35;
    double headTilt = 0;
    std::string eyes = "open";    // open, happy, closed, sad, cross
    std::string mouth = "smile";  // smile, open, frown, o
    bool tears = false;
};

// The two colours are roles, not fixed shades: white paints the eye shape, ink paints the pupil or
// highlight and the brow. Panda passes them in that sense, while critter swaps light and dark to
// get dark eyes with a light glint.
void paintEyes(cairo_t* cr, double cx, double cy, double gap, double r, const Pose& pose,
               const Rgba& ink, const Rgba& white, bool tearsUnder) {
    for (double side : {-1.0, 1.0}) {
        double ex = cx + side * gap;
        cairo_new_path(cr);
        if (pose.eyes == "happy") {
            // Cairo's y axis points down, so angles from 1.15 pi to 1.85 pi run over the top of
            // the circle and give an upward arch. The centre sits 0.4 r lower to keep that arch
            // near the eye's middle.
            cairo_arc(cr, ex, cy + r * 0.4, r, 1.15 * kPi, 1.85 * kPi);
            stroke(cr, white, r * 0.55);
        } else if (pose.eyes == "closed") {
            // The mirrored case: 0.15 pi to 0.85 pi passes through the bottom of the circle, which
            // reads as a lowered lid.
            cairo_arc(cr, ex, cy - r * 0.3, r, 0.15 * kPi, 0.85 * kPi);
            stroke(cr, white, r * 0.55);
        } else if (pose.eyes == "sad") {
            ellipse(cr, ex, cy, r * 0.75, r);
            setSource(cr, white);
            cairo_fill(cr);
            cairo_new_path(cr);
            cairo_move_to(cr, ex - side * r * 1.1, cy - r * 1.5);
            cairo_line_to(cr, ex + side * r * 0.9, cy - r * 1.9);
            stroke(cr, ink, r * 0.4);
        } else if (pose.eyes == "cross") {
            cairo_move_to(cr, ex - r, cy - r);
            cairo_line_to(cr, ex + r, cy + r);
            cairo_move_to(cr, ex + r, cy - r);
            cairo_line_to(cr, ex - r, cy + r);
            stroke(cr, white, r * 0.5);
        } else {
            ellipse(cr, ex, cy, r * 0.8, r);
            setSource(cr, white);
            cairo_fill(cr);
            // The offset is not multiplied by side, so both glints sit up and to the left and the
            // eyes look the same way instead of mirroring each other.
            ellipse(cr, ex - r * 0.25, cy - r * 0.35, r * 0.3, r * 0.3);
            setSource(cr, withAlpha(ink, 0.9));
            cairo_fill(cr);
        }
        // Tears go with any eye style. Every branch above ends in a fill or stroke that empties
        // the path, so the drop starts clean.
        if (pose.tears && tearsUnder) {
            symbolPath(cr, "drop", ex + side * r * 0.6, cy + r * 2.1, r * 1.6);
            fillAndStroke(cr, {0.55, 0.82, 1, 0.95}, {0.2, 0.45, 0.8, 1}, r * 0.2);
        }
    }
}

// Both curved mouths are arcs of radius 0.9 r: the frown takes the top of a circle centred below
// cy, the smile the bottom of one centred above it. Any name other than open, o or frown gives the
// smile.
void paintMouth(cairo_t* cr, double cx, double cy, double r, const Pose& pose, const Rgba& ink) {
    cairo_new_path(cr);
    if (pose.mouth == "open" || pose.mouth == "o") {
        double rx = pose.mouth == "o" ? r * 0.55 : r * 0.9;
        ellipse(cr, cx, cy + r * 0.3, rx, r * 0.7);
        fillAndStroke(cr, {0.7, 0.18, 0.22, 1}, ink, r * 0.25);
    } else if (pose.mouth == "frown") {
        cairo_arc(cr, cx, cy + r * 1.0, r * 0.9, 1.2 * kPi, 1.8 * kPi);
        stroke(cr, ink, r * 0.32);
    } else {
        cairo_arc(cr, cx, cy - r * 0.2, r * 0.9, 0.2 * kPi, 0.8 * kPi);
        stroke(cr, ink, r * 0.32);
    }
}

// An arm as a rounded capsule from the shoulder at angle a (0 = down).
void arm(cairo_t* cr, double sx, double sy, double side, double a, double len, double width,
         const Rgba& fill, const Rgba& ink) {
    // Sine moves the hand outward and cosine moves it down, with side mirroring the x part. For
    // example a = 0 puts the hand straight below the shoulder, pi/2 level with it and pi straight
    // above.
    double ex = sx + side * std::sin(a) * len, ey = sy + std::cos(a) * len;
    cairo_new_path(cr);
    cairo_move_to(cr, sx, sy);
    cairo_line_to(cr, ex, ey);
    // The outline is a wider line underneath: 3 extra units of width leave 1.5 showing on each
    // side once the fill colour is stroked over it. Stroking clears the path, so the same segment
    // has to be laid down again.
    stroke(cr, ink, width + 3);
    cairo_move_to(cr, sx, sy);
    cairo_line_to(cr, ex, ey);
    stroke(cr, fill, width);
}

// Maps a pose name and t, from 0 to 1, to a Pose. Some poses follow t smoothly, others flip
// between two drawings on frameParity, which is 0 or 1. A name without a branch, such as stand,
// returns the default Pose.
Pose pandaPose(const std::string& pose, double t, int frameParity) {
    Pose p;
    if (pose == "jump") {
        if (t < 0.2) {
            // The crouch before take-off: squash falls from 1 at t = 0 towards 0.88 at t = 0.2.
            p.squash = 1 - 0.6 * t;
            p.armL = p.armR = 0.6;
        } else if (t < 0.8) {
            // Rescales the airborne part of t to 0..1. Lift and lean are sines that are zero at
            // both ends, so the feet leave and meet the ground without a jump; lift peaks at 0.2
            // of size when t = 0.5.
            double u = (t - 0.2) / 0.6;
            p.lift = 0.2 * std::sin(kPi * u);
            p.armL = p.armR = 2.4 + 0.3 * std::sin(u * 4 * kPi);
            p.eyes = "happy";
            p.mouth = "open";
            p.lean = 0.15 * std::sin(u * 2 * kPi);
        } else {
            // The landing starts slightly squashed and ends at squash 1 and arm angle 0.35, which
            // are the default values, so the last frame matches the standing figure.
            double u = (t - 0.8) / 0.2;
            p.squash = 0.9 + 0.1 * u;
            p.armL = p.armR = 0.8 - 0.45 * u;
        }
    } else if (pose == "throwRight" || pose == "throwLeft" || pose == "throwUp") {
        // Frames 4..7 of 7: wind up, release, follow through, recover.
        static const double armSwing[4] = {2.9, 2.1, 1.3, 0.6};
        // Turns t back into a frame number. With 7 frames, frame 5 gives t = 5/7, which rounds to
        // 5 and yields step 1, the release; frames 1 to 3 clamp to -1, the idle stance. Rounding
        // rather than truncating keeps a product such as 4.9999 from slipping back a frame, and
        // the upper clamp keeps the index inside armSwing.
        int step = std::clamp(static_cast<int>(std::lround(t * 7)) - 4, -1, 3);
        double a = step < 0 ? 0.35 : armSwing[step];
        double lean = step < 0 ? 0.05 : 0.12 * (step == 1 ? 1.5 : 1.0);
        p.eyes = step == 1 ? "happy" : "open";
        p.mouth = step == 1 ? "open" : "smile";
        if (pose == "throwUp") {
            p.armL = p.armR = step < 0 ? 0.35 : std::min(3.0, a + 0.1);
        } else {
            double side = pose == "throwRight" ? 1 : -1;
            // A positive angle turns clockwise on screen, so the body tips to the right for
            // throwRight, the same side as the swinging arm.
            p.lean = side * lean;
            (side > 0 ? p.armR : p.armL) = a;
            (side > 0 ? p.armL : p.armR) = 0.5;
        }
    } else if (pose == "catch") {
        // Both angles are close to pi/2, so the arms stay stretched out sideways and twitch a
        // little from frame to frame.
        p.armL = p.armR = frameParity ? 1.75 : 1.55;
        p.mouth = frameParity ? "o" : "smile";
    } else if (pose == "failure") {
        // Three stages share this pose: a shocked start up to t = 0.25, crying with waving arms up
        // to 0.7, then a slump in which squash sinks to 0.88 and the head tips by 0.12 radians.
        if (t < 0.25) {
            p.eyes = "cross";
            p.mouth = "o";
            p.armL = p.armR = 2.3 + (frameParity ? 0.2 : 0);
            p.lift = 0.03 * frameParity;
        } else if (t < 0.7) {
            p.eyes = "sad";
            p.tears = true;
            p.mouth = "open";
            p.armL = frameParity ? 2.7 : 2.5;
            p.armR = frameParity ? 2.5 : 2.7;
            p.headTilt = 0.08 * (frameParity ? 1 : -1);
        } else {
            double u = (t - 0.7) / 0.3;
            p.eyes = "closed";
            p.tears = true;
            p.mouth = "frown";
            p.squash = 1 - 0.12 * u;
            p.headTilt = 0.12 * u;
            p.armL = p.armR = 0.15;
        }
    } else if (pose == "cheer" || pose == "levelUp") {
        // The absolute value turns one sine period into two hops per cycle. The arms swing with
        // opposite signs, so one rises as the other drops.
        p.lift = 0.1 * std::fabs(std::sin(t * 2 * kPi));
        p.armL = 2.6 + 0.35 * std::sin(t * 4 * kPi);
        p.armR = 2.6 - 0.35 * std::sin(t * 4 * kPi);
        p.eyes = "happy";
        p.mouth = "open";
    } else if (pose == "wave") {
        p.armR = 2.5 + 0.45 * std::sin(t * 2 * kPi);
        p.eyes = "happy";
        p.lean = 0.04 * std::sin(t * 2 * kPi);
    } else if (pose == "hold") {
        p.armL = p.armR = 1.2;
        p.eyes = "happy";
        p.mouth = "open";
    } else if (pose == "angel") {
        p.armL = p.armR = 1.9;
        p.eyes = "happy";
    }
    return p;
}

void panda(DrawContext& c, double cx, double baseY, double size, const Pose& pose) {
    cairo_t* cr = c.cr;
    Rgba ink = c.ink(), black{0.13, 0.12, 0.15, 1}, white{1, 1, 1, 1}, cream{0.98, 0.96, 0.92, 1};
    // One u is a hundredth of size. The ears reach up to -99 u (head centre -68, ear centre -21,
    // radius 10), so size is about the height of the standing panda. The line width has a floor of
    // 1.5 so that small drawings keep a visible outline.
    double u = size / 100, line = std::max(1.5, 2.2 * u);
    cairo_save(cr);
    // Cairo applies these to a point in reverse: squash first, then lean, then the move to the
    // feet. As the origin is at the feet, squashing and leaning leave the ground contact in place.
    cairo_translate(cr, cx, baseY - pose.lift * size);
    cairo_rotate(cr, pose.lean);
    cairo_scale(cr, 1, pose.squash);
    // Feet, arms (behind the body when hanging), body, head.
    for (double side : {-1.0, 1.0}) {
        ellipse(cr, side * 15 * u, -8 * u, 12 * u, 8.5 * u);
        fillAndStroke(cr, black, ink, line);
    }
    ellipse(cr, 0, -31 * u, 27 * u, 25 * u);
    fillAndStroke(cr, cream, ink, line);
    ellipse(cr, 0, -27 * u, 17 * u, 15 * u);
    setSource(cr, white);
    cairo_fill(cr);
    // Painted after the body and before the head, so the arms lie over the belly, and a raised arm
    // passes behind the head where the two overlap.
    arm(cr, -19 * u, -43 * u, -1, pose.armL, 22 * u, 12 * u, black, ink);
    arm(cr, 19 * u, -43 * u, 1, pose.armR, 22 * u, 12 * u, black, ink);
    // A nested save moves the origin to the head's centre, so headTilt turns ears, face and head
    // together without moving the body.
    cairo_save(cr);
    cairo_translate(cr, 0, -68 * u);
    cairo_rotate(cr, pose.headTilt);
    for (double side : {-1.0, 1.0}) {
        ellipse(cr, side * 21 * u, -21 * u, 10 * u, 10 * u);
        fillAndStroke(cr, black, ink, line);
    }
    ellipse(cr, 0, 0, 29 * u, 26 * u);
    cairo_pattern_t* g = cairo_pattern_create_radial(-8 * u, -10 * u, 2 * u, 0, 0, 30 * u);
    cairo_pattern_add_color_stop_rgba(g, 0, 1, 1, 1, 1);
    cairo_pattern_add_color_stop_rgba(g, 1, 0.9, 0.89, 0.86, 1);
    cairo_set_source(cr, g);
    // Preserving the path lets the same ellipse be outlined two lines later. The context holds its
    // own reference to the gradient, so ours can be released straight after the fill.
    cairo_fill_preserve(cr);
    cairo_pattern_destroy(g);
    stroke(cr, ink, line);
    for (double side : {-1.0, 1.0}) {
        // The dark patches are centred where paintEyes puts the eyes, 11 u to each side and 2 u
        // up. Change both together or the eyes will drift off their patches.
        ellipse(cr, side * 11 * u, -2 * u, 8 * u, 10 * u, side * 0.55);
        setSource(cr, black);
        cairo_fill(cr);
        ellipse(cr, side * 19 * u, 9 * u, 5 * u, 3 * u);
        setSource(cr, {1, 0.55, 0.6, 0.55});
        cairo_fill(cr);
    }
    Pose facePose = pose;
    paintEyes(cr, 0, -2 * u, 11 * u, 3.6 * u, facePose, black, white, true);
    ellipse(cr, 0, 8 * u, 4.5 * u, 3 * u);
    setSource(cr, black);
    cairo_fill(cr);
    paintMouth(cr, 0, 13 * u, 4 * u, pose, black);
    cairo_restore(cr);
    cairo_restore(cr);
}

struct Critter {
    Rgba body;
    Rgba belly;
    Rgba accent;
};

// The order is body, belly, accent. Accent has a different use for each kind, for instance the
// lion's mane, the snail's shell and the pig's snout. A name not listed gets plain greys.
Critter critterColours(const std::string& kind) {
    if (kind == "dinosaur")
        return {{0.45, 0.78, 0.33, 1}, {0.93, 0.95, 0.6, 1}, {0.2, 0.55, 0.25, 1}};
    if (kind == "crab") return {{0.93, 0.36, 0.27, 1}, {1, 0.78, 0.66, 1}, {0.75, 0.2, 0.15, 1}};
    if (kind == "lion") return {{0.98, 0.76, 0.3, 1}, {1, 0.92, 0.7, 1}, {0.85, 0.45, 0.15, 1}};
    if (kind == "rabbit") return {{0.97, 0.96, 0.95, 1}, {1, 1, 1, 1}, {1, 0.6, 0.72, 1}};
    if (kind == "snail") return {{0.8, 0.9, 0.5, 1}, {0.93, 0.97, 0.75, 1}, {0.65, 0.42, 0.25, 1}};
    if (kind == "feifei") return {{1, 0.62, 0.79, 1}, {1, 0.88, 0.93, 1}, {0.95, 0.35, 0.6, 1}};
    if (kind == "kaola") return {{0.62, 0.65, 0.7, 1}, {0.88, 0.89, 0.92, 1}, {0.35, 0.35, 0.4, 1}};
    if (kind == "pig") return {{1, 0.7, 0.76, 1}, {1, 0.86, 0.88, 1}, {0.9, 0.45, 0.55, 1}};
    if (kind == "seed") return {{0.75, 0.52, 0.3, 1}, {0.9, 0.72, 0.5, 1}, {0.35, 0.7, 0.3, 1}};
    return {{0.7, 0.7, 0.7, 1}, {0.9, 0.9, 0.9, 1}, {0.4, 0.4, 0.4, 1}};
}

// The moving poses use sines of 2 pi t, so t = 0 and t = 1 give the same drawing and the animation
// loops. Arms start at 0.6 for all pets, and a pose name without a branch keeps that stance.
Pose petPose(const std::string& pose, double t) {
    Pose p;
    p.armL = p.armR = 0.6;
    if (pose == "normal") {
        p.squash = 1 + 0.04 * std::sin(t * 2 * kPi);
    } else if (pose == "walk") {
        p.lean = 0.12 * std::sin(t * 2 * kPi);
        p.lift = 0.04 * std::fabs(std::sin(t * 2 * kPi));
        p.armL = 0.6 + 0.5 * std::sin(t * 2 * kPi);
        p.armR = 0.6 - 0.5 * std::sin(t * 2 * kPi);
    } else if (pose == "allclear") {
        p.lift = 0.12 * std::fabs(std::sin(t * 2 * kPi));
        // An arm angle of 2.5 also works as a signal: critter tests armL > 2 to raise the crab's
        // claws and feifei's side shapes, which don't go through arm(). Walking peaks at 1.1, so
        // it doesn't trigger them.
        p.armL = p.armR = 2.5;
        p.eyes = "happy";
        p.mouth = "open";
    } else if (pose == "lose") {
        p.eyes = "sad";
        p.tears = true;
        p.mouth = "frown";
        p.squash = 0.95;
        p.headTilt = 0.06 * std::sin(t * 2 * kPi);
        p.armL = p.armR = 0.15;
    }
    return p;
}

// The pets are round chibi creatures told apart by colour and features.
void critter(DrawContext& c, const std::string& kind, double cx, double baseY, double size,
             const Pose& pose) {
    cairo_t* cr = c.cr;
    Rgba ink = c.ink();
    Critter col = critterColours(kind);
    double u = size / 100, line = std::max(1.5, 2.2 * u);
    double by = -44 * u, br = 36 * u;  // body centre and radius, relative to the feet
    cairo_save(cr);
    cairo_translate(cr, cx, baseY - pose.lift * size);
    cairo_rotate(cr, pose.lean);
    cairo_scale(cr, 1, pose.squash);
    // Pets have no separate head, so the tilt turns the whole creature about its feet.
    cairo_rotate(cr, pose.headTilt);
    // Features behind the body.
    if (kind == "dinosaur") {
        for (int i = 0; i < 4; ++i) {
            // Four angles from -2.3 to -0.95 radians spread the spikes over the top of the body,
            // -pi/2 being straight up. Their tips reach past the outline, while the body painted
            // later covers the inner edges.
            double a = -2.3 + i * 0.45, x = br * std::cos(a), y = by + br * std::sin(a);
            cairo_new_path(cr);
            cairo_move_to(cr, x * 0.9 - 6 * u, y * 0.98 + 4 * u);
            cairo_line_to(cr, x * 1.25, by + (y - by) * 1.3);
            cairo_line_to(cr, x * 0.9 + 6 * u, y * 0.98 + 4 * u);
            cairo_close_path(cr);
            fillAndStroke(cr, col.accent, ink, line);
        }
        cairo_new_path(cr);
        cairo_move_to(cr, 25 * u, -18 * u);
        cairo_curve_to(cr, 45 * u, -14 * u, 50 * u, -24 * u, 47 * u, -34 * u);
        cairo_curve_to(cr, 40 * u, -22 * u, 32 * u, -28 * u, 26 * u, -32 * u);
        cairo_close_path(cr);
        fillAndStroke(cr, col.body, ink, line);
    } else if (kind == "crab") {
        for (double side : {-1.0, 1.0}) {
            double ax = side * (br + 4 * u), ay = by - (pose.armL > 2 ? 28 : 12) * u;
            ellipse(cr, ax, ay, 11 * u, 13 * u, side * 0.3);
            fillAndStroke(cr, col.body, ink, line);
            cairo_new_path(cr);
            cairo_move_to(cr, ax, ay - 13 * u);
            cairo_line_to(cr, ax + side * 3 * u, ay - 2 * u);
            stroke(cr, ink, line);
            cairo_new_path(cr);
            cairo_move_to(cr, side * 12 * u, by - br + 6 * u);
            cairo_line_to(cr, side * 14 * u, by - br - 8 * u);
            stroke(cr, ink, line * 1.2);
            for (int leg = 0; leg < 2; ++leg) {
                cairo_new_path(cr);
                cairo_move_to(cr, side * (br - 6 * u), by + (10 + leg * 10) * u);
                cairo_line_to(cr, side * (br + 6 * u), by + (18 + leg * 10) * u);
                stroke(cr, ink, line * 1.5);
            }
        }
    } else if (kind == "lion") {
        // Both radii, 1.3 and 1.05 times br, are larger than the body's, so the accent colour
        // still shows all the way round after the body is painted on top.
        starPath(cr, 0, by, br * 1.3, br * 1.05, 12, 0);
        fillAndStroke(cr, col.accent, ink, line);
    } else if (kind == "rabbit") {
        for (double side : {-1.0, 1.0}) {
            // The ear's centre is 16 u above the body top and its half-length is 22 u, so the root
            // reaches about 6 u into the body and is hidden by it.
            ellipse(cr, side * 13 * u, by - br - 16 * u, 8 * u, 22 * u, side * 0.15);
            fillAndStroke(cr, col.body, ink, line);
            ellipse(cr, side * 13 * u, by - br - 14 * u, 4 * u, 15 * u, side * 0.15);
            setSource(cr, col.accent);
            cairo_fill(cr);
        }
    } else if (kind == "snail") {
        {
            double sx = 14 * u, sy = by - 6 * u, sr = 30 * u;
            ellipse(cr, sx, sy, sr, sr);
            fillAndStroke(cr, col.accent, ink, line);
            cairo_new_path(cr);
            for (int i = 0; i <= 60; ++i) {
                // The spiral turns 60 * 0.22 = 13.2 radians, a little over two turns. Dividing by
                // 66 rather than 60 stops the radius at about a eleventh of its start value
                // instead of zero, so the line ends short of the centre.
                double a = i * 0.22, rr = sr * 0.85 * (1 - i / 66.0);
                double x = sx + rr * std::cos(a), y = sy + rr * std::sin(a);
                if (i == 0)
                    cairo_move_to(cr, x, y);
                else
                    cairo_line_to(cr, x, y);
            }
            stroke(cr, darken(col.accent, 0.4), line);
        }
        for (double side : {-1.0, 1.0}) {
            cairo_new_path(cr);
            cairo_move_to(cr, -20 * u + side * 5 * u, by - 14 * u);
            cairo_line_to(cr, -22 * u + side * 9 * u, by - 40 * u);
            stroke(cr, ink, line);
            ellipse(cr, -22 * u + side * 9 * u, by - 42 * u, 3.5 * u, 3.5 * u);
            setSource(cr, ink);
            cairo_fill(cr);
        }
    } else if (kind == "feifei") {
        for (double side : {-1.0, 1.0}) {
            ellipse(cr, side * (br + 2 * u), by + 4 * u, 10 * u, 18 * u,
                    side * (pose.armL > 2 ? -0.9 : 0.4));
            fillAndStroke(cr, col.accent, ink, line);
        }
        for (int i = -1; i <= 1; ++i) {
            ellipse(cr, i * 6 * u, by - br - 4 * u, 3.5 * u, 10 * u, i * 0.4);
            fillAndStroke(cr, col.accent, ink, line * 0.8);
        }
    } else if (kind == "kaola") {
        for (double side : {-1.0, 1.0}) {
            ellipse(cr, side * (br - 2 * u), by - br + 8 * u, 16 * u, 16 * u);
            fillAndStroke(cr, col.body, ink, line);
            ellipse(cr, side * (br - 2 * u), by - br + 8 * u, 9 * u, 9 * u);
            setSource(cr, {1, 0.8, 0.85, 1});
            cairo_fill(cr);
        }
    } else if (kind == "pig") {
        for (double side : {-1.0, 1.0}) {
            cairo_new_path(cr);
            cairo_move_to(cr, side * 10 * u, by - br + 4 * u);
            cairo_line_to(cr, side * 26 * u, by - br - 6 * u);
            cairo_line_to(cr, side * 28 * u, by - br + 14 * u);
            cairo_close_path(cr);
            fillAndStroke(cr, col.body, ink, line);
        }
    } else if (kind == "seed") {
        cairo_new_path(cr);
        cairo_move_to(cr, 0, by - br + 2 * u);
        cairo_curve_to(cr, -2 * u, by - br - 10 * u, 0, by - br - 14 * u, 0, by - br - 16 * u);
        stroke(cr, col.accent, line * 1.6);
        for (double side : {-1.0, 1.0}) {
            ellipse(cr, side * 10 * u, by - br - 20 * u, 11 * u, 6 * u, side * -0.5);
            fillAndStroke(cr, col.accent, ink, line);
        }
    }
    // Feet, body, belly.
    for (double side : {-1.0, 1.0}) {
        ellipse(cr, side * 14 * u, -6 * u, 10 * u, 6.5 * u);
        fillAndStroke(cr, darken(col.body, 0.1), ink, line);
    }
    // Either branch leaves the body outline as the current path, which the gradient fill and the
    // outline stroke below both use. The seed gets a pointed top, the others an ellipse.
    if (kind == "seed") {
        cairo_new_path(cr);
        cairo_move_to(cr, 0, by - br - 2 * u);
        cairo_curve_to(cr, br * 0.9, by - br * 0.8, br * 1.05, by + br * 0.6, 0, by + br);
        cairo_curve_to(cr, -br * 1.05, by + br * 0.6, -br * 0.9, by - br * 0.8, 0, by - br - 2 * u);
        cairo_close_path(cr);
    } else {
        ellipse(cr, 0, by, br, br * 0.95);
    }
    // The inner circle is shifted up and to the left, which places the light spot there; the
    // colour then passes through the plain body shade at 0.55 to a darker edge.
    cairo_pattern_t* g =
        cairo_pattern_create_radial(-br * 0.3, by - br * 0.4, br * 0.1, 0, by, br * 1.1);
    cairo_pattern_add_color_stop_rgba(g, 0, lighten(col.body, 0.45).r, lighten(col.body, 0.45).g,
                                      lighten(col.body, 0.45).b, 1);
    cairo_pattern_add_color_stop_rgba(g, 0.55, col.body.r, col.body.g, col.body.b, 1);
    cairo_pattern_add_color_stop_rgba(g, 1, darken(col.body, 0.2).r, darken(col.body, 0.2).g,
                                      darken(col.body, 0.2).b, 1);
    cairo_set_source(cr, g);
    cairo_fill_preserve(cr);
    cairo_pattern_destroy(g);
    stroke(cr, ink, line);
    ellipse(cr, 0, by + br * 0.45, br * 0.55, br * 0.38);
    setSource(cr, withAlpha(col.belly, 0.85));
    cairo_fill(cr);
    // Little arms.
    if (kind != "crab" && kind != "feifei" && kind != "snail") {
        arm(cr, -br * 0.8, by + 6 * u, -1, pose.armL, 14 * u, 8 * u, col.body, ink);
        arm(cr, br * 0.8, by + 6 * u, 1, pose.armR, 14 * u, 8 * u, col.body, ink);
    }
    // The face.
    Rgba dark{0.15, 0.1, 0.1, 1};
    double faceY = by - 6 * u;
    // Light and dark are passed the other way round from the panda: the eye shapes come out dark
    // and the glint white, to stand out on a coloured body.
    paintEyes(cr, 0, faceY, 12 * u, 5 * u, pose, {1, 1, 1, 1}, dark, true);
    for (double side : {-1.0, 1.0}) {
        ellipse(cr, side * 22 * u, faceY + 10 * u, 5 * u, 3 * u);
        setSource(cr, {1, 0.45, 0.55, 0.45});
        cairo_fill(cr);
    }
    if (kind == "pig") {
        ellipse(cr, 0, faceY + 11 * u, 10 * u, 7 * u);
        fillAndStroke(cr, col.accent, ink, line);
        for (double side : {-1.0, 1.0}) {
            ellipse(cr, side * 3.5 * u, faceY + 11 * u, 2 * u, 3 * u);
            setSource(cr, dark);
            cairo_fill(cr);
        }
    } else if (kind == "kaola") {
        ellipse(cr, 0, faceY + 8 * u, 7 * u, 9 * u);
        setSource(cr, col.accent);
        cairo_fill(cr);
    } else if (kind == "feifei") {
        cairo_new_path(cr);
        cairo_move_to(cr, -6 * u, faceY + 6 * u);
        cairo_line_to(cr, 6 * u, faceY + 6 * u);
        cairo_line_to(cr, 0, faceY + 15 * u);
        cairo_close_path(cr);
        fillAndStroke(cr, {1, 0.65, 0.2, 1}, ink, line * 0.8);
    } else if (kind == "rabbit" || kind == "lion") {
        ellipse(cr, 0, faceY + 7 * u, 3.5 * u, 2.5 * u);
        setSource(cr, kind == "rabbit" ? col.accent : darken(col.accent, 0.3));
        cairo_fill(cr);
    }
    // The pig's snout and feifei's beak cover the spot where the mouth would go, so for these two
    // the pose shows in the eyes and limbs, not in the mouth.
    if (kind != "pig" && kind != "feifei") paintMouth(cr, 0, faceY + 12 * u, 4 * u, pose, dark);
    cairo_restore(cr);
}

// Recolours every pixel of the target surface, including whatever was painted before the pet. It
// needs an image surface with 32-bit premultiplied pixels and alpha in the top byte.
void greyOut(DrawContext& c) {
    cairo_surface_t* s = cairo_get_target(c.cr);
    // Pending drawing must reach memory before the pixels are read, and cairo must be told
    // afterwards that they changed, hence the mark_dirty call at the end.
    cairo_surface_flush(s);
    unsigned char* data = cairo_image_surface_get_data(s);
    int stride = cairo_image_surface_get_stride(s);
    int w = cairo_image_surface_get_width(s), h = cairo_image_surface_get_height(s);
    for (int y = 0; y < h; ++y) {
        // Rows are found by stride, in bytes, because cairo may pad a row beyond its visible
        // pixels.
        uint32_t* row = reinterpret_cast<uint32_t*>(data + y * stride);
        for (int x = 0; x < w; ++x) {
            uint32_t p = row[x];
            uint32_t a = p >> 24, r = (p >> 16) & 255, g = (p >> 8) & 255, b = p & 255;
            // The weights add up to 256, so the shift by 8 gives a weighted mean that can't exceed
            // the largest channel. Opaque pure red gives 255 * 77 >> 8 = 76, which the next step
            // darkens to 57.
            uint32_t grey = (r * 77 + g * 150 + b * 29) >> 8;
            grey = grey * 3 / 4;  // premultiplied: stays below alpha
            row[x] = (a << 24) | (grey << 16) | (grey << 8) | grey;
        }
    }
    cairo_surface_mark_dirty(s);
}

void pandaRecipe(DrawContext& c) {
    int frame = c.p.integer("frame", 1), frames = std::max(1, c.p.integer("frames", 1));
    // Frames count from 1, so the last one reaches t = 1 and a one-shot move such as the jump
    // finishes at rest. A single frame uses t = 0.
    double t = frames > 1 ? static_cast<double>(frame) / frames : 0;
    double size = c.h * c.p.number("scale", 0.8);
    paintPanda(c, c.w / 2, c.h - c.h * 0.03, size, c.p.text("pose", "stand"), t, frame);
}

void petRecipe(DrawContext& c) {
    int frame = c.p.integer("frame", 1), frames = std::max(1, c.p.integer("frames", 1));
    // Unlike the panda, t starts at 0 and stops one step short of 1. With 4 frames it runs 0,
    // 0.25, 0.5, 0.75, so the loop doesn't show the same drawing twice at the seam.
    double t = static_cast<double>(frame - 1) / frames;
    double size = std::min(c.w, c.h) * c.p.number("scale", 0.7);
    paintPet(c, c.p.text("pet", "pig"), c.w / 2, c.h * 0.96, size, c.p.text("pose", "normal"), t,
             c.p.flag("grey", false));
}

// A round portrait: the pet's face in a framed disc.
void avatarRecipe(DrawContext& c) {
    cairo_t* cr = c.cr;
    double cx = c.w / 2, cy = c.h / 2, r = std::min(c.w, c.h) / 2 - 2;
    glossyBall(cr, cx, cy, r, c.p.colour("colour", "#BFE6FF"), c.ink(), 3);
    cairo_save(cr);
    cairo_new_path(cr);
    // The clip circle lies 3 units inside the disc's edge, so the pet can't paint over the frame.
    // The restore at the end lifts the clip again.
    cairo_arc(cr, cx, cy, r - 3, 0, 2 * kPi);
    cairo_clip(cr);
    std::string pet = c.p.text("pet", "");
    if (pet.empty()) {
        paintSymbol(cr, "question", cx, cy, r * 1.1, {1, 1, 1, 1}, c.ink());
    } else {
        // The pet is deliberately too big for the disc. At size 2.1 r the feet are 1.15 r below
        // the centre, outside the clip, while the eyes land about 0.1 r below the centre.
        paintPet(c, pet, cx, cy + r * 1.15, r * 2.1, "normal", 0, false);
    }
    cairo_restore(cr);
}

// The revive angel: a happy panda with a halo (the wings are separate).
void angelRecipe(DrawContext& c) {
    cairo_t* cr = c.cr;
    double size = c.h * 0.78;
    softGlow(cr, c.w / 2, c.h / 2, c.w / 2, {1, 0.95, 0.6, 0.45});
    paintPanda(c, c.w / 2, c.h * 0.97, size, "angel", 0);
    cairo_new_path(cr);
    cairo_save(cr);
    cairo_translate(cr, c.w / 2, c.h * 0.1);
    cairo_scale(cr, c.w * 0.22, c.h * 0.06);
    cairo_arc(cr, 0, 0, 1, 0, 2 * kPi);
    // Restoring before the stroke matters: the path keeps its stretched oval shape, but the pen
    // returns to normal scale, so the ring has an even thickness.
    cairo_restore(cr);
    stroke(cr, {1, 0.85, 0.25, 1}, c.h * 0.035);
}

void wingsRecipe(DrawContext& c) {
    cairo_t* cr = c.cr;
    // Frame 1 is the raised position and any other number the lowered one.
    bool up = c.p.integer("frame", 1) == 1;
    for (double side : {-1.0, 1.0}) {
        double cx = c.w / 2 + side * c.w * 0.26, cy = c.h * 0.55;
        for (int i = 0; i < 3; ++i) {
            // Multiplying by side mirrors the fan. Each further feather turns by 0.35, moves
            // outward and gets narrower, stepping up when the wings are raised and down when they
            // are lowered.
            double a = side * (up ? -0.5 : 0.3) + side * i * 0.35;
            ellipse(cr, cx + side * i * c.w * 0.05, cy + (up ? -1 : 1) * i * c.h * 0.06,
                    c.w * (0.2 - i * 0.03), c.h * 0.2, a);
            fillAndStroke(cr, {1, 1, 1, 0.95}, withAlpha(c.ink(), 0.6), 2);
        }
    }
}

// A panda holding a heap of coins or gems (the prize pop-up).
void pandaHoldRecipe(DrawContext& c) {
    std::string item = c.p.text("item", "gold");
    double size = c.h * 0.88;
    softGlow(c.cr, c.w / 2, c.h * 0.55, c.w * 0.5, {1, 0.92, 0.5, 0.5});
    paintPanda(c, c.w / 2, c.h * 0.98, size, "hold", 0);
    for (int i = 0; i < 6; ++i) {
        // The offset i - 2.5 centres six items, from -0.25 to 0.25 of size, and every second one
        // sits 0.07 of size higher to suggest a heap. They are painted after the panda, so they
        // lie in front of it.
        double x = c.w / 2 + (i - 2.5) * size * 0.1, y = c.h * 0.72 - (i % 2) * size * 0.07;
        if (item == "ruby")
            paintGem(c, x, y, size * 0.09, 0.3);
        else
            paintCoin(c, x, y, size * 0.085, 0.15 * (i % 3));
    }
}

}  // namespace

void paintPanda(DrawContext& c, double cx, double baseY, double size, const std::string& pose,
                double t, int frame) {
    // A new pose needs an entry here as well as a branch in pandaPose. Stand is listed without a
    // branch because it is the default Pose.
    static const char* const known[] = {"stand",   "jump",  "throwRight", "throwLeft",
                                        "throwUp", "catch", "failure",    "cheer",
                                        "levelUp", "wave",  "hold",       "angel"};
    if (std::find(std::begin(known), std::end(known), pose) == std::end(known))
        c.p.problem("unknown panda pose \"" + pose + "\"");
    panda(c, cx, baseY, size, pandaPose(pose, t, frame % 2));
}

void paintPet(DrawContext& c, const std::string& kind, double cx, double baseY, double size,
              const std::string& pose, double t, bool grey) {
    // A new pet has to be added here, in critterColours and, for its own features, in critter. The
    // pose name isn't checked against a list.
    static const char* const kinds[] = {"dinosaur", "crab",  "lion", "rabbit", "snail",
                                        "feifei",   "kaola", "pig",  "seed"};
    if (std::find(std::begin(kinds), std::end(kinds), kind) == std::end(kinds))
        c.p.problem("unknown pet \"" + kind + "\"");
    critter(c, kind, cx, baseY, size, petPose(pose, t));
    if (grey) greyOut(c);
}

// The recipe functions live in the unnamed namespace, so other files reach them through the
// entries made here.
void addCharacterRecipes(RecipeTable& t) {
    t["panda"] = pandaRecipe;
    t["pet"] = petRecipe;
    t["avatar"] = avatarRecipe;
    t["angel"] = angelRecipe;
    t["wings"] = wingsRecipe;
    t["pandaHold"] = pandaHoldRecipe;
}

}  // namespace assetgen
