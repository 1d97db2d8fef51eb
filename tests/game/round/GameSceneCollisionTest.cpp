#include <gtest/gtest.h>

#include "support/CaseName.h"
#include "tests/game/round/RoundFixture.h"

namespace round_test {
namespace {

using Cells = std::vector<std::pair<int, int>>;

class GameSceneCollision : public RoundTest {
  protected:
    // Rows 7 to 12 full, so whatever settles below row 7 is held to the top.
    void holdFromTheTop(int type) {
        for (int r = 7; r <= 12; ++r) fillRow(type, r);
    }

    // Fires a bubble of `type` and lets it be at `where` on its first frame.
    void shotAt(int type, tide::Vec2 where, tide::Vec2 target = {350, 600}) {
        loadShooter(type);
        ASSERT_NE(launchFrom(where, target), nullptr);
        harness.frames(1);
    }
};

TEST_F(GameSceneCollision, TheLowerRowWinsWhateverTheDistances) {
    startRound();
    clearBoard();
    // (4, 3) is closed in on all sides; (4, 4) above it is nearer to the shot
    // and has free cells around it, but row 3 is scanned first.
    for (int c : {3, 4, 5}) place(2, c, 3);
    for (int c : {4, 5}) place(2, c, 4);
    for (int c : {4, 5}) place(2, c, 2);
    const size_t bubbles = round->getBubbleList().size();
    data()->setCombomValueAdd();
    round->setPopStreak(2);

    shotAt(3, {300, 420});
    ASSERT_EQ(round->getFlyingBubble(), nullptr);
    EXPECT_FALSE(round->isShotInFlight());
    // Around (4, 3) nothing is free: the shot is lost like a miss.
    EXPECT_EQ(round->getBubbleList().size(), bubbles);
    for (auto [c, r] : Cells{{3, 4}, {3, 5}, {4, 5}}) EXPECT_EQ(at(c, r), nullptr);
    EXPECT_EQ(round->getPopStreak(), 0);
    EXPECT_EQ(data()->getCombomValue(), 1);
    EXPECT_EQ(countPlayed("effect/android/bubble_stick.ogg"), 1);
    // The shooter is refilled and ready again.
    harness.advance(0.4);
    EXPECT_TRUE(round->isShooterReady());
    EXPECT_NE(round->getFireSprite(), nullptr);
}

TEST_F(GameSceneCollision, WithEveryNeighbourTakenTheShotIsAMissAndTheShooterRefills) {
    startRound();
    clearBoard();
    place(2, 4, 6);
    for (auto [c, r] : Cells{{3, 6}, {5, 6}, {3, 7}, {4, 7}, {4, 5}, {3, 5}}) place(2, c, r);
    const size_t bubbles = round->getBubbleList().size();
    shotAt(3, bubbleCentre(4, 6, false));
    EXPECT_EQ(round->getFlyingBubble(), nullptr);
    EXPECT_FALSE(round->isShotInFlight());
    EXPECT_EQ(round->getBubbleList().size(), bubbles);
    EXPECT_FALSE(round->isShooterReady());
    harness.advance(0.4);
    EXPECT_TRUE(round->isShooterReady());
}

struct TieCase {
    float x;
    int column;
    int row;
};

class SnapTie : public GameSceneCollision, public ::testing::WithParamInterface<TieCase> {};

TEST_P(SnapTie, TheNearestFreeNeighbourWinsAndEqualDistancesGoToTheEarlierOne) {
    startRound();
    clearBoard();
    holdFromTheTop(3);
    place(2, 4, 6);
    // From below and to the right of (4, 6): (4, 5) at (310, 485) and (3, 5)
    // at (255, 485) lie equally far from x 282.5.
    shotAt(4, {GetParam().x, 495});
    BubbleSprite* settled = at(GetParam().column, GetParam().row);
    ASSERT_NE(settled, nullptr);
    EXPECT_EQ(settled->getBubbleType(), 4);
    EXPECT_TRUE(settled->getBubbleHasGap());
    EXPECT_EQ(settled->getPosition(), bubbleCentre(GetParam().column, 5, true));
    EXPECT_EQ(settled->getPosInGame(), settled->getPosition());
    EXPECT_EQ(round->getBubbleList().back().get(), settled);
    // A settled shot gets no idle face.
    EXPECT_FALSE(settled->hasIdleFace());
    EXPECT_EQ(at(GetParam().column == 4 ? 3 : 4, 5), nullptr);
}

INSTANTIATE_TEST_SUITE_P(Table, SnapTie,
                         ::testing::Values(TieCase{282.5f, 4, 5}, TieCase{282, 3, 5},
                                           TieCase{283, 4, 5}),
                         [](const auto& info) { return tide::test::caseName("X", info.param.x); });

struct TopCase {
    bool shifted;
    float x;
    int column;
};

class TopRowSnap : public GameSceneCollision, public ::testing::WithParamInterface<TopCase> {};

TEST_P(TopRowSnap, AShotPastRow12TakesTheNearestFreeTopCellLowerColumnOnTies) {
    startRound();
    clearBoard();
    // A plain row 11 (far from the shot) makes row 12 shifted; the left
    // column keeps row 10 held, so the board is not cleared.
    if (GetParam().shifted) round->addBubbleToCell(2, 0, 11, false);
    holdRowTen(round, GetParam().shifted);
    ASSERT_EQ(round->topBubbleShouldGap(round->getCellGrid()), GetParam().shifted);
    shotAt(3, {GetParam().x, 875});
    EXPECT_FALSE(round->isShotInFlight());
    BubbleSprite* settled = at(GetParam().column, 12);
    ASSERT_NE(settled, nullptr);
    EXPECT_EQ(settled->getBubbleType(), 3);
    EXPECT_EQ(settled->getBubbleHasGap(), GetParam().shifted);
    EXPECT_EQ(settled->getPosition(), bubbleCentre(GetParam().column, 12, GetParam().shifted));
}

INSTANTIATE_TEST_SUITE_P(Table, TopRowSnap,
                         ::testing::Values(TopCase{false, 300, 4}, TopCase{false, 307.5f, 4},
                                           TopCase{false, 308, 5}, TopCase{false, 200, 3},
                                           TopCase{true, 300, 4}, TopCase{true, 337.5f, 4},
                                           TopCase{true, 338, 5}, TopCase{true, 550, 8}),
                         [](const auto& info) {
                             return tide::test::caseName(info.param.shifted ? "Shifted" : "Plain",
                                                         "X", info.param.x);
                         });

TEST_F(GameSceneCollision, TheTopSnapSkipsTakenCells) {
    startRound();
    clearBoard();
    holdRowTen(round);
    place(2, 4, 12);
    // Too far above (4, 12) to touch it, nearest to its cell.
    shotAt(3, {285, 925});
    EXPECT_NE(at(5, 12), nullptr);
    EXPECT_EQ(at(5, 12)->getBubbleType(), 3);
}

TEST_F(GameSceneCollision, AFullTopRowStillGivesTheShotACell) {
    startRound();
    clearBoard();
    fillRow(2, 12);
    holdRowTen(round);
    const size_t bubbles = round->getBubbleList().size();
    // 62 and more from every top bubble: it passes the row and reaches the top.
    shotAt(3, {350, 930});
    EXPECT_FALSE(round->isShotInFlight());
    EXPECT_EQ(round->getFlyingBubble(), nullptr);
    ASSERT_EQ(round->getBubbleList().size(), bubbles + 1);
    // Taken as touching the nearest top bubble, (5, 12), it goes to the free
    // cell around it nearest to the shot.
    ASSERT_NE(at(5, 11), nullptr);
    EXPECT_EQ(at(5, 11)->getBubbleType(), 3);
}

TEST_F(GameSceneCollision, AfterTheGameOverStepShotsPassThroughToTheTop) {
    startRound();
    clearBoard();
    holdRowTen(round);
    for (int r = 3; r <= 8; ++r) place(2, 5, r);
    round->setGameOverBlock(true);
    loadShooter(3);
    shootAt({350, 600});
    flyUntilSettled();
    // It went straight up through column 5 and into the top row.
    ASSERT_NE(at(5, 12), nullptr);
    EXPECT_EQ(at(5, 12)->getBubbleType(), 3);
    EXPECT_EQ(countPlayed("effect/android/bubble_stick.ogg"), 0);
}

TEST_F(GameSceneCollision, ClosestFreeCellPrefersStrictlyNearerAndEarlierOnTies) {
    startRound();
    clearBoard();
    CellParent* grid = round->getCellGrid();
    std::vector<BubbleCell*> cells;
    for (int c = 0; c < 4; ++c) cells.push_back(grid->getCell(c, 5));
    auto point = [&](int i, float x, float y) { cells[i]->setCellPoint({x, y}); };
    point(0, 10, 0);
    point(1, 0, 5);
    point(2, 5, 0);
    point(3, 0, -5);
    EXPECT_EQ(round->getClosestCellWithOutBubble(cells, {0, 0}), 1);
    place(1, 1, 5);
    EXPECT_EQ(round->getClosestCellWithOutBubble(cells, {0, 0}), 2);
    place(1, 2, 5);
    EXPECT_EQ(round->getClosestCellWithOutBubble(cells, {0, 0}), 3);
    place(1, 3, 5);
    place(1, 0, 5);
    EXPECT_EQ(round->getClosestCellWithOutBubble(cells, {0, 0}), -1);
    EXPECT_EQ(round->getClosestCellWithOutBubble({}, {0, 0}), -1);
}

TEST_F(GameSceneCollision, ASettlingBubbleKnocksItsNeighboursAwayAndBack) {
    startRound();
    clearBoard();
    holdFromTheTop(3);
    BubbleSprite* neighbour = place(2, 4, 6);
    shotAt(4, {282.5f, 495});
    // (4, 6) lies up and to the left of (4, 5): angle 120, pushed by (-4, 6.93).
    ASSERT_NE(neighbour->getActionByTag(kKnockBackActionTag), nullptr);
    harness.advance(0.1);
    EXPECT_LT(neighbour->getPositionX(), 277);
    EXPECT_GT(neighbour->getPositionY(), 546);
    harness.advance(0.2);
    EXPECT_EQ(neighbour->getActionByTag(kKnockBackActionTag), nullptr);
    EXPECT_NEAR(neighbour->getPositionX(), 280, 0.01);
    EXPECT_NEAR(neighbour->getPositionY(), 540, 0.01);
}

}  // namespace
}  // namespace round_test
