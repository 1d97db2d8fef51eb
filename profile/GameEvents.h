#pragma once

// Every broadcast name the game posts through the engine's Broadcasts, with who
// posts it, who observes it and what it means. Posters and observers use these
// constants, never a string of their own. Observers keep the subscription
// `observe` returns as a member, so they stop hearing when they are destroyed.
namespace GameEvents {

// The notice's OK button when a screen reported too few rubies (the revive
// panel, the prop panel, summoning, level-up, the carrot shop). Observed by
// GameGroup (opens the ruby shop), the revive panel, summoning and the pet
// list (each takes the notice away): the player chose to go and buy rubies.
inline constexpr const char kRubyNotEnough[] = "EVENT_RUBY_NOT_ENOUGH";

// Gold or rubies changed: a completed ruby purchase (GameGroup::orderSuccess),
// the ruby shop closing, a carrot purchase, the login gift, a paid summon or
// level-up. Observed by the top bar, which rebuilds, and by every prop row,
// which re-prices itself.
inline constexpr const char kRubyBalanceChanged[] = "buyRubyOverUpdateRubyGameTop";

// The pending gold and ruby balances changed: the prop rows. Observed by the
// top bar.
inline constexpr const char kPendingBalancesChanged[] = "TopGameTitleUpdateData";

// The pending balances changed from outside the prop panel while the menu's
// budgets are open (GameGroup::setTotleGold / updateRubyCount: a purchase, a
// gift, a summon, a carrot purchase). Observed by every prop row, which
// re-prices itself.
inline constexpr const char kPropBudgetsChanged[] = "EVENT_PROP_BUDGETS_CHANGED";

// A prop row was tapped. Observed by every prop row, which recomputes its
// shown price and payment.
inline constexpr const char kPropsItemClicked[] = "propsItemClickAndUpdateOtherProps";

// The chosen pet or a pet's level changed: the summon result, a level-up,
// choosing or dropping a pet. Observed by the pet cards, the owned pet's
// detail and the prop panel's pet row.
inline constexpr const char kPetMenuItemChanged[] = "EVENT_UPDATE_PET_MENU_ITEM";

// Carrots were bought: the carrot shop. Observed by the carrot bar, which
// rebuilds its display.
inline constexpr const char kCarrotsBought[] = "CarrotBuyedUpdateGameTitleCallBack";

// Settings, the more-carrots pop-up or the carrot shop closed. Observed by the
// main menu, which turns the prop panel's table on again.
inline constexpr const char kMenuTableOn[] = "MenuSceneOpenTableViewCallBack";

// The large overlays opening and closing (the ruby shop through
// GameGroup::showRubyShop, the pet list and the carrot shop through
// UIManager::showLargeOverlay). Observed by the prop panel: its table goes off
// while one is up and on again when UIManager::anyLargeOverlayShowing() is
// false.
inline constexpr const char kShowRubyShop[] = "EVENT_SHOW_RUBY_SHOP";
inline constexpr const char kRubyShopDispose[] = "EVENT_RUBY_SHOP_DISPOSE";
inline constexpr const char kShowPetList[] = "EVENT_SHOW_PET_LIST";
inline constexpr const char kDisposePetList[] = "EVENT_DISPOSE_PET_LIST";
inline constexpr const char kShowBambooShop[] = "EVENT_SHOW_BAMBOO_SHOP";
inline constexpr const char kDisposeBambooShop[] = "EVENT_DISPOSE_BAMBOO_SHOP";

// A purchase ended, whatever its outcome: GameGroup's purchase callbacks
// (success, failure, cancel). Observed by the ruby shop, which drops its
// waiting layer and rebuilds its list.
inline constexpr const char kPurchaseEnded[] = "buyrubysuccess";

// A ruby pack's buy button started a purchase (the carrot shop sends nothing
// to the host and posts nothing). Observed by the ruby shop, which shows its
// waiting layer.
inline constexpr const char kRubyBuyButtonClicked[] = "rubybuybtnclicked";

}  // namespace GameEvents
