#pragma once

#include <vector>

#include "shop/ShopLayer.h"

class BuyCarrotItem;
namespace tide {
class Ref;
}

// The carrot shop: four carrot packs (ShopLayout::kCarrotPacks) sold for
// rubies, over a dark veil, modal (see ModalLayer). A buy press buys the
// row's pack (BuyCarrotItem::buyItemCallBack) and closes the shop; too few
// rubies shows the notice and leaves the shop open. The close button and the
// back key close it.
//
// UIManager::showBambooShopLayer sets BuyBambooShowing and posts
// GameEvents::kShowBambooShop; closing clears the flag and posts
// GameEvents::kMenuTableOn and GameEvents::kDisposeBambooShop. Taken away any
// other way (its scene replaced) it still clears the flag.
class BuyCarrotLayer : public ShopLayer {
  public:
    static constexpr int kCloseTag = 0;
    static constexpr int kPanelTag = 1222;

    static BuyCarrotLayer* createLayer();
    bool init() override;
    void onBackKey() override;

    // Closes the shop: the flag cleared, the pop-up removed, the menu told.
    void closeBtnCall();

    // The rows, top to bottom.
    const std::vector<BuyCarrotItem*>& getItems() const { return items_; }

  private:
    void onButton(tide::Ref* sender);
    void onBuyPressed(BuyCarrotItem& item, tide::Node& button);
    void clearShowingFlag() override;

    std::vector<BuyCarrotItem*> items_;  // children of the panel
};
