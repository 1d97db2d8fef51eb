#pragma once

#include <memory>
#include <optional>
#include <vector>

#include "AimPlanner.h"
#include "AutoPlayScreen.h"

class AutoPlayFinger;
namespace tide {
class Random48;
}

// What a round start on the menu paid, as the bought prop rows showed it.
struct RoundPurchase {
    int props = 0;
    int gold = 0;
    int rubies = 0;
};

// What a screen handler may use: the finger, the player's own dice (never
// the engine's generator, so the player leaves the game's random sequence
// alone), and the tally it reports to.
class AutoPlayContext {
  public:
    virtual ~AutoPlayContext() = default;
    virtual AutoPlayFinger& finger() = 0;
    virtual tide::Random48& dice() = 0;
    // A shot left the shooter.
    virtual void shotFired() = 0;
    // The two shooter bubbles changed places.
    virtual void swapped() = 0;
    // A round reached its end, with the score and gold its display showed
    // and the type of the pet drawn in it (-1 for none).
    virtual void roundEnded(std::optional<int> score, std::optional<int> gold, int petType) = 0;
    // A panel, notice or button was answered.
    virtual void answered() = 0;
    // The menu's start button was tapped with a carrot shown, paying `purchase`.
    virtual void roundStartTapped(const RoundPurchase& purchase) = 0;
    // Gold paid in a round (a revive).
    virtual void goldSpent(int gold) = 0;
    // A ruby pack's buy button was pressed: an order went to the host.
    virtual void orderStarted() = 0;
};

// Plays one kind of screen. The player looks at the screen, asks its
// handlers in order which one plays it, and lets the first that wants it
// act; a handler that no longer plays is reset.
class ScreenHandler {
  public:
    virtual ~ScreenHandler() = default;
    virtual const char* name() const = 0;
    virtual bool wants(const AutoPlayScreen& screen) const = 0;
    // One look: at most one gesture started on the finger. Returns how many
    // frames to let pass before the next look (at least 1).
    virtual int act(const AutoPlayScreen& screen, AutoPlayContext& context) = 0;
    // Another handler took over: forget what was under way.
    virtual void reset() {}
};

// The game's message box (a shortage notice): closes it. Its OK button would
// lead to the shop, which a player short of rubies in a round need not visit.
class NoticeHandler : public ScreenHandler {
  public:
    const char* name() const override { return "notice"; }
    bool wants(const AutoPlayScreen& screen) const override;
    int act(const AutoPlayScreen& screen, AutoPlayContext& context) override;
};

// The revive panel: pays with gold when the gold button is offered (most of
// the time), tries the ruby button now and then (a shortage notice is closed
// by the notice handler), and otherwise declines. One answer per panel.
class RevivePanelHandler : public ScreenHandler {
  public:
    static constexpr double kGoldReviveChance = 0.8;
    static constexpr double kRubyReviveChance = 0.5;
    const char* name() const override { return "revive panel"; }
    bool wants(const AutoPlayScreen& screen) const override;
    int act(const AutoPlayScreen& screen, AutoPlayContext& context) override;
    void reset() override;

  private:
    bool decided_ = false;
    bool pressedBuy_ = false;
    bool wantsRevive_ = false;
};

// The pause layer: continues the round.
class PausePanelHandler : public ScreenHandler {
  public:
    const char* name() const override { return "pause layer"; }
    bool wants(const AutoPlayScreen& screen) const override;
    int act(const AutoPlayScreen& screen, AutoPlayContext& context) override;
};

// The game-over picture over the board: the round has ended. Reads the score
// and gold the display shows, once, and waits for what comes next.
class GameOverHandler : public ScreenHandler {
  public:
    const char* name() const override { return "game over"; }
    bool wants(const AutoPlayScreen& screen) const override;
    int act(const AutoPlayScreen& screen, AutoPlayContext& context) override;
    void reset() override { counted_ = false; }

  private:
    bool counted_ = false;
};

// The round in play: waits for the shooter to be ready, thinks for a moment,
// then swaps or aims and fires with a drag that ends at the chosen point.
// Now and then it pauses and continues, as players do.
class RoundHandler : public ScreenHandler {
  public:
    // A moment to look at the board once the shooter is ready (0.2 to 0.7 s).
    static constexpr int kMinThinkFrames = 12;
    static constexpr int kMaxThinkFrames = 42;
    static constexpr double kPauseChance = 0.01;
    const char* name() const override { return "round"; }
    bool wants(const AutoPlayScreen& screen) const override;
    int act(const AutoPlayScreen& screen, AutoPlayContext& context) override;
    void reset() override;

  private:
    // The shooter's bubble rests in the fire slot, no shot flies, and it lay
    // there at the last look too.
    bool ready(const AutoPlayScreen& screen) const;
    int shoot(const AutoPlayScreen& screen, AutoPlayContext& context);

    AimPlanner planner_;
    std::optional<tide::Vec2> lastFirePosition_;
    int thinkLeft_ = -1;
    bool releasedShot_ = false;
    bool tappedSwap_ = false;
    bool swapTried_ = false;
    int typeBeforeSwap_ = 0;
};

// Any other screen (the opening, a scene between two rounds, screens the
// player does not know yet): waits and looks again.
class WaitHandler : public ScreenHandler {
  public:
    static constexpr int kWaitFrames = 10;
    const char* name() const override { return "wait"; }
    bool wants(const AutoPlayScreen&) const override { return true; }
    int act(const AutoPlayScreen&, AutoPlayContext&) override { return kWaitFrames; }
};

// The handlers in the order they are asked, the waiting one last.
std::vector<std::unique_ptr<ScreenHandler>> makeScreenHandlers();
