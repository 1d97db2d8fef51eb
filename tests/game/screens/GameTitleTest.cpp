/*
 * Drives the carrot bar in a scene of its own and reads back what it draws and stores. A test
 * first writes the carrot count and the start of the refill period to the settings and then calls
 * build(), since a new bar works out its carrots from those two values. Later changes reach the
 * bar through the clock, a broadcast or a tapped button. A button acts when its press effect ends,
 * so a tap is followed by h.advance(0.3) before its result is checked.
 */
#include "screens/GameTitle.h"

#include <gtest/gtest.h>

#include <optional>

#include "engine/core/Engine.h"
#include "engine/core/Scene.h"
#include "engine/services/HttpClient.h"
#include "engine/services/HttpResponse.h"
#include "engine/services/RecordingHostBridge.h"
#include "engine/services/SettingsStore.h"
#include "engine/widgets/Menu.h"
#include "profile/GameEvents.h"
#include "profile/GameGroup.h"
#include "profile/StoredKeys.h"
#include "support/GameHarness.h"
#include "ui/UIManager.h"

namespace {

constexpr int64_t kT0 = 1798000000;

// The carrot bar on its own scene, on the generated pack, at a driven clock.
class GameTitleTest : public ::testing::Test {
  protected:
    // The clock is set before a bar exists, so a period start written as kT0 plus an offset is
    // that many seconds from the bar's now.
    GameTitleTest() {
        h.usePack();
        h.engine().clock().startAt(kT0);
        scene = h.runNewScene();
    }
    tide::SettingsStore& store() { return h.engine().settings(); }
    // Takes the previous bar off the scene first, so a second call within a test shows what a
    // fresh bar makes of the stored state. The frame at the end draws it before the test looks.
    GameTitle* build() {
        if (bar) bar->removeFromParent();
        bar = GameTitle::create(3);
        bar->setPosition(15, 800);
        scene->addChild(bar);
        h.frames(1);
        return bar;
    }
    void tapButton(int tag) { h.tap(bar->convertToWorldSpace(bar->getButtonPosition(tag))); }
    // Hands GameGroup a finished reply directly, so no request is sent. The tests call it before
    // build(), as the switch decides whether the button is there at all.
    void moreGamesSwitch(bool on) {
        tide::HttpResponse response;
        response.tag = "GET test1";
        response.succeeded = true;
        response.statusCode = 200;
        response.body = on ? "moregames=1" : "moregames=0";
        GameGroup::createGameGroup()->onHttpRequestCompleted(h.engine().http(), response);
    }
    // Counts calls by method name since the harness began, so a test that taps twice expects a
    // running total. A host of another type counts as 0.
    int hostCalls(const std::string& method) {
        auto* host = dynamic_cast<tide::RecordingHostBridge*>(&h.engine().host());
        int count = 0;
        if (host)
            for (const auto& call : host->calls()) count += call.method == method;
        return count;
    }

    zorpix::test::GameHarness h;
    tide::Scene* scene = nullptr;
    GameTitle* bar = nullptr;
};

// ---- the carrots drawn ---------------------------------------------------------

struct ShownCase {
    const char* name;
    int stored;                          // -1: never seeded
    std::optional<int64_t> periodStart;  // relative to now
    int count;
    // Differs from count above five: the bar draws at most five carrots and puts the rest in the
    // label.
    int pictures;
    const char* label;
    float useX;
};

class CarrotsShown : public GameTitleTest, public ::testing::WithParamInterface<ShownCase> {};

TEST_P(CarrotsShown, SlotsPicturesAndLabel) {
    const ShownCase& c = GetParam();
    // With -1 the key stays unwritten, which is how a first start looks to the bar; it then seeds
    // five.
    if (c.stored != -1) store().setIntegerForKey(StoredKeys::kCarrot, c.stored);
    if (c.periodStart) store().setDoubleForKey(StoredKeys::kSecond, double(kT0 + *c.periodStart));
    build();
    EXPECT_EQ(bar->getCarrotCount(), c.count);
    EXPECT_EQ(bar->getShownCarrotCount(), c.pictures);
    EXPECT_EQ(bar->getCarrotLabelText(), c.label);
    EXPECT_FLOAT_EQ(bar->getUseBambooPoint().x, c.useX);
    EXPECT_FLOAT_EQ(bar->getUseBambooPoint().y, bar->getContentSize().height / 2);
    EXPECT_EQ(h.engine().missingResourceCount(), 0u);
}

// A carrot is earned per 15 minutes. After 31 minutes two are earned, so 2 becomes 4, and the
// minute left over leaves 14:00 of the next period. The point where a carrot is used moves 40 per
// picture from 130: four pictures give 130 + 4 * 40 = 290. A period start in the future earns
// nothing and the countdown begins again at 15:00.
INSTANTIATE_TEST_SUITE_P(
    Table, CarrotsShown,
    ::testing::Values(ShownCase{"FirstBarSeedsFive", -1, {}, 5, 5, "", 330},
                      ShownCase{"TwoEarnedOfThree", 2, -31 * 60, 4, 4, "14:00", 290},
                      ShownCase{"SurplusAboveFive", 7, {}, 7, 5, "+2", 330},
                      ShownCase{"NoneLeft", 0, -60, 0, 0, "14:00", 130},
                      // The period began a day ahead of the clock now put right.
                      ShownCase{"ClockThatWasAhead", 2, +86400, 2, 2, "15:00", 210}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(GameTitleTest, TheCountdownRunsAndTheRefilledCarrotIsDrawn) {
    store().setIntegerForKey(StoredKeys::kCarrot, 3);
    store().setDoubleForKey(StoredKeys::kSecond, double(kT0 - 890));
    // 890 of the 900 seconds have passed, so ten remain. Advancing 11 crosses the end of the
    // period, and the new carrot must be both drawn and stored.
    build();
    EXPECT_EQ(bar->getCarrotLabelText(), "00:10");
    h.advance(11);
    EXPECT_EQ(bar->getShownCarrotCount(), 4);
    EXPECT_EQ(store().getIntegerForKey(StoredKeys::kCarrot), 4);
}

TEST_F(GameTitleTest, RebuildsWhenCarrotsAreBought) {
    store().setIntegerForKey(StoredKeys::kCarrot, 5);
    build();
    store().setIntegerForKey(StoredKeys::kCarrot, 9);
    // The store alone does not redraw the bar; the broadcast does, within the post itself, as no
    // frame runs before the checks. Nine carrots show as five pictures and +4.
    h.engine().broadcasts().post(GameEvents::kCarrotsBought);
    EXPECT_EQ(bar->getCarrotLabelText(), "+4");
    EXPECT_EQ(bar->getShownCarrotCount(), 5);
    // A bar that is gone hears nothing more.
    bar->removeFromParent();
    bar = nullptr;
    h.frames(1);
    h.engine().broadcasts().post(GameEvents::kCarrotsBought);
}

// ---- buttons -------------------------------------------------------------------

TEST_F(GameTitleTest, AButtonReChecksTheEnabledFlagWhenItsPressEnds) {
    build();
    // The enabled flag matters at two moments. This press begins while enabled and is cancelled by
    // the flag at its end; the next one begins while disabled. Neither may open the shop.
    tapButton(GameTitle::kAddCarrotTag);
    bar->setButtonsEnabled(false);  // a round start began during the press
    h.advance(0.3);
    EXPECT_EQ(scene->getChildByTag(UIManager::kBambooShopTag), nullptr);
    tapButton(GameTitle::kAddCarrotTag);
    h.advance(0.3);
    EXPECT_EQ(scene->getChildByTag(UIManager::kBambooShopTag), nullptr);

    bar->setButtonsEnabled(true);
    tapButton(GameTitle::kAddCarrotTag);
    h.advance(0.3);
    EXPECT_NE(scene->getChildByTag(UIManager::kBambooShopTag), nullptr);
    EXPECT_TRUE(GameGroup::createGameGroup()->getBuyBambooShowing());
}

TEST_F(GameTitleTest, TheRedDotGoesWithThePressAndComesBackTheNextDay) {
    moreGamesSwitch(true);
    GameGroup::createGameGroup()->onGameLaunched();
    build();
    ASSERT_TRUE(bar->isRedDotShown());
    tapButton(GameTitle::kMoreGamesTag);
    h.advance(0.3);
    EXPECT_EQ(hostCalls("showMoreGame"), 1);
    EXPECT_FALSE(bar->isRedDotShown());
    EXPECT_TRUE(store().getBoolForKey(StoredKeys::kMoreGameClickedToday, false));
    // The click mark has to be written out at once, with nothing left waiting, so that it survives
    // the game being closed from the page just opened.
    EXPECT_EQ(store().pendingCount(), 0u);
    // The same day: a new bar has no dot; a second press opens the page only.
    build();
    EXPECT_FALSE(bar->isRedDotShown());
    tapButton(GameTitle::kMoreGamesTag);
    h.advance(0.3);
    EXPECT_EQ(hostCalls("showMoreGame"), 2);

    // The first launch of the next day.
    h.engine().clock().startAt(kT0 + 86400);
    GameGroup::createGameGroup()->onGameLaunched();
    build();
    EXPECT_TRUE(bar->isRedDotShown());
}

TEST_F(GameTitleTest, WithoutTheSwitchThereIsNoMoreGamesButton) {
    moreGamesSwitch(false);
    build();
    // A zero position is the answer for a button that is not on the bar; the add button is checked
    // as well, to show that the bar itself was built.
    EXPECT_EQ(bar->getButtonPosition(GameTitle::kMoreGamesTag), tide::Vec2());
    EXPECT_NE(bar->getButtonPosition(GameTitle::kAddCarrotTag), tide::Vec2());
    EXPECT_FALSE(bar->isRedDotShown());
}

}  // namespace
