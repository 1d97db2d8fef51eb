#pragma once

#include "engine/base/Geometry.h"

// The prize pop-up: a panda with the gift over one line of text and an OK
// button, on the standard panel. Positions are in the panel's coordinates.
namespace PrizeLayout {

// The standard panel, this many middle pieces high, at the screen's centre.
inline constexpr int kPanelMiddles = 10;
inline constexpr int kVeilOpacity = 200;

// The panda, anchor (0.5, 1) at the panel's top centre.
inline constexpr const char kRubyPicture[] = "sales/rubys_panda.png";
inline constexpr const char kGoldPicture[] = "sales/gold_panda.png";

// The text, anchor (0.5, 1), this far below the panda, in a box centred
// horizontally and aligned to the top.
inline constexpr const char kFont[] = "Arial-boldMT";
inline constexpr float kFontSize = 30;
inline constexpr tide::Size kTextBox{400, 102};
inline constexpr float kTextBelowPicture = 20;
// Dark on the light panel.
inline constexpr tide::Color3B kTextColour{110, 60, 20};

// The red OK button, its centre at (panel width / 2, half its height + 40).
inline constexpr const char kOkPicture[] = "btn/ok.png";
inline constexpr float kOkAboveBottom = 40;
inline constexpr int kOkTag = 0;

}  // namespace PrizeLayout
