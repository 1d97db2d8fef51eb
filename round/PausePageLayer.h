#pragma once

#include "ui/ModalLayer.h"

namespace tide {
class Menu;
}

// Receives the player's answer on the pause layer.
class PausePageListener {
  public:
    virtual ~PausePageListener() = default;
    // `tag`: PausePageLayer::kContinueTag, kRestartTag or kMainTag.
    virtual void pauseLayerClickCall(int tag) = 0;
};

// The pause layer: the dark mask, "paused" and three buttons (continue,
// restart, main menu). A pop-up: nothing under it gets a touch or the back
// key (which does nothing here) while the round is paused. It is shown while
// the engine is paused, so its buttons answer at once with the click alone
// (the press animation could not run).
class PausePageLayer : public ModalLayer {
  public:
    static constexpr int kContinueTag = 0;
    static constexpr int kRestartTag = 1;
    static constexpr int kMainTag = 2;

    // A new pause layer without a listener. Autoreleased.
    static PausePageLayer* PauseLayer();
    bool init() override;

    // Borrowed: the listener must outlive the layer (the round that shows it
    // as its child does).
    void setListener(PausePageListener* listener) { listener_ = listener; }
    PausePageListener* getListener() const { return listener_; }
    tide::Menu* getMenu() const { return menu_; }

  private:
    // Tells the listener which button was pressed, then closes the layer.
    void buttonClick(tide::Ref* sender);

    PausePageListener* listener_ = nullptr;
    tide::Menu* menu_ = nullptr;  // a child of the mask
};
