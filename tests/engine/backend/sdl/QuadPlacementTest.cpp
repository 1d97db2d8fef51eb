/*
 * Checks how a picture's transform is turned into a copy SDL can make: a plain rectangle, a
 * mirrored and turned one, or a skewed quad. Transforms come from real nodes and are joined with
 * the design-to-pixel mapping, which turns y upside down. One test compares the chosen kind, flips
 * and angle with a table, others rebuild the resulting corners or rectangle by hand. The last
 * compares the viewport fit with the one the scene runner uses for input.
 */
#include "engine/backend/sdl/QuadPlacement.h"

#include <gtest/gtest.h>

#include <cmath>

#include "engine/backend/sdl/ViewportMapping.h"
#include "engine/core/Node.h"
#include "support/EngineHarness.h"

namespace tide {
namespace {

using Kind = QuadPlacement::Kind;

// Asks a Node for its transform, so the tests use the scene graph's own direction of turning and
// order of scale and turn.
AffineTransform rotationScale(float degrees, float sx, float sy) {
    Node node;
    node.setRotation(degrees);
    node.setScale(sx, sy);
    return node.nodeToParentTransform();
}

// Design space 640 x 960 shown 1:1: y flips.
const AffineTransform kToPixels = designToPixels(Viewport{1, Vec2(), Size(640, 960)});

// The table holds the input transform and picture flags, then the kind, the flips and the
// clockwise angle expected. The y flip of the pixel mapping is not counted as mirroring: the
// identity row expects no flips. A half turn is expected as two flips of an aligned copy, and a
// mirrored turn as a vertical flip with 180 degrees added, which equals a horizontal flip.
TEST(QuadPlacementTest, ChoosesTheCheapestExactCall) {
    struct Case {
        const char* name;
        AffineTransform nodeToWorld;
        bool rotated, flipX, flipY;
        Kind kind;
        bool flipH, flipV;
        double angle;
    };
    // The turn is applied first and the uneven scale after it, which pulls the right angles out of
    // shape. The reverse order, as in "turn with axis scale", still gives a rectangle.
    const AffineTransform skew = AffineTransform{2, 0, 0, 1, 0, 0}.concat(rotationScale(30, 1, 1));
    const Case cases[] = {
        {"identity", {}, false, false, false, Kind::AxisAligned, false, false, 0},
        {"scaled", rotationScale(0, 2, 3), false, false, false, Kind::AxisAligned, false, false, 0},
        {"flipX", {}, false, true, false, Kind::AxisAligned, true, false, 0},
        {"flipY", {}, false, false, true, Kind::AxisAligned, false, true, 0},
        {"negative scale", rotationScale(0, -1, 1), false, false, false, Kind::AxisAligned, true,
         false, 0},
        {"half turn", rotationScale(180, 1, 1), false, false, false, Kind::AxisAligned, true, true,
         0},
        {"quarter turn", rotationScale(90, 1, 1), false, false, false, Kind::Rotated, false, false,
         90},
        {"30 degrees", rotationScale(30, 1, 1), false, false, false, Kind::Rotated, false, false,
         30},
        {"turn with axis scale", rotationScale(-45, 2, 0.5f), false, false, false, Kind::Rotated,
         false, false, -45},
        {"mirrored turn", rotationScale(30, 1, 1), false, true, false, Kind::Rotated, false, true,
         30 + 180},
        // A region stored turned clockwise is turned back by a quarter.
        {"rotated frame", {}, true, false, false, Kind::Rotated, false, false, -90},
        {"rotated frame on a quarter turn", rotationScale(90, 1, 1), true, false, false,
         Kind::AxisAligned, false, false, 0},
        {"rotated frame mirrored", {}, true, true, false, Kind::Rotated, false, true, -90},
        {"skew", skew, false, false, false, Kind::Skewed, false, false, 0},
        {"flattened", rotationScale(0, 1, 0), false, false, false, Kind::Empty, false, false, 0},
    };
    for (const Case& c : cases) {
        const QuadPlacement p = placeQuad(kToPixels.concat(c.nodeToWorld), Rect(0, 0, 60, 40),
                                          c.rotated, c.flipX, c.flipY);
        EXPECT_EQ(p.kind, c.kind) << c.name;
        // Flips and angle are compared only for rectangle copies, and not after a wrong kind,
        // where they would only add noise.
        if (p.kind != c.kind || c.kind == Kind::Skewed || c.kind == Kind::Empty) continue;
        EXPECT_EQ(p.flipHorizontal, c.flipH) << c.name;
        EXPECT_EQ(p.flipVertical, c.flipV) << c.name;
        // Angles are equal modulo a full turn.
        const double diff = std::remainder(p.angle - c.angle, 360.0);
        // For example, -150 against 210 differs by -360, whose remainder is 0, so the two count as
        // the same turn.
        EXPECT_NEAR(diff, 0, 1e-3) << c.name << ": " << p.angle;
    }
}

TEST(QuadPlacementTest, TurnedCopyReproducesEveryCorner) {
    // Rebuild where SDL's mirrored-then-turned copy puts each corner of the
    // region and compare with the exact corners.
    const struct {
        AffineTransform t;
        bool rotated, flipX, flipY;
    } cases[] = {{rotationScale(30, 1, 1), false, false, false},
                 {rotationScale(30, 2, 0.5f), false, true, false},
                 {rotationScale(-120, 1, 1), false, false, true},
                 {{}, true, false, false},
                 {rotationScale(45, 1.5f, 1.5f), true, true, true}};
    for (const auto& c : cases) {
        AffineTransform placed = c.t;
        // Moved away from the origin, so a turn about the wrong point shows up in the corners.
        placed.tx = 300;
        placed.ty = 500;
        const QuadPlacement p =
            placeQuad(kToPixels.concat(placed), Rect(5, 7, 60, 40), c.rotated, c.flipX, c.flipY);
        ASSERT_EQ(p.kind, Kind::Rotated);
        const Rect d = p.destination;
        const double a = p.angle * M_PI / 180;
        const Vec2 centre(d.midX(), d.midY());
        // Takes a point of the picture as fractions of its width and height, (0, 0) being the top
        // left, to its pixel on screen. `destination` is the rectangle before the turn, and the
        // turn is about its centre. Only the vertical flip is applied, as the turned rows of the
        // table above expect no horizontal one.
        auto turned = [&](float s, float t) {
            // Mirroring inside the rectangle, then the clockwise turn (y down).
            if (p.flipVertical) t = 1 - t;
            // Measured from the centre. With y down, an angle of 90 takes (1, 0) to (0, 1), from
            // right to below, which is clockwise.
            const float x = (s - 0.5f) * d.size.width, y = (t - 0.5f) * d.size.height;
            return Vec2(centre.x + float(std::cos(a) * x - std::sin(a) * y),
                        centre.y + float(std::sin(a) * x + std::cos(a) * y));
        };
        // Round the picture from its top left: top right, bottom right, bottom left. `corners`
        // must keep this order however the picture is turned on screen.
        const Vec2 expected[4] = {turned(0, 0), turned(1, 0), turned(1, 1), turned(0, 1)};
        for (int i = 0; i < 4; ++i) {
            EXPECT_NEAR(p.corners[i].x, expected[i].x, 1e-2) << i;
            EXPECT_NEAR(p.corners[i].y, expected[i].y, 1e-2) << i;
        }
    }
}

TEST(QuadPlacementTest, AxisAlignedDestinationIsThePictureInPixels) {
    // At scale 1.5 with bars of 100 pixels on the left.
    const AffineTransform toPixels = designToPixels(Viewport{1.5f, Vec2(100, 0), Size(1160, 1440)});
    AffineTransform at;
    at.tx = 200;
    at.ty = 300;
    const QuadPlacement p =
        placeQuad(toPixels.concat(at), Rect(10, 20, 60, 40), false, false, false);
    ASSERT_EQ(p.kind, Kind::AxisAligned);
    // The left edge is at design x 200 + 10 = 210, so 100 + 315 = 415 pixels.
    EXPECT_FLOAT_EQ(p.destination.minX(), 100 + 1.5f * 210);
    // The top edge in pixels comes from the upper design edge, 300 + 20 + 40 = 360, giving 1440 -
    // 540 = 900.
    EXPECT_FLOAT_EQ(p.destination.minY(), 1440 - 1.5f * 360);
    EXPECT_FLOAT_EQ(p.destination.size.width, 90);
    EXPECT_FLOAT_EQ(p.destination.size.height, 60);
}

// Uneven scale does no harm under a quarter turn, as the axes only change places; nor does the y
// flip of the pixel mapping.
TEST(QuadPlacementTest, RectanglesStayAlignedUnderQuarterTurnsOnly) {
    EXPECT_TRUE(keepsRectanglesAxisAligned(rotationScale(0, 2, 3)));
    EXPECT_TRUE(keepsRectanglesAxisAligned(rotationScale(90, 2, 3)));
    EXPECT_TRUE(keepsRectanglesAxisAligned(rotationScale(-270, 1, 1)));
    EXPECT_TRUE(keepsRectanglesAxisAligned(kToPixels));
    EXPECT_FALSE(keepsRectanglesAxisAligned(rotationScale(10, 1, 1)));
}

TEST(ViewportMappingTest, ShowAllFitMatchesTheSceneRunner) {
    test::EngineHarness harness;
    SceneRunner& runner = harness.engine().runner();
    // The sizes cover an exact fit, bars above and below, bars at the sides and an uneven scale.
    // At 1920 x 1080 the height decides: 1080 / 960 = 1.125, so the scene is 720 wide with 600
    // pixels on each side.
    for (Size frame : {Size(640, 960), Size(720, 1280), Size(1920, 1080), Size(333, 777)}) {
        // Set before anything is read, since the runner's viewport follows from the frame size.
        runner.setFrameSize(frame);
        const Viewport fit = fitShowAll(runner.getVisibleSize(), frame);
        EXPECT_FLOAT_EQ(fit.scale, runner.viewport().scale);
        EXPECT_FLOAT_EQ(fit.offset.x, runner.viewport().offset.x);
        EXPECT_FLOAT_EQ(fit.offset.y, runner.viewport().offset.y);
        // A window point maps back to the design point that lands there.
        const Vec2 design(123, 456);
        const Vec2 pixel = designToPixels(fit).apply(design);
        const Vec2 back = runner.frameToDesign(pixel);
        EXPECT_NEAR(back.x, design.x, 1e-3);
        EXPECT_NEAR(back.y, design.y, 1e-3);
    }
}

}  // namespace
}  // namespace tide
