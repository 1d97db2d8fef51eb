#pragma once

#include "engine/core/Layer.h"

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
// restart, main menu). It is shown while the engine is paused, so its
// buttons act at once (no press animation, which could not run). Modal: it
// claims every touch at priority -128 and swallows it, so nothing under it
// moves while the round is paused; its own buttons still work.
class PausePageLayer : public tide::Layer {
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

    bool onTouchBegan(const tide::Touch&) override { return true; }

  private:
    // Tells the listener which button was pressed, then removes the layer.
    void buttonClick(tide::Ref* sender);

    PausePageListener* listener_ = nullptr;
    tide::Menu* menu_ = nullptr;  // a child of the mask
};
