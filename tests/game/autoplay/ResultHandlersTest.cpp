// The built-in player on the screens after a round, with the real pack: it
// presses its way from the result screen to the menu through touches alone.
#include "hosts/desktop/ResultHandlers.h"

#include <gtest/gtest.h>

#include "hosts/desktop/AutoPlayer.h"
#include "screens/HighScoreScene.h"
#include "screens/LevelUpScene.h"
#include "screens/MenuScene.h"
#include "screens/ScorePageScene.h"
#include "tests/game/screens/ResultScreensFixture.h"

namespace results_test {
namespace {

class AutoPlayResults : public ResultScreens {
  protected:
    // Plays until the menu is up or `seconds` have passed; the game time at
    // which the result screen went, or -1 when it stayed.
    double playToTheMenu(AutoPlayer& player, double seconds) {
        double resultLeft = -1;
        for (int frame = 0; frame < static_cast<int>(seconds * 60); ++frame) {
            if (onScreen<MenuScene>()) break;
            if (!player.beforeFrame()) break;
            h.engine().runner().stepFrame(1.0 / 60);
            if (resultLeft < 0 && !onScreen<ScorePageScene>())
                resultLeft = h.engine().runner().gameTime();
        }
        return resultLeft;
    }
};

TEST_F(AutoPlayResults, ThePlayerGoesFromTheResultThroughBothPagesToTheMenu) {
    int early = 0, late = 0;
    for (uint64_t seed = 1; seed <= 12; ++seed) {
        SCOPED_TRACE(seed);
        GameGroup::resetForTests();
        // A level to gain and a high score to beat.
        setProfile(1, 690, 0, 100);
        playedRound(500, 20, 100);
        h.engine().runner().replaceScene(ScorePageScene::createScene());
        h.frames(1);
        const double shown = h.engine().runner().gameTime();
        AutoPlayer::Options options;
        options.seed = seed;
        AutoPlayer player(h.engine(), options);
        const double left = playToTheMenu(player, 10);
        ASSERT_NE(onScreen<MenuScene>(), nullptr);
        ASSERT_GT(left, 0);
        // Leaving before the coin lands loses nothing: the level came all the same.
        EXPECT_EQ(profile()->getGameLevel(), 2);
        EXPECT_EQ(profile()->getTotleGold(), 20 + GameGroup::kLevelUpGold);
        EXPECT_EQ(profile()->getHighScore(), 500);
        EXPECT_FALSE(profile()->getNeedLevelUpPage());
        EXPECT_FALSE(profile()->getNeedHighScorePage());
        (left - shown < 0.7 ? early : late) += 1;
    }
    EXPECT_GT(early, 0);
    EXPECT_GT(late, 0);
    EXPECT_EQ(h.engine().missingResourceCount(), 0u);
}

}  // namespace
}  // namespace results_test
