#include <gtest/gtest.h>

#include <vector>

#include "tests/game/round/FlowFixture.h"

namespace round_test {
namespace {

// The five-row refill under a shifted top row (the board as it stands after
// an odd number of pushes): the two rows that come down keep their kind, and
// the five new rows carry the alternation on above them.
struct RowKind {
    int row;
    bool shifted;
    float x0;  // centre of column 0
    float y;
};

// Rows 6 and 7 are the former rows 11 and 12; rows 8 to 12 are new.
constexpr RowKind kAfterShiftedTop[] = {
    {6, false, 60, 540},  {7, true, 90, 595},  {8, false, 60, 650},  {9, true, 90, 705},
    {10, false, 60, 760}, {11, true, 90, 815}, {12, false, 60, 870},
};

class FiveRowRefill : public FlowTest {
  protected:
    // A shifted row 12 of colour 3 and, under it, a plain row 11 holding
    // colour 2 at columns 2 to 4.
    void buildShiftedTop() {
        clearBoard();
        for (int c = 0; c < kBoardColumns; ++c) round->addBubbleToCell(3, c, 12, true);
        for (int c = 2; c <= 4; ++c) round->addBubbleToCell(2, c, 11, false);
    }

    void expectRowsAlternate(int fromRow) {
        for (const RowKind& kind : kAfterShiftedTop) {
            if (kind.row < fromRow) continue;
            for (int c = 0; c < kBoardColumns; ++c) {
                BubbleSprite* bubble = at(c, kind.row);
                if (kind.row == 6 && (c < 2 || c > 4)) {
                    EXPECT_EQ(bubble, nullptr);
                    continue;
                }
                ASSERT_NE(bubble, nullptr) << c << ", " << kind.row;
                EXPECT_EQ(bubble->getBubbleY(), kind.row);
                EXPECT_EQ(bubble->getBubbleHasGap(), kind.shifted) << c << ", " << kind.row;
                EXPECT_EQ(bubble->getPosInGame(), tide::Vec2(kind.x0 + 55.0f * c, kind.y))
                    << c << ", " << kind.row;
            }
        }
    }
};

TEST_F(FiveRowRefill, UnderAShiftedTopRowTheNewRowsKeepTheAlternation) {
    startRound();
    buildShiftedTop();
    const std::vector<tide::RefPtr<BubbleSprite>> old = round->getBubbleList();
    std::vector<tide::Vec2> oldPositions;
    for (const auto& bubble : old) oldPositions.push_back(bubble->getPosition());

    round->addfiveRowBubble();

    expectRowsAlternate(6);
    EXPECT_EQ(round->getBubbleList().size(), old.size() + 50);
    // The old bubbles start from where they were, without their idle face.
    for (size_t i = 0; i < old.size(); ++i) {
        EXPECT_EQ(old[i]->getPosition(), oldPositions[i]);
        EXPECT_EQ(old[i]->getPosInGame(), oldPositions[i] - tide::Vec2(0, 275));
        EXPECT_FALSE(old[i]->hasIdleFace());
    }
    for (int r = 8; r <= 12; ++r)
        for (int c = 0; c < kBoardColumns; ++c)
            EXPECT_EQ(at(c, r)->getPosition(), at(c, r)->getPosInGame() + tide::Vec2(0, 275));

    harness.advance(0.5);
    for (const auto& bubble : round->getBubbleList()) {
        EXPECT_EQ(bubble->getPosition(), bubble->getPosInGame());
        EXPECT_TRUE(bubble->hasIdleFace());
    }
    // Row 12 is now plain: the next push brings a shifted row over it.
    EXPECT_FALSE(round->topBubbleShouldGap(round->getCellGrid()));
    round->bubbleShakeCall();
    for (int c = 0; c < kBoardColumns; ++c) {
        ASSERT_NE(at(c, 12), nullptr);
        EXPECT_TRUE(at(c, 12)->getBubbleHasGap());
        EXPECT_EQ(at(c, 12)->getPosInGame(), tide::Vec2(90 + 55.0f * c, 870));
        EXPECT_FALSE(at(c, 11)->getBubbleHasGap());
    }
}

// The same board reached by play: a shot pops the yellow chain that held row
// 10, the all clear plays, and its refill lands under the shifted top row.
TEST_F(FiveRowRefill, AnAllClearUnderAShiftedTopRowRefillsAlternatingRows) {
    startRound();
    clearBoard();
    for (int c = 0; c < kBoardColumns; ++c) round->addBubbleToCell(3, c, 12, true);
    round->addBubbleToCell(1, 5, 11, false);
    round->addBubbleToCell(1, 5, 10, true);
    std::vector<tide::RefPtr<BubbleSprite>> top;
    for (int c = 0; c < kBoardColumns; ++c) top.emplace_back(at(c, 12));
    loadShooter(1);
    shootAt({350, 600});
    flyUntilSettled();
    ASSERT_EQ(round->getAllClearCount(), 1);
    EXPECT_EQ(round->getBubbleList().size(), 10u);

    // The banner and the panda's cheer take 2.4 s, the rows 0.5 s more.
    harness.advance(3);
    EXPECT_TRUE(round->isBoardSettled());
    EXPECT_EQ(round->getBubbleList().size(), 60u);
    for (int c = 0; c < kBoardColumns; ++c) EXPECT_EQ(at(c, 7), top[c].get());
    expectRowsAlternate(7);
}

}  // namespace
}  // namespace round_test
