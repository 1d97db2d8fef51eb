/*
 * Runs the whole game from its launch step, several process starts in a row on one stored profile,
 * and checks which rubies the daily login prize pays on which date. A start tears down the
 * previous game, opens the same settings file again, sets the clock to noon of the given date,
 * launches the app and steps time forward. The tests then compare the stored ruby count, the
 * pop-up on the running scene, the balance events and the recorded analytics lines. What carries
 * over from one start to the next goes through the profile file, so the order of starts within a
 * test matters.
 */
#include <gtest/gtest.h>

#include <ctime>
#include <optional>
#include <string>
#include <vector>

#include "app/GameApplication.h"
#include "engine/core/Engine.h"
#include "engine/services/SettingsStore.h"
#include "engine/widgets/Label.h"
#include "platform/AnalyticsRecorder.h"
#include "profile/GameEvents.h"
#include "profile/GameGroup.h"
#include "profile/StoredKeys.h"
#include "promo/PrizeLayer.h"
#include "screens/MenuScene.h"
#include "support/GameHarness.h"
#include "support/TempFolder.h"
#include "ui/UIManager.h"

namespace {

// Seconds from the launch to the login prize: logo 1.5, splash 2, wait 0.5,
// and a few frames for the scene changes.
constexpr double kUntilPrize = 4.1;

// Month and day count from 1 and the year is written in full; start() shifts them to what std::tm
// expects.
struct Day {
    int year, month, day;
};

// Whole process starts on one profile file: each start is a fresh engine and
// fresh singletons on the stored progress, from the launch step on, at noon
// of the day the driven clock is set to.
class LoginPrize : public ::testing::Test {
  protected:
    ~LoginPrize() override { stop(); }

    // The default duration reaches the prize; a shorter one leaves the game partway through its
    // launch, as if the player quit there at the next start. The return type has to stay void
    // because the gtest ASSERT macros return from the function they stand in.
    void start(Day on, double seconds = kUntilPrize) {
        // The previous app must be gone before harness.emplace() replaces the engine it runs on
        // and before the same profile file is opened again.
        stop();
        harness.emplace();
        harness->usePack();
        auto file = tide::SettingsStore::open(path);
        ASSERT_TRUE(file);
        harness->engine().setSettings(std::move(file));
        std::tm date{};
        // std::tm counts years from 1900 and months from 0, so 2014-6-1 becomes 114, 5, 1.
        date.tm_year = on.year - 1900;
        date.tm_mon = on.month - 1;
        date.tm_mday = on.day;
        date.tm_hour = 12;
        // A negative value lets mktime work out whether daylight saving applies on that date, so
        // the hour stays local noon in summer and winter.
        date.tm_isdst = -1;
        harness->engine().clock().startAt(static_cast<int64_t>(std::mktime(&date)));
        balanceEvents = 0;
        // Subscribed before the launch, so a balance event posted while the app starts is counted
        // too.
        listening = harness->engine().broadcasts().observe(GameEvents::kRubyBalanceChanged,
                                                           [this](tide::Ref*) { ++balanceEvents; });
        app.emplace();
        ASSERT_TRUE(app->applicationDidFinishLaunching());
        harness->advance(seconds);
    }
    // Undoes start() in reverse: the subscription and the app both depend on the harness's engine,
    // so the harness goes last. Also works when nothing has been started, since resetting an empty
    // optional does nothing.
    void stop() {
        listening = tide::Subscription();
        app.reset();
        harness.reset();
    }

    // Reads the stored value rather than a total held in memory, so it shows what the next start
    // will find.
    int rubies() { return harness->engine().settings().getIntegerForKey(StoredKeys::kRubyCount); }
    bool onTheMenu() {
        for (const auto& child : harness->engine().runner().getRunningScene()->getChildren())
            if (dynamic_cast<MenuScene*>(child.get())) return true;
        return false;
    }
    // Null when no child carries the prize tag; dynamic_cast passes that null on.
    PrizeLayer* prize() {
        tide::Scene* scene = harness->engine().runner().getRunningScene();
        return dynamic_cast<PrizeLayer*>(scene->getChildByTag(UIManager::kPrizeTag));
    }
    // The event text and the amount have to stand in the same recorded line.
    bool reportedDailyPrize(int rubies) {
        for (const std::string& line : AnalyticsRecorder::getInstance().lines())
            if (line.find("启动游戏7天内每日登录奖励") != std::string::npos &&
                line.find(std::to_string(rubies)) != std::string::npos)
                return true;
        return false;
    }

    // Declared before the path built from it and before the harness, so the folder is created
    // first and destroyed last.
    tide::test::TempFolder folder{"zx-login-prize"};
    const std::string path = folder.file("profile.db");
    std::optional<zorpix::test::GameHarness> harness;
    std::optional<GameApplication> app;
    tide::Subscription listening;
    int balanceEvents = 0;
};

// The promise of more tomorrow belongs to days 1 to 6; the text of day 7, the last prize, ends
// after the amount.
std::string prizeText(int rubies, bool promise) {
    return "撿到寶啦！免費獲得" + std::to_string(rubies) + "寶石。" +
           (promise ? "明天登錄會有更多獎勵哦！" : "");
}

// One launch in a calendar case and what it should pay. The promise is compared only when a prize
// is due.
struct Start {
    Day on;
    int prize;  // 0: none
    bool promise;
};

struct CalendarCase {
    const char* name;
    std::vector<Start> starts;
};

class LoginCalendar : public LoginPrize, public ::testing::WithParamInterface<CalendarCase> {};

// Keeps a running total over the starts. In DaysOneToEight it goes 10, 18, 36, 64, 102, 150, 208,
// 276 and stays at 276 on day 8.
TEST_P(LoginCalendar, EachStartPaysItsDayOnceOverTheMenu) {
    int expected = 10;  // the first launch's rubies
    for (const Start& s : GetParam().starts) {
        SCOPED_TRACE(std::to_string(s.on.year) + "-" + std::to_string(s.on.month) + "-" +
                     std::to_string(s.on.day));
        start(s.on);
        ASSERT_TRUE(onTheMenu());
        expected += s.prize;
        EXPECT_EQ(rubies(), expected);
        if (s.prize > 0) {
            ASSERT_NE(prize(), nullptr);
            EXPECT_TRUE(prize()->isRuby());
            EXPECT_EQ(prize()->getTextLabel()->getString(), prizeText(s.prize, s.promise));
            // Holds on the first start too, where the balance also holds the 10 launch rubies: the
            // prize accounts for the single event.
            EXPECT_EQ(balanceEvents, 1);
            EXPECT_TRUE(reportedDailyPrize(s.prize));
        } else {
            EXPECT_EQ(prize(), nullptr);
            EXPECT_EQ(balanceEvents, 0);
        }
        // Nothing may stay owed after a start that reached the menu, whether it paid or not; a
        // leftover would be paid again later.
        EXPECT_FALSE(GameGroup::createGameGroup()->hasLoginPrizeOwed());
        EXPECT_EQ(harness->engine().missingResourceCount(), 0u);
    }
}

// The amount depends on the calendar day counted from the first launch, not on the number of
// logins: 8 + 10 * (day - 1), up to 68 on day 7. Skipping day 2 therefore pays 28 on day 3, and
// 2016-2-28 to 2016-3-1 is also day 3 because the leap day lies between them.
INSTANTIATE_TEST_SUITE_P(
    Table, LoginCalendar,
    ::testing::Values(
        // A fresh install ends with 10 + 8 = 18 rubies.
        CalendarCase{"DaysOneToEight",
                     {{{2014, 6, 1}, 8, true},
                      {{2014, 6, 2}, 18, true},
                      {{2014, 6, 3}, 28, true},
                      {{2014, 6, 4}, 38, true},
                      {{2014, 6, 5}, 48, true},
                      {{2014, 6, 6}, 58, true},
                      {{2014, 6, 7}, 68, false},
                      {{2014, 6, 8}, 0, false}}},
        CalendarCase{"SkippedDayTwo", {{{2014, 6, 1}, 8, true}, {{2014, 6, 3}, 28, true}}},
        CalendarCase{"LeapFebruary", {{{2016, 2, 28}, 8, true}, {{2016, 3, 1}, 28, true}}},
        CalendarCase{"NewYear", {{{2014, 12, 31}, 8, true}, {{2015, 1, 1}, 18, true}}},
        CalendarCase{"SameDayTwice", {{{2014, 6, 1}, 8, true}, {{2014, 6, 1}, 0, false}}},
        // Day 5 was paid while the clock ran ahead; days up to 5 are not paid again.
        CalendarCase{"ClockSetBack",
                     {{{2014, 6, 1}, 8, true},
                      {{2014, 6, 5}, 48, true},
                      {{2014, 6, 2}, 0, false},
                      {{2014, 6, 3}, 0, false},
                      {{2014, 6, 6}, 58, true}}},
        // A clock once a year ahead holds back no later prize.
        CalendarCase{"ClockOnceFarAhead",
                     {{{2014, 6, 1}, 8, true},
                      {{2015, 6, 1}, 0, false},
                      {{2014, 6, 2}, 0, false},
                      {{2014, 6, 3}, 28, true}}}),
    [](const auto& info) { return std::string(info.param.name); });

// Quitting during the splash, after the day was marked as seen: the next
// start of the day pays the prize, once.
TEST_F(LoginPrize, APrizeNotYetCreditedIsPaidAtTheNextStart) {
    start({2014, 6, 1});
    ASSERT_EQ(rubies(), 18);
    // Three seconds end inside the splash, which lasts until about 3.5 (1.5 for the logo and 2 for
    // the splash).
    start({2014, 6, 2}, 3.0);
    ASSERT_FALSE(onTheMenu());
    EXPECT_EQ(rubies(), 18);

    start({2014, 6, 2});
    ASSERT_NE(prize(), nullptr);
    EXPECT_EQ(prize()->getTextLabel()->getString(), prizeText(18, true));
    EXPECT_EQ(rubies(), 36);

    // The third start on this date finds the prize credited, so the balance stays at 36.
    start({2014, 6, 2});
    EXPECT_EQ(prize(), nullptr);
    EXPECT_EQ(rubies(), 36);
}

TEST_F(LoginPrize, TheFirstLaunchGivesThePrizeHalfASecondIntoTheMenu) {
    // The menu is up after about 3.5 seconds and the prize follows 0.5 later, so 3.6 falls between
    // the two. The further 0.5 adds up to the 4.1 of kUntilPrize.
    start({2014, 6, 1}, 3.6);
    ASSERT_TRUE(onTheMenu());
    EXPECT_EQ(prize(), nullptr);
    EXPECT_EQ(rubies(), 10);
    harness->advance(0.5);
    ASSERT_NE(prize(), nullptr);
    EXPECT_EQ(rubies(), 18);
    EXPECT_EQ(harness->engine().settings().getIntegerForKey(StoredKeys::kGold), 2500);
}

}  // namespace
