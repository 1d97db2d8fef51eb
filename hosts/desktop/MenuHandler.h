#pragma once

#include <string>
#include <vector>

#include "ScreenHandlers.h"

// The main menu: now and then buys a prop or two by tapping rows of the prop
// panel (or gives one back), sometimes first scrolling the list up to reach
// the row cut off at its foot, then scrolls back and starts a round, paying
// what the bought rows show. It only buys rows it saw drawn with the list at
// rest, so every bought row is in sight when it starts. Without a carrot it
// waits on the menu for the refill (game time on a driven clock); every tick
// of the countdown is progress. Now and then it opens the carrot shop or the
// settings, the pet list or summoning, which their own handlers play.
class MenuHandler : public ScreenHandler {
  public:
    // Per visit of the menu: the chance of tapping prop rows at all, and of
    // each further tap.
    static constexpr double kShopPropsChance = 0.4;
    static constexpr double kAnotherTapChance = 0.5;
    static constexpr int kMaxTaps = 3;
    static constexpr double kCarrotShopChance = 0.05;
    static constexpr double kSettingsChance = 0.1;
    // Now and then the pet list or summoning (their handlers play them).
    static constexpr double kPetListChance = 0.15;
    static constexpr double kSummonChance = 0.15;
    static constexpr double kScrollChance = 0.3;
    // A scroll by two rows up, and well past the top on the way back.
    static constexpr float kScrollUp = 230;
    static constexpr float kScrollBack = 600;
    static constexpr int kScrollMoves = 8;
    // Until a scrolled list has come to rest.
    static constexpr int kSettleFrames = 60;
    // A moment to look at the menu before the first tap, and between taps.
    static constexpr int kLookFrames = 20;
    // How often a player waiting for a carrot looks at the countdown.
    static constexpr int kRefillLookFrames = 60;

    const char* name() const override { return "menu"; }
    bool wants(const AutoPlayScreen& screen) const override;
    int act(const AutoPlayScreen& screen, AutoPlayContext& context) override;
    void reset() override;

  private:
    int startRound(const AutoPlayScreen& screen, AutoPlayContext& context);
    // A drag from the middle of a tappable row by `dy`; false without one.
    bool scroll(const SeenMenu& menu, float dy, AutoPlayContext& context);
    bool seenAtRest(const SeenPropRow& row) const;

    const void* scene_ = nullptr;
    bool planned_ = false;
    int tapsLeft_ = 0;
    bool scrollPlanned_ = false;
    bool scrolled_ = false;
    // The rows' pictures as the list showed them before any scroll.
    std::vector<std::string> restIcons_;
    bool startTapped_ = false;
    std::string lastCountdown_;
};

// The more-carrots pop-up: closes it (the player waits for the refill).
class MoreCarrotHandler : public ScreenHandler {
  public:
    const char* name() const override { return "more carrots"; }
    bool wants(const AutoPlayScreen& screen) const override;
    int act(const AutoPlayScreen& screen, AutoPlayContext& context) override;
};

// The carrot shop: closes it.
class CarrotShopHandler : public ScreenHandler {
  public:
    const char* name() const override { return "carrot shop"; }
    bool wants(const AutoPlayScreen& screen) const override;
    int act(const AutoPlayScreen& screen, AutoPlayContext& context) override;
};
