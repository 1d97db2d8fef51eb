#include "screens/CarrotEnergy.h"

#include <algorithm>
#include <cstdio>

#include "engine/core/Engine.h"
#include "profile/CarrotStore.h"
#include "profile/StoredKeys.h"

namespace {

// x of the first carrot slot, the step between slots for the spent carrot's
// start, and where it starts when the bar is full.
constexpr float kFirstSlotX = 130;
constexpr float kSlotStep = 40;
constexpr float kFullBarUseX = 330;
constexpr int kRefillCeiling = CarrotStore::kRefillCeiling;
constexpr int kPeriodSeconds = CarrotStore::kPeriodSeconds;

int64_t now() {
    return tide::Engine::get().clock().now();
}

}  // namespace

CarrotEnergy* CarrotEnergy::create() {
    return tide::createAutoreleased<CarrotEnergy>();
}

void CarrotEnergy::catchUp() {
    unschedule(kRefillTimer);
    const CarrotStore::CatchUpResult state = CarrotStore::catchUp(now());
    if (state.periodElapsed) periodElapsed_ = *state.periodElapsed;
    carrotCount_ = state.count;
    updateBeyondBambooCount();
    notifyChanged();
}

bool CarrotEnergy::spendCarrotForRound() {
    const int64_t at = now();
    if (!CarrotStore::spendRoundCarrot(at)) return false;
    redraw(false);
    if (carrotCount_ < kRefillCeiling) {
        periodElapsed_ =
            static_cast<int>(CarrotStore::secondsSincePeriodStart(at) % kPeriodSeconds);
        // From full no timer ran yet; a running one keeps its rhythm.
        if (!isRefilling()) startRefillTimer();
        showCountdown();
    }
    notifyChanged();
    return true;
}

void CarrotEnergy::showSpentForRound() {
    unschedule(kRefillTimer);
    const int stored = CarrotStore::storedCount();
    carrotCount_ = std::max(stored - 1, 0);
    if (carrotCount_ >= kRefillCeiling) {
        setBamboosLabel();
    } else {
        // From full the spend starts a period: a whole one is left.
        if (stored >= kRefillCeiling) periodElapsed_ = 0;
        showCountdown();
    }
    notifyChanged();
}

void CarrotEnergy::updateBamboos() {
    redraw(true);
    notifyChanged();
}

void CarrotEnergy::redraw(bool restartPeriodAtFour) {
    carrotCount_ = CarrotStore::storedCount();
    if (carrotCount_ >= kRefillCeiling) setBamboosLabel();
    if (carrotCount_ == kRefillCeiling - 1 && restartPeriodAtFour) {
        // The refill period starts when the count drops from full to 4.
        CarrotStore::storePeriodStart(now());
        periodElapsed_ = 0;
        CarrotStore::flush();
    }
}

bool CarrotEnergy::needUpdateBambooCount(int seconds) {
    if (carrotCount_ >= kRefillCeiling) {
        setBamboosLabel();
        return false;
    }
    periodElapsed_ = seconds;
    const int left = kPeriodSeconds - periodElapsed_;
    char text[32];
    std::snprintf(text, sizeof text, "%d:%d", left / 60, left % 60);
    labelText_ = text;
    return true;
}

void CarrotEnergy::carrotSchedule(float /*dt*/) {
    const int64_t at = now();
    const bool hadFutureStart = CarrotStore::secondsSincePeriodStart(at) < 0;
    const int64_t elapsed = CarrotStore::elapsedRestartingFuturePeriod(at);
    if (hadFutureStart) CarrotStore::flush();
    periodElapsed_ = static_cast<int>(elapsed % kPeriodSeconds);
    const int64_t earned = elapsed / kPeriodSeconds;
    const int count = CarrotStore::storedCount();
    // Full (or above, should carrots have been added without a rebuild): the
    // timer has nothing left to do.
    if (count >= kRefillCeiling) {
        unschedule(kRefillTimer);
        updateBamboos();
        return;
    }
    const int64_t gained = std::min<int64_t>(earned, kRefillCeiling - count);
    if (gained > 0) {
        tide::Engine::get().settings().setIntegerForKey(StoredKeys::kCarrot,
                                                        count + static_cast<int>(gained));
        // The part of the period already run is kept, also when the count
        // reaches 4 here: after a long stop of the frame loop it can be most
        // of a period, and the player earned it.
        CarrotStore::storePeriodStart(at - periodElapsed_);
        CarrotStore::flush();
        redraw(false);
        if (!needUpdateBambooCount(periodElapsed_)) unschedule(kRefillTimer);
    }
    if (carrotCount_ < kRefillCeiling) showCountdown();
    notifyChanged();
}

int CarrotEnergy::getBeyondBambooCount() const {
    return carrotCount_ > kRefillCeiling ? carrotCount_ - kRefillCeiling : 0;
}

int CarrotEnergy::getShownCarrotCount() const {
    return std::clamp(carrotCount_, 0, kRefillCeiling);
}

float CarrotEnergy::getUseBambooX() const {
    const int count = std::max(carrotCount_, 0);
    if (count <= kRefillCeiling - 1) return kFirstSlotX + kSlotStep * static_cast<float>(count % 5);
    return kFullBarUseX;
}

void CarrotEnergy::updateBeyondBambooCount() {
    if (carrotCount_ >= kRefillCeiling) {
        setBamboosLabel();
        return;
    }
    showCountdown();
    startRefillTimer();
}

void CarrotEnergy::setBamboosLabel() {
    const int surplus = getBeyondBambooCount();
    if (surplus <= 0) {
        labelText_.clear();
        return;
    }
    char text[32];
    std::snprintf(text, sizeof text, "+%d", surplus);
    labelText_ = text;
}

void CarrotEnergy::showCountdown() {
    const int left = kPeriodSeconds - periodElapsed_;
    char text[32];
    std::snprintf(text, sizeof text, "%02d:%02d", left / 60, left % 60);
    labelText_ = text;
}

void CarrotEnergy::startRefillTimer() {
    schedule(
        kRefillTimer, [this](float dt) { carrotSchedule(dt); }, 1.0f);
}

void CarrotEnergy::notifyChanged() {
    if (changed_) changed_();
}
