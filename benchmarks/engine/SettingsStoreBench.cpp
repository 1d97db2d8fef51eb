/*
 * Measures the settings store against a real file: reads from a filled store, a single change
 * followed by a flush, and two keys committed as one batch. Each benchmark opens its own store in
 * a fresh temporary folder, so no run sees keys left by another. Setup stays outside the timed
 * loop, and a store that cannot be opened or written marks the benchmark as failed instead of
 * yielding a time.
 */
#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "engine/services/SettingsStore.h"

namespace {

using tide::SettingsStore;

// A store file in a fresh folder under $TMPDIR (or /tmp), removed afterwards.
class BenchFolder {
  public:
    BenchFolder() {
        const char* tmp = std::getenv("TMPDIR");
        std::string pattern = std::string(tmp && *tmp ? tmp : "/tmp") + "/zx-settings-bench-XXXXXX";
        // mkdtemp replaces the X characters in place, so pattern holds the real folder name once
        // it succeeds.
        if (::mkdtemp(pattern.data())) path_ = pattern;
    }
    ~BenchFolder() {
        // The overload with an error code reports a failed removal without throwing, which a
        // destructor must not do.
        std::error_code ec;
        if (!path_.empty()) std::filesystem::remove_all(path_, ec);
    }
    std::string file() const { return path_ + "/settings.db"; }

  private:
    std::string path_;
};

// Reads as the game does every frame: a handful of keys, all from memory.
void BM_SettingsGet(benchmark::State& state) {
    // Declared before the store so that it is destroyed after it: the store lets go of its file
    // before the folder is removed.
    BenchFolder folder;
    auto store = SettingsStore::open(folder.file());
    if (!store) {
        state.SkipWithError("cannot open the settings store");
        return;
    }
    store->setIntegerForKey("gold", 2500);
    store->setBoolForKey("NedSelect", true);
    store->setDoubleForKey("second", 1718000000.0);
    store->setStringForKey("LAST_LAUNCH_TIME", "2024-6-1");
    // With the four keys above this makes 64 entries, so the lookups do not run on a nearly empty
    // store.
    for (int i = 0; i < 60; ++i) store->setBoolForKey("key" + std::to_string(i), i % 2 == 0);
    // Writes the setup changes out now, so that no pending write falls into the timed reads.
    store->flush();
    // The key strings are built once here, which keeps their construction out of the measured
    // time.
    const std::string gold = "gold", pet = "NedSelect", second = "second",
                      date = "LAST_LAUNCH_TIME";
    for (auto _ : state) {
        benchmark::DoNotOptimize(store->getIntegerForKey(gold, 0));
        benchmark::DoNotOptimize(store->getBoolForKey(pet, false));
        benchmark::DoNotOptimize(store->getDoubleForKey(second, 0.0));
        benchmark::DoNotOptimize(store->getStringForKey(date, ""));
    }
    state.SetItemsProcessed(state.iterations() * 4);
}
BENCHMARK(BM_SettingsGet);

// One change made durable, as after every purchase or round: set, then flush.
void BM_SettingsSetAndFlush(benchmark::State& state) {
    BenchFolder folder;
    auto store = SettingsStore::open(folder.file());
    if (!store) {
        state.SkipWithError("cannot open the settings store");
        return;
    }
    int gold = 0;
    for (auto _ : state) {
        store->setIntegerForKey("gold", ++gold);  // a new value each time: nothing is skipped
        // The flush is inside the loop because the cost of making the change durable is what is
        // being timed.
        if (!store->flush()) {
            state.SkipWithError("flush failed");
            // SkipWithError does not leave the loop by itself, so the break is needed.
            break;
        }
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_SettingsSetAndFlush)->Unit(benchmark::kMicrosecond);

// Two keys committed together, as a purchase does.
void BM_SettingsCommitBatch(benchmark::State& state) {
    BenchFolder folder;
    auto store = SettingsStore::open(folder.file());
    if (!store) {
        state.SkipWithError("cannot open the settings store");
        return;
    }
    int order = 0;
    for (auto _ : state) {
        ++order;
        // The third pass sets RubyCount to 30 and adds the key "order-3". Each pass adds a new
        // order key, so the store grows as the benchmark runs.
        const bool saved = store->commitBatch([order](SettingsStore::Batch& batch) {
            batch.setIntegerForKey("RubyCount", order * 10);
            batch.setBoolForKey("order-" + std::to_string(order), true);
            return true;
        });
        if (!saved) {
            state.SkipWithError("commit failed");
            break;
        }
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_SettingsCommitBatch)->Unit(benchmark::kMicrosecond);

}  // namespace
