/*
 * Checks how the rows of the board are filled, pushed down and refilled, using a GameScene built
 * by the shared fixture. Row 12 is the top and row 0 the bottom, rows lie 55 units apart, and
 * neighbouring rows alternate between plain and shifted. Where the contents matter, a test starts
 * the round, clears the board, places a few known bubbles and calls one row method directly, then
 * reads the result from the cell grid and the bubble list. The timing test instead runs the
 * schedule frame by frame, at 60 frames a second.
 */
#include <gtest/gtest.h>

#include <set>

#include "round/RowPatterns.h"
#include "tests/game/round/RoundFixture.h"

namespace round_test {
namespace {

using GameSceneRows = RoundTest;

// An empty cell is written as 0, so the result has one entry for every column and an empty row
// compares equal to ten zeros.
std::vector<int> rowTypes(GameScene* round, int row) {
    std::vector<int> types;
    for (int c = 0; c < kBoardColumns; ++c) {
        BubbleSprite* bubble = round->getCellGrid()->getBubble(c, row);
        types.push_back(bubble ? bubble->getBubbleType() : 0);
    }
    return types;
}

// Whether a row fits a pattern: its fixed colours in place, 1 or 2 elsewhere.
bool fitsPattern(const std::vector<int>& types, int pattern) {
    for (int c = 0; c < kBoardColumns; ++c) {
        const int entry = rowPattern(pattern)[c];
        // A 0 in the pattern marks a cell whose colour varies. An empty cell has type 0 and fails
        // both branches, so a row that fits is also a full one.
        if (entry != 0 ? types[c] != entry : (types[c] < 1 || types[c] > 2)) return false;
    }
    return true;
}

TEST_F(GameSceneRows, StartFillUsesTheFirstPatternsInFiveAlternatingRows) {
    buildRound();
    EXPECT_EQ(round->getBubbleList().size(), 50u);
    // Five rows of ten bubbles make the 50 above. Rows 11 and 9 are the shifted ones, rows 12, 10
    // and 8 the plain ones.
    for (int r = 12; r >= 8; --r) {
        const std::vector<int> types = rowTypes(round, r);
        EXPECT_TRUE(fitsPattern(types, 0) || fitsPattern(types, 1)) << "row " << r;
        for (int c = 0; c < kBoardColumns; ++c) {
            BubbleSprite* bubble = at(c, r);
            ASSERT_NE(bubble, nullptr);
            EXPECT_EQ(bubble->getBubbleHasGap(), r % 2 == 1);
            EXPECT_EQ(bubble->getPosition(), bubbleCentre(c, r, r % 2 == 1));
            EXPECT_EQ(bubble->getPosInGame(), bubble->getPosition());
            EXPECT_EQ(bubble->getParent(), round->getBoardLayer());
            EXPECT_TRUE(bubble->hasIdleFace());
        }
    }
    for (int r = 0; r < 8; ++r) EXPECT_EQ(rowTypes(round, r), std::vector<int>(10, 0));
}

TEST_F(GameSceneRows, TheFillIsReseededFromTheClocksWholeSeconds) {
    buildRound();
    std::vector<std::vector<int>> first;
    for (int r = 12; r >= 8; --r) first.push_back(rowTypes(round, r));
    // Other draws in between do not matter: the fill starts from the clock.
    for (int i = 0; i < 17; ++i) round->getGameBubbleType();
    round->initBubble();
    std::vector<std::vector<int>> again;
    for (int r = 12; r >= 8; --r) again.push_back(rowTypes(round, r));
    EXPECT_EQ(again, first);
    harness.engine().clock().startAt(kClockStart + 1);
    round->initBubble();
    std::vector<std::vector<int>> later;
    for (int r = 12; r >= 8; --r) later.push_back(rowTypes(round, r));
    // One second more on the clock is enough to change the fill. The five rows are compared
    // together, so single rows may still agree.
    EXPECT_NE(later, first);
}

TEST_F(GameSceneRows, PushLowersEveryBubbleOneRowAndAddsAnOppositeTopRow) {
    startRound();
    clearBoard();
    fillRow(3, 12);  // plain
    place(2, 4, 11);
    place(1, 6, 5);
    // This has to be a copy, because the push adds ten bubbles to the round's own list. Its
    // references also keep the old bubbles alive for the checks below.
    std::vector<tide::RefPtr<BubbleSprite>> before = round->getBubbleList();
    std::vector<std::pair<int, tide::Vec2>> rest;
    // Row and resting position are noted in the same order as `before`, so index i means the same
    // bubble in both lists.
    for (const auto& b : before) rest.emplace_back(b->getBubbleY(), b->getPosInGame());

    round->bubbleShakeCall();

    for (size_t i = 0; i < before.size(); ++i) {
        BubbleSprite* b = before[i].get();
        EXPECT_EQ(b->getBubbleY(), rest[i].first - 1);
        EXPECT_EQ(b->getPosInGame(), rest[i].second - tide::Vec2(0, 55));
        EXPECT_EQ(b->getPosition(), b->getPosInGame());
        EXPECT_EQ(at(b->getBubbleX(), b->getBubbleY()), b);
    }
    // The bubble placed at (6, 5) must give up its old cell as well as take (6, 4), or the grid
    // would hold it twice.
    EXPECT_EQ(at(6, 5), nullptr);
    EXPECT_NE(at(6, 4), nullptr);
    for (int c = 0; c < kBoardColumns; ++c) {
        BubbleSprite* fresh = at(c, 12);
        ASSERT_NE(fresh, nullptr);
        EXPECT_TRUE(fresh->getBubbleHasGap());
        // Shifted rows start at x 90. The plain row that was on top now lies in row 11, so the row
        // above it has to be shifted.
        EXPECT_EQ(fresh->getPosition(), tide::Vec2(90 + 55.0f * c, 870));
        EXPECT_TRUE(fresh->hasIdleFace());
        EXPECT_FALSE(at(c, 11)->getBubbleHasGap());
    }
    // Twelve bubbles before the push, 22 after it.
    EXPECT_EQ(round->getBubbleList().size(), before.size() + 10);
    EXPECT_EQ(countPlayed("effect/android/bubble_newline.ogg"), 1);
    // The lowest bubble stopped in row 4, well above row 0.
    EXPECT_FALSE(round->isDeathRowReached());
}

TEST_F(GameSceneRows, APushOverAnEmptyTopRowStartsAShiftedRow) {
    startRound();
    clearBoard();
    // Rows 11 and 12 are both empty here, so no neighbour directly below the new row can settle
    // whether it is shifted.
    place(1, 2, 10);
    round->bubbleShakeCall();
    for (int c = 0; c < kBoardColumns; ++c) EXPECT_TRUE(at(c, 12)->getBubbleHasGap());
    EXPECT_EQ(at(2, 9)->getBubbleType(), 1);
}

TEST_F(GameSceneRows, APushThatBringsABubbleIntoRowZeroEndsTheRound) {
    startRound();
    clearBoard();
    fillRow(3, 12);
    // Row 1 is the last row a bubble can rest in: one push takes it to row 0.
    BubbleSprite* low = place(2, 5, 1);
    round->bubbleShakeCall();
    EXPECT_EQ(at(5, 0), low);
    EXPECT_TRUE(round->isDeathRowReached());
    // With the timer gone no further push can follow the end of the round.
    EXPECT_FALSE(round->isScheduled(GameScene::kRowTimer));
    EXPECT_NE(round->getBoardLayer()->getChildByTag(GameScene::kGameOverLayerTag), nullptr);
    EXPECT_EQ(countPlayed("effect/android/bubble_overline.ogg"), 1);
    // Every bubble cries.
    tide::FrameCache& frames = harness.engine().frames();
    EXPECT_TRUE(low->isFrameDisplayed(frames.findSpriteFrame("cry2.png")) ||
                low->isFrameDisplayed(frames.findSpriteFrame("cry22.png")));
    // No touch is taken any more.
    shootAt({350, 600});
    EXPECT_EQ(round->getFlyingBubble(), nullptr);
}

TEST_F(GameSceneRows, TheFirstPushShakesNineSecondsAfterTheGoAndLandsHalfASecondLater) {
    buildRound();
    // The limit of 300 frames, five seconds, keeps a round that never starts from hanging the
    // test.
    int frames = 0;
    while (!round->isRoundStarted() && frames++ < 300) harness.frames(1);
    ASSERT_TRUE(round->isRoundStarted());
    const size_t bubbles = round->getBubbleList().size();

    // Nine seconds are 540 frames. The count is still 0 after 539 and turns 1 on the next.
    harness.frames(9 * 60 - 1);
    EXPECT_EQ(round->getRowPushCount(), 0);
    harness.frames(1);
    // The push is counted when the shaking starts, not when the new row lands, and the interval
    // has already dropped by 0.2 s for the next one.
    EXPECT_EQ(round->getRowPushCount(), 1);
    EXPECT_NEAR(round->getRowInterval(), 8.8f, 1e-5);
    EXPECT_NE(round->getBubbleList().front()->getActionByTag(kShakeActionTag), nullptr);
    // The row is still missing 28 frames after the tick and lands on the 29th, when the shake
    // action is gone too.
    harness.frames(28);
    EXPECT_EQ(round->getBubbleList().size(), bubbles);
    harness.frames(1);
    EXPECT_EQ(round->getBubbleList().size(), bubbles + 10);
    EXPECT_EQ(round->getBubbleList().front()->getActionByTag(kShakeActionTag), nullptr);

    // The next tick comes 8.8 s after the first.
    harness.frames(528 - 30);
    EXPECT_EQ(round->getRowPushCount(), 1);
    harness.frames(1);
    EXPECT_EQ(round->getRowPushCount(), 2);
    EXPECT_NEAR(round->getRowInterval(), 8.6f, 1e-5);
}

TEST_F(GameSceneRows, StoppingThePushesCancelsAPendingPush) {
    startRound();
    const size_t bubbles = round->getBubbleList().size();
    round->topBubbleStartShake();
    round->stopAddBubblerFromTop();
    // One second is longer than the half second a push needs to land, so a push left pending would
    // show up in the bubble count.
    harness.advance(1);
    EXPECT_EQ(round->getBubbleList().size(), bubbles);
    EXPECT_FALSE(round->isScheduled(GameScene::kRowTimer));
    for (const auto& b : round->getBubbleList())
        EXPECT_EQ(b->getActionByTag(kShakeActionTag), nullptr);
}

TEST_F(GameSceneRows, FiveRowRefillBringsTheTopRowsDownAndFillsFiveNewRows) {
    startRound();
    clearBoard();
    fillRow(3, 12);  // plain
    BubbleSprite* shifted = place(2, 4, 11);
    // The cleared board was filled from row 12 first, so old[c] is the bubble of column c and
    // old[10] the shifted one.
    std::vector<tide::RefPtr<BubbleSprite>> old = round->getBubbleList();

    round->addfiveRowBubble();

    for (int c = 0; c < kBoardColumns; ++c) {
        // The grid, the row number and the resting position change at once, 12 to 7 and 11 to 6.
        // Where the sprites are drawn catches up later.
        EXPECT_EQ(at(c, 7), old[c].get());
        EXPECT_EQ(old[c]->getBubbleY(), 7);
        EXPECT_EQ(old[c]->getPosInGame(), bubbleCentre(c, 7, false));
    }
    EXPECT_EQ(at(4, 6), shifted);
    EXPECT_EQ(round->getBubbleList().size(), old.size() + 50);
    // The new rows carry on the alternation: row 8 shifted over the plain row 7.
    for (int r = 8; r <= 12; ++r) {
        for (int c = 0; c < kBoardColumns; ++c) {
            BubbleSprite* fresh = at(c, r);
            ASSERT_NE(fresh, nullptr);
            EXPECT_EQ(fresh->getBubbleHasGap(), r % 2 == 0) << "row " << r;
            // 275 is five rows of 55: each new bubble starts that far above its resting place and
            // slides down.
            EXPECT_EQ(fresh->getPosition(), fresh->getPosInGame() + tide::Vec2(0, 275));
        }
    }
    // Half a second is enough for the slide, after which drawn and resting positions agree for old
    // and new bubbles alike.
    harness.advance(0.5);
    for (const auto& b : round->getBubbleList()) EXPECT_EQ(b->getPosition(), b->getPosInGame());
    EXPECT_TRUE(at(4, 6)->hasIdleFace());
    round->fiveRowDropedCall();
    EXPECT_TRUE(round->isBoardSettled());
}

TEST_F(GameSceneRows, TopRowGapIsReadFromTheHighestBubble) {
    startRound();
    struct Case {
        int column, row;
        bool gap;
        bool expected;
    };
    // The answer is the shift row 12 would have if the rows alternate up from the highest bubble.
    // An even row gives its own shift and an odd row the opposite: shifted row 11 means a plain
    // row 12, plain row 1 a shifted one.
    const Case cases[] = {
        {3, 12, true, true},  {3, 12, false, false}, {3, 11, true, false},
        {3, 11, false, true}, {3, 2, false, false},  {3, 1, false, true},
    };
    for (const Case& k : cases) {
        clearBoard();
        // An empty board counts as plain.
        EXPECT_FALSE(round->topBubbleShouldGap(round->getCellGrid()));
        round->addBubbleToCell(1, k.column, k.row, k.gap);
        EXPECT_EQ(round->topBubbleShouldGap(round->getCellGrid()), k.expected)
            << "row " << k.row << " gap " << k.gap;
    }
    // A bubble in row 0 alone tells nothing.
    clearBoard();
    round->addBubbleToCell(1, 3, 0, true);
    EXPECT_FALSE(round->topBubbleShouldGap(round->getCellGrid()));
}

}  // namespace
}  // namespace round_test
