#pragma once

#include "engine/base/Geometry.h"
#include "props/PropType.h"

// Where the menu's prop panel puts things: its table, the order of its rows,
// the children of a row and where a tap on a row lands. The panel and its rows
// are built from these values and the built-in player reads the panel with
// them. All in design units.
namespace PropListLayout {

// ---- The panel ----
// The table, a child of the panel: as wide as the list background, 50 lower
// than it, centred across the cells' width and 25 above the background's foot.
constexpr int kTableTag = 100;
constexpr float kTableBottom = 25;
constexpr float kTableHeightTrim = 50;

// ---- The cells ----
constexpr float kCellWidth = 480;
constexpr float kCellHeight = 115;
// The row in its cell.
constexpr int kRowTag = 100;

// ---- Rows, in list order. Index 0 is drawn at the bottom of the list. ----
enum Row : int {
    kEndRow = 0,
    kAimLineRow = 1,
    kFireBubbleRow = 2,
    kBigSallyRow = 3,
    kColorBubbleRow = 4,
    kRandomRow = 5,
    kReviveRow = 6,
    kPetRow = 7,
    kRowCount = 8,
};
// The prop kind each row sells before any draw (kPropNone: sells none).
constexpr int kRowPropTypes[kRowCount] = {
    kPropNone,        kPropAimLine, kPropPowerBubble, kPropBigDuck,
    kPropColorBubble, kPropRandom,  kPropRevive,      kPropNone,
};

// ---- Children of a prop row ----
constexpr int kIconTag = 100;
constexpr int kDescriptionTag = 101;
constexpr int kPriceIconTag = 102;
constexpr int kPriceLabelTag = 103;
// Pictures: a bought row shows the selected background and flag.
constexpr const char* kNormalBackground = "menu/item_bg_normal.png";
constexpr const char* kSelectedBackground = "menu/item_bg_selected.png";
constexpr const char* kNormalFlag = "menu/normal_flag.png";
constexpr const char* kSelectedFlag = "menu/selected_flag.png";
constexpr const char* kGoldPriceIcon = "UIImage/gold.png";
constexpr const char* kRubyPriceIcon = "UIImage/ruby_item.png";
constexpr float kFlagRight = 450;
constexpr float kInfoLeft = 110;
constexpr float kDescriptionWidth = 260;
constexpr float kDescriptionFontSize = 20;
constexpr float kPriceLabelScale = 0.4f;
constexpr float kPriceLabelGap = 15;

// ---- The empty pet row ----
constexpr const char* kEmptyPetSlot = "menu/nopet.png";
// The pet-list button: its picture with the caption centred on it, its
// middle kFlagRight - half its width from the row's left edge.
constexpr const char* kPetRowButton = "menu/item_btn_bg.png";
constexpr const char* kPetListCaption = "menu/pet_list_str.png";
// The chosen pet's row: its level-up caption (left out at the top level).
constexpr const char* kPetLevelUpCaption = "menu/level_up_str.png";

// ---- Where a tap lands ----
// The rectangle of row `index` in the table's container (index 0 at the
// foot of the content).
constexpr tide::Rect rowRectInContainer(int index) {
    return {0, static_cast<float>(index) * kCellHeight, kCellWidth, kCellHeight};
}
// The middle of row `index` in the table's own space (origin at the view's
// bottom-left corner) when the content sits at `contentOffsetY`.
constexpr tide::Vec2 rowCentreInView(int index, float contentOffsetY) {
    return {kCellWidth / 2, rowRectInContainer(index).midY() + contentOffsetY};
}
// Whether a tap at the middle of row `index` lands on that row: the middle
// must be inside the view by a margin larger than a finger's wander, since a
// touch that begins outside the view is not the table's.
constexpr float kTapMargin = 10;
constexpr bool rowTappable(int index, float contentOffsetY, float viewHeight) {
    const float y = rowCentreInView(index, contentOffsetY).y;
    return y >= kTapMargin && y <= viewHeight - kTapMargin;
}

}  // namespace PropListLayout
