#pragma once

#include "engine/base/Geometry.h"

// The main menu's layout: tags, z-orders, pictures and the timing of a round
// start. The menu and the built-in player's menu handler both read these.
namespace MenuLayout {

// Children of the menu layer (the overlay tags of UIManager belong to the
// scene, not to this layer).
inline constexpr int kGameTitleTag = 100;  // the carrot bar
inline constexpr int kPropPanelTag = 101;  // the prop panel
inline constexpr int kTopTitleTag = 102;   // the top bar
inline constexpr int kBackgroundZOrder = -1;
inline constexpr int kBarsZOrder = 0;
inline constexpr int kButtonsZOrder = 1;
// The more-carrots pop-up goes onto the menu layer, over everything of it.
inline constexpr int kMoreCarrotZOrder = 2000;
// The flying carrot of a round start, over the whole menu.
inline constexpr int kFlyingCarrotZOrder = 10000;

// The bottom buttons, by tag.
inline constexpr int kStartTag = 0;
inline constexpr int kMyPetsTag = 1;
inline constexpr int kSummonTag = 2;
inline constexpr const char kBackground[] = "UIImage/mask.png";
inline constexpr const char kStartButton[] = "UIImage/start.png";
inline constexpr const char kSummonButton[] = "pet/summonBtn.png";
inline constexpr const char kMyPetsButton[] = "pet/mypetBtn.png";
// Gaps of the summon button (left, bottom) and the my-pets button (right, bottom).
inline constexpr float kSummonMargin = 20;
inline constexpr float kMyPetsSideMargin = 20;
inline constexpr float kMyPetsBottomMargin = 10;
// The panel tucks this far under the carrot bar.
inline constexpr float kPanelOverlap = 13;

// The digit-font atlas the bars' labels may draw from.
inline constexpr const char kDigitFontSheet[] = "font/VERORFont.plist";
inline constexpr const char kDigitFontTexture[] = "font/VERORFont.png";

// The flying carrot: every picture of it, where it starts relative to the
// carrot being spent, and its timing after the start (startGame).
inline constexpr const char kCarrotPicture[] = "menu/bamboo_icon.png";
inline constexpr float kFlyStartShiftX = -40;
inline constexpr float kSpendDelay = 0.6f;     // the carrot leaves its slot
inline constexpr float kFlightSeconds = 0.9f;  // to the start button
inline constexpr float kTrailInterval = 0.005f;
inline constexpr float kFadeSeconds = 0.1f;
inline constexpr float kLastWait = 1.0f;  // then the round replaces the menu
// From startGame to the round: 0.6 + 0.9 + 0.1 + 1.0 s.
inline constexpr float kStartToRoundSeconds =
    kSpendDelay + kFlightSeconds + kFadeSeconds + kLastWait;

}  // namespace MenuLayout
