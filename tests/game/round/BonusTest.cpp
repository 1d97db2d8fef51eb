/*
 * Checks what the round does when the board is emptied and when the game ends with power or colour
 * bubbles still unused: points, banner, timers, sounds and which bubbles are fired. The tests lay
 * out a board after startRound, call the round's logic directly or let a shot or a row push set it
 * off, then step the harness so that the timed parts play out. Bubble uses are set on the props
 * controller before startRound. Frame counts work at 60 a second.
 */
#include <gtest/gtest.h>

#include "engine/widgets/Menu.h"
#include "tests/game/round/FlowFixture.h"
#include "ui/VERORLabel.h"

namespace round_test {
namespace {

class AllClear : public FlowTest {
  protected:
    // The banner's bonus label: the only digit label on it.
    static std::string bannerBonusText(tide::Node* banner) {
        // Returns the text of the first such child, or an empty string, so a banner without the
        // label fails the text comparison instead of crashing the test.
        for (const auto& child : banner->getChildren())
            if (auto* label = dynamic_cast<VERORLabel*>(child.get())) return label->getString();
        return "";
    }

    // Empties the board and lets the all clear play to its end.
    void clearAndWait() {
        clearBoard();
        round->allClearLogic();
        harness.advance(3);
    }
};

TEST_F(AllClear, EachAllClearOfTheRoundPaysTenThousandMoreThanTheLast) {
    startRound();
    for (int k = 1; k <= 3; ++k) {
        SCOPED_TRACE(k);
        const int before = data()->getScoreValue();
        clearBoard();
        round->allClearLogic();
        EXPECT_EQ(round->getAllClearCount(), k);
        EXPECT_EQ(data()->getScoreValue() - before, k * 10000);
        tide::Node* banner = onBoard(GameScene::kAllClearLayerTag);
        ASSERT_NE(banner, nullptr);
        EXPECT_EQ(bannerBonusText(banner), std::to_string(k * 10000));
        // Three seconds outlast the banner, the cheer (2.4 s) and the slide of the new rows (0.5
        // s), so the next pass starts from a settled board.
        harness.advance(3);
    }
    EXPECT_EQ(countPlayed("effect/android/bubble_clear_vo.ogg"), 3);
}

struct RowCase {
    std::vector<int> rows;
    bool cleared;
};

class ClearedBoard : public FlowTest, public ::testing::WithParamInterface<RowCase> {};

TEST_P(ClearedBoard, CountsAsClearWhenRowTenIsEmpty) {
    startRound();
    clearBoard();
    // One bubble per listed row is enough: two bubbles in rows 12 and 11 still count as clear,
    // while a third in row 10 does not.
    for (int r : GetParam().rows) place(2, 3, r);
    EXPECT_EQ(round->bubbleRowLessThan2(), GetParam().cleared);
    round->allClearLogic();
    EXPECT_EQ(round->getAllClearCount(), GetParam().cleared ? 1 : 0);
    EXPECT_EQ(onBoard(GameScene::kAllClearLayerTag) != nullptr, GetParam().cleared);
}

INSTANTIATE_TEST_SUITE_P(Boards, ClearedBoard,
                         ::testing::Values(RowCase{{}, true}, RowCase{{12, 11}, true},
                                           RowCase{{12, 11, 10}, false},
                                           RowCase{{12, 11, 10, 9}, false}),
                         [](const auto& info) {
                             std::string name = info.param.rows.empty() ? "NoRows" : "Rows";
                             for (int r : info.param.rows) name += "_" + std::to_string(r);
                             return name;
                         });

TEST_F(AllClear, AShotThatEmptiesTheBoardStopsTheRoundForTheBannerAndBringsFiveRows) {
    startRound();
    clearBoard();
    // Two bubbles of colour 1 side by side and a shot of the same colour make a group of three,
    // which empties the board.
    place(1, 5, 12);
    place(1, 6, 12);
    loadShooter(1);
    shootAt({350, 600});
    flyUntilSettled();

    // The pop pays its 360, the all clear its 10 000; the rows stop.
    EXPECT_EQ(data()->getScoreValue(), 360 + 10000);
    EXPECT_EQ(round->getAllClearCount(), 1);
    EXPECT_FALSE(round->isBoardSettled());
    EXPECT_FALSE(round->isScheduled(GameScene::kRowTimer));
    EXPECT_FALSE(round->getFireSprite()->isVisible());
    tide::Node* banner = onBoard(GameScene::kAllClearLayerTag);
    ASSERT_NE(banner, nullptr);
    EXPECT_EQ(banner->getZOrder(), 3000);
    // The banner took its first step in the frame of the shot: frame counts
    // below are from its start.
    EXPECT_GT(banner->getPositionX(), 600);
    // An even slide of 640 in 30 frames takes about 21.3 a frame, so this range fits one step
    // (618.7) but not two (597.3).
    EXPECT_LT(banner->getPositionX(), 640);

    // It slides in over 0.5 s and stays a second.
    harness.frames(29);
    EXPECT_EQ(banner->getPosition(), tide::Vec2(0, 0));
    // Ends on frame 88, or 1.47 s: just short of the 1.5 s at which the stay is over.
    harness.frames(58);
    EXPECT_EQ(banner->getPosition(), tide::Vec2(0, 0));
    // No touch is taken while the round stands still.
    shootAt({350, 600});
    EXPECT_EQ(round->getFlyingBubble(), nullptr);

    // By 2 s the banner has gone and the row timer runs again.
    harness.frames(32);
    EXPECT_EQ(onBoard(GameScene::kAllClearLayerTag), nullptr);
    EXPECT_TRUE(round->isScheduled(GameScene::kRowTimer));
    EXPECT_TRUE(round->getBubbleList().empty());

    // The panda's cheer ends at 2.4 s: five new rows slide in over 0.5 s.
    harness.frames(20);  // 2.35 s
    EXPECT_TRUE(round->getBubbleList().empty());
    harness.frames(6);  // 2.45 s
    // Five rows of ten columns. The cells are filled at once, while the board counts as settled
    // only when the slide is over.
    EXPECT_EQ(round->getBubbleList().size(), 50u);
    for (int r = 8; r <= 12; ++r) EXPECT_NE(at(0, r), nullptr);
    EXPECT_FALSE(round->isBoardSettled());
    harness.frames(28);  // 2.92 s
    EXPECT_TRUE(round->isBoardSettled());
    EXPECT_TRUE(round->getFireSprite()->isVisible());
    EXPECT_EQ(countPlayed("effect/android/bubble_clear_vo.ogg"), 1);
    // Touches are taken again.
    harness.advance(0.5);
    shootAt({350, 600});
    EXPECT_NE(round->getFlyingBubble(), nullptr);
}

class LastCrazy : public FlowTest {
  protected:
    // Each call reaches the same counts, so what a test sets here is what the round spends and
    // what later checks read back.
    PropsController* props() { return PropsController::createPropsController(); }
};

TEST_F(LastCrazy, WithNoUsesLeftItGoesStraightToTheGameOverOverlay) {
    startRound();
    round->startLastCrazy();
    EXPECT_TRUE(round->isLastCrazyOn());
    EXPECT_FALSE(round->isGameOverBlock());
    EXPECT_FALSE(round->isLastCrazyWaiting());
    EXPECT_TRUE(gameOverShown());
    EXPECT_EQ(round->getFlyingBubble(), nullptr);
    EXPECT_FALSE(round->getLastBonusEffectPlayed());
    EXPECT_EQ(countPlayed("effect/android/bubble_lastbonus_1_JP.ogg"), 0);
    auto* pauseMenu = dynamic_cast<tide::Menu*>(onBoard(GameScene::kPauseMenuTag));
    ASSERT_NE(pauseMenu, nullptr);
    EXPECT_FALSE(pauseMenu->isEnabled());
}

TEST_F(LastCrazy, FiresEveryPowerUseThenEveryColourUseWithItsVoiceOncePerRound) {
    props()->setPowerBubbleProp(true);
    props()->setPowerBubbleCount(2);
    props()->setColorBubbleProp(true);
    props()->setColorBubbleCount(1);
    startRound();
    pushIntoRowZero();
    ASSERT_TRUE(round->isLastCrazyOn());

    // The first power use waits over the shooter for 2 s.
    BubbleSprite* power = round->getFlyingBubble();
    ASSERT_NE(power, nullptr);
    EXPECT_EQ(power->getBubbleType(), kPowerBubble);
    EXPECT_EQ(power->getPosition(), tide::Vec2(350, 120));
    EXPECT_EQ(power->getZOrder(), 3001);
    EXPECT_TRUE(round->isLastCrazyWaiting());
    // The use is spent as soon as its bubble appears over the shooter: 2 becomes 1 before it
    // flies.
    EXPECT_EQ(props()->getPowerBubbleCount(), 1);
    EXPECT_FALSE(round->getFireSprite()->isVisible());
    EXPECT_FALSE(gameOverShown());
    harness.advance(1.9);
    EXPECT_EQ(round->getFlyingBubble()->getPosition(), tide::Vec2(350, 120));

    // Then it flies at the lowest bubble, passes the board and the next use follows.
    harness.advance(0.2);
    EXPECT_FALSE(round->isLastCrazyWaiting());
    EXPECT_NE(round->getFlyingBubble()->getPosition(), tide::Vec2(350, 120));
    // The first use has been seen above, so the list starts with it and the loop adds only those
    // that follow.
    std::vector<int> placed{kPowerBubble};
    bool waiting = false;
    // At most 20 s of frames, so a chain that gets stuck fails the assertion after the loop rather
    // than hanging the test.
    for (int i = 0; i < 60 * 20 && !gameOverShown(); ++i) {
        harness.frames(1);
        const bool now = round->isLastCrazyWaiting();
        // A use is recorded in the frame where waiting turns from false to true, so a bubble that
        // waits for 2 s, some 120 frames, is counted once.
        if (now && !waiting) placed.push_back(round->getFlyingBubble()->getBubbleType());
        waiting = now;
    }
    ASSERT_TRUE(gameOverShown());
    EXPECT_EQ(placed, (std::vector<int>{kPowerBubble, kPowerBubble, kColorBubble}));
    EXPECT_EQ(props()->getPowerBubbleCount(), 0);
    EXPECT_EQ(props()->getColorBubbleCount(), 0);
    EXPECT_EQ(countPlayed("effect/android/bubble_lastbonus_1_JP.ogg"), 1);
    EXPECT_TRUE(round->getLastBonusEffectPlayed());
}

TEST_F(LastCrazy, TheVoiceIsNotPlayedAgainInTheSameRound) {
    props()->setColorBubbleProp(true);
    props()->setColorBubbleCount(1);
    startRound();
    // The flag is set by hand with a colour use still available, so the flag alone must keep the
    // voice silent while the bubble is loaded as usual.
    round->setLastBonusEffectPlayed(true);
    round->startLastCrazy();
    ASSERT_NE(round->getFlyingBubble(), nullptr);
    EXPECT_EQ(round->getFlyingBubble()->getBubbleType(), kColorBubble);
    EXPECT_EQ(countPlayed("effect/android/bubble_lastbonus_1_JP.ogg"), 0);
}

}  // namespace
}  // namespace round_test
