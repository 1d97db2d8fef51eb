#include "profile/CarrotStore.h"

#include <algorithm>
#include <cmath>

#include "engine/base/Log.h"
#include "engine/core/Engine.h"
#include "profile/StoredKeys.h"

namespace {

constexpr const char* kTag = "CarrotEnergy";
// Stored period starts beyond this are damaged, not times.
constexpr double kLatestSensibleSeconds = 1e15;

tide::SettingsStore& store() {
    return tide::Engine::get().settings();
}

}  // namespace

int CarrotStore::storedCount() {
    return store().getIntegerForKey(StoredKeys::kCarrot, StoredKeys::kCarrotNeverSet);
}

bool CarrotStore::hasCarrotForRound() {
    return storedCount() > 0;
}

bool CarrotStore::hasSoundPeriodStart() {
    if (!store().hasKey(StoredKeys::kSecond)) return false;
    const double start = store().getDoubleForKey(StoredKeys::kSecond, 0);
    return std::isfinite(start) && std::fabs(start) <= kLatestSensibleSeconds;
}

int64_t CarrotStore::secondsSincePeriodStart(int64_t at) {
    if (!hasSoundPeriodStart()) return 0;
    return at - static_cast<int64_t>(store().getDoubleForKey(StoredKeys::kSecond, 0));
}

int64_t CarrotStore::elapsedRestartingFuturePeriod(int64_t at) {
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

void CarrotStore::storePeriodStart(int64_t seconds) {
    store().setDoubleForKey(StoredKeys::kSecond, static_cast<double>(seconds));
}

// The game may be killed at any moment: every change is made durable at once.
void CarrotStore::flush() {
    if (!store().flush()) TIDE_LOGE(kTag, "carrot state not saved, kept for the next flush");
}

CarrotStore::CatchUpResult CarrotStore::catchUp(int64_t at) {
    CatchUpResult result;
    int count = storedCount();
    if (count == StoredKeys::kCarrotNeverSet) {
        count = kFirstTimeCount;
        store().setIntegerForKey(StoredKeys::kCarrot, count);
    } else if (count < kRefillCeiling) {
        // Without a usable stored start the period would begin anew at every
        // read and never end: start it now.
        if (!hasSoundPeriodStart()) {
            if (store().hasKey(StoredKeys::kSecond)) TIDE_LOGW(kTag, "damaged refill period start");
            storePeriodStart(at);
        }
        const int64_t elapsed = elapsedRestartingFuturePeriod(at);
        const int periodElapsed = static_cast<int>(elapsed % kPeriodSeconds);
        result.periodElapsed = periodElapsed;
        const int64_t earned = std::min<int64_t>(elapsed / kPeriodSeconds, kRefillCeiling - count);
        if (earned > 0) {
            storePeriodStart(at - periodElapsed);
            count += static_cast<int>(earned);
        }
        store().setIntegerForKey(StoredKeys::kCarrot, count);
    }
    flush();
    result.count = count;
    return result;
}

bool CarrotStore::takeRoundCarrot(tide::SettingsStore::Batch& batch, int64_t at) {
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

bool CarrotStore::spendRoundCarrot(int64_t at) {
    return store().commitBatch(
        [at](tide::SettingsStore::Batch& batch) { return takeRoundCarrot(batch, at); });
}
