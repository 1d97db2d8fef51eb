#pragma once

#include <cstdint>
#include <optional>

#include "engine/services/SettingsStore.h"

// Carrots, the energy a round costs: up to 5 refill by themselves, one every
// 900 seconds of wall clock (also while the game is closed); bought carrots
// may raise the count above 5, and it then refills only once it is below 5
// again. The state is the stored "carrot" count and "second", the start of
// the running refill period in whole seconds since 1970.
//
// The stored rules, without a node: the round start (GameGroup) pays through
// them and the carrot bar's timer (CarrotEnergy) keeps them up to date. The
// store is the engine's. Main thread only; every operation may be called from
// a touch handler, timer or broadcast.
class CarrotStore {
  public:
    static constexpr int kRefillCeiling = 5;
    static constexpr int kPeriodSeconds = 900;
    static constexpr int kFirstTimeCount = 5;

    CarrotStore() = delete;

    // The stored count; StoredKeys::kCarrotNeverSet on a store never seeded.
    static int storedCount();

    // True when the stored count allows a round start (above 0; a store never
    // seeded counts as none). Reads only.
    static bool hasCarrotForRound();

    // True when a period start is stored and is a plausible time.
    static bool hasSoundPeriodStart();
    // Seconds since the stored period start at `now` (a missing or damaged
    // value counts as now).
    static int64_t secondsSincePeriodStart(int64_t now);
    // Seconds since the stored period start; a start in the future (the clock
    // was ahead) is moved to `now` (not flushed) and gives 0.
    static int64_t elapsedRestartingFuturePeriod(int64_t now);
    // Stores `seconds` as the period start (not flushed).
    static void storePeriodStart(int64_t seconds);
    // Makes every write durable; a refused flush is logged and the writes are
    // kept for the next one.
    static void flush();

    struct CatchUpResult {
        int count = 0;
        // Seconds run in the current period (0 to 899), set when the count was
        // below 5 before the catch-up.
        std::optional<int> periodElapsed;
    };
    // Brings the stored state up to date at `now`: seeds 5 carrots on a fresh
    // store, else adds the carrots earned since the period start (up to 5). A
    // missing, damaged or future period start restarts the period at `now`.
    // Flushes.
    static CatchUpResult catchUp(int64_t now);

    // Records the carrot of a round start on `batch` (reads see the store
    // before the batch): false, recording nothing, when the stored count is 0
    // or less (or never seeded). A drop from 5 to 4 starts the refill period
    // at `now`. The round start commits it together with the props it pays.
    static bool takeRoundCarrot(tide::SettingsStore::Batch& batch, int64_t now);
    // takeRoundCarrot in a commit of its own: false, and nothing changes, when
    // there is none.
    static bool spendRoundCarrot(int64_t now);
};
