#include "hosts/desktop/MenuHandler.h"

#include <gtest/gtest.h>

#include "app/ScreenDirectory.h"
#include "engine/core/Engine.h"
#include "hosts/desktop/AutoPlayScreen.h"
#include "hosts/desktop/AutoPlayer.h"
#include "profile/StoredKeys.h"
#include "round/GameScene.h"
#include "screens/MenuFixture.h"
#include "shop/MoreCarrotLayer.h"

namespace {

using zorpix::test::MenuFixture;

// The built-in player on the main menu.
class AutoPlayMenu : public MenuFixture {
  protected:
    // Frames played, up to `seconds` or until `until` holds.
    template <class Until>
    int play(AutoPlayer& player, double seconds, Until until) {
        const int limit = static_cast<int>(seconds * 60);
        int frames = 0;
        while (frames < limit && !until() && !h.engine().runner().hasEnded()) {
            if (!player.beforeFrame()) break;
            h.engine().runner().stepFrame(1.0 / 60);
            ++frames;
        }
        return frames;
    }
    bool roundIsRunning() { return childOf<GameScene>(running()) != nullptr; }
    AutoPlayer::Options options() {
        AutoPlayer::Options o;
        o.rounds = 1;
        o.seed = kT0;
        return o;
    }
};

TEST_F(AutoPlayMenu, TheMenuIsSeenAsDrawn) {
    openMenu();
    const AutoPlayScreen screen = AutoPlayScreen::read(running());
    ASSERT_TRUE(screen.menu);
    EXPECT_EQ(screen.menu->carrots, 5);
    EXPECT_EQ(screen.menu->carrotLabel, "");
    EXPECT_EQ(screen.menu->gold, kGold);
    EXPECT_EQ(screen.menu->rubies, kRubies);
    EXPECT_FALSE(screen.menu->coveredByPopUp);
    // The prop rows the list shows at first: revive, random, colour and duck
    // in full, the power bubble's cut off at the foot.
    ASSERT_EQ(screen.menu->propRows.size(), 5u);
    int tappable = 0;
    for (const SeenPropRow& row : screen.menu->propRows) {
        EXPECT_FALSE(row.selected);
        EXPECT_TRUE(row.price.has_value());
        EXPECT_FALSE(row.rubyPrice);
        tappable += row.tappable;
    }
    EXPECT_EQ(tappable, 4);
    // The one cut off is the lowest.
    const SeenPropRow* lowest = &screen.menu->propRows.front();
    for (const SeenPropRow& row : screen.menu->propRows)
        if (row.centre.y < lowest->centre.y) lowest = &row;
    EXPECT_FALSE(lowest->tappable);
    EXPECT_NE(screen.button(MenuLayout::kStartButton), nullptr);
}

TEST_F(AutoPlayMenu, StartsARoundPayingWhatTheBoughtRowsShow) {
    openMenu();
    tapPropRow(PropListLayout::kReviveRow);
    AutoPlayer player(h.engine(), options());
    play(player, 10, [&] { return roundIsRunning(); });
    ASSERT_TRUE(roundIsRunning());
    EXPECT_EQ(player.tally().carrotsSpent, 1);
    // The player may have bought more on its own; what it counted is what was paid.
    EXPECT_GE(player.tally().propsBought, 1);
    EXPECT_EQ(stored(StoredKeys::kGold), kGold - player.tally().goldSpent);
    EXPECT_EQ(storedCarrots(), 4);
}

TEST_F(AutoPlayMenu, WithoutACarrotItWaitsForTheRefillWithoutStalling) {
    store().setIntegerForKey(StoredKeys::kCarrot, 0);
    // No rubies for the carrot shop either: only the refill is left.
    store().setIntegerForKey(StoredKeys::kRubyCount, 0);
    store().setDoubleForKey(StoredKeys::kSecond, double(kT0 - 300));
    openMenu();
    AutoPlayer::Options o = options();
    o.stallSeconds = 60;  // shorter than the wait: the countdown counts as progress
    AutoPlayer player(h.engine(), o);
    play(player, 595, [&] { return roundIsRunning(); });
    EXPECT_FALSE(roundIsRunning());
    EXPECT_FALSE(player.stalled());
    EXPECT_EQ(childOf<MoreCarrotLayer>(menu), nullptr);
    play(player, 30, [&] { return roundIsRunning(); });
    EXPECT_TRUE(roundIsRunning());
    EXPECT_EQ(storedCarrots(), 0);
}

TEST_F(AutoPlayMenu, WithoutACarrotItBuysThemInTheCarrotShopAndPlays) {
    store().setIntegerForKey(StoredKeys::kCarrot, 0);
    store().setIntegerForKey(StoredKeys::kRubyCount, 7);
    store().setDoubleForKey(StoredKeys::kSecond, double(kT0 - 300));
    openMenu();
    AutoPlayer player(h.engine(), options());
    play(player, 30, [&] { return roundIsRunning(); });
    EXPECT_TRUE(roundIsRunning());
    // The five-carrot pack for five rubies, one carrot spent on the round.
    EXPECT_EQ(stored(StoredKeys::kRubyCount), 2 - player.tally().rubiesSpent);
    EXPECT_EQ(storedCarrots(), 4);
}

TEST_F(AutoPlayMenu, TheMoreCarrotsLayerIsClosed) {
    openMenu();
    menu->addChild(MoreCarrotLayer::createLayer(), MenuLayout::kMoreCarrotZOrder);
    h.frames(1);
    AutoPlayer player(h.engine(), options());
    play(player, 2, [&] { return childOf<MoreCarrotLayer>(menu) == nullptr; });
    EXPECT_EQ(childOf<MoreCarrotLayer>(menu), nullptr);
    EXPECT_TRUE(menuIsRunning());
}

TEST_F(AutoPlayMenu, TheDirectoryStartsTheMenu) {
    tide::Scene* scene = ScreenDirectory::create("menu");
    ASSERT_NE(scene, nullptr);
    h.engine().runner().runWithScene(scene);
    EXPECT_NE(childOf<MenuScene>(scene), nullptr);
}

}  // namespace
