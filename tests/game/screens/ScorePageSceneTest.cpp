/*
 * Sets up a profile and a finished round, builds the result screen from them and checks what it
 * shows, what it credits and which screen follows. A test calls setProfile and playedRound before
 * showResult, because the high score, level bonus and gold are already settled when the screen has
 * been built. Experience waits until the coin lands or a button is pressed, whichever comes first,
 * so the tests move the driven clock to either side of that moment. The later tests follow the
 * buttons through the level-up and high score screens to the menu, count result screens for the
 * pet guide, and reach the result from a real round.
 */
#include "screens/ScorePageScene.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "engine/services/RecordingAudioEngine.h"
#include "round/GameScene.h"
#include "screens/GameTopTitle.h"
#include "screens/HighScoreScene.h"
#include "screens/LevelUpScene.h"
#include "screens/MenuScene.h"
#include "screens/ScorePageLayout.h"
#include "support/CaseName.h"
#include "tests/game/screens/ResultScreensFixture.h"
#include "ui/NumberText.h"
#include "ui/UIManager.h"

namespace results_test {
namespace {

namespace L = ScorePageLayout;

// The coin lands 0.6 s + 0.1 s after the screen is built.
constexpr double kLanding = 0.7;

class ScorePage : public ResultScreens {
  protected:
    // Needs the profile and the round record in place first, since building the scene already uses
    // both. No time is advanced here, so on return the coin is still in flight. Gives null if the
    // layer is not on the running scene, which is why callers assert on it.
    ScorePageScene* showResult() {
        h.engine().runner().runWithScene(ScorePageScene::createScene());
        return onScreen<ScorePageScene>();
    }
};

// ---- the high score ---------------------------------------------------------

struct HighScoreCase {
    const char* name;
    // The score, bonus included, is judged against this value and must be strictly greater: 1000
    // against 1000 is no new high score.
    int startHigh;   // held when the round began
    // Does not decide whether the high score is new. With 1000 at the start, 1500 stored and a
    // score of 1500, the round still counts as a new high score although it only ties the stored
    // one.
    int storedHigh;  // held when the round ended (the revive panel may have raised it)
    int score;
    int level;
    bool newHighScore;
    int shownHigh;
};

class HighScoreRule : public ScorePage, public ::testing::WithParamInterface<HighScoreCase> {};

TEST_P(HighScoreRule, ANewHighScoreBeatsTheOneHeldWhenTheRoundBegan) {
    const HighScoreCase& c = GetParam();
    setProfile(c.level, 0, 100, c.storedHigh);
    playedRound(c.score, 0, c.startHigh);
    ScorePageScene* result = showResult();
    ASSERT_NE(result, nullptr);
    // The flag is read before any button is pressed, as it is what later sends the player to the
    // high score screen.
    EXPECT_EQ(profile()->getNeedHighScorePage(), c.newHighScore);
    EXPECT_EQ(profile()->getHighScore(), c.shownHigh);
    EXPECT_EQ(result->getHighScore(), c.shownHigh);
    EXPECT_TRUE(showsLabel(result->getPanel(), insertCommaToNum(c.shownHigh)));
}

INSTANTIATE_TEST_SUITE_P(
    Table, HighScoreRule,
    ::testing::Values(
        HighScoreCase{"ZeroAgainstZeroIsNone", 0, 0, 0, 1, false, 0},
        HighScoreCase{"FirstPointsEver", 0, 0, 10, 1, true, 10},
        HighScoreCase{"Below", 1000, 1000, 500, 1, false, 1000},
        HighScoreCase{"TieWithTheHighHeldAtTheStart", 1000, 1000, 1000, 1, false, 1000},
        HighScoreCase{"TieWithTheScoreTheRevivePanelStored", 1000, 1500, 1500, 1, true, 1500},
        HighScoreCase{"Beats", 1000, 1000, 1500, 1, true, 1500},
        // 2 % of 990 is 19: 1009 beats 1000.
        HighScoreCase{"TheLevelBonusLiftsItOver", 1000, 1000, 990, 4, true, 1009}),
    tide::test::NameMember());

// ---- the level bonus ---------------------------------------------------------

struct BonusCase {
    // In these rows the bonus percent is half the level, rounded down: level 3 gives 1 and level 5
    // gives 2. The points are rounded down as well, so 5 % of 99999 is 4999.95, shown as 4999, and
    // the total is 104998.
    int level;
    int score;
    // The exact label text: a plus sign and plain digits, with no thousands comma, unlike the high
    // score and the gold in the top bar.
    const char* points;
    const char* percent;
    int total;
};

class LevelBonus : public ScorePage, public ::testing::WithParamInterface<BonusCase> {};

TEST_P(LevelBonus, IsShownAndJoinsTheRoundsScore) {
    const BonusCase& c = GetParam();
    setProfile(c.level, 0, 0, 0);
    playedRound(c.score, 0, 0);
    ScorePageScene* result = showResult();
    ASSERT_NE(result, nullptr);
    EXPECT_TRUE(showsLabel(result->getPanel(), c.points));
    EXPECT_TRUE(showsLabel(result->getPanel(), c.percent));
    // The bonus is written back into the shared round record, so whoever reads the score after
    // this screen is built gets the total and must not add the bonus again.
    EXPECT_EQ(roundRecord()->getScoreValue(), c.total);
    EXPECT_EQ(result->getCurScore(), c.total);
}

INSTANTIATE_TEST_SUITE_P(Table, LevelBonus,
                         ::testing::Values(BonusCase{1, 5000, "+0", "(+0%)", 5000},
                                           BonusCase{2, 5000, "+50", "(+1%)", 5050},
                                           BonusCase{3, 5000, "+50", "(+1%)", 5050},
                                           BonusCase{5, 5000, "+100", "(+2%)", 5100},
                                           BonusCase{10, 99999, "+4999", "(+5%)", 104998}),
                         [](const auto& info) {
                             // Rows have no name of their own, so the test name is made from level
                             // and score. Two rows must not share both, as test names have to be
                             // unique.
                             return tide::test::caseName("Level", info.param.level, "Score",
                                                         info.param.score);
                         });

TEST_F(ScorePage, TheExperienceIsDrawnForTheScoreWithItsLevelBonus) {
    // 100 000 earns 353 to 381; with the 1 % of level 2 it is 101 000, which
    // earns 367 to 451.
    int most = 0;
    // The two ranges overlap from 367 to 381, so one draw in there could come from either score.
    // Twenty seeds are tried so that at least one draw lands above 381, which only the score with
    // its bonus can reach.
    for (int seed = 1; seed <= 20; ++seed) {
        GameGroup::resetForTests();
        h.engine().random().seed(seed);
        setProfile(2, 0, 0, 0);
        playedRound(100000, 0, 0);
        ScorePageScene* result = showResult();
        ASSERT_NE(result, nullptr);
        EXPECT_GE(result->getRoundExp(), 367);
        EXPECT_TRUE(showsLabel(result->getPanel(), std::to_string(result->getRoundExp())));
        most = std::max(most, result->getRoundExp());
    }
    // This is the check that tells the two scores apart; the lower bound inside the loop would
    // also hold for many draws made from the bare 100 000.
    EXPECT_GT(most, 381);
}

TEST_F(ScorePage, ThePanelIsDrawnOpaque) {
    // Opacity multiplies down the tree, so a see-through holder would hide
    // everything it holds.
    setProfile(1, 0, 0, 0);
    playedRound(12345, 0, 0);
    ScorePageScene* result = showResult();
    ASSERT_NE(result, nullptr);
    // Walks from the panel up to the root, scaling by each node's opacity. The integer division
    // keeps 255 only if every node is at 255; a single ancestor at 254 already brings the result
    // down to 254.
    int shown = 255;
    for (tide::Node* node = result->getPanel(); node; node = node->getParent())
        shown = shown * node->getOpacity() / 255;
    EXPECT_EQ(shown, 255);
}

// ---- gold and experience -------------------------------------------------------

TEST_F(ScorePage, TheGoldIsCreditedOnceAndTheTopBarShowsItWhenTheCoinLands) {
    // The high score of 5000 is out of reach for a score of 100, and one round's experience from 0
    // stays under the 700 needed at level 1. Neither extra screen is due, so closing leads
    // straight to the menu.
    setProfile(1, 0, 1000, 5000);
    playedRound(100, 230, 5000);
    ScorePageScene* result = showResult();
    ASSERT_NE(result, nullptr);
    EXPECT_EQ(profile()->getTotleGold(), 1230);
    // The pending balance has to move together with the stored one: 1000 + 230 in both.
    EXPECT_EQ(GameGroup::totleGoldToBuyProps, 1230);
    EXPECT_TRUE(showsLabel(result->getPanel(), "230"));
    // Until the coin lands the bar shows the balances from before the round.
    EXPECT_EQ(result->getTopTitle()->getGoldText(), "1,000");
    // The two steps stop at 0.65 s and 0.75 s, on either side of the landing at 0.7 s.
    h.advance(kLanding - 0.05);
    EXPECT_EQ(result->getTopTitle()->getGoldText(), "1,000");
    h.advance(0.1);
    EXPECT_EQ(result->getTopTitle()->getGoldText(), "1,230");

    press(result->getButtonMenu(), L::kCloseTag);
    h.frames(2);
    EXPECT_NE(onScreen<MenuScene>(), nullptr);
    // Read again after leaving, since a second credit on the way out would make it 1460.
    EXPECT_EQ(profile()->getTotleGold(), 1230);
}

TEST_F(ScorePage, TheExperienceShownIsCreditedWhenTheCoinLandsAndOnlyThen) {
    setProfile(3, 100, 0, 0);
    playedRound(2000, 0, 0);
    ScorePageScene* result = showResult();
    ASSERT_NE(result, nullptr);
    // The gain is drawn at random, so it is read from the screen once and later balances are
    // worked out from it.
    const int gain = result->getRoundExp();
    ASSERT_GT(gain, 0);
    const std::string percentBefore = result->getTopTitle()->getPercentText();
    h.advance(kLanding - 0.05);
    EXPECT_FALSE(result->isExpCredited());
    EXPECT_EQ(profile()->getLevelExp(), 100);
    h.advance(0.1);
    EXPECT_TRUE(result->isExpCredited());
    EXPECT_EQ(profile()->getLevelExp(), 100 + gain);
    EXPECT_NE(result->getTopTitle()->getPercentText(), percentBefore);
    // 100 plus this gain does not fill level 3, so the level stays and the balance is a plain sum
    // with nothing carried over.
    EXPECT_FALSE(profile()->getNeedLevelUpPage());

    // Leaving afterwards gives nothing more.
    press(result->getButtonMenu(), L::kRetryTag);
    h.frames(2);
    EXPECT_EQ(profile()->getLevelExp(), 100 + gain);
    EXPECT_EQ(profile()->getGameLevel(), 3);
}

struct EarlyCase {
    const char* name;
    int tag;
    int exp;  // stored before; the need at level 1 is 700
    bool levelUp;
};

class LeavingEarly : public ScorePage, public ::testing::WithParamInterface<EarlyCase> {};

// Leaving before the landing must credit the experience at once, because the next screen depends
// on it. With 690 stored, a gain of 353 makes 1043, which passes 700: the level becomes 2 and 343
// is carried over. The round started with a high score of 1000, so a score of 100 brings no high
// score screen in between.
TEST_P(LeavingEarly, CreditsTheExperienceAndALevelItGainsBringsTheLevelUpScreen) {
    const EarlyCase& c = GetParam();
    setProfile(1, c.exp, 40, 0);
    playedRound(100, 10, 1000);
    ScorePageScene* result = showResult();
    ASSERT_NE(result, nullptr);
    const int gain = result->getRoundExp();
    ASSERT_GE(gain, 353);
    // Pressed at once: the press effect ends 0.2 s in, well before the coin lands.
    press(result->getButtonMenu(), c.tag);
    h.frames(2);
    if (c.levelUp) {
        EXPECT_NE(onScreen<LevelUpScene>(), nullptr);
        EXPECT_EQ(profile()->getGameLevel(), 2);
        EXPECT_EQ(profile()->getLevelExp(), c.exp + gain - 700);
        // The round's 10 gold came when the screen was built, and the level adds its own reward on
        // top.
        EXPECT_EQ(profile()->getTotleGold(), 40 + 10 + GameGroup::kLevelUpGold);
    } else {
        EXPECT_NE(onScreen<MenuScene>(), nullptr);
        EXPECT_EQ(profile()->getGameLevel(), 1);
        EXPECT_EQ(profile()->getLevelExp(), c.exp + gain);
        EXPECT_EQ(profile()->getTotleGold(), 40 + 10);
    }
    // The coin that never landed credits nothing later.
    h.advance(1);
    EXPECT_EQ(profile()->getGameLevel(), c.levelUp ? 2 : 1);
    EXPECT_EQ(profile()->getTotleGold(), 50 + (c.levelUp ? GameGroup::kLevelUpGold : 0));
}

INSTANTIATE_TEST_SUITE_P(Buttons, LeavingEarly,
                         ::testing::Values(EarlyCase{"RetryWithALevel", L::kRetryTag, 690, true},
                                           EarlyCase{"CloseWithALevel", L::kCloseTag, 690, true},
                                           EarlyCase{"CloseWithoutALevel", L::kCloseTag, 0, false}),
                         tide::test::NameMember());

// The taps are sent directly, as press() would advance 0.25 s and let the first effect finish
// before the second tap. The menu is disabled from the first tap on, so the second button can
// neither start its own way out nor credit the round again.
TEST_F(ScorePage, ASecondPressWhileTheFirstPlaysIsRefused) {
    setProfile(1, 690, 0, 0);
    playedRound(100, 0, 1000);
    ScorePageScene* result = showResult();
    ASSERT_NE(result, nullptr);
    tide::Menu* menu = result->getButtonMenu();
    auto centre = [](tide::Node* button) {
        const tide::Size size = button->getContentSize();
        return button->convertToWorldSpace(tide::Vec2(size.width / 2, size.height / 2));
    };
    const tide::Vec2 retry = centre(menu->getChildByTag(L::kRetryTag));
    const tide::Vec2 close = centre(menu->getChildByTag(L::kCloseTag));
    h.tap(retry);
    EXPECT_FALSE(menu->isEnabled());
    h.tap(close);
    h.advance(0.3);
    ASSERT_NE(onScreen<LevelUpScene>(), nullptr);
    EXPECT_EQ(profile()->getGameLevel(), 2);
    // Exactly one reward: a level credited twice would show here as a doubled amount.
    EXPECT_EQ(profile()->getTotleGold(), GameGroup::kLevelUpGold);
}

// ---- the way round --------------------------------------------------------------

struct OrderCase {
    const char* name;
    bool levelUp;
    bool newHighScore;
    int button;
};

class OrderOfScreens : public ScorePage, public ::testing::WithParamInterface<OrderCase> {
  protected:
    // The back key does nothing on this screen, nothing is missing on it, and
    // it holds the digit sheet when it uses it (the screen before gave its
    // hold back).
    template <class Screen>
    Screen* expectSettledScreen(int digitSheetUses) {
        // This function returns a value, so it cannot use ASSERT macros; it only records a missing
        // screen and hands back null, and the caller must assert on the result.
        Screen* screen = onScreen<Screen>();
        EXPECT_NE(screen, nullptr);
        tide::Scene* before = running();
        const bool levelFlag = profile()->getNeedLevelUpPage();
        const bool highFlag = profile()->getNeedHighScorePage();
        h.pressBack();
        // The flags are compared before the clock moves on. On the result screen the coin lands
        // during the second that follows, and a gained level then raises the level-up flag, which
        // would look like an effect of the back key.
        EXPECT_EQ(profile()->getNeedLevelUpPage(), levelFlag);
        EXPECT_EQ(profile()->getNeedHighScorePage(), highFlag);
        h.advance(1);
        EXPECT_EQ(running(), before);
        EXPECT_EQ(h.engine().missingResourceCount(), 0u);
        EXPECT_EQ(h.engine().frames().sheetUseCount(L::kDigitSheet), digitSheetUses);
        return screen;
    }
};

TEST_P(OrderOfScreens, ResultThenLevelUpThenHighScoreThenTheMenu) {
    const OrderCase& c = GetParam();
    // 690 stored experience is enough for a level after one round and 0 is not. At level 1 there
    // is no bonus, so 6000 beats the 5000 held at the start and 4000 stays below it.
    setProfile(1, c.levelUp ? 690 : 0, 500, 5000);
    playedRound(c.newHighScore ? 6000 : 4000, 120, 5000);
    h.engine().runner().runWithScene(ScorePageScene::createScene());
    ScorePageScene* result = expectSettledScreen<ScorePageScene>(1);
    ASSERT_NE(result, nullptr);
    // Holds only because expectSettledScreen has advanced a full second, past the landing at 0.7
    // s, so the experience is already credited here.
    EXPECT_EQ(profile()->getNeedLevelUpPage(), c.levelUp);
    EXPECT_EQ(profile()->getNeedHighScorePage(), c.newHighScore);
    auto& audio = static_cast<tide::RecordingAudioEngine&>(h.engine().audio());
    press(result->getButtonMenu(), c.button);
    h.frames(2);
    // The menu music starts as the result screen is left and plays on.
    EXPECT_EQ(audio.musicPath(), "music/bubble_lobby.ogg");

    // When both screens are due, the level-up screen comes first and its button leads on to the
    // high score screen instead of the menu.
    if (c.levelUp) {
        auto* levelUp = expectSettledScreen<LevelUpScene>(1);
        ASSERT_NE(levelUp, nullptr);
        press(levelUp->getButtonMenu(), 0);
        h.frames(2);
        EXPECT_FALSE(profile()->getNeedLevelUpPage());
    }
    if (c.newHighScore) {
        // This screen does not use the digit sheet, so a count of 0 shows that the screens before
        // it have released theirs.
        auto* high = expectSettledScreen<HighScoreScene>(0);
        ASSERT_NE(high, nullptr);
        press(high->getButtonMenu(), 0);
        h.frames(2);
    }
    EXPECT_NE(onScreen<MenuScene>(), nullptr);
    EXPECT_FALSE(profile()->getNeedLevelUpPage());
    EXPECT_FALSE(profile()->getNeedHighScorePage());
    EXPECT_EQ(audio.backgroundMusicState(), tide::PlaybackState::Playing);
    EXPECT_EQ(h.engine().missingResourceCount(), 0u);
}

INSTANTIATE_TEST_SUITE_P(
    Table, OrderOfScreens,
    ::testing::Values(OrderCase{"StraightToTheMenu", false, false, L::kRetryTag},
                      OrderCase{"HighScoreOnly", false, true, L::kCloseTag},
                      OrderCase{"LevelUpOnly", true, false, L::kRetryTag},
                      OrderCase{"LevelUpThenHighScore", true, true, L::kCloseTag}),
    tide::test::NameMember());

TEST_F(ScorePage, EveryThirdResultScreenOfTheProcessIsDueThePetGuide) {
    setProfile(1, 0, 0, 0);
    // The counter goes up by one for each result screen built and wraps from 2 to 0, so 0 marks
    // the third and the sixth screen.
    const int expected[] = {1, 2, 0, 1, 2, 0};
    for (int count : expected) {
        // A score of 0 against a high score of 0 sets no new high score, so nothing but the screen
        // count changes from one pass to the next.
        playedRound(0, 0, 0);
        h.engine().runner().replaceScene(ScorePageScene::createScene());
        h.frames(1);
        EXPECT_EQ(GameGroup::gameCountForShowPet, count);
    }
}

TEST_F(ScorePage, TheThirdResultScreenShowsThePetGuideHalfASecondLater) {
    setProfile(1, 0, 0, 0);
    for (int screen = 1; screen <= 3; ++screen) {
        playedRound(0, 0, 0);
        h.engine().runner().replaceScene(ScorePageScene::createScene());
        h.frames(1);
        tide::Scene* running = h.engine().runner().getRunningScene();
        // The guide must not be there at once, not even on the third screen; it is added to the
        // running scene only after the delay.
        EXPECT_EQ(running->getChildByTag(UIManager::kPetSummonGuideTag), nullptr);
        h.advance(UIManager::kDelaySeconds + 0.05);
        EXPECT_EQ(running->getChildByTag(UIManager::kPetSummonGuideTag) != nullptr, screen == 3)
            << screen;
    }
    EXPECT_EQ(h.engine().missingResourceCount(), 0u);
}

TEST_F(ScorePage, TheRoundsEndLeadsToTheResultScreenWithItsScoreAndGold) {
    setProfile(1, 0, 0, 0);
    h.engine().runner().runWithScene(GameScene::scene());
    h.advance(2.5);
    GameScene* round = onScreen<GameScene>();
    ASSERT_NE(round, nullptr);
    // Score and gold are put into the shared record while the round is running, in place of real
    // play. With a level 1 profile there is no bonus, so 4321 reaches the result screen unchanged.
    roundRecord()->setScoreValue(4321);
    roundRecord()->setGoldValue(70);
    round->gameOverUI();
    // The panda's failure: 23 frames of 0.2 s.
    h.advance(4.7);
    h.frames(2);
    ScorePageScene* result = onScreen<ScorePageScene>();
    ASSERT_NE(result, nullptr);
    EXPECT_EQ(result->getCurScore(), 4321);
    EXPECT_TRUE(showsLabel(result->getPanel(), "4,321"));
    EXPECT_EQ(profile()->getTotleGold(), 70);
    EXPECT_TRUE(profile()->getNeedHighScorePage());
    // The round went and took only its own sheets.
    EXPECT_TRUE(h.engine().frames().isSheetLoaded(L::kDigitSheet));
    EXPECT_EQ(h.engine().missingResourceCount(), 0u);
}

}  // namespace
}  // namespace results_test
