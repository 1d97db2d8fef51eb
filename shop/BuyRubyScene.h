#pragma once

#include "engine/core/Broadcasts.h"
#include "shop/BuyRubyItem.h"
#include "shop/ShopLayer.h"

class BuyRubyListPanel;
class PurchaseWaitLayer;

// The ruby shop: a modal overlay (ModalLayer) over whatever scene runs, with
// the six ruby packs in a scrolling list and a close button. A buy press
// starts one purchase (BuyRubyItem::buyItemCallBack) and the waiting layer
// covers the shop until the host answers ("buyrubysuccess": the waiting
// layer goes and the list is rebuilt, so the header shows the new rubies),
// or until the waiting layer gives up (time-out, back key). At most one
// waiting layer; while a purchase is in progress the buy buttons are off.
// The back key otherwise leaves the shop open.
//
// GameGroup::showRubyShop opens it (UIManager::showRubyShop adds it to the
// running scene with tag ShopLayout::kRubyShopTag). Closing clears
// RubyShopShowing and posts "buyRubyOverUpdateRubyGameTop" and
// "EVENT_RUBY_SHOP_DISPOSE"; taken away any other way it still clears the flag.
class BuyRubyScene : public ShopLayer {
  public:
    static constexpr int kCloseTag = 0;

    static BuyRubyScene* createLayer();
    bool init() override;

    // Closes the shop (after the close button's press).
    void closeBtnActionCallback();
    // Replaces the list panel with a fresh one at the same place.
    void updataData();

    BuyRubyListPanel* getListPanel() const { return panel_; }
    PurchaseWaitLayer* getWaitingLayer() const { return waiting_; }

  private:
    void onCloseButton(tide::Ref* sender);
    void onBuyPressed(BuyRubyItem& item, tide::Node& button);
    void showWaitingLayer();
    void removeWaitingLayer();
    void onPurchaseEnded();
    void clearShowingFlag() override;

    BuyRubyListPanel* panel_ = nullptr;     // a child
    PurchaseWaitLayer* waiting_ = nullptr;  // a child while shown
    tide::Vec2 panelPosition_;
    tide::Subscription buyClicked_;
    tide::Subscription purchaseEnded_;
};
