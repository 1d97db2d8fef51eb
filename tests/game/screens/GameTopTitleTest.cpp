/*
 * Checks the bar that shows gold, rubies, level and experience against a profile written to the
 * settings. profile() stores the balances and opens the prop budgets, which makes the pending
 * balances start equal to the stored ones, and must run before build(). From then on the bar shows
 * the pending gold and rubies, not the stored ones, and redraws on a direct update call or on a
 * broadcast.
 */
#include "screens/GameTopTitle.h"

#include <gtest/gtest.h>

#include "engine/core/Engine.h"
#include "engine/core/Scene.h"
#include "engine/services/SettingsStore.h"
#include "profile/GameEvents.h"
#include "profile/GameGroup.h"
#include "profile/StoredKeys.h"
#include "support/GameHarness.h"

namespace {

// The top bar on its own scene, on the generated pack.
class GameTopTitleTest : public ::testing::Test {
  protected:
    GameTopTitleTest() {
        h.usePack();
        scene = h.runNewScene();
    }
    tide::SettingsStore& store() { return h.engine().settings(); }
    void profile(int gold, int rubies, int level, int exp) {
        store().setIntegerForKey(StoredKeys::kGold, gold);
        store().setIntegerForKey(StoredKeys::kRubyCount, rubies);
        store().setIntegerForKey(StoredKeys::kGameLevel, level);
        store().setIntegerForKey(StoredKeys::kExp, exp);
        // Has to follow the writes above, because opening the budgets takes the stored gold and
        // rubies as the starting pending balances.
        GameGroup::createGameGroup()->openPropBudgets();
    }
    GameTopTitle* build() {
        bar = GameTopTitle::create();
        // Anchored by its top left corner, so the 85-high bar hangs down from y = 960.
        bar->setAnchorPoint(tide::Vec2(0, 1));
        bar->setPosition(0, 960);
        scene->addChild(bar);
        h.frames(1);
        return bar;
    }

    zorpix::test::GameHarness h;
    tide::Scene* scene = nullptr;
    GameTopTitle* bar = nullptr;
};

struct ExpCase {
    const char* name;
    int level;
    int exp;
    const char* percent;
    // Follows the whole percentage shown, not the exact ratio.
    float maskX;  // the generated bar is 140 wide: 1.4 per per cent
};

class ExperienceBar : public GameTopTitleTest, public ::testing::WithParamInterface<ExpCase> {};

TEST_P(ExperienceBar, PercentageAndMask) {
    const ExpCase& c = GetParam();
    profile(12345, 10, c.level, c.exp);
    build();
    EXPECT_EQ(bar->getContentSize(), tide::Size(640, 85));
    EXPECT_EQ(bar->getGoldText(), "12,345");
    EXPECT_EQ(bar->getRubyText(), "10");
    EXPECT_EQ(bar->getLevelText(), std::to_string(c.level));
    EXPECT_EQ(bar->getPercentText(), c.percent);
    EXPECT_FLOAT_EQ(bar->getMaskX(), c.maskX);
    EXPECT_EQ(h.engine().missingResourceCount(), 0u);
}

// Level 1 needs 700 experience and level 2 needs 1050. 1049 of 1050 is 99.9 per cent, cut to 99,
// and the mask takes the cut figure: 99 * 1.4 = 138.6. Nothing is clamped at the end: 1050 of 700
// gives 150% and a mask at 210.
INSTANTIATE_TEST_SUITE_P(
    Table, ExperienceBar,
    ::testing::Values(ExpCase{"Empty", 1, 0, "0%", 0}, ExpCase{"Half", 1, 350, "50%", 70},
                      ExpCase{"TruncatedDown", 2, 1049, "99%", 138.6f},
                      ExpCase{"Full", 1, 700, "100%", 140},
                      // Left over after a level gain beyond the next need: past the end.
                      ExpCase{"PastTheEnd", 1, 1050, "150%", 210}),
    [](const auto& info) { return std::string(info.param.name); });

struct GainCase {
    const char* name;
    int gain;
    // What updateExp() returns: true when this gain raised the level.
    bool levelGained;
    const char* level;
    const char* percent;
};

class ExperienceGain : public GameTopTitleTest, public ::testing::WithParamInterface<GainCase> {};

TEST_P(ExperienceGain, RebuildsTheBarAndSaysWhetherALevelWasGained) {
    const GainCase& c = GetParam();
    profile(2500, 10, 1, 0);
    build();
    EXPECT_EQ(bar->updateExp(c.gain), c.levelGained);
    EXPECT_EQ(bar->getLevelText(), c.level);
    EXPECT_EQ(bar->getPercentText(), c.percent);
}

// The level rises when the need is exceeded, not when it is met, so 700 rests at 100% of level 1.
// With 701 one point carries over, and 1 of 1050 is cut to 0%.
INSTANTIATE_TEST_SUITE_P(Table, ExperienceGain,
                         ::testing::Values(GainCase{"ExactlyTheNeed", 700, false, "1", "100%"},
                                           GainCase{"OneMore", 701, true, "2", "0%"},
                                           // One level per gain; the surplus (800 of 1050) is kept.
                                           GainCase{"WorthTwoLevels", 1500, true, "2", "76%"}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(GameTopTitleTest, UpdateGoldStoresItAndShowsThePendingGold) {
    profile(2500, 10, 1, 0);
    build();
    // Lowers the pending gold alone, from 2500 to 2000. The gain of 120 must then reach both
    // balances: 2620 in the store and 2120 on the bar.
    GameGroup::totleGoldToBuyProps -= 500;  // a prop chosen on the panel
    bar->updateGold(120);
    EXPECT_EQ(store().getIntegerForKey(StoredKeys::kGold), 2620);
    EXPECT_EQ(bar->getGoldText(), "2,120");
}

TEST_F(GameTopTitleTest, ShowsThePendingBalancesWhenToldAndRebuildsAfterAPurchase) {
    profile(2500, 10, 1, 0);
    build();
    GameGroup::totleGoldToBuyProps = 1500;
    GameGroup::totleRubyToBuyProps = 8;
    // The values above are changed behind the bar's back; this post is what makes it read them
    // again.
    h.engine().broadcasts().post(GameEvents::kPendingBalancesChanged);
    EXPECT_EQ(bar->getGoldText(), "1,500");
    EXPECT_EQ(bar->getRubyText(), "8");

    // Rubies bought while a prop is chosen: rebuilt, and still the pending balances.
    GameGroup::createGameGroup()->updateRubyCount(30);
    store().setIntegerForKey(StoredKeys::kExp, 350);
    h.engine().broadcasts().post(GameEvents::kRubyBalanceChanged);
    EXPECT_EQ(bar->getRubyText(), "38");
    EXPECT_EQ(bar->getGoldText(), "1,500");
    EXPECT_EQ(bar->getPercentText(), "50%");

    // A bar that is gone hears nothing more.
    bar->removeFromParent();
    bar = nullptr;
    h.frames(1);
    h.engine().broadcasts().post(GameEvents::kRubyBalanceChanged);
    h.engine().broadcasts().post(GameEvents::kPendingBalancesChanged);
}

}  // namespace
