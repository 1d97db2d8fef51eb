#pragma once

#include <functional>
#include <string>

#include "engine/core/Node.h"

// The carrot bar's invisible node over the stored carrot rules (CarrotStore):
// it brings the stored state up to date, runs the 1-second refill timer while
// it is in the running scene and the count is below 5, spends the carrot of a
// round start, and tells the bar when what it shows changed. Time is the
// engine's clock. Every write is flushed at once. Main thread only; every
// operation may be called from a touch handler, timer or broadcast.
class CarrotEnergy : public tide::Node {
  public:
    // Key of the refill timer on this node.
    static constexpr const char* kRefillTimer = "carrotSchedule";

    // Autoreleased, with the state not yet read: call catchUp() once it is placed.
    static CarrotEnergy* create();

    // Brings the stored state up to date, as when the carrot bar is built or
    // rebuilt after a purchase: stops the timer, seeds 5 carrots on a fresh
    // store, adds the carrots earned since the period start (up to 5), then
    // shows the surplus or starts the countdown and the timer. A period start
    // later than now (the clock was ahead when it began) restarts the period
    // now, so the refill never stands still. Flushes.
    void catchUp();

    // Spends the carrot of a round start on its own
    // (CarrotStore::spendRoundCarrot): false, and nothing changes, when there
    // is none. Then redraws; the timer runs while the count is below 5.
    bool spendCarrotForRound();

    // The round start's carrot on screen before it is paid: the timer stops
    // and the bar shows one carrot fewer than stored (and the countdown a drop
    // from full starts). The stored state is untouched, so a start that never
    // reaches its commit loses nothing; catchUp() shows the stored state again.
    void showSpentForRound();

    // Re-reads the stored count and redraws; the count being exactly 4 starts
    // the refill period at this moment (flushed).
    void updateBamboos();
    // At 5 or more: shows the surplus and returns false (no timer needed).
    // Else keeps `seconds` as the time run in the period, shows the time left
    // as "%d:%d" and returns true.
    bool needUpdateBambooCount(int seconds);
    // The refill timer's tick, every second while the count is below 5.
    void carrotSchedule(float dt);

    // The count the bar shows: the one last read from the store (one fewer
    // after showSpentForRound).
    int getCarrotCount() const { return carrotCount_; }
    // Seconds run in the current period (0 to 899; negative after the device
    // clock went back).
    int getPeriodElapsed() const { return periodElapsed_; }
    // Carrots above 5, else 0.
    int getBeyondBambooCount() const;
    // Full-carrot pictures the bar shows: the count, at most 5, at least 0.
    int getShownCarrotCount() const;
    // The bar's label: the countdown "%02d:%02d", or "+%d" with the surplus,
    // or "" when full without surplus.
    const std::string& getLabelText() const { return labelText_; }
    // True while the refill timer runs.
    bool isRefilling() const { return isScheduled(kRefillTimer); }
    // x where the carrot spent on a round start flies from, for the bar's
    // layout: 130 + 40 x (count mod 5) at 4 or less, else 330.
    float getUseBambooX() const;

    // Called after anything the bar shows changed (count, label). The bar
    // must not destroy this node from inside the call.
    void setChangedCallback(std::function<void()> callback) { changed_ = std::move(callback); }

  private:
    // Re-reads the count; `restartPeriodAtFour`: the updateBamboos() rule of
    // a count of exactly 4 starting the period now.
    void redraw(bool restartPeriodAtFour);
    void updateBeyondBambooCount();
    void setBamboosLabel();
    void showCountdown();
    void startRefillTimer();
    void notifyChanged();

    int carrotCount_ = 0;
    int periodElapsed_ = 0;
    std::string labelText_;
    std::function<void()> changed_;
};
