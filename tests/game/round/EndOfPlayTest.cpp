#include <gtest/gtest.h>

#include <string>

#include "support/CaseName.h"
#include "tests/game/round/FlowFixture.h"

namespace round_test {
namespace {

// The end of play: a finger held across it, the slow-down's countdown and
// the props' bonuses at the last shot.
class EndOfPlay : public FlowTest {
  public:
    static constexpr tide::Vec2 kAim{350, 600};
    // For the cases' steps.
    using FlowTest::kContinueButton;
    using FlowTest::paused;
    using FlowTest::pushIntoRowZero;
    using FlowTest::revivePanel;
    using RoundTest::data;
    using RoundTest::harness;
    using RoundTest::round;

    PropsController* props() { return PropsController::createPropsController(); }
    int shotsFired() { return countPlayed("effect/android/bubble_shoot.ogg"); }

    // A finger comes down in the aiming area and stays there.
    void holdFinger() {
        harness.touchDown(kAim);
        harness.frames(1);
        ASSERT_TRUE(round->isScheduled(GameScene::kAimLineTimer));
    }

    // A round whose death needs no high score to be beaten for an offer.
    void noOfferForThisScore() { profile()->setHightScore(10000000); }
};

struct HeldCase {
    const char* name;
    // What happens while the finger rests on the board; the finger is then lifted.
    void (*whileHeld)(EndOfPlay&);
};

class HeldFinger : public EndOfPlay, public ::testing::WithParamInterface<HeldCase> {};

TEST_P(HeldFinger, FiresNothingWhenLiftedOnceTheRoundStoppedTakingShots) {
    props()->setPowerBubbleProp(true);
    props()->setPowerBubbleCount(1);
    startRound();
    clearBoard();
    holdRowTen(round);
    holdFinger();
    GetParam().whileHeld(*this);
    BubbleSprite* fire = round->getFireSprite();
    harness.touchUp(kAim);
    harness.frames(1);

    EXPECT_EQ(shotsFired(), 0);
    EXPECT_EQ(round->getFireSprite(), fire);
    EXPECT_FALSE(round->isShotInFlight());
    EXPECT_FALSE(round->isScheduled(GameScene::kAimLineTimer));
    // Nor does the lifted finger fire later, when the round takes shots again.
    harness.advance(1);
    EXPECT_EQ(shotsFired(), 0);
}

INSTANTIATE_TEST_SUITE_P(
    Ends, HeldFinger,
    ::testing::Values(HeldCase{"PushIntoTheDeathRowWithLastCrazyToPlay",
                               [](EndOfPlay& t) {
                                   t.noOfferForThisScore();
                                   t.pushIntoRowZero();
                                   ASSERT_TRUE(t.round->isLastCrazyWaiting());
                               }},
                      HeldCase{"RevivePanel",
                               [](EndOfPlay& t) {
                                   t.data()->setScoreValue(10);
                                   t.pushIntoRowZero();
                                   ASSERT_NE(t.revivePanel(), nullptr);
                               }},
                      HeldCase{"FreeReviveAngel",
                               [](EndOfPlay& t) {
                                   t.props()->setReviveProp(true);
                                   t.pushIntoRowZero();
                                   ASSERT_FALSE(t.round->isReviveSettled());
                               }},
                      // The round takes shots again when the finger is lifted: the touch
                      // was given up when the angel came.
                      HeldCase{"HeldThroughTheWholeRevive",
                               [](EndOfPlay& t) {
                                   t.props()->setReviveProp(true);
                                   t.pushIntoRowZero();
                                   t.harness.advance(4.5);
                                   ASSERT_TRUE(t.round->isReviveSettled());
                                   ASSERT_TRUE(t.round->isShooterReady());
                               }},
                      HeldCase{"Paused",
                               [](EndOfPlay& t) {
                                   t.harness.pressBack();
                                   ASSERT_TRUE(t.paused());
                               }},
                      HeldCase{"PausedAndContinuedWithAnotherFinger",
                               [](EndOfPlay& t) {
                                   t.harness.pressBack();
                                   t.harness.tap(EndOfPlay::kContinueButton, 1);
                                   ASSERT_FALSE(t.paused());
                               }},
                      // The app went to the background: a cancelled touch is no release.
                      HeldCase{"CancelledByTheSystem",
                               [](EndOfPlay& t) { t.harness.engine().touches().cancelAll(); }}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(EndOfPlay, AFingerHeldIntoLastCrazyLeavesTheBonusShotItsFlightAndTheRoundItsEnd) {
    props()->setPowerBubbleProp(true);
    props()->setPowerBubbleCount(1);
    startRound();
    noOfferForThisScore();
    holdFinger();
    pushIntoRowZero();
    harness.touchUp(kAim);
    tide::RefPtr<BubbleSprite> bonus = round->getFlyingBubble();
    ASSERT_NE(bonus, nullptr);
    EXPECT_EQ(bonus->getBubbleType(), kPowerBubble);
    EXPECT_EQ(bonus->getPosition(), tide::Vec2(350, 120));

    for (int i = 0; i < 60 * 6 && !gameOverShown(); ++i) harness.frames(1);
    EXPECT_TRUE(gameOverShown());
    EXPECT_EQ(bonus->getParent(), nullptr);
    EXPECT_EQ(round->getAllClearCount(), 0);
    EXPECT_EQ(props()->getPowerBubbleCount(), 0);
}

// A shot that settles in the death row runs the shot's checks in their
// order, the slow-down's before the game-over step; that countdown then ends
// inside last crazy, and no row comes back for the rest of the round.
TEST_F(EndOfPlay, ASlowDownEndingInsideLastCrazyBringsNoRowsBack) {
    props()->setRandomPropsState(6);
    props()->setRandomPropsSlowCount(2);
    // Enough colour uses for last crazy to outlast the countdown.
    props()->setColorBubbleProp(true);
    props()->setColorBubbleCount(6);
    startRound();
    clearBoard();
    // Column 5 hangs from the top down to row 1; a shot straight up touches
    // its foot and settles below it, in (5, 0).
    for (int r = 12; r >= 1; --r) place(2, 5, r);
    loadShooter(3);
    shootAt(kAim);
    flyUntilSettled();
    ASSERT_NE(at(5, 0), nullptr);
    EXPECT_TRUE(round->isSlowCountdownOn());
    EXPECT_EQ(countPlayed("effect/android/bubble_slow_8_JP.ogg"), 1);
    ASSERT_TRUE(round->isLastCrazyOn());
    EXPECT_EQ(countPlayed("effect/android/bubble_overline.ogg"), 1);

    bool rowsCame = false;
    bool countdownEnded = false;
    for (int i = 0; i < 60 * 25 && !gameOverShown(); ++i) {
        harness.frames(1);
        rowsCame = rowsCame || round->isScheduled(GameScene::kRowTimer);
        countdownEnded = countdownEnded || !round->isSlowCountdownOn();
    }
    ASSERT_TRUE(gameOverShown());
    EXPECT_TRUE(countdownEnded);
    EXPECT_FALSE(rowsCame);
    EXPECT_EQ(round->getRowPushCount(), 0);
    EXPECT_EQ(props()->getRandomPropsSlowCount(), 1);
    EXPECT_EQ(countPlayed("effect/android/bubble_slow_8_JP.ogg"), 1);
    EXPECT_EQ(countPlayed("effect/android/bubble_overline.ogg"), 1);
    EXPECT_EQ(countPlayed("effect/android/bubble_gameover.ogg"), 1);
    // Every use was fired before the overlay came.
    EXPECT_EQ(props()->getColorBubbleCount(), 0);
    EXPECT_EQ(round->getFlyingBubble(), nullptr);
}

struct BonusCase {
    const char* name;
    int randomProp;
    int score;
    int bonus;
    int gold;
};

class LastShotBonus : public EndOfPlay, public ::testing::WithParamInterface<BonusCase> {};

// The last colour use pops a group of five (620 points) and cuts off one
// bubble (10 gold) before the round ends: the props' bonus counts both.
TEST_P(LastShotBonus, CountsThePointsAndGoldOfTheLastShot) {
    props()->setColorBubbleProp(true);
    props()->setColorBubbleCount(1);
    props()->setRandomPropsState(GetParam().randomProp);
    startRound();
    noOfferForThisScore();
    clearBoard();
    // A yellow chain (5, 12) to (5, 9), the lowest bubble, and a colour-2
    // bubble in (6, 11) that hangs from the chain alone, out of the colour
    // bubble's reach.
    for (int r = 12; r >= 9; --r) place(1, 5, r);
    place(2, 6, 11);
    data()->setScoreValue(100000);
    data()->setGoldValue(50);
    round->gameOver();
    ASSERT_TRUE(round->isLastCrazyWaiting());

    for (int i = 0; i < 60 * 4 && !gameOverShown(); ++i) harness.frames(1);
    ASSERT_TRUE(gameOverShown());
    EXPECT_TRUE(round->getBubbleList().empty());
    EXPECT_EQ(data()->getPropBonusScore(), GetParam().bonus);
    EXPECT_EQ(data()->getScoreValue(), GetParam().score);
    EXPECT_EQ(data()->getGoldValue(), GetParam().gold);
}

INSTANTIATE_TEST_SUITE_P(
    Props, LastShotBonus,
    ::testing::Values(BonusCase{"ScorePlusTenPercent", 10, 100620 + 10062, 10062, 60},
                      BonusCase{"GoldPlusOneHundredPercent", 7, 100620, 0, 120}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace round_test
