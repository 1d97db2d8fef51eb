#pragma once

#include "engine/base/Geometry.h"

// The pieces the level-up and the new-high-score screens share: the
// background, the turning light and the close button.
namespace CelebrationLayout {

inline constexpr const char kBackgroundImage[] = "LevelUp/levelupbg.jpg";
inline constexpr float kBackgroundScale = 1.2f;
// Lotus leaves in the bottom-left and bottom-right corners.
inline constexpr const char kLeftLeavesImage[] = "LevelUp/heye2.png";
inline constexpr const char kRightLeavesImage[] = "LevelUp/heye1.png";

// Turning behind the star or the trophy.
inline constexpr const char kLightImage[] = "LevelUp/leveluplight.png";
inline constexpr int kLightZOrder = -1;
inline constexpr float kLightTurnSeconds = 5;

// A title frame this far below the top of the screen.
inline constexpr float kTitleBelowTop = 110;

// The close button at (W / 2, kCloseButtonY) in a menu at kCloseMenuAt.
inline constexpr const char kCloseImage[] = "btn/closeItem.png";
inline constexpr int kCloseTag = 0;
inline constexpr float kCloseButtonY = 50;
inline constexpr tide::Vec2 kCloseMenuAt{0, 130};

inline constexpr int kAnimationFrames = 6;
inline constexpr float kAnimationFrameSeconds = 0.1f;

}  // namespace CelebrationLayout
