#pragma once

#include "engine/base/Geometry.h"

// The level-up screen's own pieces (the shared ones are in CelebrationLayout.h).
namespace LevelUpLayout {

inline constexpr const char kDigitSheet[] = "font/VERORFont.plist";
inline constexpr const char kDigitSheetTexture[] = "font/VERORFont.png";
inline constexpr const char kSheet[] = "LevelUp/LevelUp.plist";
inline constexpr const char kSheetTexture[] = "LevelUp/LevelUp.png";
inline constexpr const char kLevelUpEffect[] = "effect/bubble_levelup.mp3";

// Frames of the sheet.
inline constexpr const char kTitleFrame[] = "leveluptitle.png";
inline constexpr const char kStarFrame[] = "start.png";
inline constexpr float kStarAboveMiddle = 200;
// The new level on the star.
inline constexpr int kLevelStyle = 6;
inline constexpr const char kPandaFrameFormat[] = "pandaLevelUp%d.png";
inline constexpr tide::Vec2 kPandaAt{304, 0};  // y: the middle of the screen

// The reward lines: the level's gold, then the score bonus of the new level.
inline constexpr const char kGoldLineFrame[] = "zi1.png";
inline constexpr tide::Vec2 kGoldLineAt{146, 326};
inline constexpr const char kGoldFrame[] = "goldImage.png";
inline constexpr float kGoldIconGap = 24;
inline constexpr float kGoldNumberGap = 34;
inline constexpr const char kBonusLineFrame[] = "zi2.png";
inline constexpr tide::Vec2 kBonusLineAt{146, 274};
inline constexpr float kBonusNumberGap = 20;
inline constexpr float kNumberScale = 0.4f;
inline constexpr int kNumberStyle = 0;

}  // namespace LevelUpLayout
