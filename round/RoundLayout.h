#pragma once

#include "engine/base/Geometry.h"

// Where the round screen puts things: the depths and tags of its nodes, the
// shooter's slots, the aiming and swap areas, and the heights and reaches a
// shot is tested against. The round builds its screen from these values and
// the built-in player reads the screen with them, so each is written once,
// here. Board cells are in BoardGeometry.h. All in board (= design) units.
namespace RoundLayout {

// ---- Children of the round layer ----
// Depths.
constexpr int kBackgroundZOrder = 0;
constexpr int kBoardLayerZOrder = 1;
constexpr int kPauseLayerZOrder = 10;  // the pause layer or the revive panel
constexpr int kOpeningMaskZOrder = 1000;
// Tags.
constexpr int kBackgroundTag = 100;
constexpr int kOpeningMaskTag = 1234;
constexpr int kPetPanelTag = 10101;    // on the opening mask
constexpr int kPetPanelZOrder = 20;    // on the opening mask
constexpr int kPauseLayerTag = 12312;  // the pause layer or the revive panel: one at a time
constexpr int kLeftFireWorksTag = 1;   // on the background, while the fever look is on
constexpr int kRightFireWorksTag = 2;

// ---- Children of the board layer, bottom to top ----
// Unlisted scenery, the board's bubbles and the power and colour buttons sit
// at depth 0.
constexpr int kWarningLineZOrder = 200;
constexpr int kShooterZOrder = 1000;  // the bubble to fire and the bench bubble
constexpr int kAimLineZOrder = 1001;
// The top scenery, the pause button and the score display.
constexpr int kTopBarZOrder = 2000;
// What leaves the board or passes over it: popping, blasting and falling
// bubbles, the big duck, the all-clear, slow-down and revive banners.
constexpr int kAirZOrder = 3000;
constexpr int kFlyingZOrder = 3001;  // the shot in flight, a waiting last-crazy bubble
constexpr int kGameOverZOrder = 3100;
constexpr int kBubbleScoreZOrder = 4000;  // the small number over one popped bubble
constexpr int kGroupScoreZOrder = 5100;   // the big number over a group
// Tags.
constexpr int kFireTag = 33333;  // the bubble to fire
constexpr int kBenchTag = 0;     // the bench bubble
constexpr int kFlyingTag = -1;   // the shot in flight
constexpr int kAimLineTag = 1200;
constexpr int kPauseMenuTag = 2000;
constexpr int kWarningLineTag = 12222;
constexpr int kReviveLayerTag = 123444;  // the angel's layer
constexpr int kAllClearLayerTag = 123456;
constexpr int kGameOverLayerTag = 123457;
// The numbers of the score display: the combo on its badge, the gold on its coin.
constexpr int kComboLabelTag = 100;
constexpr int kGoldLabelTag = 101;
// The score display's digit styles (VERORLabel).
constexpr int kComboLabelStyle = 1;
constexpr int kGoldLabelStyle = 3;
constexpr int kScoreLabelStyle = 4;
// The shine on a bubble about to fall as gold.
constexpr int kShineTag = 12;

// ---- The shooter ----
constexpr tide::Vec2 kFireSlot(350, 120);
constexpr tide::Vec2 kBenchSlot(60, 120);
// A new bench bubble comes up from below the screen, past the bench and back down onto it.
constexpr tide::Vec2 kBenchEntryStart(60, -120);
constexpr tide::Vec2 kBenchEntryTop(60, 250);
constexpr tide::Vec2 kSwapButtonPosition(120, 100);  // its centre
// Anchored at the middle of their feet.
constexpr tide::Vec2 kPowerButtonPosition(580, 0);
constexpr tide::Vec2 kColorButtonPosition(480, 0);
// The pet stands beside the panda, anchored at the middle of its feet.
constexpr tide::Vec2 kPetPosition(420, 60);
// Touches in it aim, and releases in it fire.
constexpr tide::Rect kAimArea(0, 240, 640, 660);
// The swap area is the union of two of these squares, one for the bench
// bubble's box and one for the swap button's: a release up to 20 beyond the
// box's lower-left corner and up to 80 past it.
constexpr tide::Rect swapSquare(const tide::Rect& box) {
    return tide::Rect(box.minX() - 20, box.minY() - 20, 100, 100);
}

// ---- The shot ----
// A shot whose height, truncated, passes this snaps into the top row.
constexpr int kTopCollisionY = 870;
// The nearest-cell searches of a landing start from these distances, farther
// than any cell can be.
constexpr float kNoCellYet = 10000;
constexpr float kNoTopCellYet = 122222;
// An exploding bomb catches every bubble whose centre is this close to its own.
constexpr float kBombRadius = 120;

}  // namespace RoundLayout
