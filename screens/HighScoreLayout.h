#pragma once

#include "engine/base/Geometry.h"

// The new-high-score screen's own pieces (the shared ones are in
// CelebrationLayout.h).
namespace HighScoreLayout {

// The trophy's frames are spread over three sheets.
inline constexpr const char* const kSheets[][2] = {
    {"LevelUp/HighScorePage1.plist", "LevelUp/HighScorePage1.png"},
    {"LevelUp/HighScorePage2.plist", "LevelUp/HighScorePage2.png"},
    {"LevelUp/HighScorePage3.plist", "LevelUp/HighScorePage3.png"},
};

inline constexpr const char kTitleFrame[] = "newhighscore.png";
// The high score under the title.
inline constexpr int kScoreStyle = 0;
inline constexpr const char kTrophyFrame[] = "highscore1.png";
inline constexpr const char kTrophyFrameFormat[] = "highscore1%d.png";
inline constexpr tide::Vec2 kTrophyAt{90, 0};  // y: the middle of the screen

}  // namespace HighScoreLayout
