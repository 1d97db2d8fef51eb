/*
 * Checks that gameSingletons() and resetGameSingletons() cover the game's process-wide objects, so
 * that state from one test cannot reach the next. A table pairs each listed name with a function
 * that dirties the singleton and, where there is something to observe, one that tells whether it
 * is fresh. One test compares the table's names with the list, a parameterised one runs dirty,
 * reset and check for a single row, and the last dirties all rows under one harness and looks at
 * them under another. A singleton added to the list therefore needs a row here.
 */
#include "app/GameSingletons.h"

#include <gtest/gtest.h>

#include <memory>
#include <set>
#include <string>

#include "app/SoundMgr.h"
#include "pets/GamePetController.h"
#include "platform/AnalyticsRecorder.h"
#include "platform/GameThreadQueue.h"
#include "platform/HostConfig.h"
#include "platform/HostEntryPoints.h"
#include "platform/PurchaseOrders.h"
#include "platform/TalkingGameManager.h"
#include "profile/GameGroup.h"
#include "profile/TTUserDefault.h"
#include "props/PropsController.h"
#include "round/GameData.h"
#include "support/CaseName.h"
#include "support/GameHarness.h"
#include "support/LogCapture.h"

namespace {

using zorpix::test::GameHarness;

// What a case's dirtying leaves for its check to look at.
struct Probe {
    // Held by the purchase handlers a case installs: they are dropped when
    // nothing else holds it.
    std::shared_ptr<int> handlerToken = std::make_shared<int>(0);
};

// One listed singleton: how to leave it as a fresh process would not have it,
// and whether it is as at process start again (null when it holds nothing a
// test could observe).
struct SingletonCase {
    const char* name;
    void (*dirty)(GameHarness&, Probe&);
    bool (*fresh)(const Probe&);
};

// The lambdas capture nothing, as they must to become plain function pointers; what a check needs
// from its dirtying goes through Probe. Several checks fetch the instance again, which may create
// it, and look for the default value; GameData is asked through exists() instead.
const SingletonCase kCases[] = {
    {"GameData", [](GameHarness&, Probe&) { GameData::createGameData()->setScoreValue(360); },
     [](const Probe&) { return !GameData::exists(); }},
    {"PropsController",
     [](GameHarness&, Probe&) { PropsController::createPropsController()->setBigDuck(true); },
     [](const Probe&) { return !PropsController::createPropsController()->getBigDuck(); }},
    {"GamePetController",
     [](GameHarness&, Probe&) { GamePetController::createPetController()->setSelectPet(4); },
     [](const Probe&) { return !GamePetController::createPetController()->getSelectPet(); }},
    {"SoundMgr", [](GameHarness&, Probe&) { SoundMgr::createSoundMgr()->setMusicPaused(true); },
     [](const Probe&) { return !SoundMgr::createSoundMgr()->getMusicPaused(); }},
    {"GameGroup",
     [](GameHarness&, Probe&) {
         GameGroup::createGameGroup()->setRubyShopShowing(true);
         // These counters are static members, apart from the instance, so freeing the instance
         // alone would leave them set.
         GameGroup::totleGoldToBuyProps = 300;
         GameGroup::totleRubyToBuyProps = 4;
         GameGroup::gameCountForShowPet = 2;
     },
     [](const Probe&) {
         return !GameGroup::createGameGroup()->getRubyShopShowing() &&
                GameGroup::totleGoldToBuyProps == 0 && GameGroup::totleRubyToBuyProps == 0 &&
                GameGroup::gameCountForShowPet == 0;
     }},
    // Holds no data: its reset only frees the shared instance.
    {"TTUserDefault", [](GameHarness&, Probe&) { TTUserDefault::sharedUserDefault(); }, nullptr},
    {"TalkingGameManager",
     [](GameHarness&, Probe&) { TalkingGameManager::getInstance()->setAccount(); },
     [](const Probe&) { return TalkingGameManager::getInstance()->getAccountId().empty(); }},
    {"AnalyticsRecorder",
     [](GameHarness&, Probe&) { AnalyticsRecorder::getInstance().record("test", "dirty"); },
     [](const Probe&) { return AnalyticsRecorder::getInstance().recordedCount() == 0; }},
    {"HostEntryPoints",
     [](GameHarness&, Probe& probe) {
         // The handler's captured copy of the token lifts its use count above 1. The count is back
         // at 1 only once the handlers have been dropped, which shows the reset without calling
         // them.
         HostEntryPoints::setPurchaseHandlers(
             {[token = probe.handlerToken](const std::string&, const std::string&) {}, {}, {}});
     },
     [](const Probe& probe) { return probe.handlerToken.use_count() == 1; }},
    {"PurchaseOrders",
     [](GameHarness&, Probe&) { PurchaseOrders::getInstance().start("pay", "ORDER-1"); },
     [](const Probe&) { return PurchaseOrders::getInstance().openCount() == 0; }},
    {"HostConfig",
     [](GameHarness&, Probe&) {
         HostConfig config;
         config.packageName = "com.example.dirty";
         HostConfig::install(config);
     },
     [](const Probe&) {
         // Without an installed configuration the look-up logs that it found none.
         tide::test::LogCapture quiet;
         return HostConfig::current().packageName.empty();
     }},
    {"GameThreadQueue",
     [](GameHarness& harness, Probe&) { GameThreadQueue::getInstance().attach(harness.engine()); },
     [](const Probe&) { return !GameThreadQueue::getInstance().isAttached(); }},
};

// The names are compared both ways, so a missing row and a stale row each fail. insert() reports a
// repeated name by giving false in second.
TEST(GameSingletons, EveryListedSingletonHasACaseHereAndEveryCaseIsListed) {
    std::set<std::string> listed, tested;
    for (const GameSingleton& singleton : gameSingletons()) {
        EXPECT_TRUE(listed.insert(singleton.name).second) << singleton.name << " listed twice";
        EXPECT_NE(singleton.reset, nullptr) << singleton.name;
    }
    for (const SingletonCase& c : kCases) tested.insert(c.name);
    for (const std::string& name : listed)
        EXPECT_EQ(tested.count(name), 1u) << name << " is reset but no case here checks it";
    for (const std::string& name : tested)
        EXPECT_EQ(listed.count(name), 1u) << name << " is not in gameSingletons()";
}

class SingletonReset : public ::testing::TestWithParam<SingletonCase> {
  protected:
    GameHarness harness;
    Probe probe;
};

TEST_P(SingletonReset, TheResetPutsItBackAsAtProcessStart) {
    const SingletonCase& c = GetParam();
    c.dirty(harness, probe);
    // Without this check a row whose dirtying did nothing would pass after the reset and prove
    // nothing. A row with a null check, such as TTUserDefault, only shows that the reset runs.
    if (c.fresh) {
        EXPECT_FALSE(c.fresh(probe)) << "the case does not change " << c.name;
    }
    resetGameSingletons();
    if (c.fresh) {
        EXPECT_TRUE(c.fresh(probe)) << c.name;
    }
}

INSTANTIATE_TEST_SUITE_P(Listed, SingletonReset, ::testing::ValuesIn(kCases),
                         tide::test::NameMember());

// What one test leaves behind, the next one's harness never sees.
TEST(GameSingletons, ANewHarnessStartsWithEverySingletonFresh) {
    // Declared outside the block so that the token is still there to ask once the first harness is
    // gone.
    Probe probe;
    {
        GameHarness first;
        for (const SingletonCase& c : kCases) c.dirty(first, probe);
    }
    // Built before the checks: the clearing may happen as the first harness goes or as this one
    // starts, and the test accepts either.
    GameHarness second;
    for (const SingletonCase& c : kCases) {
        if (c.fresh) {
            EXPECT_TRUE(c.fresh(probe)) << c.name;
        }
    }
}

}  // namespace
