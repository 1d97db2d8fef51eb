/*
 * Checks the carrot supply that rounds are paid from: one carrot is earned per 900-second period
 * until there are five, and a larger count is kept as a surplus. The lasting state is two stored
 * values, the count and the start of the running period; a bar brings them up to date in
 * catchUp(), keeps them current with its timer and changes them when a round is paid for. Most
 * tests therefore store a state relative to a fixed clock, build a bar, let time pass, and compare
 * both the store and what the bar shows. The last ones use a store in a file to check that changes
 * are flushed and survive a restart.
 */
#include "screens/CarrotEnergy.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <functional>
#include <optional>
#include <string>
#include <tuple>

#include "engine/core/Engine.h"
#include "engine/core/Scene.h"
#include "engine/services/SettingsStore.h"
#include "profile/CarrotStore.h"
#include "profile/GameGroup.h"
#include "profile/StoredKeys.h"
#include "support/GameHarness.h"
#include "support/TempFolder.h"

namespace {

// The table offsets are seconds relative to this instant, so stored starts can be compared
// exactly.
constexpr int64_t kT0 = 1798000000;

// Seconds left in the period at `now` for a period started at `periodStart`.
int secondsLeftAt(int64_t now, int64_t periodStart) {
    // The remainder drops periods already paid out: 1500 seconds after the start, 1500 % 900 =
    // 600, so 300 are left. On an exact multiple the result is a full 900, not 0. The start must
    // not lie after now, or the negative remainder would give more than a period.
    return CarrotStore::kPeriodSeconds -
           static_cast<int>((now - periodStart) % CarrotStore::kPeriodSeconds);
}

// The seconds a "%02d:%02d" countdown shows; -1 for any other text.
int secondsShown(const std::string& label) {
    int minutes = 0, seconds = 0;
    // Takes any character left after the minutes and seconds, so that sscanf returns 3 instead of
    // 2. "1:234" has the right length but is refused this way, since %2d stops after 23.
    char rest = 0;
    if (label.size() != 5 ||
        std::sscanf(label.c_str(), "%2d:%2d%c", &minutes, &seconds, &rest) != 2)
        return -1;
    return minutes * 60 + seconds;
}

// A running scene, the clock at kT0 and a carrot bar that is not built yet.
class CarrotEnergyTest : public ::testing::Test {
  protected:
    CarrotEnergyTest() {
        clock().startAt(kT0);
        scene_ = harness_.runNewScene();
    }

    tide::Clock& clock() { return harness_.engine().clock(); }
    // Asked from the engine on each call rather than kept, because some tests replace the settings
    // store halfway and must then see the new one.
    tide::SettingsStore& store() { return harness_.engine().settings(); }
    // The default of -1 keeps a store that was never seeded apart from one that holds 0 carrots.
    int storedCount() { return store().getIntegerForKey(StoredKeys::kCarrot, -1); }
    std::optional<int64_t> storedPeriodStart() {
        // A missing start is a state of its own, so the key is looked for instead of relying on a
        // default number.
        if (!store().hasKey(StoredKeys::kSecond)) return std::nullopt;
        return static_cast<int64_t>(store().getDoubleForKey(StoredKeys::kSecond));
    }
    void storeState(int count, std::optional<int64_t> periodStart) {
        store().setIntegerForKey(StoredKeys::kCarrot, count);
        // Without a period start the key is left alone, not erased: a start stored earlier in the
        // same test stays.
        if (periodStart) store().setDoubleForKey(StoredKeys::kSecond, double(*periodStart));
    }
    // Builds a bar on the running scene, as the title bar does.
    CarrotEnergy* buildBar() {
        CarrotEnergy* bar = CarrotEnergy::create();
        scene_->addChild(bar);
        // Creating a bar does not seed the store; catchUp() does. Tests that need an unseeded
        // store, or a callback in place before the first update, make the bar by hand instead.
        bar->catchUp();
        return bar;
    }

    zorpix::test::GameHarness harness_;
    tide::Scene* scene_ = nullptr;
};

// ---- catch-up when the bar is built -----------------------------------------

struct CatchUpCase {
    const char* name;
    int stored;                          // -1: store never seeded
    std::optional<int64_t> startOffset;  // period start relative to now
    int count;
    std::optional<int64_t> periodStartOffset;  // expected stored start, relative to now
    const char* label;
    bool refilling;
};

class CatchUp : public CarrotEnergyTest, public ::testing::WithParamInterface<CatchUpCase> {};

TEST_P(CatchUp, BringsTheStoredStateUpToDate) {
    const CatchUpCase& c = GetParam();
    // For -1 nothing is written, so catchUp() meets an empty store and has to seed the five
    // carrots itself.
    if (c.stored != -1)
        storeState(c.stored, c.startOffset ? std::optional(kT0 + *c.startOffset) : std::nullopt);
    CarrotEnergy* bar = buildBar();

    EXPECT_EQ(storedCount(), c.count);
    EXPECT_EQ(bar->getCarrotCount(), c.count);
    // The bar has five places, so a count of 7 shows five carrots and the other two appear only in
    // the label, as "+2".
    EXPECT_EQ(bar->getShownCarrotCount(), std::min(c.count, 5));
    EXPECT_EQ(bar->getLabelText(), c.label);
    EXPECT_EQ(bar->isRefilling(), c.refilling);
    // An empty expectation means the start is not checked here, as when the count is full and no
    // period matters. The spending tests read an empty one more strictly.
    if (c.periodStartOffset) {
        ASSERT_TRUE(storedPeriodStart());
        EXPECT_EQ(*storedPeriodStart(), kT0 + *c.periodStartOffset);
    }
}

// Whole periods become carrots and the remainder stays in the running one. With 2 carrots and a
// start 31 minutes ago, 1860 = 2 * 900 + 60: the count goes to 4, the start moves to 60 seconds
// ago and 840 seconds are left, "14:00". After 47 minutes three periods have passed, which fills
// the count exactly.
INSTANTIATE_TEST_SUITE_P(
    Table, CatchUp,
    ::testing::Values(
        CatchUpCase{"FreshStoreSeedsFive", -1, {}, 5, {}, "", false},
        CatchUpCase{"ThreeEarnedCappedAtTheMissingThree", 2, -47 * 60, 5, {}, "", false},
        CatchUpCase{"TwoEarnedKeepThePeriodRun", 2, -31 * 60, 4, -60, "14:00", true},
        CatchUpCase{"ZeroEarnsThreePeriods", 0, -3 * 900 - 10, 3, -10, "14:50", true},
        CatchUpCase{"OneSecondShortOfACarrot", 3, -899, 3, -899, "00:01", true},
        CatchUpCase{"SurplusShownWithoutCountdown", 7, {}, 7, {}, "+2", false},
        CatchUpCase{"ExactlyFullShowsNothing", 5, -5000, 5, {}, "", false},
        // The period began while the clock was ahead, and the clock is right
        // again: nothing earned, nothing lowered, and the period starts now
        // rather than standing still until the clock catches up.
        CatchUpCase{"ClockThatWasAheadRestartsThePeriod", 2, +100, 2, 0, "15:00", true},
        CatchUpCase{"ClockThatWasADayAheadRestartsThePeriod", 4, +86400, 4, 0, "15:00", true},
        // A count below 5 without a period start would never refill.
        CatchUpCase{"MissingPeriodStartStartsNow", 3, {}, 3, 0, "15:00", true},
        CatchUpCase{"DamagedPeriodStartStartsNow", 3, int64_t(1e17), 3, 0, "15:00", true}),
    [](const auto& info) { return std::string(info.param.name); });

// ---- the refill timer -------------------------------------------------------

struct TickCase {
    const char* name;
    int stored;
    int64_t startOffset;  // period start relative to kT0
    double runSeconds;
    int count;
    int64_t periodStartOffset;  // expected, relative to kT0
    bool refilling;
};

class RefillTimer : public CarrotEnergyTest, public ::testing::WithParamInterface<TickCase> {};

TEST_P(RefillTimer, EarnsOneCarrotPerPeriodWhileTheBarIsUp) {
    const TickCase& c = GetParam();
    storeState(c.stored, kT0 + c.startOffset);
    CarrotEnergy* bar = buildBar();
    // Run lengths end on a half second, so the check falls between two ticks instead of on one.
    harness_.advance(c.runSeconds);

    EXPECT_EQ(storedCount(), c.count);
    EXPECT_EQ(bar->getCarrotCount(), c.count);
    EXPECT_EQ(bar->isRefilling(), c.refilling);
    ASSERT_TRUE(storedPeriodStart());
    EXPECT_EQ(*storedPeriodStart(), kT0 + c.periodStartOffset);
    // The label was set by the last tick, up to a second before now.
    if (c.refilling)
        EXPECT_NEAR(secondsShown(bar->getLabelText()),
                    secondsLeftAt(clock().now(), *storedPeriodStart()), 1);
    else
        EXPECT_EQ(bar->getLabelText(), "");
}

// A start at -890 makes the period end 10 seconds into the run. The new start is then the old one
// plus 900, which is +10, and not the moment of the tick; this also holds when the fifth carrot
// stops the timer.
INSTANTIATE_TEST_SUITE_P(
    Table, RefillTimer,
    ::testing::Values(TickCase{"CountsDownWithoutACarrot", 2, 0, 5.5, 2, 0, true},
                      TickCase{"ThreeToFourKeepsThePeriodRun", 3, -890, 15.5, 4, 10, true},
                      TickCase{"FourToFullStopsTheTimer", 4, -890, 15.5, 5, 10, false},
                      TickCase{"ClockThatWasAheadRestartsThePeriod", 2, 600, 10.5, 2, 0, true}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(CarrotEnergyTest, TimeTheFrameLoopStoodStillIsNotLostWhenTheCountReachesFour) {
    storeState(3, kT0);
    CarrotEnergy* bar = buildBar();
    // The game was in the background for 25 minutes: one carrot and most of
    // the next period were earned.
    clock().startAt(kT0 + 1500);
    // Only the clock has jumped so far; running the frames lets a tick notice it.
    harness_.advance(1.5);
    EXPECT_EQ(storedCount(), 4);
    // 1500 seconds are one period and 600 seconds of the next. Moving the start to now instead of
    // by 900 would throw those 600 away.
    EXPECT_EQ(*storedPeriodStart(), kT0 + 900);
    EXPECT_NEAR(secondsShown(bar->getLabelText()), secondsLeftAt(clock().now(), kT0 + 900), 1);
    EXPECT_TRUE(bar->isRefilling());
}

TEST_F(CarrotEnergyTest, ATickThatFindsTheStoreFullStopsTheTimer) {
    for (int full : {5, 6}) {
        SCOPED_TRACE(full);
        storeState(4, kT0);
        CarrotEnergy* bar = buildBar();
        ASSERT_TRUE(bar->isRefilling());
        // Written past the bar, as another part of the game could do. The tick has to read the
        // store again rather than trust its own count, and 6 shows that more than full stops the
        // timer too without being cut to 5.
        store().setIntegerForKey(StoredKeys::kCarrot, full);
        harness_.advance(1.5);
        EXPECT_FALSE(bar->isRefilling());
        EXPECT_EQ(bar->getCarrotCount(), full);
        EXPECT_EQ(storedCount(), full);
        bar->removeFromParent();
    }
}

TEST_F(CarrotEnergyTest, AClockPutBackWhileTheBarIsUpRestartsThePeriodAndKeepsTheCount) {
    storeState(3, kT0 - 300);
    CarrotEnergy* bar = buildBar();
    // The clock was a day ahead while the period began, and is put right.
    store().setDoubleForKey(StoredKeys::kSecond, double(kT0 + 86400));
    harness_.advance(1.5);
    EXPECT_EQ(storedCount(), 3);
    ASSERT_TRUE(storedPeriodStart());
    // The new start is the time of the tick that noticed, somewhere within the 1.5 seconds run,
    // hence the tolerance.
    EXPECT_NEAR(double(*storedPeriodStart()), double(kT0 + 1), 1);
    harness_.advance(60);
    // A minute later the label has left 15 minutes, which shows that the restarted period is
    // really running.
    EXPECT_EQ(bar->getLabelText().substr(0, 2), "14");
    EXPECT_EQ(store().pendingCount(), 0u);
}

TEST_F(CarrotEnergyTest, TheRoundStartsCarrotIsShownSpentWithoutTouchingTheStore) {
    // The stored period began 300 seconds ago. From 5 the preview shows a fresh period, "15:00",
    // because spending from full would start one; from 3 the running period goes on with 600
    // seconds left; from 7 six remain, so all five places stay filled and the label says "+1".
    for (auto [count, shown, label] : {std::tuple{5, 4, "15:00"}, {3, 2, "10:00"}, {7, 5, "+1"}}) {
        SCOPED_TRACE(count);
        storeState(count, kT0 - 300);
        CarrotEnergy* bar = buildBar();
        bar->showSpentForRound();
        EXPECT_EQ(bar->getShownCarrotCount(), shown);
        EXPECT_EQ(bar->getLabelText(), label);
        EXPECT_FALSE(bar->isRefilling());
        EXPECT_EQ(storedCount(), count);
        // Given up: the stored state again.
        bar->catchUp();
        EXPECT_EQ(bar->getShownCarrotCount(), std::min(count, 5));
        bar->removeFromParent();
    }
}

TEST_F(CarrotEnergyTest, TheBarIsToldOfEveryChange) {
    storeState(4, kT0 - 897);
    CarrotEnergy* bar = CarrotEnergy::create();
    scene_->addChild(bar);
    int changes = 0;
    std::string lastLabel;
    // Set before catchUp() so that the first update is counted as well. It reads the label from
    // the bar, so the bar must have its new text in place before it calls.
    bar->setChangedCallback([&] {
        ++changes;
        lastLabel = bar->getLabelText();
    });
    bar->catchUp();
    EXPECT_EQ(changes, 1);
    EXPECT_EQ(lastLabel, "00:03");
    // Three seconds were left, so the run passes the fifth carrot, and the last call must already
    // see the emptied label.
    harness_.advance(5.5);
    EXPECT_GE(changes, 2);
    EXPECT_EQ(lastLabel, "");
    EXPECT_EQ(bar->getShownCarrotCount(), 5);
}

// ---- spending on a round start ----------------------------------------------

struct SpendCase {
    const char* name;
    int stored;
    std::optional<int64_t> startOffset;
    bool spent;
    int count;
    std::optional<int64_t> periodStartOffset;
    const char* label;
    bool refilling;
};

class Spending : public CarrotEnergyTest, public ::testing::WithParamInterface<SpendCase> {};

TEST_P(Spending, TakesOneCarrotAndStartsThePeriodOnlyFromFull) {
    const SpendCase& c = GetParam();
    if (c.stored != -1)
        storeState(c.stored, c.startOffset ? std::optional(kT0 + *c.startOffset) : std::nullopt);
    CarrotEnergy* bar = CarrotEnergy::create();
    scene_->addChild(bar);
    // Skipped for an unseeded store, since catchUp() would fill it with five carrots and the
    // refusal could not be seen.
    if (c.stored != -1) bar->catchUp();

    EXPECT_EQ(bar->spendCarrotForRound(), c.spent);
    EXPECT_EQ(storedCount(), c.count);
    EXPECT_EQ(bar->getLabelText(), c.label);
    EXPECT_EQ(bar->isRefilling(), c.refilling);
    if (c.periodStartOffset) {
        ASSERT_TRUE(storedPeriodStart());
        EXPECT_EQ(*storedPeriodStart(), kT0 + *c.periodStartOffset);
    } else {
        // Here an empty expectation demands that no start is stored: paying from a surplus must
        // not begin a period.
        EXPECT_EQ(storedPeriodStart(), std::nullopt);
    }
}

// Only the step from 5 to 4 sets a start. From 4 the running one is kept, 900 - 300 = 600 seconds
// or "10:00"; from 7 the count is still above full; and a refusal at 0 leaves both count and
// period as they were.
INSTANTIATE_TEST_SUITE_P(
    Table, Spending,
    ::testing::Values(SpendCase{"FullToFourStartsThePeriodNow", 5, {}, true, 4, 0, "15:00", true},
                      SpendCase{"FourToThreeKeepsTheRunningPeriod", 4, -300, true, 3, -300, "10:00",
                                true},
                      SpendCase{"SurplusSpentWithoutPeriod", 7, {}, true, 6, {}, "+1", false},
                      SpendCase{"NoneLeftIsRefused", 0, -10, false, 0, -10, "14:50", true},
                      SpendCase{"NeverSeededIsRefused", -1, {}, false, -1, {}, "", false}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(CarrotEnergyTest, TheNextBarAfterSpendingFromFullCountsDownAFullPeriod) {
    // The store is empty at this point, so building the bar seeds five and the spending starts the
    // period at kT0.
    buildBar()->spendCarrotForRound();
    harness_.advance(60.5);
    // The round scene replaces the menu; the next menu builds a new bar.
    CarrotEnergy* next = buildBar();
    EXPECT_EQ(next->getCarrotCount(), 4);
    EXPECT_EQ(*storedPeriodStart(), kT0);
    // No tolerance is needed here, because catchUp() has set this label at the current time.
    EXPECT_EQ(secondsShown(next->getLabelText()), secondsLeftAt(clock().now(), kT0));
    EXPECT_EQ(next->getLabelText().substr(0, 2), "14");
}

TEST_F(CarrotEnergyTest, RoundStartCheckCountsAnUnseededStoreAsNoCarrots) {
    // No bar has been built yet, so nothing has seeded the store.
    EXPECT_FALSE(CarrotStore::hasCarrotForRound());
    for (auto [count, allowed] : {std::pair{0, false}, {-3, false}, {1, true}, {9, true}}) {
        store().setIntegerForKey(StoredKeys::kCarrot, count);
        EXPECT_EQ(CarrotStore::hasCarrotForRound(), allowed) << count;
    }
}

TEST_F(CarrotEnergyTest, SpentCarrotFliesFromTheNextEmptySlot) {
    // Places are 40 apart from x 130, so 4 carrots give 130 + 4 * 40 = 290. From five on the
    // position stays at 330; 8 does not move it further.
    for (auto [count, x] : {std::pair{0, 130.f}, {1, 170.f}, {4, 290.f}, {5, 330.f}, {8, 330.f}}) {
        store().setIntegerForKey(StoredKeys::kCarrot, count);
        CarrotEnergy* bar = buildBar();
        EXPECT_FLOAT_EQ(bar->getUseBambooX(), x) << count;
        bar->removeFromParent();
    }
}

// ---- durability -------------------------------------------------------------

struct WriteCase {
    const char* name;
    int stored;
    int64_t startOffset;
    std::function<void(CarrotEnergy&, tide::test::EngineHarness&)> run;
};

class CarrotWritesFlushed : public CarrotEnergyTest,
                            public ::testing::WithParamInterface<WriteCase> {};

TEST_P(CarrotWritesFlushed, NothingIsLeftPending) {
    tide::test::TempFolder folder{"zx-carrot"};
    harness_.engine().setSettings(tide::SettingsStore::open(folder.file("profile.db")));
    ASSERT_FALSE(store().path().empty());
    const WriteCase& c = GetParam();
    if (c.stored != -1) storeState(c.stored, kT0 + c.startOffset);
    // Flushes the prepared state first, so that anything pending at the end comes from the action
    // under test.
    ASSERT_TRUE(store().flush());
    CarrotEnergy* bar = CarrotEnergy::create();
    scene_->addChild(bar);
    c.run(*bar, harness_);
    EXPECT_EQ(store().pendingCount(), 0u);
}

INSTANTIATE_TEST_SUITE_P(
    EveryWriter, CarrotWritesFlushed,
    ::testing::Values(WriteCase{"SeedOnFirstBar", -1, 0,
                                [](CarrotEnergy& b, tide::test::EngineHarness&) { b.catchUp(); }},
                      WriteCase{"CatchUpEarns", 1, -2000,
                                [](CarrotEnergy& b, tide::test::EngineHarness&) { b.catchUp(); }},
                      WriteCase{"SpendFromFull", 5, 0,
                                [](CarrotEnergy& b, tide::test::EngineHarness&) {
                                    b.catchUp();
                                    b.spendCarrotForRound();
                                }},
                      WriteCase{"TimerRefill", 3, -895,
                                [](CarrotEnergy& b, tide::test::EngineHarness& h) {
                                    b.catchUp();
                                    h.advance(10.5);
                                    // Confirms that the period ended during the run, 5 seconds in;
                                    // without a refill there would be no timer write to check.
                                    EXPECT_EQ(b.getCarrotCount(), 4);
                                }}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(CarrotEnergyTest, ARestartKeepsThePeriodStartAndCatchesUp) {
    tide::test::TempFolder folder{"zx-carrot"};
    const std::string path = folder.file("profile.db");
    harness_.engine().setSettings(tide::SettingsStore::open(path));
    // First run: seeded, then two rounds started a minute apart.
    CarrotEnergy* bar = buildBar();
    ASSERT_TRUE(bar->spendCarrotForRound());
    clock().startAt(kT0 + 60);
    // This one is paid from 4, so the start set by the first round must stay at kT0 although a
    // minute has passed.
    ASSERT_TRUE(bar->spendCarrotForRound());
    bar->removeFromParent();

    // The process ends; the next one opens the same file 16 minutes later.
    harness_.engine().setSettings(tide::SettingsStore::openInMemory());
    GameGroup::resetForTests();
    harness_.engine().setSettings(tide::SettingsStore::open(path));
    // Read before a new bar exists, so these values come from the file and not from a catch-up.
    EXPECT_EQ(storedCount(), 3);
    ASSERT_TRUE(storedPeriodStart());
    EXPECT_EQ(*storedPeriodStart(), kT0);

    // 960 seconds after the stored start is one period and 60 seconds: 3 becomes 4, the start
    // moves on by 900, and 840 seconds remain.
    clock().startAt(kT0 + 960);
    CarrotEnergy* next = buildBar();
    EXPECT_EQ(next->getCarrotCount(), 4);
    EXPECT_EQ(*storedPeriodStart(), kT0 + 900);
    EXPECT_EQ(next->getLabelText(), "14:00");
    EXPECT_TRUE(next->isRefilling());
}

}  // namespace
