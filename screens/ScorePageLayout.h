#pragma once

#include "engine/base/Geometry.h"

// Where the result screen puts its pieces, and the pictures it draws them
// with: read by the screen, its tests and the built-in player.
namespace ScorePageLayout {

inline constexpr const char kDigitSheet[] = "font/VERORFont.plist";
inline constexpr const char kDigitSheetTexture[] = "font/VERORFont.png";
inline constexpr const char kResultEffect[] = "effect/bubble_result.mp3";
inline constexpr const char kExpEffect[] = "effect/bubble_exp.mp3";

// The two bars at the top, then a clear layer holding the rest.
inline constexpr int kBarZOrder = 1;
inline constexpr int kContentZOrder = 2;
// The carrot count the carrot bar is made with (it shows the stored one).
inline constexpr int kCarrotBarCarrots = 3;
// The list background stands this much into the carrot bar.
inline constexpr float kBackgroundOverlap = 13;

inline constexpr const char kPanelImage[] = "scoreImage/dian.png";
inline constexpr int kPanelZOrder = 1;
// Numbers on the panel, and the two pictures that fly to the top bar.
inline constexpr int kNumberZOrder = 1000;
inline constexpr int kFlyingZOrder = 1000;
inline constexpr int kNumberStyle = 0;

// The panel's lines (panel coordinates).
inline constexpr float kScoreTopGap = 40;
inline constexpr const char kHighScoreImage[] = "scoreImage/high_score_item.png";
inline constexpr float kHighScoreGap = 20;
inline constexpr float kHighScoreScale = 0.5f;
inline constexpr const char kDividerImage[] = "scoreImage/buyrubyline.png";
inline constexpr float kDividerBelowHighScore = 50;
inline constexpr const char kLevelBonusImage[] = "scoreImage/level_bonus_item.png";
inline constexpr tide::Vec2 kLevelBonusAt{150, 270};
inline constexpr const char kPropBonusImage[] = "scoreImage/item_bonus_ite.png";
inline constexpr tide::Vec2 kPropBonusAt{150, 180};
// The numbers on the bonus captions, the coin and the star.
inline constexpr float kSmallNumberScale = 0.4f;
inline constexpr tide::Vec2 kBonusNumberAt{10, -40};
inline constexpr float kBonusPercentGap = 40;

inline constexpr const char kCoinImage[] = "menu/topgold0.png";
inline constexpr tide::Vec2 kCoinAt{120, 350};
inline constexpr tide::Vec2 kCoinNumberOffset{20, 10};
inline constexpr const char kStarImage[] = "UIImage/bigstar1.png";
inline constexpr tide::Vec2 kStarAt{400, 350};
inline constexpr tide::Vec2 kStarNumberOffset{20, 5};

// The flights into the top bar: screen points over its gold and its
// experience bar, y counted down from the top of the screen.
inline constexpr int kFlyingCoinTag = 301;
inline constexpr int kFlyingStarTag = 302;
inline constexpr float kCoinTargetX = 300;
inline constexpr float kStarTargetX = 500;
inline constexpr float kTargetBelowTop = 60;
inline constexpr float kFlightSeconds = 0.6f;
inline constexpr float kFadeSeconds = 0.1f;

// The buttons: retry and close lead to the same place.
inline constexpr tide::Vec2 kButtonMenuAt{30, 10};
inline constexpr float kButtonGap = 30;
inline constexpr int kRetryTag = 0;
inline constexpr int kCloseTag = 1;
inline constexpr const char kRetryImage[] = "btn/score_retry_btn.png";
inline constexpr const char kCloseImage[] = "btn/score_close_btn.png";

// The waving panda on the list background.
inline constexpr const char kPandaFrameFormat[] = "scoreImage/panda%d.png";
inline constexpr int kPandaFrames = 6;
inline constexpr float kPandaFrameSeconds = 0.1f;
inline constexpr tide::Vec2 kPandaInset{20, 30};

}  // namespace ScorePageLayout
