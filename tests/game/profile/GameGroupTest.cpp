/*
 * Checks the player's profile: balances, levels, launch calendar, login prizes, the switch page
 * and ruby purchases. The profile keeps its lasting values in the engine's settings store, while
 * pending balances and flags live in memory, so tests play a new process start by resetting the
 * memory and keeping the store. Tests of durability go further and fork a child that writes to a
 * real file and dies, after which the parent opens that file. Dates come from the engine's clock,
 * which must be set before the launch call that reads it.
 */
#include "profile/GameGroup.h"

#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <functional>
#include <set>
#include <string>
#include <vector>

#include "engine/core/Broadcasts.h"
#include "engine/core/Engine.h"
#include "engine/services/HttpClient.h"
#include "engine/services/RecordingHostBridge.h"
#include "engine/services/SettingsStore.h"
#include "platform/AnalyticsRecorder.h"
#include "platform/AndroidHelper.h"
#include "platform/HostConfig.h"
#include "platform/PurchaseOrders.h"
#include "platform/TalkingGameManager.h"
#include "profile/GameEvents.h"
#include "profile/PropPetKeyTables.h"
#include "profile/StoredKeys.h"
#include "support/CaseName.h"
#include "support/GameHarness.h"
#include "support/LogCapture.h"
#include "support/TempFolder.h"

namespace {

// A fresh engine and a fresh profile object per case.
class GameGroupTest : public ::testing::Test {
  protected:
    // Looked up at each call because several tests replace the engine's store midway; a reference
    // kept from before would then point to a destroyed one.
    tide::SettingsStore& store() { return harness_.engine().settings(); }
    // Gives the same object until resetForTests, so a flag set through one call is seen through
    // the next.
    GameGroup* group() { return GameGroup::createGameGroup(); }
    // Starts the engine's clock at noon (local time) of the given day.
    void setToday(int year, int month, int day) {
        std::tm date{};
        // std::tm counts years from 1900 and months from 0: 5 June 2014 becomes year 114, month 5,
        // day 5.
        date.tm_year = year - 1900;
        date.tm_mon = month - 1;
        date.tm_mday = day;
        date.tm_hour = 12;
        // -1 lets mktime work out whether daylight saving applies. Starting at noon keeps a shift
        // of an hour from moving the date.
        date.tm_isdst = -1;
        harness_.engine().clock().startAt(static_cast<int64_t>(std::mktime(&date)));
    }
    // A new process start on the same store.
    GameGroup* restart() {
        // Drops only what lives in memory. The engine, its clock and the store stay, so a test
        // sets the new date itself before launching again.
        GameGroup::resetForTests();
        return group();
    }
    // Runs `body` in a child process on the store file at `path`; the child
    // ends at once with _exit, so no destructor gets to flush what it wrote.
    // Fails unless the child ran `body` to its end.
    void runInChildThatDiesAtOnce(const std::string& path, const std::function<void()>& body) {
        // The child inherits a copy of whatever stdio still holds back; if anything in the child
        // flushed it, that output would appear twice.
        fflush(nullptr);
        const pid_t child = fork();
        // A failed ASSERT only leaves this function, not the test, which is why callers wrap the
        // call in ASSERT_NO_FATAL_FAILURE.
        ASSERT_GE(child, 0);
        if (child == 0) {
            auto file = tide::SettingsStore::open(path);
            // A code of its own, so that a store that could not be opened is not mistaken for a
            // body that ran to its end.
            if (!file) _exit(3);
            // Changes only the child's copy of the engine; the parent's store is untouched by
            // anything `body` does.
            tide::Engine::get().setSettings(std::move(file));
            body();
            _exit(0);
        }
        int status = 0;
        ASSERT_EQ(waitpid(child, &status, 0), child);
        // The exit status means something only for a process that exited, so a child ended by a
        // signal has to be caught first.
        ASSERT_TRUE(WIFEXITED(status));
        ASSERT_EQ(WEXITSTATUS(status), 0);
    }

    zorpix::test::GameHarness harness_;
};

// ---- fresh install and balances ---------------------------------------------

TEST_F(GameGroupTest, FreshInstallReadsTheDefaults) {
    GameGroup* profile = group();
    EXPECT_EQ(profile->getTotleGold(), 0);
    EXPECT_EQ(profile->getRubyCount(), 0);
    EXPECT_EQ(profile->getGameLevel(), 1);
    EXPECT_EQ(profile->getLevelExp(), 0);
    EXPECT_EQ(profile->getHighScore(), 0);
    EXPECT_EQ(profile->getExpToLevelUp(), 700);
    // -1 marks a carrot count that was never stored, which must stay distinct from a player who
    // has 0 carrots.
    EXPECT_EQ(store().getIntegerForKey(StoredKeys::kCarrot, StoredKeys::kCarrotNeverSet), -1);
    EXPECT_FALSE(profile->getNeedHighScorePage());
    EXPECT_FALSE(profile->getNeedLevelUpPage());
    EXPECT_FALSE(profile->getRubyShopShowing());
    EXPECT_FALSE(profile->getFirstLaunchToday());
    EXPECT_EQ(profile->getDaysSinceLaunch(), 0);
    EXPECT_FALSE(profile->getPetListShowing());
    EXPECT_FALSE(profile->getBuyBambooShowing());
    EXPECT_EQ(GameGroup::totleGoldToBuyProps, 0);
    EXPECT_EQ(GameGroup::totleRubyToBuyProps, 0);
    EXPECT_EQ(GameGroup::gameCountForShowPet, 0);
}

TEST_F(GameGroupTest, ResetForTestsStartsAsAtProcessStart) {
    // Covers both kinds of memory state: the fields of the object and the static counters of the
    // class. A reset that renewed just the object would let the counters leak into the next test.
    GameGroup* profile = group();
    profile->setRubyShopShowing(true);
    profile->setDaysSinceLaunch(4);
    GameGroup::totleGoldToBuyProps = 99;
    GameGroup::gameCountForShowPet = 2;
    profile = restart();
    EXPECT_FALSE(profile->getRubyShopShowing());
    EXPECT_EQ(profile->getDaysSinceLaunch(), 0);
    EXPECT_EQ(GameGroup::totleGoldToBuyProps, 0);
    EXPECT_EQ(GameGroup::gameCountForShowPet, 0);
}

// Both setters add their argument, although one is called set. Gold goes 1000 + 250 - 100 = 1150
// in the store and 300 + 150 = 450 pending; rubies go 5 + 20 - 3 = 22 and 4 + 17 = 21. The two
// balances start apart and must keep their distance.
TEST_F(GameGroupTest, GoldAndRubyOperationsAddTheirDeltaToStoreAndPendingBalance) {
    GameGroup* profile = group();
    GameGroup::totleGoldToBuyProps = 300;  // the menu loaded it, props were picked
    GameGroup::totleRubyToBuyProps = 4;
    store().setIntegerForKey(StoredKeys::kGold, 1000);
    store().setIntegerForKey(StoredKeys::kRubyCount, 5);

    profile->setTotleGold(250);
    profile->setTotleGold(-100);
    profile->updateRubyCount(20);
    profile->updateRubyCount(-3);

    EXPECT_EQ(profile->getTotleGold(), 1150);
    EXPECT_EQ(GameGroup::totleGoldToBuyProps, 450);
    EXPECT_EQ(profile->getRubyCount(), 22);
    EXPECT_EQ(GameGroup::totleRubyToBuyProps, 21);
}

// One row drives gold and rubies together, since both follow the same rule. `refused` says that
// the stored value stays and that an error is logged.
struct BalanceCase {
    const char* name;
    int stored;  // gold and rubies alike
    int delta;
    int expected;
    bool refused;
};

class Balances : public GameGroupTest, public ::testing::WithParamInterface<BalanceCase> {};

// Spenders check the balance first; a spend that would still take a balance
// below zero is refused whole, logged, and leaves the pending balance alone.
TEST_P(Balances, AreNeverStoredBelowZero) {
    const BalanceCase& c = GetParam();
    GameGroup* profile = group();
    store().setIntegerForKey(StoredKeys::kGold, c.stored);
    store().setIntegerForKey(StoredKeys::kRubyCount, c.stored);
    // A pending balance unlike the stored one shows whether the delta reached it. It has no floor
    // of its own: spending all 1500 leaves it at 50 - 1500 = -1450.
    GameGroup::totleGoldToBuyProps = 50;
    GameGroup::totleRubyToBuyProps = 50;
    tide::test::LogCapture log;
    profile->setTotleGold(c.delta);
    profile->updateRubyCount(c.delta);
    EXPECT_EQ(profile->getTotleGold(), c.expected);
    EXPECT_EQ(profile->getRubyCount(), c.expected);
    // An accepted gain joins the pending balance in full even when the store had to cut it. In the
    // largest-int row the store grows by 47 and the pending balance still by 100.
    EXPECT_EQ(GameGroup::totleGoldToBuyProps, c.refused ? 50 : 50 + c.delta);
    EXPECT_EQ(GameGroup::totleRubyToBuyProps, c.refused ? 50 : 50 + c.delta);
    EXPECT_EQ(log.count("below zero", tide::LogLevel::Error), c.refused ? 2u : 0u) << log.all();
}

// A balance found below zero counts as zero before a gain, so -48 plus 10 gives 10 and not -38. At
// the top, 2147483600 + 100 would overflow an int and stops at 2147483647 instead.
INSTANTIATE_TEST_SUITE_P(
    Table, Balances,
    ::testing::Values(BalanceCase{"SpendingAll", 1500, -1500, 0, false},
                      BalanceCase{"SpendingOneMoreThanHeld", 1500, -1501, 1500, true},
                      BalanceCase{"SpendingFromNothing", 0, -12500, 0, true},
                      BalanceCase{"GainOnABalanceFoundBelowZero", -48, 10, 10, false},
                      BalanceCase{"GainStopsAtTheLargestInt", 2147483600, 100, 2147483647, false}),
    [](const auto& info) { return std::string(info.param.name); });

// The store file emptied on the disk (the game killed as it wrote, a full
// card): the next start finds the profile it left, not a new player's gifts.
TEST_F(GameGroupTest, StoreEmptiedOnTheDiskKeepsTheProfileAndHandsOutNoGiftsAgain) {
    tide::test::TempFolder folder{"zx-profile"};
    const std::string path = folder.file("profile.db");
    setToday(2014, 6, 5);
    harness_.engine().setSettings(tide::SettingsStore::open(path));
    GameGroup* profile = group();
    // The first launch gives 10 rubies and 2500 gold, so the next two lines bring the balances to
    // 77 and 6500, the values expected after the loss.
    profile->onGameLaunched();
    profile->updateRubyCount(67);
    profile->setTotleGold(4000);
    ASSERT_EQ(profile->getRubyCount(), 77);
    // The store has to be closed before its file is cut to nothing; otherwise the open store could
    // still write to it.
    harness_.engine().setSettings(nullptr);  // the game exits
    std::filesystem::resize_file(path, 0);

    // The same day again: if the last launch date was recovered with the rest, this start is not a
    // new day, which getFirstLaunchToday confirms below.
    setToday(2014, 6, 5);
    tide::test::LogCapture log;
    harness_.engine().setSettings(tide::SettingsStore::open(path));
    EXPECT_EQ(store().origin(), tide::SettingsStore::Origin::Restored);
    // Removes the reward event of the real first launch, so an event found afterwards can only
    // come from the second start.
    AnalyticsRecorder::getInstance().reset();
    profile = restart();
    profile->onGameLaunched();
    EXPECT_EQ(profile->getRubyCount(), 77);
    EXPECT_EQ(profile->getTotleGold(), 6500);
    EXPECT_FALSE(profile->getFirstLaunchToday());
    EXPECT_TRUE(AnalyticsRecorder::getInstance().lines().empty()) << "a first-launch gift again";
    // The folder is a local and goes before the harness, which is a fixture member; the store lets
    // go of its file first.
    harness_.engine().setSettings(nullptr);
}

// With `storeSet` false the key is left absent and `stored` is ignored, which is not the same as
// storing 0.
struct CarrotCase {
    const char* name;
    bool storeSet;
    int stored;
    int delta;
    int expected;
};

class CarrotCount : public GameGroupTest, public ::testing::WithParamInterface<CarrotCase> {};

TEST_P(CarrotCount, AddsTheDeltaToTheStoredCount) {
    const CarrotCase& c = GetParam();
    if (c.storeSet) store().setIntegerForKey(StoredKeys::kCarrot, c.stored);
    group()->setCarrotCount(c.delta);
    // The fallback of -1 can never equal an expected count, so a setter that stored nothing fails
    // the check.
    EXPECT_EQ(store().getIntegerForKey(StoredKeys::kCarrot, -1), c.expected);
}

// A store never seeded counts as the 5 carrots the bar would seed: adding to
// the -1 marker would swallow one bought carrot.
INSTANTIATE_TEST_SUITE_P(Table, CarrotCount,
                         ::testing::Values(CarrotCase{"RoundStartSpendsOne", true, 3, -1, 2},
                                           CarrotCase{"SpendingTheLast", true, 1, -1, 0},
                                           CarrotCase{"BoughtAboveTheCeiling", true, 5, 20, 25},
                                           CarrotCase{"BoughtOnEmpty", true, 0, 5, 5},
                                           CarrotCase{"BoughtBeforeTheBarSeeded", false, 0, 5, 10},
                                           CarrotCase{"SpentBeforeTheBarSeeded", false, 0, -1, 4}),
                         [](const auto& info) { return std::string(info.param.name); });

// ---- level and experience ---------------------------------------------------

struct LevelCase {
    // `exp` and `expAfter` are the experience inside the current level, not a lifetime total:
    // gaining a level subtracts what that level needed.
    const char* name;
    int level;
    int exp;
    int gain;
    bool levelledUp;
    int levelAfter;
    int expAfter;
};

class LevelExp : public GameGroupTest, public ::testing::WithParamInterface<LevelCase> {};

// The sum must exceed the need, not just reach it. At level 1 the need is 700: a gain of 700 stays
// at level 1 with 700, while 701 gives level 2 with 1 left over.
TEST_P(LevelExp, GainsAtMostOneLevelWhenStrictlyAboveTheNeed) {
    const LevelCase& c = GetParam();
    store().setIntegerForKey(StoredKeys::kGameLevel, c.level);
    store().setIntegerForKey(StoredKeys::kExp, c.exp);
    EXPECT_EQ(group()->setLevelExp(c.gain), c.levelledUp);
    EXPECT_EQ(group()->getGameLevel(), c.levelAfter);
    EXPECT_EQ(group()->getLevelExp(), c.expAfter);
}

// Row five gains 2000 at level 1: 2000 - 700 = 1300 is kept, though level 2 needs only 1050. Row
// six continues from there, and even a gain of 0 then yields level 3 with 1300 - 1050 = 250.
INSTANTIATE_TEST_SUITE_P(
    Table, LevelExp,
    ::testing::Values(LevelCase{"EqualToTheNeedStays", 1, 0, 700, false, 1, 700},
                      LevelCase{"OnePointMoreLevelsUp", 1, 0, 701, true, 2, 1},
                      LevelCase{"StoredExpCounts", 2, 1000, 50, false, 2, 1050},
                      LevelCase{"StoredExpPlusOneMore", 2, 1000, 51, true, 3, 1},
                      LevelCase{"TwoLevelsWorthGainsOne", 1, 0, 2000, true, 2, 1300},
                      LevelCase{"SurplusCountsAtTheNextCall", 2, 1300, 0, true, 3, 250},
                      LevelCase{"NoGain", 3, 10, 0, false, 3, 10}),
    [](const auto& info) { return std::string(info.param.name); });

struct LevelGoldCase {
    const char* name;
    int gain;
    int levelAfter;
    int expAfter;
    int goldAfter;
};

class LevelGold : public GameGroupTest, public ::testing::WithParamInterface<LevelGoldCase> {};

// Each level gained brings its 500 gold once, to the stored and the pending
// balance alike; a gain worth two levels is still one level.
TEST_P(LevelGold, ALevelGainedBringsItsGoldOnce) {
    const LevelGoldCase& c = GetParam();
    store().setIntegerForKey(StoredKeys::kGold, 40);
    // The pending balance starts equal to the stored one, so a single expected number serves for
    // both after the gain.
    GameGroup::totleGoldToBuyProps = 40;
    group()->setLevelExp(c.gain);
    EXPECT_EQ(group()->getGameLevel(), c.levelAfter);
    EXPECT_EQ(group()->getLevelExp(), c.expAfter);
    EXPECT_EQ(group()->getTotleGold(), c.goldAfter);
    EXPECT_EQ(GameGroup::totleGoldToBuyProps, c.goldAfter);
}

// 701 passes the need of 700 by one and brings 40 + 500 = 540 gold. 1500 leaves 800 experience and
// still brings 500 once, while exactly 700 gains no level and no gold.
INSTANTIATE_TEST_SUITE_P(Table, LevelGold,
                         ::testing::Values(LevelGoldCase{"Gain700", 700, 1, 700, 40},
                                           LevelGoldCase{"Gain701", 701, 2, 1, 540},
                                           LevelGoldCase{"Gain1500", 1500, 2, 800, 540}),
                         [](const auto& info) { return std::string(info.param.name); });

// Integer division drops the half: level 1 gives 0 per cent, level 3 gives 1 and level 5 gives 2.
TEST_F(GameGroupTest, LevelBonusIsTheLevelHalvedInWholePerCent) {
    const int expected[] = {0, 1, 1, 2, 2, 5, 50};
    const int levels[] = {1, 2, 3, 4, 5, 10, 100};
    for (int i = 0; i < 7; ++i) {
        store().setIntegerForKey(StoredKeys::kGameLevel, levels[i]);
        EXPECT_EQ(group()->getLevelBonusPercent(), expected[i]) << "level " << levels[i];
    }
    // The arguments are the percentage and the score, not the level. Fractions are cut off and not
    // rounded: 2 per cent of 990 is 19.8 and gives 19, 5 per cent of 99999 is 4999.95 and gives
    // 4999.
    EXPECT_EQ(GameGroup::getLevelBonusScore(0, 12345), 0);
    EXPECT_EQ(GameGroup::getLevelBonusScore(1, 5000), 50);
    EXPECT_EQ(GameGroup::getLevelBonusScore(2, 990), 19);
    EXPECT_EQ(GameGroup::getLevelBonusScore(5, 99999), 4999);
}

// The need is 350 times the level plus one: level 1 needs 700, level 3 needs 1400, level 10 needs
// 3850.
TEST_F(GameGroupTest, ExperienceNeedGrowsBy350PerLevel) {
    const int expected[] = {700, 1050, 1400, 3850};
    const int levels[] = {1, 2, 3, 10};
    for (int i = 0; i < 4; ++i) {
        store().setIntegerForKey(StoredKeys::kGameLevel, levels[i]);
        EXPECT_EQ(group()->getExpToLevelUp(), expected[i]) << "level " << levels[i];
    }
    // The argument is a number of levels to add. The loop left the stored level at 10, so adding 2
    // gives 12.
    group()->setGameLevelUp(2);
    EXPECT_EQ(group()->getGameLevel(), 12);
}

// `low` and `high` are both reachable results, the experience after truncation.
struct ExperienceCase {
    int score;
    int low;
    int high;
};

class ExperienceByScore : public GameGroupTest,
                          public ::testing::WithParamInterface<ExperienceCase> {};

TEST_P(ExperienceByScore, DrawsWithinTheBracketAndReachesBothEnds) {
    const ExperienceCase& c = GetParam();
    // The fixed seed makes the 3000 draws repeat from run to run, so reaching both ends of the
    // bracket is not a matter of luck.
    harness_.engine().random().seed(7);
    std::set<int> seen;
    for (int i = 0; i < 3000; ++i) seen.insert(group()->getExperienceByScore(c.score));
    // A std::set is sorted, so its first and last elements are the smallest and largest draws;
    // checking these two covers everything between.
    EXPECT_EQ(*seen.begin(), c.low);
    EXPECT_EQ(*seen.rbegin(), c.high);
}

// The upper limit of a bracket belongs to it: 100000 still draws 353 to 381, and 100001 draws from
// the next one. In the first bracket 1.01 x 350 = 353.5 is cut to 353 and 1.09 x 350 = 381.5 to
// 381.
INSTANTIATE_TEST_SUITE_P(
    Brackets, ExperienceByScore,
    ::testing::Values(ExperienceCase{1, 353, 381}, ExperienceCase{100000, 353, 381},
                      ExperienceCase{100001, 367, 451}, ExperienceCase{500000, 367, 451},
                      ExperienceCase{500001, 385, 521}, ExperienceCase{1000001, 402, 591},
                      ExperienceCase{2000001, 420, 661}, ExperienceCase{4000001, 437, 693},
                      ExperienceCase{2147483647, 437, 693}),
    [](const auto& info) { return tide::test::caseName("Score", info.param.score); });

TEST_F(GameGroupTest, ExperienceIsTruncatedInSinglePrecision) {
    std::set<int> seen;
    // A score of 5000 lies in the lowest bracket, where r runs from 1 to 9; these give nine
    // different results, which the size check at the end relies on.
    for (int i = 0; i < 500; ++i) seen.insert(group()->getExperienceByScore(5000));
    // r = 6: (0.06 + 1) x 350 is just below 371 in single precision.
    EXPECT_TRUE(seen.count(370));
    EXPECT_FALSE(seen.count(371));
    EXPECT_EQ(seen.size(), 9u);
}

TEST_F(GameGroupTest, NoScoreEarnsNoExperienceAndDrawsNothing) {
    // Comparing the generator's state shows that a score of zero or less returns before drawing,
    // so it does not shift the random numbers that come after it.
    const uint64_t before = harness_.engine().random().state();
    EXPECT_EQ(group()->getExperienceByScore(0), 0);
    EXPECT_EQ(group()->getExperienceByScore(-10), 0);
    EXPECT_EQ(harness_.engine().random().state(), before);
}

// ---- every write is durable at once -------------------------------------------

struct WriteCase {
    const char* name;
    std::function<void(GameGroup&)> write;
};

// Runs each operation that changes the store on its own, so one that forgets to flush fails under
// its own name.
class WritesFlushed : public GameGroupTest, public ::testing::WithParamInterface<WriteCase> {};

TEST_P(WritesFlushed, NothingIsLeftPendingAfterTheOperation) {
    tide::test::TempFolder folder{"zx-profile"};
    harness_.engine().setSettings(tide::SettingsStore::open(folder.file("profile.db")));
    // Makes sure the store is really backed by a file; checking for unflushed writes would prove
    // little otherwise.
    ASSERT_FALSE(store().path().empty());
    GetParam().write(*group());
    EXPECT_EQ(store().pendingCount(), 0u);
}

// Operations with two paths appear twice. Experience of 10 stays within the level while 900 passes
// the 700 needed and also writes level and gold; the second launch on the same day takes the path
// without gifts.
INSTANTIATE_TEST_SUITE_P(
    EveryWriter, WritesFlushed,
    ::testing::Values(WriteCase{"setTotleGold", [](GameGroup& g) { g.setTotleGold(5); }},
                      WriteCase{"updateRubyCount", [](GameGroup& g) { g.updateRubyCount(5); }},
                      WriteCase{"setCarrotCount", [](GameGroup& g) { g.setCarrotCount(-1); }},
                      WriteCase{"setGameLevelUp", [](GameGroup& g) { g.setGameLevelUp(1); }},
                      WriteCase{"setLevelExp", [](GameGroup& g) { g.setLevelExp(10); }},
                      WriteCase{"setLevelExpLevelUp", [](GameGroup& g) { g.setLevelExp(900); }},
                      WriteCase{"setHightScore", [](GameGroup& g) { g.setHightScore(77); }},
                      WriteCase{"onGameLaunched", [](GameGroup& g) { g.onGameLaunched(); }},
                      WriteCase{"onGameLaunchedAgain",
                                [](GameGroup& g) {
                                    // The first call makes the profile a known one, so the second
                                    // runs as a later start on the same day.
                                    g.onGameLaunched();
                                    g.onGameLaunched();
                                }}),
    [](const auto& info) { return std::string(info.param.name); });

// A child gains level after level, each time with the new level as its
// experience left over, until it is killed at a random moment, often in the
// middle of a commit. Whatever survives is a whole level: its experience and
// its gold with it, never one without the others.
TEST_F(GameGroupTest, ALevelItsExperienceAndItsGoldSurviveAKillTogetherOrNotAtAll) {
    tide::test::TempFolder folder{"zx-profile"};
    // Each round opens the same file, so a child goes on from the level that survived the round
    // before.
    const std::string path = folder.file("profile.db");
    // A small generator of the test's own, with a fixed start. The planned waits are the same in
    // each run, though the point where the signal lands still depends on scheduling.
    unsigned seed = 20240611;
    int highest = 1;
    for (int round = 0; round < 12; ++round) {
        SCOPED_TRACE("round " + std::to_string(round));
        int fds[2];
        ASSERT_EQ(pipe(fds), 0);
        fflush(nullptr);
        const pid_t child = fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            close(fds[0]);
            auto file = tide::SettingsStore::open(path);
            if (!file) _exit(3);
            tide::Engine::get().setSettings(std::move(file));
            GameGroup* profile = GameGroup::createGameGroup();
            for (;;) {
                // Level 1 with 0 experience gains 700 - 0 + 1 + 1 = 702 and becomes level 2 with 2
                // left. Level 2 then gains 1050 - 2 + 2 + 1 = 1051, reaching 1053, and becomes
                // level 3 with 3 left. Any surviving state can thus be checked from its level
                // alone.
                const int level = profile->getGameLevel();
                // Just enough for the level, and the next level's number left over.
                profile->setLevelExp(profile->getExpToLevelUp() - profile->getLevelExp() + level +
                                     1);
                const char done = 1;
                // One byte for each level finished lets the parent wait for real progress and not
                // just for time to pass.
                if (write(fds[1], &done, 1) != 1) _exit(4);
            }
        }
        // As long as the parent held the write end too, its read would block forever if the child
        // died early; with it closed, read reports the end.
        close(fds[1]);
        seed = seed * 1103515245u + 12345u;
        // Waits for 0 to 3 finished levels, so some kills may come before the child has written
        // anything.
        for (int n = static_cast<int>(seed >> 16) % 4; n > 0; --n) {
            char done;
            if (read(fds[0], &done, 1) != 1) break;
        }
        // A further pause of under 3 milliseconds moves the kill to differing points within the
        // next level's work.
        usleep((seed >> 8) % 3000);
        kill(child, SIGKILL);
        int status = 0;
        waitpid(child, &status, 0);
        close(fds[0]);
        // A child that left through one of its own _exit calls was not killed, and its round would
        // prove nothing.
        ASSERT_TRUE(WIFSIGNALED(status)) << "the child stopped by itself, status " << status;

        auto reopened = tide::SettingsStore::open(path);
        ASSERT_TRUE(reopened);
        const int level = reopened->getIntegerForKey(StoredKeys::kGameLevel, 1);
        // Levels seen in an earlier round were already on disk and may not be lost to a later
        // kill.
        EXPECT_GE(level, highest);
        highest = level;
        // Level 1 means no gain was ever committed, so the experience is 0; from level 2 on it
        // equals the level. The gold follows in the same way: level 4 must come with three times
        // the level gold.
        EXPECT_EQ(reopened->getIntegerForKey(StoredKeys::kExp, 0), level == 1 ? 0 : level);
        EXPECT_EQ(reopened->getIntegerForKey(StoredKeys::kGold, 0),
                  GameGroup::kLevelUpGold * (level - 1));
    }
    // Guards against a run in which each child died before its first commit, when the checks above
    // would hold without testing anything.
    EXPECT_GT(highest, 1);
}

TEST_F(GameGroupTest, ProgressSurvivesTheProcessBeingKilledRightAfterTheWrites) {
    tide::test::TempFolder folder{"zx-profile"};
    const std::string path = folder.file("profile.db");
    // Set before the fork, so the child inherits the date and stores it as its launch date.
    setToday(2014, 6, 5);
    ASSERT_NO_FATAL_FAILURE(runInChildThatDiesAtOnce(path, [] {
        GameGroup* profile = GameGroup::createGameGroup();
        profile->onGameLaunched();
        profile->setTotleGold(120);
        profile->updateRubyCount(-4);
        profile->setCarrotCount(3);
        profile->setLevelExp(701);
        profile->setHightScore(4321);
    }));

    auto reopened = tide::SettingsStore::open(path);
    ASSERT_TRUE(reopened);
    // 2500 from the first launch, 120 added, 500 with the level gained.
    EXPECT_EQ(reopened->getIntegerForKey(StoredKeys::kGold, 0), 3120);
    // 10 from the first launch less the 4 spent.
    EXPECT_EQ(reopened->getIntegerForKey(StoredKeys::kRubyCount, 0), 6);
    // No count was ever stored, so the 3 added go on top of the 5 assumed for a new player.
    EXPECT_EQ(reopened->getIntegerForKey(StoredKeys::kCarrot, -1), 8);
    // 701 experience is one more than level 1 needs, hence level 2 with 1 left over.
    EXPECT_EQ(reopened->getIntegerForKey(StoredKeys::kGameLevel, 1), 2);
    EXPECT_EQ(reopened->getIntegerForKey(StoredKeys::kExp, 0), 1);
    EXPECT_EQ(reopened->getIntegerForKey(StoredKeys::kHistoryHighScore, 0), 4321);
    EXPECT_EQ(reopened->getStringForKey(StoredKeys::kFirstLaunchTime), "2014-6-5");
    EXPECT_EQ(reopened->getStringForKey(StoredKeys::kLastLaunchTime), "2014-6-5");
    int owned = 0;
    // Adding up the booleans counts the summoned pets: the first launch must have left exactly
    // one.
    for (const auto& pet : PropPetKeyTables::pets) owned += reopened->getBoolForKey(pet.summonKey);
    EXPECT_EQ(owned, 1);
}

// ---- launch calendar -----------------------------------------------------------

struct DiffCase {
    const char* saveDate;
    const char* localDate;
    int days;
};

class DiffDays : public GameGroupTest, public ::testing::WithParamInterface<DiffCase> {};

TEST_P(DiffDays, CountsCalendarDays) {
    EXPECT_EQ(GameGroup::getDiffDays(GetParam().saveDate, GetParam().localDate), GetParam().days);
}

// Leap years follow the Gregorian rule: 2000 has a 29 February while 1900 and 2100 have none. An
// earlier second date gives a negative count, and leading zeros do not matter. The longest row is
// 24 x 365 = 8760, plus 6 leap days from 2000 to 2020, plus 1 for 31 December 1999.
INSTANTIATE_TEST_SUITE_P(
    Table, DiffDays,
    ::testing::Values(DiffCase{"2016-2-28", "2016-3-1", 2}, DiffCase{"2015-2-28", "2015-3-1", 1},
                      DiffCase{"2000-2-28", "2000-3-1", 2}, DiffCase{"1900-2-28", "1900-3-1", 1},
                      DiffCase{"2100-2-28", "2100-3-1", 1}, DiffCase{"2014-12-31", "2015-1-1", 1},
                      DiffCase{"2014-6-5", "2014-6-5", 0}, DiffCase{"2014-6-5", "2015-6-5", 365},
                      DiffCase{"2015-6-5", "2016-6-5", 366}, DiffCase{"2015-1-1", "2014-12-31", -1},
                      DiffCase{"2014-06-05", "2014-6-6", 1},
                      DiffCase{"1999-12-31", "2024-1-1", 8767}),
    [](const auto& info) {
        return tide::test::caseName("From", info.param.saveDate, "To", info.param.localDate);
    });

TEST_F(GameGroupTest, MalformedDatesGiveANumberWithoutHanging) {
    // Nothing the store could hold may crash or stall the launch.
    GameGroup::getDiffDays("", "2014-6-5");
    GameGroup::getDiffDays("garbage", "-");
    // The widest span two int years can give. Subtracting them as int would overflow, and stepping
    // through the years one by one would stall the launch. No result is checked, as there is no
    // right one; returning is enough.
    GameGroup::getDiffDays("2147483647-99-99", "-2147483647-0-0");
    SUCCEED();
}

TEST_F(GameGroupTest, DaysInMonth) {
    const int common[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    for (int m = 1; m <= 12; ++m) EXPECT_EQ(GameGroup::getDaysInMonth(2015, m), common[m - 1]);
    EXPECT_EQ(GameGroup::getDaysInMonth(2016, 2), 29);
    EXPECT_EQ(GameGroup::getDaysInMonth(2000, 2), 29);
    EXPECT_EQ(GameGroup::getDaysInMonth(1900, 2), 28);
    // Months outside 1 to 12 give 0, so a broken date cannot index past a table of twelve.
    EXPECT_EQ(GameGroup::getDaysInMonth(2015, 0), 0);
    EXPECT_EQ(GameGroup::getDaysInMonth(2015, 13), 0);
}

TEST_F(GameGroupTest, TodayIsWrittenWithoutLeadingZeros) {
    // The form matters because stored dates are compared as text: a zero put in front would make
    // the same day look like another.
    setToday(2014, 6, 5);
    EXPECT_EQ(GameGroup::getTimeDate(), "2014-6-5");
    setToday(2015, 12, 31);
    EXPECT_EQ(GameGroup::getTimeDate(), "2015-12-31");
}

TEST_F(GameGroupTest, FirstLaunchSeedsTheStarterProfile) {
    setToday(2014, 6, 5);
    store().setIntegerForKey(StoredKeys::kGold, 77);  // set, not added
    // A leftover from before the launch that a new day must clear. It is read back below with a
    // default of true, so a stored false is needed to pass and a missing key would fail.
    store().setBoolForKey(StoredKeys::kMoreGameClickedToday, true);
    GameGroup* profile = group();
    profile->onGameLaunched();

    EXPECT_EQ(profile->getRubyCount(), 10);
    EXPECT_EQ(profile->getTotleGold(), 2500);
    EXPECT_EQ(store().getStringForKey(StoredKeys::kFirstLaunchTime), "2014-6-5");
    EXPECT_EQ(store().getStringForKey(StoredKeys::kLastLaunchTime), "2014-6-5");
    EXPECT_FALSE(store().getBoolForKey(StoredKeys::kMoreGameClickedToday, true));
    EXPECT_TRUE(profile->getFirstLaunchToday());
    // Days are counted from 1, so the first launch is already day 1 and earns that day's prize.
    EXPECT_EQ(profile->getDaysSinceLaunch(), 1);

    std::vector<int> owned, chosen;
    for (int i = 0; i < PropPetKeyTables::kPetCount; ++i) {
        const auto& pet = PropPetKeyTables::pets[i];
        if (store().getBoolForKey(pet.summonKey)) owned.push_back(i);
        if (store().getBoolForKey(pet.selectKey)) chosen.push_back(i);
    }
    ASSERT_EQ(owned.size(), 1u);
    // The pet given must also be the selected one, or the new player would own a pet without
    // having it in use.
    EXPECT_EQ(chosen, owned);
    EXPECT_TRUE(owned[0] == 7 || owned[0] == 1 || owned[0] == 4) << owned[0];
    EXPECT_EQ(store().getIntegerForKey(PropPetKeyTables::pets[owned[0]].levelKey), 1);

    const auto events = AnalyticsRecorder::getInstance().lines();
    ASSERT_EQ(events.size(), 1u);
    EXPECT_NE(events[0].find("\"onReward\""), std::string::npos) << events[0];
    EXPECT_NE(events[0].find("第一次启动游戏奖励"), std::string::npos) << events[0];

    // The day-1 login prize brings the rubies to 18.
    profile->updateRubyCount(GameGroup::getLoginPrizeRubies(profile->getDaysSinceLaunch()));
    EXPECT_EQ(profile->getRubyCount(), 18);
}

TEST_F(GameGroupTest, StarterPetIsPigLeonardOrPupuEachReached) {
    std::set<int> pets;
    for (long seed = 0; seed < 40; ++seed) {
        // Forty different seeds give each of the three candidates its chance, and being fixed they
        // give the same pets in each run.
        harness_.engine().random().seed(seed);
        bool ok = store().commitBatch([&](tide::SettingsStore::Batch& batch) {
            pets.insert(group()->prizePetWhenFirstLaunch(batch));
            // Returning false abandons the batch, so no pet is stored and the next seed starts
            // from the same empty profile. commitBatch then reports false, which is the expected
            // outcome here.
            return false;
        });
        EXPECT_FALSE(ok);
    }
    EXPECT_EQ(pets, (std::set<int>{1, 4, 7}));
}

TEST_F(GameGroupTest, LaterStartsReportNoFirstLaunchGift) {
    setToday(2014, 6, 5);
    group()->onGameLaunched();
    // Clears the reward event of the first day, so what is left afterwards belongs to the second
    // start.
    AnalyticsRecorder::getInstance().reset();
    setToday(2014, 6, 6);
    restart()->onGameLaunched();
    EXPECT_TRUE(AnalyticsRecorder::getInstance().lines().empty());
}

TEST_F(GameGroupTest, SecondStartTheSameDayIsNoNewDay) {
    setToday(2014, 6, 5);
    group()->onGameLaunched();
    // Both values are changed after the first start, so that a second one treating the day as new
    // would show: it would clear the flag or set the gold back to 2500.
    store().setBoolForKey(StoredKeys::kMoreGameClickedToday, true);
    store().setIntegerForKey(StoredKeys::kGold, 40);

    GameGroup* profile = restart();
    profile->onGameLaunched();
    EXPECT_FALSE(profile->getFirstLaunchToday());
    // The count stays at its initial 0 on a repeated start; it is worked out only when the day is
    // new. Code that needs the prize must therefore not rely on it.
    EXPECT_EQ(profile->getDaysSinceLaunch(), 0);
    EXPECT_TRUE(store().getBoolForKey(StoredKeys::kMoreGameClickedToday));
    EXPECT_EQ(profile->getTotleGold(), 40);
    EXPECT_EQ(store().getStringForKey(StoredKeys::kLastLaunchTime), "2014-6-5");
}

struct CalendarCase {
    const char* name;
    int firstY, firstM, firstD;
    int nextY, nextM, nextD;
    int days;
    int prize;
};

class LaunchDays : public GameGroupTest, public ::testing::WithParamInterface<CalendarCase> {};

// The day number is the difference of the dates plus one, counted on the calendar and not by the
// number of starts. A player who skips a day moves on to the prize of the day they return.
TEST_P(LaunchDays, CountsCalendarDaysSinceTheFirstLaunch) {
    const CalendarCase& c = GetParam();
    setToday(c.firstY, c.firstM, c.firstD);
    group()->onGameLaunched();
    store().setBoolForKey(StoredKeys::kMoreGameClickedToday, true);

    setToday(c.nextY, c.nextM, c.nextD);
    GameGroup* profile = restart();
    profile->onGameLaunched();
    EXPECT_TRUE(profile->getFirstLaunchToday());
    EXPECT_EQ(profile->getDaysSinceLaunch(), c.days);
    EXPECT_EQ(GameGroup::getLoginPrizeRubies(profile->getDaysSinceLaunch()), c.prize);
    EXPECT_FALSE(store().getBoolForKey(StoredKeys::kMoreGameClickedToday, true));
    // The new date replaces the first day's, or the next start today would count as a new day
    // again.
    EXPECT_EQ(store().getStringForKey(StoredKeys::kLastLaunchTime), GameGroup::getTimeDate());
    // The first-launch gifts are not given again.
    EXPECT_EQ(profile->getTotleGold(), 2500);
}

// From 28 February to 1 March 2016 is two days because of the 29th, so that start is day 3 with 28
// rubies. Day 7 is the last with a prize: 68, then 0 from day 8.
INSTANTIATE_TEST_SUITE_P(
    Table, LaunchDays,
    ::testing::Values(CalendarCase{"NextDay", 2014, 6, 5, 2014, 6, 6, 2, 18},
                      CalendarCase{"SkippedDayTwo", 2014, 6, 5, 2014, 6, 7, 3, 28},
                      CalendarCase{"LeapFebruary", 2016, 2, 28, 2016, 3, 1, 3, 28},
                      CalendarCase{"NewYear", 2014, 12, 31, 2015, 1, 1, 2, 18},
                      CalendarCase{"DaySeven", 2014, 6, 1, 2014, 6, 7, 7, 68},
                      CalendarCase{"DayEight", 2014, 6, 1, 2014, 6, 8, 8, 0}),
    [](const auto& info) { return std::string(info.param.name); });

// A later date kept as the last one would hold back every prize until the
// clock caught up with it: today becomes the last date.
TEST_F(GameGroupTest, ClockSetBackIsANewDayWithoutPrizeAndBecomesTheLastDate) {
    setToday(2014, 6, 1);
    group()->onGameLaunched();
    setToday(2014, 6, 10);
    restart()->onGameLaunched();

    // The stored last date is 10 June, so the 8th differs from it and counts as a new day. Counted
    // from the first launch it would be day 8; the expected 0 shows that going back in time is
    // recognised and not counted.
    setToday(2014, 6, 8);
    GameGroup* profile = restart();
    profile->onGameLaunched();
    EXPECT_TRUE(profile->getFirstLaunchToday());
    EXPECT_EQ(profile->getDaysSinceLaunch(), 0);
    EXPECT_EQ(store().getStringForKey(StoredKeys::kLastLaunchTime), "2014-6-8");
}

// ---- the owed login prize ------------------------------------------------------------

// Kills a child between the launch bookkeeping and the prize pop-up (it exits
// without destructors, so nothing is flushed on the way out); the next start
// on the same day still owes the prize, pays it once, and never again.
TEST_F(GameGroupTest, TheOwedPrizeSurvivesAKillBeforeItIsCredited) {
    tide::test::TempFolder folder{"zx-profile"};
    const std::string path = folder.file("profile.db");
    setToday(2014, 6, 5);
    ASSERT_NO_FATAL_FAILURE(
        runInChildThatDiesAtOnce(path, [] { GameGroup::createGameGroup()->onGameLaunched(); }));

    auto reopened = tide::SettingsStore::open(path);
    ASSERT_TRUE(reopened);
    // From here the profile works on the file the child left behind, as the next start of the game
    // would.
    harness_.engine().setSettings(std::move(reopened));
    GameGroup* profile = restart();
    profile->onGameLaunched();
    // The day is no longer new, so this flag cannot say that a prize is due. The debt is read from
    // the two stored keys instead, which is how it outlives the killed process.
    EXPECT_FALSE(profile->getFirstLaunchToday());
    EXPECT_TRUE(profile->hasLoginPrizeOwed());
    const GameGroup::LoginPrize prize = profile->payLoginPrize();
    EXPECT_EQ(prize.day, 1);
    EXPECT_EQ(prize.rubies, 8);
    EXPECT_EQ(profile->getRubyCount(), 18);
    // Paying removes both keys along with crediting the rubies, 10 + 8 = 18. A key left behind
    // would let the next start pay again.
    EXPECT_FALSE(store().hasKey(StoredKeys::kLoginPrizeDay));
    EXPECT_FALSE(store().hasKey(StoredKeys::kLoginPrizeRubies));
    EXPECT_EQ(store().pendingCount(), 0u);

    profile = restart();
    profile->onGameLaunched();
    EXPECT_FALSE(profile->hasLoginPrizeOwed());
    // With nothing owed the call pays 0 and leaves the balance alone, so calling it once too often
    // does no harm.
    EXPECT_EQ(profile->payLoginPrize().rubies, 0);
    EXPECT_EQ(profile->getRubyCount(), 18);
    // Let go of the file before its folder goes.
    harness_.engine().setSettings(tide::SettingsStore::openInMemory());
}

// A start that never credited its day (killed, or the menu left within the
// wait) is paid with the next day's prize.
TEST_F(GameGroupTest, ADayLeftUnpaidIsPaidWithTheNextOne) {
    setToday(2014, 6, 1);
    group()->onGameLaunched();
    // Day 1 is settled here, so the sum expected below holds just the two later days.
    EXPECT_EQ(group()->payLoginPrize().rubies, 8);
    setToday(2014, 6, 2);
    restart()->onGameLaunched();  // day 2 owed, never paid
    setToday(2014, 6, 3);
    GameGroup* profile = restart();
    profile->onGameLaunched();
    const GameGroup::LoginPrize prize = profile->payLoginPrize();
    // The day reported is the latest one while the rubies are the sum: 18 for day 2 and 28 for day
    // 3.
    EXPECT_EQ(prize.day, 3);
    EXPECT_EQ(prize.rubies, 18 + 28);
    EXPECT_EQ(profile->getRubyCount(), 10 + 8 + 18 + 28);
}

// The pending ruby balance of the menu's prop panel gets the prize too.
TEST_F(GameGroupTest, ThePaidPrizeJoinsThePendingRubies) {
    setToday(2014, 6, 5);
    group()->onGameLaunched();
    // Loads the pending balances from the stored ones, here the 10 rubies of the first launch.
    // Taking 4 off and adding the prize of 8 must give 14: a reload from the store would lose the
    // pick and give 18.
    group()->openPropBudgets();
    GameGroup::totleRubyToBuyProps -= 4;  // a prop picked on the panel
    int budgetPosts = 0;
    tide::Subscription budgets = harness_.engine().broadcasts().observe(
        GameEvents::kPropBudgetsChanged, [&](tide::Ref*) { ++budgetPosts; });
    group()->payLoginPrize();
    EXPECT_EQ(GameGroup::totleRubyToBuyProps, 10 - 4 + 8);
    // One post is enough for the panel to redraw; none would leave it showing the old sum.
    EXPECT_EQ(budgetPosts, 1);
}

TEST_F(GameGroupTest, FirstLaunchTodayComparesTheStoredLastDate) {
    setToday(2014, 6, 5);
    EXPECT_TRUE(group()->firstLaunchToday());
    store().setStringForKey(StoredKeys::kLastLaunchTime, "2014-6-5");
    EXPECT_FALSE(group()->firstLaunchToday());
    // The same day written with zeros counts as another day, because the dates are compared as
    // text.
    store().setStringForKey(StoredKeys::kLastLaunchTime, "2014-06-05");
    EXPECT_TRUE(group()->firstLaunchToday());
}

// Days 1 to 7 pay ten times the day less two: 8, 18, up to 68. Anything outside that range pays
// nothing, including negative days.
TEST_F(GameGroupTest, LoginPrizeTable) {
    const int expected[] = {0, 8, 18, 28, 38, 48, 58, 68, 0};
    for (int day = 0; day <= 8; ++day)
        EXPECT_EQ(GameGroup::getLoginPrizeRubies(day), expected[day]);
    EXPECT_EQ(GameGroup::getLoginPrizeRubies(-1), 0);
}

// ---- remote switch page ---------------------------------------------------------

struct SwitchCase {
    const char* name;
    const char* body;
    bool moreGames;
    const char* value;
};

class SwitchPage : public GameGroupTest, public ::testing::WithParamInterface<SwitchCase> {};

// Hands a finished response straight to the callback, so the parsing is tested without any request
// being sent.
TEST_P(SwitchPage, ReadsTheMoreGamesSwitch) {
    tide::HttpResponse response;
    response.tag = "GET test1";
    response.succeeded = true;
    response.statusCode = 200;
    response.body = GetParam().body;
    group()->onHttpRequestCompleted(harness_.engine().http(), response);
    EXPECT_EQ(group()->needMoreGames(), GetParam().moreGames);
    EXPECT_EQ(group()->getParam("moregames"), GetParam().value);
}

// The body is put in lower case before the search. The value starts one character after the word,
// whatever that character is, and runs to the next semicolon or to the end. The switch is on only
// for exactly "1": neither "1 " nor "01" will do, as the value is compared as text and not as a
// number.
INSTANTIATE_TEST_SUITE_P(
    Bodies, SwitchPage,
    ::testing::Values(SwitchCase{"LowerCasedFirst", "<p>MoreGames=1;</p>", true, "1"},
                      SwitchCase{"RunsToTheEnd", "x moregames=1", true, "1"},
                      SwitchCase{"AnySeparator", "moregames:1;", true, "1"},
                      SwitchCase{"Off", "moregames=0;rate=1;", false, "0"},
                      SwitchCase{"Empty", "", false, ""},
                      SwitchCase{"Absent", "rate=1;", false, ""},
                      SwitchCase{"TrailingSpace", "moregames=1 ;", false, "1 "},
                      SwitchCase{"LeadingZero", "moregames=01;", false, "01"},
                      SwitchCase{"WordAtTheVeryEnd", "moregames", false, ""},
                      SwitchCase{"SemicolonAsSeparator", "moregames;1", false, ""}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(GameGroupTest, FailedResponseLeavesTheSwitchesAsTheyWere) {
    tide::HttpResponse ok;
    ok.succeeded = true;
    ok.body = "moregames=1;";
    group()->onHttpRequestCompleted(harness_.engine().http(), ok);
    tide::HttpResponse failed;
    failed.succeeded = false;
    failed.statusCode = 404;
    // The failed response carries a body that would turn the switch off; it has to be ignored
    // because `succeeded` is false.
    failed.body = "moregames=0;";
    failed.errorText = "HTTP 404";
    group()->onHttpRequestCompleted(harness_.engine().http(), failed);
    EXPECT_TRUE(group()->needMoreGames());
}

TEST_F(GameGroupTest, SwitchPageAddressComesFromTheHostConfiguration) {
    HostConfig config;
    // The spaces around the folder must go, and exactly one slash must stand between folder and
    // file, whether or not the folder already ends in one as the next case does.
    config.switchPageFolder = " https://cdn.example.com/zorpix ";
    HostConfig::install(config);
    EXPECT_EQ(group()->getSwitchPageUrl(),
              "https://cdn.example.com/zorpix/android_mm_vorkit_1.0.1.html");
    config.switchPageFolder = "https://cdn.example.com/z/";
    HostConfig::install(config);
    EXPECT_EQ(group()->getSwitchPageUrl(),
              "https://cdn.example.com/z/android_mm_vorkit_1.0.1.html");

    config.switchPageFolder = "";
    HostConfig::install(config);
    EXPECT_EQ(group()->getSwitchPageUrl(), "");
    group()->postUrl();
    EXPECT_EQ(harness_.engine().http().pendingCount(), 0u);
    EXPECT_FALSE(group()->needMoreGames());
    HostConfig::resetInstalled();
}

// ---- ruby packs ----------------------------------------------------------------------

TEST_F(GameGroupTest, PayCodesAreTheBillingIdAndTheProductNumber) {
    HostConfig config;
    config.billingAppId = "300008123456";
    HostConfig::install(config);
    const float prices[] = {1, 2, 5, 10, 20, 30};
    const int rubies[] = {2, 4, 10, 20, 50, 100};
    for (int i = 0; i < GameGroup::kRubyPackCount; ++i) {
        const std::string code = GameGroup::getRubyPackPayCode(i);
        // The product number is the index plus 2, written with a leading zero: pack 0 ends in 02
        // and pack 5 in 07. Pack 3 is thus the code ending in 05, with price 10 and 20 rubies.
        EXPECT_EQ(code, "3000081234560" + std::to_string(i + 2));
        EXPECT_EQ(GameGroup::getBuyRubyPriceByPayCode(code), prices[i]) << code;
        EXPECT_EQ(GameGroup::getBuyRubyCountByPayCode(code), rubies[i]) << code;
    }
    // Near misses that must not match: the numbers just outside the range, a product number
    // without its id, a stray space, and a foreign id of the right length. The last two literals
    // are joined by the compiler into one code.
    for (const char* other : {"30000812345608", "30000812345601", "07", "", "3000081234560 07",
                              "999999999999"
                              "07"}) {
        EXPECT_EQ(GameGroup::getBuyRubyPriceByPayCode(other), 0.0f) << other;
        EXPECT_EQ(GameGroup::getBuyRubyCountByPayCode(other), 0) << other;
    }
    // Valid indexes are 0 to 5; both neighbours are refused without reading the table.
    EXPECT_EQ(GameGroup::getRubyPackPayCode(6), "");
    EXPECT_EQ(GameGroup::getRubyPackPayCode(-1), "");
}

// Counts the posts of the purchase broadcasts.
struct PurchasePosts {
    // The observers capture `this`, so the object must stay where it was built for as long as it
    // is subscribed.
    explicit PurchasePosts(tide::Broadcasts& broadcasts)
        : endedSub(broadcasts.observe(GameEvents::kPurchaseEnded, [this](tide::Ref*) { ++ended; })),
          balanceSub(broadcasts.observe(GameEvents::kRubyBalanceChanged,
                                        [this](tide::Ref*) { ++balanceChanged; })) {}
    // The counters are declared ahead of the subscriptions: members are built in this order and
    // destroyed in reverse, so the counters exist whenever an observer could run.
    int ended = 0;
    int balanceChanged = 0;
    tide::Subscription endedSub;
    tide::Subscription balanceSub;
};

TEST_F(GameGroupTest, SuccessfulOrderCreditsThePackAndTellsShopAndTopBar) {
    HostConfig config;
    config.billingAppId = "300008123456";
    HostConfig::install(config);
    store().setIntegerForKey(StoredKeys::kRubyCount, 3);
    PurchasePosts posts(harness_.engine().broadcasts());

    // The order must be recorded before its success is reported; a success for an order the ledger
    // does not know credits nothing.
    ASSERT_TRUE(PurchaseOrders::getInstance().start("30000812345607", "2014659703-4321-1234"));
    group()->orderSuccess("30000812345607", "2014659703-4321-1234");
    // The stored balance goes from 3 to 103. The pending one was never loaded here and so holds
    // just the 100 credited.
    EXPECT_EQ(group()->getRubyCount(), 103);
    EXPECT_EQ(GameGroup::totleRubyToBuyProps, 100);
    EXPECT_EQ(posts.ended, 1);
    EXPECT_EQ(posts.balanceChanged, 1);
    const auto events = AnalyticsRecorder::getInstance().lines();
    ASSERT_EQ(events.size(), 1u);
    EXPECT_NE(events[0].find("2014659703-4321-1234"), std::string::npos) << events[0];
    harness_.usePack();  // the texts file
    EXPECT_EQ(GameGroup::getChargeSuccessText(100), "恭喜您，購買成功！獲得100顆寶石！");
}

TEST_F(GameGroupTest, UnknownPayCodeCreditsNothing) {
    HostConfig config;
    config.billingAppId = "300008123456";
    HostConfig::install(config);
    PurchasePosts posts(harness_.engine().broadcasts());
    // Recording the order leaves the unknown product number as the sole reason that nothing is
    // credited. The end is still broadcast, or the shop would go on waiting.
    ASSERT_TRUE(PurchaseOrders::getInstance().start("30000812345699", "id"));
    group()->orderSuccess("30000812345699", "id");
    EXPECT_EQ(group()->getRubyCount(), 0);
    EXPECT_EQ(posts.ended, 1);
}

TEST_F(GameGroupTest, FailedOrCancelledOrderLeavesTheRubiesAndEndsTheWait) {
    HostConfig config;
    config.billingAppId = "300008123456";
    HostConfig::install(config);
    store().setIntegerForKey(StoredKeys::kRubyCount, 3);
    PurchasePosts posts(harness_.engine().broadcasts());
    group()->orderFailed("30000812345607", 401, "no network");
    group()->orderCancel("30000812345607");
    EXPECT_EQ(group()->getRubyCount(), 3);
    // One post for the failure and one for the cancel. The balance broadcast stays silent, as no
    // rubies moved.
    EXPECT_EQ(posts.ended, 2);
    EXPECT_EQ(posts.balanceChanged, 0);
    harness_.usePack();
    EXPECT_EQ(GameGroup::getChargeFailedText("no network"), "购买宝石失败! Msg=no network");
}

TEST_F(GameGroupTest, WithoutABillingIdNoPayCodeIsAPack) {
    // If a missing billing id were taken as a prefix of nothing, the bare product number would
    // pass for a valid code and credit 100 rubies.
    EXPECT_EQ(GameGroup::getBuyRubyCountByPayCode("07"), 0);
    EXPECT_EQ(GameGroup::getBuyRubyPriceByPayCode("07"), 0.0f);
}

// ---- host calls --------------------------------------------------------------------

TEST_F(GameGroupTest, HostCallsGoThroughTheBridge) {
    // The cast is unchecked and relies on the harness having put a RecordingHostBridge into the
    // engine.
    auto* host = static_cast<tide::RecordingHostBridge*>(&harness_.engine().host());
    host->setReply(AndroidHelper::kActivityClass, "getVersionName", std::string("1.2.3"));
    host->setReply(AndroidHelper::kActivityClass, "getPackName", std::string("com.x.y"));
    EXPECT_EQ(group()->getDisplayVersion(), "1.2.3");
    EXPECT_EQ(group()->getPackageName(), "com.x.y");

    // exitGame merely asks the host to show its dialog and the engine keeps running; doExitGame
    // further down is what really ends it.
    group()->exitGame();
    EXPECT_EQ(host->callCount(AndroidHelper::kActivityClass, "showExitGameDialog"), 1u);
    EXPECT_FALSE(harness_.engine().runner().hasEnded());
    group()->showMoreGame();
    EXPECT_EQ(host->callCount(AndroidHelper::kActivityClass, "showMoreGame"), 1u);

    group()->doExitGame();
    EXPECT_TRUE(harness_.engine().runner().hasEnded());
}

// The visible height in design units, whatever the frame's shape: with the
// 640 x 960 design area the whole area is shown, scaled, on every phone.
TEST_F(GameGroupTest, TallScreenCheckUsesTheVisibleHeight) {
    // The deciding height is 1136 design units: 1135 is not tall enough, 1136 is. The frame of
    // 1920 pixels does not count by itself, and shrinking it to 960 at the end changes nothing.
    tide::SceneRunner& runner = harness_.engine().runner();
    runner.setFrameSize(tide::Size(1080, 1920));
    EXPECT_FALSE(group()->deviceIsIphone5());
    runner.setDesignResolutionSize(tide::Size(640, 1135));
    EXPECT_FALSE(group()->deviceIsIphone5());
    runner.setDesignResolutionSize(tide::Size(640, 1136));
    EXPECT_TRUE(group()->deviceIsIphone5());
    runner.setFrameSize(tide::Size(640, 960));
    EXPECT_TRUE(group()->deviceIsIphone5());
}

}  // namespace
