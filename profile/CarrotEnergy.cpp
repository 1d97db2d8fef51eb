#include "profile/CarrotEnergy.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "engine/base/Log.h"
#include "engine/core/Engine.h"
#include "engine/services/SettingsStore.h"
#include "profile/StoredKeys.h"

namespace {

constexpr const char* kTag = "CarrotEnergy";
// x of the first carrot slot, the step between slots for the spent carrot's
// start, and where it starts when the bar is full.
constexpr float kFirstSlotX = 130;
constexpr float kSlotStep = 40;
constexpr float kFullBarUseX = 330;
// Stored period starts beyond this are damaged, not times.
constexpr double kLatestSensibleSeconds = 1e15;

tide::SettingsStore& store() {
    return tide::Engine::get().settings();
}

int64_t now() {
    return tide::Engine::get().clock().now();
}

int storedCount() {
    return store().getIntegerForKey(StoredKeys::kCarrot, StoredKeys::kCarrotNeverSet);
}

void storePeriodStart(int64_t seconds) {
    store().setDoubleForKey(StoredKeys::kSecond, static_cast<double>(seconds));
}

// The game may be killed at any moment: every change is made durable at once.
void flush() {
    if (!store().flush()) TIDE_LOGE(kTag, "carrot state not saved, kept for the next flush");
}

}  // namespace

CarrotEnergy* CarrotEnergy::create() {
    return tide::createAutoreleased<CarrotEnergy>();
}

bool CarrotEnergy::hasCarrotForRound() {
    return storedCount() > 0;
}

bool CarrotEnergy::hasSoundPeriodStart() {
    if (!store().hasKey(StoredKeys::kSecond)) return false;
    const double start = store().getDoubleForKey(StoredKeys::kSecond, 0);
    return std::isfinite(start) && std::fabs(start) <= kLatestSensibleSeconds;
}

int64_t CarrotEnergy::secondsSincePeriodStart(int64_t at) const {
    if (!hasSoundPeriodStart()) return 0;
    return at - static_cast<int64_t>(store().getDoubleForKey(StoredKeys::kSecond, 0));
}

int64_t CarrotEnergy::elapsedRestartingFuturePeriod(int64_t at) {
    const int64_t elapsed = secondsSincePeriodStart(at);
    if (elapsed >= 0) return elapsed;
    // The period began while the clock was ahead: counting from then would
    // hold the refill back for as long as the clock was wrong (a day ahead,
    // a day without carrots). It starts again now; no carrot is taken.
    TIDE_LOGW(kTag, "refill period started %lld s in the future; starting it now",
              static_cast<long long>(-elapsed));
    storePeriodStart(at);
    return 0;
}

void CarrotEnergy::catchUp() {
    unschedule(kRefillTimer);
    int count = storedCount();
    if (count == StoredKeys::kCarrotNeverSet) {
        count = kFirstTimeCount;
        store().setIntegerForKey(StoredKeys::kCarrot, count);
    } else if (count < kRefillCeiling) {
        const int64_t at = now();
        // Without a usable stored start the period would begin anew at every
        // read and never end: start it now.
        if (!hasSoundPeriodStart()) {
            if (store().hasKey(StoredKeys::kSecond)) TIDE_LOGW(kTag, "damaged refill period start");
            storePeriodStart(at);
        }
        const int64_t elapsed = elapsedRestartingFuturePeriod(at);
        periodElapsed_ = static_cast<int>(elapsed % kPeriodSeconds);
        const int64_t earned = std::min<int64_t>(elapsed / kPeriodSeconds, kRefillCeiling - count);
        if (earned > 0) {
            storePeriodStart(at - periodElapsed_);
            count += static_cast<int>(earned);
        }
        store().setIntegerForKey(StoredKeys::kCarrot, count);
    }
    flush();
    carrotCount_ = count;
    updateBeyondBambooCount();
    notifyChanged();
}

bool CarrotEnergy::takeRoundCarrot(tide::SettingsStore::Batch& batch, int64_t at) {
    const int count = storedCount();
    if (count <= 0) {
        TIDE_LOGW(kTag, "no carrot to spend (count %d)", count);
        return false;
    }
    const int left = count - 1;
    batch.setIntegerForKey(StoredKeys::kCarrot, left);
    // The refill period starts when the count drops from full to 4; below
    // that a missing start would never let the refill begin.
    if (left == kRefillCeiling - 1 || (left < kRefillCeiling && !hasSoundPeriodStart()))
        batch.setDoubleForKey(StoredKeys::kSecond, static_cast<double>(at));
    return true;
}

bool CarrotEnergy::spendCarrotForRound() {
    const int64_t at = now();
    const bool taken = store().commitBatch(
        [at](tide::SettingsStore::Batch& batch) { return takeRoundCarrot(batch, at); });
    if (!taken) return false;
    redraw(false);
    if (carrotCount_ < kRefillCeiling) {
        periodElapsed_ = static_cast<int>(secondsSincePeriodStart(at) % kPeriodSeconds);
        // From full no timer ran yet; a running one keeps its rhythm.
        if (!isRefilling()) startRefillTimer();
        showCountdown();
    }
    notifyChanged();
    return true;
}

void CarrotEnergy::showSpentForRound() {
    unschedule(kRefillTimer);
    const int stored = storedCount();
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
    carrotCount_ = storedCount();
    if (carrotCount_ >= kRefillCeiling) setBamboosLabel();
    if (carrotCount_ == kRefillCeiling - 1 && restartPeriodAtFour) {
        // The refill period starts when the count drops from full to 4.
        storePeriodStart(now());
        periodElapsed_ = 0;
        flush();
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
    const bool hadFutureStart = secondsSincePeriodStart(at) < 0;
    const int64_t elapsed = elapsedRestartingFuturePeriod(at);
    if (hadFutureStart) flush();
    periodElapsed_ = static_cast<int>(elapsed % kPeriodSeconds);
    const int64_t earned = elapsed / kPeriodSeconds;
    const int count = storedCount();
    // Full (or above, should carrots have been added without a rebuild): the
    // timer has nothing left to do.
    if (count >= kRefillCeiling) {
        unschedule(kRefillTimer);
        updateBamboos();
        return;
    }
    const int64_t gained = std::min<int64_t>(earned, kRefillCeiling - count);
    if (gained > 0) {
        store().setIntegerForKey(StoredKeys::kCarrot, count + static_cast<int>(gained));
        // The part of the period already run is kept, also when the count
        // reaches 4 here: after a long stop of the frame loop it can be most
        // of a period, and the player earned it.
        storePeriodStart(at - periodElapsed_);
        flush();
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
