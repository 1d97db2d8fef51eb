/*
 * Lets the built-in player loose on two pop-ups over the menu, the prize and the settings with
 * their guide, and checks that it gets rid of them. Each test opens the pop-up, asserts that the
 * matching handler wants the screen, then steps frames through play() until the pop-up is gone or
 * the time is up. The end of play() proves nothing by itself, so the expectations after it check
 * again that the layer has gone.
 */
#include "hosts/desktop/SettingsHandlers.h"

#include <gtest/gtest.h>

#include <functional>

#include "engine/core/Engine.h"
#include "hosts/desktop/AutoPlayScreen.h"
#include "hosts/desktop/AutoPlayer.h"
#include "profile/StoredKeys.h"
#include "promo/PrizeLayer.h"
#include "screens/MenuFixture.h"
#include "screens/NewbieGuideLayer.h"
#include "screens/SettingLayer.h"
#include "ui/UIManager.h"

namespace {

using zorpix::test::MenuFixture;

// The built-in player on the menu's pop-ups.
class AutoPlayPopUps : public MenuFixture {
  protected:
    // Frames played, up to `seconds` or until `until` holds; `watch` looks
    // at every frame.
    int play(AutoPlayer& player, double seconds, const std::function<bool()>& until,
             const std::function<void()>& watch = nullptr) {
        // The limit counts simulated frames, not wall time: 2 seconds are 120 frames and 20
        // seconds are 1200.
        const int limit = static_cast<int>(seconds * 60);
        int frames = 0;
        while (frames < limit && !until() && !h.engine().runner().hasEnded()) {
            // The player acts before the frame is stepped; a false from it ends play at once, and
            // that frame is not counted.
            if (!player.beforeFrame()) break;
            h.engine().runner().stepFrame(1.0 / 60);
            if (watch) watch();
            ++frames;
        }
        return frames;
    }
    AutoPlayer::Options options(uint64_t seed) {
        AutoPlayer::Options o;
        o.rounds = 1;
        o.seed = seed;
        return o;
    }
};

TEST_F(AutoPlayPopUps, ThePrizeIsAnsweredWithOk) {
    openMenu();
    UIManager::getInstance()->showPrizeLayer(nullptr, "8", true);
    h.frames(1);
    ASSERT_NE(running()->getChildByTag(UIManager::kPrizeTag), nullptr);
    ASSERT_TRUE(PrizeHandler().wants(AutoPlayScreen::read(running())));
    AutoPlayer player(h.engine(), options(kT0));
    play(player, 2, [&] { return running()->getChildByTag(UIManager::kPrizeTag) == nullptr; });
    EXPECT_EQ(running()->getChildByTag(UIManager::kPrizeTag), nullptr);
    EXPECT_EQ(player.lastHandler(), "prize");
}

// Opened from the carrot bar, the settings are closed, sometimes after all
// eight guide pages; then the menu takes touches again.
TEST_F(AutoPlayPopUps, TheSettingsCloseSometimesAfterTheWholeGuide) {
    int withGuide = 0;
    int without = 0;
    for (uint64_t seed = 1; seed <= 8; ++seed) {
        SCOPED_TRACE("seed " + std::to_string(seed));
        openMenu();
        tapBarButton(GameTitle::kSettingsTag);
        h.advance(0.3);
        ASSERT_NE(childOf<SettingLayer>(menu), nullptr);
        ASSERT_TRUE(SettingsHandler().wants(AutoPlayScreen::read(running())));
        // Stays 0 if no guide is ever seen, otherwise ends as the last page the watcher met.
        int lastPage = 0;
        AutoPlayer player(h.engine(), options(seed));
        play(
            player, 20, [&] { return childOf<SettingLayer>(menu) == nullptr; },
            [&] {
                // Both layers are looked up afresh on each frame, since the player may close them
                // and a kept pointer could dangle.
                if (SettingLayer* layer = childOf<SettingLayer>(menu))
                    if (NewbieGuideLayer* guide = childOf<NewbieGuideLayer>(layer))
                        lastPage = guide->getPageNumber();
            });
        EXPECT_EQ(childOf<SettingLayer>(menu), nullptr);
        // Either no guide came up or it was seen through to page 8; a page between means it was
        // left early.
        EXPECT_TRUE(lastPage == 0 || lastPage == 8) << lastPage;
        (lastPage == 8 ? withGuide : without) += 1;
        EXPECT_TRUE(tableOn());
        EXPECT_FALSE(player.stalled());
    }
    // Both outcomes must turn up among the eight seeds, so a change in how the player draws its
    // random numbers can fail here even though each run closes the settings.
    EXPECT_GT(withGuide, 0);
    EXPECT_GT(without, 0);
    EXPECT_EQ(h.engine().missingResourceCount(), 0u);
}

}  // namespace
