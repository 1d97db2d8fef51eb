/*
 * Drives the analytics reports and reads back the JSON lines that AnalyticsRecorder kept, in
 * memory and later in its file. The fixture installs a known key, channel and clock, so the
 * recorded texts can be compared exactly. Tests that loop over a table reset the recorder before
 * each row, because the recorder gathers events across calls and `events()` returns everything
 * since the last reset.
 */
#include "platform/TalkingGameManager.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/services/SettingsStore.h"
#include "platform/AnalyticsRecorder.h"
#include "platform/HostConfig.h"
#include "platform/UmengAnalytics.h"
#include "profile/GameGroup.h"
#include "profile/StoredKeys.h"
#include "props/PropsData.h"
#include "support/GameHarness.h"
#include "support/LogCapture.h"

namespace {

namespace fs = std::filesystem;
using nlohmann::json;
using tide::test::LogCapture;

// json::parse throws on malformed text, so a broken line ends the test as a failure instead of
// being skipped.
std::vector<json> parseLines(const std::vector<std::string>& lines) {
    std::vector<json> events;
    for (const std::string& line : lines) events.push_back(json::parse(line));
    return events;
}

// A file that cannot be opened gives no lines, so a missing file shows up as a wrong line count in
// the caller.
std::vector<std::string> fileLines(const std::string& path) {
    std::vector<std::string> lines;
    std::ifstream in(path);
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    return lines;
}

// The event without the fields every event has, for comparing with a table.
json withoutEnvelope(json event) {
    // `event` is the caller's copy, so erasing here leaves the recorded event whole. The number
    // and the time depend on what ran before, which a table row cannot know.
    event.erase("seq");
    event.erase("time");
    return event;
}

// The harness is a member and so is built before the constructor body runs; the body can therefore
// already reach its engine to set the clock.
class TalkingGameManagerTest : public ::testing::Test {
  protected:
    TalkingGameManagerTest() {
        HostConfig config;
        config.umengAppKey = "0123456789abcdef0123wxyz";
        config.channelId = "desk01";
        HostConfig::install(config);
        harness_.engine().clock().startAt(1401958023);
    }

    // Parses afresh at each call. A test that indexes the result keeps it in a local and checks
    // the size with ASSERT first, since reading past the end of the vector would be undefined.
    std::vector<json> events() const {
        return parseLines(AnalyticsRecorder::getInstance().lines());
    }
    TalkingGameManager& manager() { return *TalkingGameManager::getInstance(); }

    zorpix::test::GameHarness harness_;
};

TEST_F(TalkingGameManagerTest, EachReportRecordsTheServiceCallsWithTheirExactTexts) {
    struct Case {
        const char* name;
        std::function<void(TalkingGameManager&)> report;
        std::vector<json> expected;
    };
    // nlohmann turns a braced list of pairs that each start with a string into an object, so the
    // nested braces in this table read as events and not as arrays.
    const json onBegin = {
        {"service", "talkingdata"}, {"call", "onBegin"}, {"mission", "Quiverlot"}};
    const std::vector<Case> cases = {
        {"startGame", [](TalkingGameManager& m) { m.startGame(); }, {onBegin}},
        {"gameOver",
         [](TalkingGameManager& m) { m.gameOver(); },
         {{{"service", "talkingdata"}, {"call", "onCompleted"}, {"mission", "Quiverlot"}}}},
        {"buyRevivePropByRubyInGame",
         [](TalkingGameManager& m) { m.buyRevivePropByRubyInGame(1500); },
         {{{"service", "talkingdata"},
           {"call", "onPurchase"},
           {"item", "游戏中购买复活道具"},
           {"count", 1},
           {"price", 1500}},
          {{"service", "talkingdata"},
           {"call", "onUse"},
           {"item", "游戏中购买复活道具"},
           {"count", 1}}}},
        {"onCharegeRequest",
         [](TalkingGameManager& m) {
             // The amounts 30.0f and 100 must appear in the item text with two decimals, "30.00"
             // and "100.00", and also as plain numbers in their own fields. The payment type is
             // the fixture's channel id.
             m.onCharegeRequest("201465973-4321-0000", "30000812345607", 30.0f, 100);
         },
         {{{"service", "talkingdata"},
           {"call", "onChargeRequest"},
           {"orderId", "201465973-4321-0000"},
           {"iapId", "花费30.00RMB购买100.00宝石"},
           {"currencyAmount", 30.0},
           {"currencyType", "RMB"},
           {"virtualCurrencyAmount", 100.0},
           {"paymentType", "desk01"}}}},
        {"onChargeSuccess",
         [](TalkingGameManager& m) { m.onChargeSuccess("201465973-4321-0000"); },
         {{{"service", "talkingdata"},
           {"call", "onChargeSuccess"},
           {"orderId", "201465973-4321-0000"}}}},
        {"rewardRuby first launch",
         [](TalkingGameManager& m) { m.rewardRuby(10, rewardRubyFirstLaunch); },
         {{{"service", "talkingdata"},
           {"call", "onReward"},
           {"virtualCurrencyAmount", 10.0},
           {"reason", "第一次启动游戏奖励"}}}},
        {"rewardRuby daily login",
         [](TalkingGameManager& m) { m.rewardRuby(18, rewardRubyDailyLogin); },
         {{{"service", "talkingdata"},
           {"call", "onReward"},
           {"virtualCurrencyAmount", 18.0},
           {"reason", "启动游戏7天内每日登录奖励"}}}},
        {"rewardRuby unknown",
         [](TalkingGameManager& m) { m.rewardRuby(5, 2); },
         {{{"service", "talkingdata"},
           {"call", "onReward"},
           {"virtualCurrencyAmount", 5.0},
           {"reason", "未知原因！！！"}}}},
    };
    for (const Case& c : cases) {
        // Without the reset a row would also see the events of the rows before it.
        AnalyticsRecorder::getInstance().reset();
        c.report(manager());
        std::vector<json> got;
        for (const json& event : events()) got.push_back(withoutEnvelope(event));
        // Comparing whole vectors also checks the number of events and their order, for instance
        // onPurchase before onUse. JSON numbers compare by value, so 10 and 10.0 are equal here.
        EXPECT_EQ(got, c.expected) << c.name;
    }
}

// The numbering starts at 1 and goes up by one for each event. The expected time is the very
// second the fixture started the clock at, so it comes from the engine's clock and not the
// system's.
TEST_F(TalkingGameManagerTest, EventsCarryASequenceAndTheGamesClock) {
    manager().startGame();
    manager().gameOver();
    const auto all = events();
    ASSERT_EQ(all.size(), 2u);
    EXPECT_EQ(all[0]["seq"], 1);
    EXPECT_EQ(all[1]["seq"], 2);
    EXPECT_EQ(all[0]["time"], 1401958023);
}

// With nothing noted by the menu, the payment is inferred from the pending gold: below the gold
// price means rubies. With a price of 1000, a balance of 999 reports 3 rubies, while exactly 1000
// counts as enough and reports 0.
TEST_F(TalkingGameManagerTest, BuyPropCountsRubiesOnlyWhenThePanelsGoldFellShort) {
    struct Case {
        int pendingGold;
        int goldPrice;
        int rubyPrice;
        int reported;
    };
    const Case cases[] = {
        {999, 1000, 3, 3},   // not enough gold: paid with rubies
        {1000, 1000, 3, 0},  // enough gold
        {5000, 1000, 3, 0},
    };
    for (const Case& c : cases) {
        AnalyticsRecorder::getInstance().reset();
        GameGroup::totleGoldToBuyProps = c.pendingGold;
        manager().buyProp("ReviveProp", c.goldPrice, c.rubyPrice);
        const auto all = events();
        ASSERT_EQ(all.size(), 2u);
        EXPECT_EQ(all[0]["call"], "onPurchase");
        EXPECT_EQ(all[0]["item"], "购买道具:ReviveProp");
        EXPECT_EQ(all[0]["count"], 1);
        EXPECT_EQ(all[0]["price"], c.reported) << c.pendingGold;
        EXPECT_EQ(all[1]["call"], "onUse");
        EXPECT_EQ(all[1]["item"], "购买道具:ReviveProp");
    }
}

TEST_F(TalkingGameManagerTest, BuyPropOfACatalogueEntryUsesItsNameAndPrices) {
    // The unique_ptr takes over the raw pointer that getReviveProp returns and deletes the entry
    // when the test ends.
    std::unique_ptr<PropsData> revive(PropsData::getReviveProp());
    GameGroup::totleGoldToBuyProps = 999;  // below the revive's 1000 gold
    manager().buyProp(*revive);
    const auto all = events();
    ASSERT_EQ(all.size(), 2u);
    EXPECT_EQ(all[0]["item"], "购买道具:ReviveProp");
    // The ruby price of the catalogue entry, reported because 999 pending gold is below its 1000.
    EXPECT_EQ(all[0]["price"], 2);
}

// The menu notes how each row was paid; the gold left over says nothing about it.
TEST_F(TalkingGameManagerTest, BuyPropReportsHowTheMenuSaysThePropWasPaid) {
    std::unique_ptr<PropsData> revive(PropsData::getReviveProp());
    struct Case {
        const char* paid;
        int noted;  // -1: nothing noted
        int pendingGold;
        int reported;
    };
    // The first two rows set the note against the inference: with 0 gold left the fallback would
    // say 2 rubies, but the note says 0; with 5000 left it would say 0, but the note says 2.
    const Case cases[] = {
        {"GoldWhenTheGoldRanOutLater", 0, 0, 0},
        {"RubiesWithGoldLeft", 2, 5000, 2},
        {"NothingNotedFallsBackToTheGoldLeft", -1, 999, 2},
    };
    for (const Case& c : cases) {
        AnalyticsRecorder::getInstance().reset();
        GameGroup::totleGoldToBuyProps = c.pendingGold;
        // A note of 0 is a real one, paid without rubies, so only negative values stand for
        // leaving the note out.
        if (c.noted >= 0) manager().notePropPayment("ReviveProp", c.noted);
        manager().buyProp(*revive);
        manager().buyProp(*revive);  // a note is used once
        const auto all = events();
        ASSERT_EQ(all.size(), 4u) << c.paid;
        EXPECT_EQ(all[0]["price"], c.reported) << c.paid;
        // Each buyProp records two events, so index 2 is the second purchase. The first one used
        // up the note, and the price comes from the gold again: 0 and 999 give 2, 5000 gives 0.
        EXPECT_EQ(all[2]["price"], c.pendingGold < 1000 ? 2 : 0) << c.paid;
    }
}

TEST_F(TalkingGameManagerTest, AccountIsAnonymousWithTheStoredLevel) {
    LogCapture log;
    // A level reported before the account exists is dropped with a log line. It is not kept for
    // later: the level that follows setAccount below is the stored 7, not this 4.
    manager().setPlayerLevel(4);  // no account yet
    EXPECT_TRUE(events().empty());
    EXPECT_TRUE(log.contains("before setAccount"));

    // Has to be stored before setAccount, which reads the level and reports it right after the
    // account event.
    harness_.engine().settings().setIntegerForKey(StoredKeys::kGameLevel, 7);
    manager().setAccount();
    manager().setPlayerLevel(8);
    const auto all = events();
    ASSERT_EQ(all.size(), 3u);
    EXPECT_EQ(all[0]["call"], "setAccount");
    EXPECT_EQ(all[0]["accountType"], "anonymous");
    const std::string id = all[0]["accountId"];
    // The id is 32 lower-case hexadecimal digits, and getAccountId must return the same one that
    // was reported.
    EXPECT_EQ(id.size(), 32u);
    EXPECT_EQ(id.find_first_not_of("0123456789abcdef"), std::string::npos) << id;
    EXPECT_EQ(id, manager().getAccountId());
    EXPECT_EQ(withoutEnvelope(all[1]),
              json({{"service", "talkingdata"}, {"call", "setLevel"}, {"level", 7}}));
    EXPECT_EQ(all[2]["level"], 8);
}

TEST_F(TalkingGameManagerTest, UmengCallsKeepTheKeyOutOfTheRecord) {
    UmengAnalytics::start();
    UmengAnalytics::applicationDidEnterBackground();
    UmengAnalytics::applicationWillEnterForeground();
    const auto all = events();
    ASSERT_EQ(all.size(), 3u);
    EXPECT_EQ(withoutEnvelope(all[0]), json({{"service", "umeng"},
                                             {"call", "startWithAppkey"},
                                             {"appKey", "…wxyz"},
                                             {"channelId", "desk01"}}));
    EXPECT_EQ(all[1]["call"], "onPause");
    EXPECT_EQ(all[2]["call"], "onResume");
    // Searches the raw lines and not just the appKey field, so the key's beginning may not turn up
    // in any other field either.
    for (const std::string& line : AnalyticsRecorder::getInstance().lines())
        EXPECT_EQ(line.find("0123456789abcdef"), std::string::npos) << line;
}

// ---- the file ---------------------------------------------------------------------

TEST_F(TalkingGameManagerTest, EventsAreAppendedAsJsonLinesIncludingThoseFromBeforeTheFolder) {
    UmengAnalytics::registerHost("com/quenlade/zorpix/ZorpixActivity");  // at library load
    TalkingGameManager::registerHost();
    const std::string folder = harness_.assets().dir();
    AnalyticsRecorder& recorder = AnalyticsRecorder::getInstance();
    // The two registrations above were recorded while there was no folder; setting it must write
    // them out ahead of later events. That makes five lines: two registrations, one for startGame
    // and two for the revive purchase.
    recorder.setDataFolder(folder);
    manager().startGame();
    manager().buyRevivePropByRubyInGame(3);

    const std::string path = (fs::path(folder) / "analytics.jsonl").string();
    EXPECT_EQ(recorder.filePath(), path);
    const auto lines = fileLines(path);
    ASSERT_EQ(lines.size(), 5u);
    // The file has to hold the same texts in the same order as the memory, character for
    // character.
    EXPECT_EQ(lines, recorder.lines());
    const auto written = parseLines(lines);
    EXPECT_EQ(written[0]["service"], "umeng");
    EXPECT_EQ(written[0]["activity"], "com/quenlade/zorpix/ZorpixActivity");
    EXPECT_EQ(written[1]["service"], "talkingdata");
    EXPECT_EQ(written[1]["call"], "setJavaVM");
    EXPECT_EQ(written[4]["item"], "游戏中购买复活道具");

    // A second run appends to the same file.
    recorder.setDataFolder(folder);
    // Six lines and not eleven or one: setting the same folder again neither writes the earlier
    // events a second time nor empties the file.
    manager().gameOver();
    EXPECT_EQ(fileLines(path).size(), 6u);
}

TEST_F(TalkingGameManagerTest, AFailedWriteIsLoggedOnceAndPlayGoesOn) {
    // A folder that does not exist stands for a full or read-only disk.
    const std::string folder = harness_.assets().path("no/such/folder");
    LogCapture log;
    AnalyticsRecorder::getInstance().setDataFolder(folder);
    manager().startGame();
    manager().gameOver();
    manager().startGame();
    // Three events fail to reach the file but give one error line, so a full disk does not flood
    // the log. The events themselves stay readable in memory.
    EXPECT_EQ(log.count("cannot write", tide::LogLevel::Error), 1u);
    EXPECT_EQ(events().size(), 3u);
    EXPECT_FALSE(fs::exists(folder));
}

}  // namespace
