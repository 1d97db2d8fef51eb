/*
 * Only compile-time constants live here, with no state and no functions. They are inline, so each
 * source file that includes them refers to one definition. A name with %d or %s is a printf
 * pattern and has to be filled in before a picture is loaded by it. Tags tell the buttons of one
 * menu apart and repeat between screens: 0 is the close button of both the summon overlay and its
 * promotion, so a tag means something only to the handler of its own menu.
 */
#pragma once

#include "engine/base/Geometry.h"

// Pictures, fonts and numbers shared by the pet screens (the list, the
// details, summoning and the level-up). A picture named by a pet's picture
// name takes it as %s.
namespace PetScreensLayout {

inline constexpr const char kFont[] = "Arial-boldMT";
// Used as the alpha of a black layer: 200 of 255 darkens what lies behind to about a fifth of its
// brightness.
inline constexpr unsigned char kVeilOpacity = 200;
// Text on the light panels and cards; on the dark veil it stays white.
inline constexpr tide::Color3B kPanelText{59, 36, 22};
inline constexpr tide::Color3B kVeilText{255, 255, 255};

// ---- pieces ----
inline constexpr const char kStar[] = "pet/star1.png";
inline constexpr const char kPortrait[] = "pet/%s.png";
inline constexpr const char kGreyPortrait[] = "pet/%s1.png";
inline constexpr const char kLock[] = "pet/lock.png";
inline constexpr const char kMaxLevelBadge[] = "menu/level_label.png";
inline constexpr const char kMaxCaption[] = "btn/MAX1.png";
inline constexpr const char kLevelUpCaption[] = "btn/z11.png";
inline constexpr const char kDescriptionBar[] = "btn/tongzhilan1.png";
inline constexpr const char kPanelClose[] = "btn/close.png";
inline constexpr const char kOverlayClose[] = "btn/Xcanle.png";
inline constexpr const char kCloseCaption[] = "btn/closeItem.png";
inline constexpr const char kDetailsCaption[] = "btn/detailsItem.png";
inline constexpr const char kTurningRays[] = "pet/summonPet/effect1.png";
inline constexpr int kPanelPieces = 10;

// ---- the pet list ----
inline constexpr const char kListTitle[] = "pet/pet.png";
inline constexpr const char kListSummonCaption[] = "btn/summonBtn.png";
inline constexpr const char kCardChosen[] = "pet/itemBg.png";
inline constexpr const char kCard[] = "pet/itemBg1.png";
inline constexpr const char kComingSoon[] = "pet/comeingsoon.png";
inline constexpr const char kCardGlow[] = "pet/guang.png";
inline constexpr const char kInUseBadge[] = "pet/inuse.png";
// Below zero, so it can't match a pet type, 0 to 8 in the table below, and different from the -1
// that stands for no pet drawn.
inline constexpr int kPlaceholderCard = -2;
// Has to grow with the table below: a row too many doesn't compile, while a missing row is filled
// with zeros and would name pet 0 twice more.
inline constexpr int kListRows = 5;
// Pet types by row, left and right; kPlaceholderCard is the card to come.
inline constexpr int kListCards[kListRows][2] = {
    {0, kPlaceholderCard}, {4, 2}, {3, 1}, {5, 6}, {7, 8}};
inline constexpr float kCellWidth = 230;
inline constexpr float kCellHeight = 220;
inline constexpr float kLineWidth = 585;
inline constexpr float kLineHeight = 210;
inline constexpr float kLineLeft = 45;
inline constexpr float kLineGap = 30;
inline constexpr int kListTableTag = 100;
inline constexpr int kListCellTag = 200;
inline constexpr int kListCloseTag = 1;
inline constexpr int kListSummonTag = 2;

// ---- the details ----
inline constexpr const char kChooseCaption[] = "btn/selectItem.png";
inline constexpr const char kDropCaption[] = "btn/deselectItem.png";
inline constexpr const char kLevelUpButton[] = "btn/levelup_btn_bg.png";
inline constexpr int kDetailCloseTag = 0;
inline constexpr int kDetailCloseItemTag = 1;
inline constexpr int kDetailLevelUpTag = 2;
inline constexpr int kDetailDropTag = 3;
inline constexpr int kDetailChooseTag = 4;
inline constexpr int kDetailMaxTag = 5;
inline constexpr int kDetailMenuTag = 10;

// ---- the level-up ----
inline constexpr const char kConfirmMask[] = "btn/tongzhilanmask.png";
inline constexpr const char kPriceButton[] = "pet/petLevelBtn.png";
inline constexpr const char kRubyIcon[] = "buyRuby/diamond1.png";
inline constexpr const char kGoldIcon[] = "UIImage/gold.png";
inline constexpr const char kPriceDigits[] = "scoreImage/normScoreNum.png";
inline constexpr int kPriceDigitWidth = 15;
inline constexpr int kPriceDigitHeight = 25;
// The confirm tags start above the details tags 0 to 5 and the details menu's 10, so the two sets
// share no number.
inline constexpr int kConfirmCloseTag = 12;
inline constexpr int kConfirmRubyTag = 13;
inline constexpr int kConfirmGoldTag = 14;
inline constexpr const char kLevelUpTitle[] = "pet/petleveluptitle.png";
inline constexpr const char kLevelArrow[] = "pet/arrow.png";
inline constexpr const char kRedButton[] = "btn/redBtn.png";
inline constexpr int kResultCloseTag = 0;
inline constexpr int kResultDetailsTag = 1;
inline constexpr int kResultAgainTag = 2;
inline constexpr int kResultMaxTag = 3;

// ---- summoning ----
inline constexpr const char kSummonTitle[] = "pet/summonPet/summonTitle.png";
inline constexpr const char kSummonInfo[] = "pet/summonPet/summonInfo.png";
inline constexpr const char kMachine[] = "pet/summonPet/mechine.png";
inline constexpr const char kMachineFront[] = "pet/summonPet/mechine1.png";
inline constexpr const char kSwitch[] = "pet/summonPet/switch.png";
inline constexpr const char kLuckCover[] = "pet/summonPet/luckCover.png";
// SummonPet plays numbers 1 to 20 and holds number 10, so a changed count of pictures also needs
// its frame constants changed.
inline constexpr const char kLuckLight[] = "pet/summonPet/luckAnimate%d.png";
inline constexpr const char kSpinRays[] = "pet/summonPet/effect.png";
// The 0 is part of the name: ball 2 is pet/summonPet/02.png, and a ball 10 would be 010.png.
inline constexpr const char kBall[] = "pet/summonPet/0%d.png";
inline constexpr const char kBox[] = "pet/summonPet/box%d.png";
inline constexpr const char kBoxLid[] = "pet/summonPet/top.png";
inline constexpr const char kNewPetTitle[] = "pet/summonPet/newpet.png";
// Takes a picture name in the folder that also holds the machine's own pictures, so a pet named
// top would load the box lid.
inline constexpr const char kSummonedPet[] = "pet/summonPet/%s.png";
inline constexpr const char kSpinRubyCaption[] = "btn/summonRuby.png";
inline constexpr const char kSpinGoldCaption[] = "btn/summonGold.png";
inline constexpr const char kSummonMoreCaption[] = "btn/summonMoreItem.png";
inline constexpr const char kOk[] = "btn/ok.png";
inline constexpr int kSummonCloseTag = 0;
inline constexpr int kSummonRubyTag = 1;
inline constexpr int kSummonGoldTag = 2;
inline constexpr int kBornCloseTag = 0;
inline constexpr int kBornDetailsTag = 1;
inline constexpr int kBornMoreTag = 2;
inline constexpr int kBornOkTag = 3;
inline constexpr int kSummonMenuTag = 104;
// Ball numbers run from 1 to this count, so raising it needs one more kBall picture per step.
inline constexpr int kBalls = 3;
inline constexpr float kButtonRowY = 46;
inline constexpr float kButtonGap = 20;
inline constexpr const char kGuideBackground[] = "summon_guide_bg_%d.png";
inline constexpr const char kGuideClose[] = "guide_close.png";
inline constexpr const char kGuideGetNow[] = "get_now.png";
inline constexpr int kGuideBackgrounds = 3;
inline constexpr int kGuideCloseTag = 0;
inline constexpr int kGuideGetNowTag = 1;

}  // namespace PetScreensLayout
