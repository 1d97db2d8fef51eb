#pragma once

#include <string>

#include "ui/ModalLayer.h"

namespace tide {
class Label;
}

// The pop-up that announces a gift of rubies or gold: the panda holding it,
// one text and an OK button. A pop-up: nothing below reacts until OK's press
// has ended; the back key does nothing. Several may be stacked, the newest on
// top. UIManager::showPrizeLayer puts it on a scene.
class PrizeLayer : public ModalLayer {
  public:
    // Autoreleased; nullptr when it cannot be built.
    static PrizeLayer* createLayer(const std::string& text, bool isRuby);
    bool init(const std::string& text, bool isRuby);

    // OK: the press effect, then dispose().
    void onButtonClicked(tide::Ref* sender);
    // Gives up the touches and removes the pop-up (once).
    void dispose() { close(); }

    bool isRuby() const { return isRuby_; }
    tide::Label* getTextLabel() const { return text_; }

  private:
    bool isRuby_ = false;
    tide::Label* text_ = nullptr;  // a child of the panel
};
