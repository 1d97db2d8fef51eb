#pragma once

// Where the ruby shop and the carrot shop put their pieces, and what they are
// drawn with. One place for the shops, the overlay manager, the built-in
// player and the tests.
namespace ShopLayout {

// Both shops draw from one sheet, taken while a shop is open.
inline constexpr const char kSheet[] = "buyRuby/buyRuby.plist";
inline constexpr const char kSheetTexture[] = "buyRuby/buyRuby.png";
// The digits of the prices and counts, whatever screen the shop opens over.
inline constexpr const char kDigitSheet[] = "font/VERORFont.plist";
inline constexpr const char kDigitSheetTexture[] = "font/VERORFont.png";
inline constexpr int kDigitStyle = 0;

inline constexpr const char kClosePicture[] = "btn/close.png";
inline constexpr const char kBuyPicture[] = "buyBtn.png";
inline constexpr const char kPriceBoxPicture[] = "priceBg.png";
inline constexpr const char kRubyPicture[] = "diamond1.png";
inline constexpr const char kDividerPicture[] = "buyrubyline.png";

// The ruby shop: a child of the running scene with this tag.
inline constexpr int kRubyShopTag = 1234;
inline constexpr const char kRubyTitlePicture[] = "buyRubyTitle.png";
inline constexpr const char kHeaderPicture[] = "00.png";
inline constexpr const char kPurchasedPicture[] = "RubyPurchased.png";
inline constexpr const char kBalanceBoxPicture[] = "titleBg.png";
inline constexpr const char kYuanPicture[] = "renminbi.png";
inline constexpr float kTitleTopGap = 20;
inline constexpr float kPanelTopGap = 130;
inline constexpr int kPanelZOrder = 2;
inline constexpr int kCloseZOrder = 10;
inline constexpr int kWaitZOrder = 1000;
inline constexpr int kTableTag = 100;
inline constexpr float kTableBottom = 30;
inline constexpr float kTableHeightCut = 135;
inline constexpr float kRubyRowWidth = 560;
inline constexpr float kRubyRowHeight = 150;
// The table's rows are narrower than the row's own drawing.
inline constexpr float kRubyCellWidth = 480;
inline constexpr float kRubyBuyX = 470;

// The carrot shop.
inline constexpr const char kCarrotTitlePicture[] = "carrotTitle.png";
inline constexpr const char kCarrotPicture[] = "bamboo_icon.png";
inline constexpr int kCarrotPanelTag = 1222;
inline constexpr float kCarrotRowWidth = 560;
inline constexpr float kCarrotRowHeight = 100;
inline constexpr float kCarrotRowsTopGap = 50;
inline constexpr float kCarrotBuyX = 490;
inline constexpr float kCloseInset = 20;

struct CarrotPack {
    int carrots;
    int rubies;
};
// Top to bottom.
inline constexpr CarrotPack kCarrotPacks[] = {{5, 5}, {20, 15}, {50, 30}, {100, 50}};

}  // namespace ShopLayout
