#pragma once

#include "ui/ModalLayer.h"

namespace tide {
class Ref;
}

// The pop-up a round start without a carrot shows: the carrots ran out; wait
// for the refill or go to the carrot shop. Modal (see ModalLayer); the main
// menu adds it to itself. Closing it, by its close button or the back key,
// posts GameEvents::kMenuTableOn so the menu's prop panel takes touches again.
class MoreCarrotLayer : public ModalLayer {
  public:
    static constexpr int kCloseTag = 0;
    static constexpr int kRefillTag = 1;
    static constexpr const char kTitlePicture[] = "btn/GETBAMBBB.png";
    static constexpr const char kRefillCaption[] = "btn/REFILL..png";
    static constexpr const char kRefillCarrot[] = "buyRuby/bamboo_icon.png";

    static MoreCarrotLayer* createLayer();
    bool init() override;

    // Closes the pop-up and tells the menu its table may take touches again.
    void closeBtnCall();
    // Closes the pop-up and opens the carrot shop (UIManager::showBambooShopLayer).
    void gotoshop();
    void onBackKey() override;

  private:
    void onButton(tide::Ref* sender);
};
