#pragma once

#include "ui/ModalLayer.h"

namespace tide {
class Ref;
}

// The carrot shop's overlay. Until the carrot packs are on sale it is a
// stand-in: a modal panel saying the shop opens soon, with a close button
// (the back key closes it too). It keeps the shop's protocol whole:
// UIManager::showBambooShopLayer sets BuyBambooShowing and posts
// GameEvents::kShowBambooShop; closing clears the flag and posts
// GameEvents::kMenuTableOn and GameEvents::kDisposeBambooShop. Taken away
// any other way (its scene replaced) it still clears the flag, so the shop
// opens again next time.
class BuyCarrotLayer : public ModalLayer {
  public:
    static constexpr int kCloseTag = 0;
    static constexpr int kPanelTag = 1222;
    static constexpr const char kSoonPicture[] = "pet/comeingsoon.png";

    static BuyCarrotLayer* createLayer();
    bool init() override;
    void onExit() override;
    void onBackKey() override;

    // Closes the shop: the flag cleared, the pop-up removed, the menu told.
    void closeBtnCall();

  private:
    void onButton(tide::Ref* sender);
    void releaseShowingFlag();

    bool flagReleased_ = false;
};
