#include <gtest/gtest.h>

#include "engine/services/SettingsStore.h"
#include "engine/widgets/Menu.h"
#include "screens/ScorePageScene.h"
#include "support/CaseName.h"
#include "tests/game/round/FlowFixture.h"
#include "tests/game/round/PackRoundFixture.h"

namespace round_test {
namespace {

using RoundFlow = FlowTest;

template <class T>
T* roundOf(tide::Node* scene) {
    if (!scene) return nullptr;
    for (const auto& child : scene->getChildren())
        if (auto* found = dynamic_cast<T*>(child.get())) return found;
    return nullptr;
}

TEST_F(RoundFlow, TheRoundStartsWhenTheGoSignEndsWithItsMusicTimersAndTouches) {
    harness.engine().settings().setBoolForKey("ReviveProp", true);
    buildRound();
    EXPECT_NE(round->getChildByTag(GameScene::kOpeningMaskTag), nullptr);
    EXPECT_EQ(analyticsCount("onBegin"), 1);
    // One prop was bought for this round; the others are not reported.
    EXPECT_EQ(analyticsCount("onPurchase"), 1);

    int frames = 0;
    while (!round->isRoundStarted() && frames < 300) {
        if (frames == 60) {
            EXPECT_FALSE(round->isScheduled(GameScene::kRowTimer));
            // The pause button and the back key do nothing before the go sign.
            harness.tap(kPauseButton);
            EXPECT_TRUE(harness.pressBack());
            EXPECT_EQ(round->getChildByTag(GameScene::kPauseLayerTag), nullptr);
            EXPECT_FALSE(paused());
            ++frames;
        }
        harness.frames(1);
        ++frames;
    }
    // The opening starts on the next frame and runs 1.79 s.
    EXPECT_NEAR(frames, 1 + 1.79 * 60, 1.5);
    ASSERT_TRUE(round->isRoundStarted());
    EXPECT_EQ(round->getChildByTag(GameScene::kOpeningMaskTag), nullptr);
    EXPECT_TRUE(round->isScheduled(GameScene::kRowTimer));
    EXPECT_TRUE(round->isScheduled(GameScene::kSecondsTimer));
    EXPECT_NE(round->getSwapButton(), nullptr);
    EXPECT_EQ(audio().musicPath(), "music/bubble_bgm.ogg");
    EXPECT_EQ(countPlayed("effect/android/bubble_ready.ogg"), 1);
    EXPECT_EQ(countPlayed("effect/android/bubble_go.ogg"), 1);
    harness.advance(3);
    EXPECT_FLOAT_EQ(round->getRoundSeconds(), 3);
}

TEST_F(RoundFlow, AtOneHundredTwentySecondsTheFrogsChangeAndTheCounterStops) {
    startRound();
    clearBoard();
    holdRowTen(round);
    BubbleSprite* frog = place(kFrogBubble, 4, 12);
    BubbleSprite* other = place(3, 5, 12);
    loadShooter(kFrogBubble);
    round->setRoundSeconds(118);

    harness.advance(1);
    EXPECT_EQ(frog->getBubbleType(), kFrogBubble);
    harness.advance(1);
    EXPECT_FLOAT_EQ(round->getRoundSeconds(), 120);
    EXPECT_FALSE(round->isScheduled(GameScene::kSecondsTimer));
    EXPECT_EQ(frog->getBubbleType(), kLateFrogBubble);
    EXPECT_EQ(frog->getImage(), "bubbleImage/9.png");
    EXPECT_TRUE(frog->hasIdleFace());
    EXPECT_EQ(other->getBubbleType(), 3);
    EXPECT_EQ(round->getFireSprite()->getBubbleType(), kLateFrogBubble);
    // The round goes on; only the counter has stopped.
    harness.advance(5);
    EXPECT_FLOAT_EQ(round->getRoundSeconds(), 120);
    EXPECT_TRUE(round->isScheduled(GameScene::kRowTimer));
}

struct NearDeathCase {
    int row;
    bool warning;
};

class WarningLine : public FlowTest, public ::testing::WithParamInterface<NearDeathCase> {};

TEST_P(WarningLine, ShowsWithItsLoopingSoundWhileRowsOneToThreeHoldABubble) {
    startRound();
    clearBoard();
    fillRow(3, 12);
    BubbleSprite* low = place(2, 4, GetParam().row);
    round->deathLineLogic();
    SoundMgr* sound = SoundMgr::createSoundMgr();
    tide::Node* line = onBoard(GameScene::kWarningLineTag);
    if (!GetParam().warning) {
        EXPECT_EQ(line, nullptr);
        EXPECT_EQ(sound->getCautionEffect(), -1);
        return;
    }
    ASSERT_NE(line, nullptr);
    EXPECT_EQ(line->getPosition(), tide::Vec2(0, 210));
    EXPECT_EQ(line->getZOrder(), 200);
    const unsigned handle = static_cast<unsigned>(sound->getCautionEffect());
    const auto* loop = audio().effect(handle);
    ASSERT_NE(loop, nullptr);
    EXPECT_EQ(loop->path, "effect/android/bubble_caution.ogg");
    EXPECT_TRUE(loop->loop);
    // A second check keeps the one line and the one loop.
    round->deathLineLogic();
    EXPECT_EQ(countPlayed("effect/android/bubble_caution.ogg"), 1);

    // The zone empties: both go.
    round->resetCellWithBubble(low);
    low->removeFromParent();
    round->deathLineLogic();
    EXPECT_EQ(onBoard(GameScene::kWarningLineTag), nullptr);
    EXPECT_EQ(sound->getCautionEffect(), -1);
    EXPECT_EQ(audio().effectState(handle), tide::PlaybackState::Stopped);
}

INSTANTIATE_TEST_SUITE_P(Rows, WarningLine,
                         ::testing::Values(NearDeathCase{1, true}, NearDeathCase{2, true},
                                           NearDeathCase{3, true}, NearDeathCase{4, false}),
                         [](const auto& info) {
                             return tide::test::caseName("Row", info.param.row);
                         });

TEST_F(RoundFlow, ABubbleInRowOneMakesEveryBubbleTrembleUntilRowOneEmpties) {
    startRound();
    clearBoard();
    fillRow(3, 12);
    BubbleSprite* low = place(2, 4, 1);
    round->lastRowLogic();
    for (const auto& bubble : round->getBubbleList()) {
        EXPECT_NE(bubble->getActionByTag(kTrembleActionTag), nullptr);
        EXPECT_TRUE(bubble->hasIdleFace());
    }
    harness.advance(0.05);
    EXPECT_NE(at(0, 12)->getPosition(), at(0, 12)->getPosInGame());

    round->resetCellWithBubble(low);
    low->removeFromParent();
    round->lastRowLogic();
    for (const auto& bubble : round->getBubbleList()) {
        EXPECT_EQ(bubble->getActionByTag(kTrembleActionTag), nullptr);
        EXPECT_EQ(bubble->getPosition(), bubble->getPosInGame());
    }
}

TEST_F(RoundFlow, APushIntoRowZeroWithNoRevivePlaysTheGameOverAndTheResultScreenFollows) {
    startRound();
    round->deathLineLogic();
    pushIntoRowZero();
    EXPECT_TRUE(round->isDeathRowReached());
    EXPECT_TRUE(round->isLastCrazyOn());
    EXPECT_FALSE(round->isScheduled(GameScene::kRowTimer));
    EXPECT_EQ(SoundMgr::createSoundMgr()->getCautionEffect(), -1);
    EXPECT_EQ(countPlayed("effect/android/bubble_overline.ogg"), 1);
    // A score of 0 with no high score yet earns no offer: last crazy has no
    // use to fire, and the round ends at once.
    EXPECT_EQ(revivePanel(), nullptr);
    ASSERT_TRUE(gameOverShown());
    tide::Node* over = onBoard(GameScene::kGameOverLayerTag);
    EXPECT_EQ(over->getZOrder(), 3100);
    ASSERT_EQ(over->getChildrenCount(), 1u);
    EXPECT_EQ(over->getChildren()[0]->getPosition(), tide::Vec2(320, 440));
    EXPECT_EQ(countPlayed("effect/android/bubble_gameover.ogg"), 1);
    EXPECT_EQ(analyticsCount("onCompleted"), 1);
    EXPECT_FALSE(round->isScheduled(GameScene::kSecondsTimer));
    EXPECT_FALSE(harness.engine().touches().hasDelegate(round));
    EXPECT_FALSE(round->getBenchSprite()->isVisible());
    auto* pauseMenu = dynamic_cast<tide::Menu*>(onBoard(GameScene::kPauseMenuTag));
    ASSERT_NE(pauseMenu, nullptr);
    EXPECT_FALSE(pauseMenu->isEnabled());
    // Nor does the back key pause a round that has ended.
    harness.pressBack();
    EXPECT_FALSE(paused());

    // The panda's failure takes 23 frames of 0.2 s; then the result screen
    // replaces the round.
    tide::Scene* first = running();
    harness.advance(4.5);
    EXPECT_EQ(running(), first);
    harness.advance(0.2);
    EXPECT_NE(running(), first);
    EXPECT_EQ(roundOf<GameScene>(running()), nullptr);
    EXPECT_NE(roundOf<ScorePageScene>(running()), nullptr);
}

// A whole round on the real asset pack, as a player meets it: the opening,
// a pause, rows pushed in until the death row, the revive offer paid with
// gold, the angel and the sweep, the second death and the game-over overlay.
using WholeRound = PackRoundTest;

TEST_F(WholeRound, FromTheReadySignToTheGameOverOverlayNothingIsMissing) {
    GameGroup::createGameGroup()->setTotleGold(1500);
    h.engine().runner().runWithScene(GameScene::scene());
    GameScene* round = roundOnScreen();
    ASSERT_NE(round, nullptr);
    ASSERT_TRUE(runUntil([&] { return round->isRoundStarted(); }, 3));

    // Pause and continue with the real buttons.
    h.advance(1);
    h.tap({600, 920});
    ASSERT_TRUE(h.engine().runner().isPaused());
    auto* pause = dynamic_cast<PausePageLayer*>(round->getChildByTag(GameScene::kPauseLayerTag));
    ASSERT_NE(pause, nullptr);
    h.advance(1);
    tapCentreOf(pause->getMenu()->getChildByTag(PausePageLayer::kContinueTag));
    ASSERT_FALSE(h.engine().runner().isPaused());

    // Some points, so that the first death (with no high score yet) is offered a revive.
    GameData::createGameData()->setScoreValue(100);
    ASSERT_TRUE(runUntil([&] { return round->getChildByTag(GameScene::kPauseLayerTag); }, 120));
    auto* panel = dynamic_cast<ReviveLayer*>(round->getChildByTag(GameScene::kPauseLayerTag));
    ASSERT_NE(panel, nullptr);
    ASSERT_EQ(panel->getBuyButton()->getTag(), ReviveLayer::kGoldBuyTag);
    tapCentreOf(panel->getBuyButton());
    ASSERT_TRUE(runUntil([&] { return round->getRevivesUsed() == 1; }, 5));
    EXPECT_EQ(GameGroup::createGameGroup()->getTotleGold(), 0);

    // The board clears and fills anew; the round ends at the next death.
    ASSERT_TRUE(runUntil(
        [&] { return round->getBoardLayer()->getChildByTag(GameScene::kGameOverLayerTag); }, 120));
    EXPECT_EQ(round->getChildByTag(GameScene::kPauseLayerTag), nullptr);
    h.advance(5);
    EXPECT_NE(roundOf<ScorePageScene>(h.engine().runner().getRunningScene()), nullptr);
    EXPECT_EQ(h.engine().missingResourceCount(), 0u);
}

}  // namespace
}  // namespace round_test
