#pragma once

#include <string>

#include "engine/core/Broadcasts.h"
#include "ui/ModalLayer.h"

namespace tide {
class Menu;
class MenuItem;
}  // namespace tide

// Receives the player's answer on the revive panel.
class RevivieLayerListener {
  public:
    virtual ~RevivieLayerListener() = default;
    // `type`: ReviveLayer::kRubyBuyTag (paid with rubies), kGoldBuyTag (paid
    // with gold) or kCloseTag (declined).
    virtual void revivieLayerClickCall(int type) = 0;
};

// The revive offer at game over: one revive for 1 500 gold or 3 rubies. It
// shows the high score and the round's score; opening it stores the round's
// score as the high score when it is higher. A pop-up: nothing under it gets
// a touch, and the back key does nothing while it is shown.
//
// With fewer than 1 500 gold it offers the ruby button, else the gold button.
// Too few rubies shows the "notEnoughRuby" notice, whose OK button leads to
// the ruby shop; the panel stays for another answer. Any other answer is
// paid, told to the listener, and the panel goes.
class ReviveLayer : public ModalLayer {
  public:
    static constexpr int kRubyBuyTag = 0;
    static constexpr int kGoldBuyTag = 1;
    static constexpr int kCloseTag = 2;
    static constexpr int kGoldPrice = 1500;
    static constexpr int kRubyPrice = 3;

    // A new panel for the round's current score, without a listener. Needs
    // the profile (GameGroup) and the round's score record. Autoreleased.
    static ReviveLayer* create();
    static ReviveLayer* createReviveLayer() { return create(); }
    bool init() override;

    // The round's score when the panel opened.
    virtual int getCurScore() const { return curScore_; }
    virtual void setCurScore(int score) { curScore_ = score; }
    // The larger of the stored high score and the current score.
    virtual int getHighScore() const { return highScore_; }
    virtual void setHighScore(int score) { highScore_ = score; }

    // Borrowed: the listener must outlive the panel (the round that shows it
    // as its child does).
    void setListener(RevivieLayerListener* listener) { listener_ = listener; }

    // The buy button (tag 0 or 1) and the close button (tag 2).
    tide::MenuItem* getBuyButton() const { return buyButton_; }
    tide::MenuItem* getCloseButton() const { return closeButton_; }
    tide::Menu* getMenu() const { return menu_; }

    // A tap: the press effect, then the answer of the button's tag.
    void buttonClick(tide::Ref* sender);
    void onRubyBuyBtnClicked();
    void onGoldBuyBtnClicked();
    void onCloseBtnClicked();

  private:
    // Tells the listener and closes the panel.
    void finish(int type);

    int curScore_ = 0;
    int highScore_ = 0;
    RevivieLayerListener* listener_ = nullptr;
    // The shortage notice goes when its OK leads to the ruby shop.
    tide::Subscription rubyNotEnough_;
    tide::Menu* menu_ = nullptr;  // children of the panel
    tide::MenuItem* buyButton_ = nullptr;
    tide::MenuItem* closeButton_ = nullptr;
};
