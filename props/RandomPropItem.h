#pragma once

#include <functional>

#include "props/PropItem.h"
#include "props/RandomActionCallback.h"

// The random prop's row: bought like any prop (under "RandomBubbleProp",
// whatever it shows); when a round starts with it bought, playRandomAction
// draws the prop it hands out (6 to 11, each 1/6), shows that prop's picture,
// text and price for kShowSeconds and then tells the listener. The draw only
// relabels the row: what was paid stays recorded, so a refund after an
// aborted start gives back the currency really paid.
class RandomPropItem : public PropItem {
  public:
    // How long the drawn prop is shown before the listener hears of it.
    static constexpr float kShowSeconds = 0.5f;

    static RandomPropItem* createRandomPropItem();
    bool init();

    // Borrowed; may be null. See RandomActionCallback.
    void setActionCallback(RandomActionCallback* callback) { callback_ = callback; }
    // Draws (when bought) and shows the result; kShowSeconds later
    // doActionCallback runs. An unbought row shows the random prop again and
    // reports kPropRandom. Ignored while a draw is being shown.
    void playRandomAction();
    // Tells the listener the row's prop kind (once per playRandomAction).
    void doActionCallback();
    // Puts the random prop back on the row after a round start was given up
    // (no carrot, no round scene): drops a pending report and shows the
    // random prop with what was paid for it. Safe at any time.
    void restore();
    // True from playRandomAction until its report or restore.
    bool isPlaying() const { return playing_; }

    // Set by the panel: brings the row into view (and so into the running
    // scene, where its timer runs) before the draw is shown. May be empty.
    void setRevealHandler(std::function<void()> reveal) { reveal_ = std::move(reveal); }

  protected:
    const char* storedKey() const override;

  private:
    // Removes the info children and shows `data` instead.
    void showPropsData(PropsData* data);
    // The drawn prop's price as the budgets now stand (gold, or rubies when
    // the gold budget is short). Only the label: nothing is charged.
    void initRandomItemPrice();

    RandomActionCallback* callback_ = nullptr;
    std::function<void()> reveal_;
    bool playing_ = false;
};
