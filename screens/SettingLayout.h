#pragma once

#include "engine/base/Geometry.h"

// The settings pop-up and the newbie guide it opens. Positions on the panel
// are in the panel's coordinates.
namespace SettingLayout {

inline constexpr int kVeilOpacity = 200;
// The title, centred at (W / 2, H - its height).
inline constexpr const char kTitlePicture[] = "setting/setting.png";

// The standard panel, this many middle pieces high, at the screen's centre.
inline constexpr int kPanelMiddles = 10;
// Heading and rows: anchor (0, 1), kRowLeft from the panel's left edge, the
// heading kTopMargin below its top and each row kRowGap below the one above.
inline constexpr const char kHeadingPicture[] = "setting/gamesetting.png";
inline constexpr const char kMusicLabelPicture[] = "setting/bgm.png";
inline constexpr const char kEffectsLabelPicture[] = "setting/sound.png";
inline constexpr float kRowLeft = 30;
inline constexpr float kTopMargin = 20;
inline constexpr float kRowGap = 20;
// A switch's centre on its row label: (kSwitchX, label height / 2).
inline constexpr float kSwitchX = 450;
inline constexpr const char kSwitchMask[] = "setting/switch-mask.png";
inline constexpr const char kSwitchOn[] = "setting/switch-on.png";
inline constexpr const char kSwitchOff[] = "setting/switch-off.png";
inline constexpr const char kSwitchThumb[] = "setting/switch-thumb.png";

// The two buttons, in one menu at the panel's origin: close at
// (PW - kCloseInset, PH - kCloseInset), how-to-play at (PW / 2, kHowToPlayY)
// with its caption centred on it.
inline constexpr const char kClosePicture[] = "btn/close.png";
inline constexpr int kCloseTag = 0;
inline constexpr float kCloseInset = 20;
inline constexpr const char kHowToPlayPicture[] = "setting/howtoplaybg.png";
inline constexpr const char kHowToPlayCaption[] = "setting/HOUTOPALY.png";
inline constexpr int kHowToPlayTag = 1;
inline constexpr float kHowToPlayY = 100;

// The click of a switch turned by the player.
inline constexpr const char kClickEffect[] = "effect/bubble_btn.mp3";

// The guide: a child of the settings layer above everything on it.
inline constexpr int kGuideZOrder = 10;
inline constexpr int kGuidePages = 8;
// Page n's picture (n from 1), and on tall screens its tall version; shown
// cut to (0, 0, kGuidePageWidth, visible height).
inline constexpr const char kGuidePageFormat[] = "newbieguide/newbie_guide_%d.jpg";
inline constexpr const char kGuideTallPageFormat[] = "newbieguide/newbie_guide_%d_1136.jpg";
inline constexpr float kGuidePageWidth = 640;

}  // namespace SettingLayout
