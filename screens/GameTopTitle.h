#pragma once

#include <string>

#include "engine/core/Broadcasts.h"
#include "engine/core/Node.h"

class VERORLabel;

// The top bar of the menu and the result screen: rubies with the add-ruby
// button, gold, and the experience bar with the level. A plain node of 640 x 85
// whose children are rebuilt from the stored values by setGameData().
//
// It hears "TopGameTitleUpdateData" (the labels show the pending balances) and
// "buyRubyOverUpdateRubyGameTop" (rebuilt, then the pending balances shown)
// from creation until it is destroyed. Main thread only; every operation may
// be called from a touch handler, timer or broadcast.
class GameTopTitle : public tide::Node {
  public:
    static constexpr float kWidth = 640;
    static constexpr float kHeight = 85;
    // Where the bar's pieces stand, in the bar's own coordinates; the result
    // screen flies its coins and stars to them.
    static constexpr float kRowY = kHeight / 2;
    static constexpr float kRubyIconX = 20;
    static constexpr float kGoldIconX = 270;
    static constexpr float kStarX = 470;
    static constexpr int kLabelZOrder = 1000;
    static constexpr float kLabelScale = 0.4f;

    // Autoreleased, built and observing; nullptr when building fails.
    static GameTopTitle* create();
    bool init() override;

    // Adds `amount` (may be 0 or negative) to the stored gold through
    // GameGroup::setTotleGold, then the gold label shows the pending gold.
    void updateGold(int amount);
    // Adds `gain` experience through GameGroup::setLevelExp, rebuilds the bar
    // so the experience bar, percentage and level show the new values, and
    // returns what setLevelExp returned (true when a level was gained).
    bool updateExp(int gain);

    // The add-ruby button opens the ruby shop only while this is set (true
    // when built; the menu clears it once a round is starting).
    void setAddRubyEnabled(bool enabled) { addRubyEnabled_ = enabled; }
    bool getAddRubyEnabled() const { return addRubyEnabled_; }

    // Removes every child and builds the bar again from the stored values.
    void setGameData();

    // What the bar draws, for the player and tests.
    const std::string& getRubyText() const;
    const std::string& getGoldText() const;
    const std::string& getPercentText() const;
    const std::string& getLevelText() const;
    // The experience mask's x on the bar (p x (bar width / 100)).
    float getMaskX() const { return maskX_; }
    // Centre of the add-ruby button and of the gold icon, in bar coordinates.
    tide::Vec2 getAddRubyButtonPosition() const { return addRubyPosition_; }
    tide::Vec2 getGoldIconPosition() const { return goldIconPosition_; }
    tide::Vec2 getStarPosition() const { return tide::Vec2(kStarX, kRowY); }

  private:
    void showPendingBalances();
    void onAddRubyPressed(tide::Node* button);
    // The add-ruby button's action.
    void openRubyShop();

    bool addRubyEnabled_ = true;
    // Children, owned by the node; rebuilt by setGameData().
    VERORLabel* rubyLabel_ = nullptr;
    VERORLabel* goldLabel_ = nullptr;
    VERORLabel* percentLabel_ = nullptr;
    VERORLabel* levelLabel_ = nullptr;
    float maskX_ = 0;
    tide::Vec2 addRubyPosition_;
    tide::Vec2 goldIconPosition_;
    tide::Subscription pendingChanged_;
    tide::Subscription balanceChanged_;
};
