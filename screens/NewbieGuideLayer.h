#pragma once

#include <string>

#include "ui/ModalLayer.h"

namespace tide {
class MenuItemSprite;
}

// The how-to-play guide: eight full-screen pages that the player taps
// through; the ninth tap removes it. A pop-up over whatever holds it (the
// settings layer): it takes every touch and the back key (which does
// nothing). A tap anywhere turns the page, on the page button or beside it,
// so a page that failed to load cannot trap the player.
class NewbieGuideLayer : public ModalLayer {
  public:
    // Autoreleased, on page 1; nullptr when it cannot be built.
    static NewbieGuideLayer* createLayer();
    bool init() override;

    // The page button: the next page, or after the last one the guide goes.
    void onButtonClicked(tide::Ref* sender);

    // 1 to 8.
    int getPageNumber() const { return pageNumber_; }
    // The picture of page `page`: the tall one when `tall`.
    static std::string pagePicture(int page, bool tall);

    void onTouchEnded(const tide::Touch& touch) override;
    void onTouchCancelled(const tide::Touch&) override {}

  private:
    void nextPage();
    void showPage();

    int pageNumber_ = 1;
    tide::MenuItemSprite* pageButton_ = nullptr;  // a child of the guide's menu
};
