#include "round/BoardModel.h"

#include <gtest/gtest.h>

#include <optional>
#include <vector>

#include "round/BubbleTypes.h"

namespace {

struct Placed {
    int column, row, type;
    bool gap;
};

BoardModel boardOf(const std::vector<Placed>& placed) {
    BoardModel board;
    for (const Placed& p : placed) board.place(p.column, p.row, p.type, p.gap);
    return board;
}

// A full plain top row of `type`.
std::vector<Placed> topRow(int type) {
    std::vector<Placed> row;
    for (int c = 0; c < kBoardColumns; ++c) row.push_back({c, kTopRow, type, false});
    return row;
}

TEST(BoardModelCells, PlacingKeepsTypeGapAndRowBitsAndIgnoresCellsOutside) {
    BoardModel board;
    board.place(3, 5, 4, true);
    board.place(-1, 5, 4, false);
    board.place(3, kBoardRows, 4, false);
    EXPECT_EQ(board.at(3, 5), 4);
    EXPECT_TRUE(board.cell(3, 5).gap);
    EXPECT_EQ(board.rowBits(5), 1u << 3);
    EXPECT_EQ(board.bubbleCount(), 1);
    EXPECT_FALSE(board.occupied(-1, 5));
    EXPECT_EQ(board.centre(3, 5).x, bubbleCentre(3, 5, true).x);
    board.setBlasting(3, 5, true);
    board.place(3, 5, 2, false);  // a new bubble starts unmarked
    EXPECT_FALSE(board.cell(3, 5).blasting);
    board.clear(3, 5);
    EXPECT_EQ(board.rowBits(5), 0u);
    EXPECT_EQ(board.bubbleCount(), 0);
}

TEST(BoardModelGroups, DepthFirstInTheSearchOrderPassingOverDuckOverBubbles) {
    // Colour 3 in row 11: columns 2, 3, 4; (3, 10) below; (5, 11) is hidden
    // under a duck and would otherwise join (6, 11) to the group.
    BoardModel board = boardOf({{2, 11, 3, true},
                                {3, 11, 3, true},
                                {4, 11, 3, true},
                                {5, 11, 3, true},
                                {6, 11, 3, true},
                                {3, 10, 3, false},
                                {1, 11, 5, true}});
    board.setDuckOver(5, 11, true);
    const std::vector<CellCoord> group = board.sameColourGroup(3, 11, 3);
    // From (3, 11): left first to (2, 11), and from there on down to (3, 10)
    // before the search comes back for (4, 11) on the right.
    const std::vector<CellCoord> expected = {{3, 11}, {2, 11}, {3, 10}, {4, 11}};
    EXPECT_EQ(group, expected);
    EXPECT_EQ(board.groupAt(1, 11).size(), 1u);
    EXPECT_TRUE(board.sameColourGroup(1, 11, 3).empty());
    EXPECT_TRUE(board.groupAt(8, 8).empty());
}

struct HangCase {
    const char* name;
    std::vector<Placed> placed;
    std::vector<CellCoord> blasting;
    std::vector<CellCoord> hanging;
};

class BoardModelHanging : public ::testing::TestWithParam<HangCase> {};

TEST_P(BoardModelHanging, BubblesWithNoPathToTheTopRow) {
    const HangCase& k = GetParam();
    BoardModel board = boardOf(k.placed);
    for (const CellCoord& at : k.blasting) board.setBlasting(at.column, at.row, true);
    EXPECT_EQ(board.hangingCells(), k.hanging);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, BoardModelHanging,
    ::testing::Values(
        HangCase{"EmptyBoard", {}, {}, {}},
        HangCase{
            "ChainFromTheTop", {{3, 12, 1, false}, {3, 11, 2, true}, {3, 10, 3, false}}, {}, {}},
        HangCase{"LooseBubblesColumnByColumn",
                 {{3, 12, 1, false}, {7, 6, 2, false}, {1, 4, 2, false}, {1, 3, 2, true}},
                 {},
                 {{1, 3}, {1, 4}, {7, 6}}},
        // A bubble being popped holds nothing, and falls with the rest when
        // cut off itself (which of them falls is the round's rule).
        HangCase{"HeldOnlyThroughAPoppingBubble",
                 {{3, 12, 1, false}, {3, 11, 2, true}, {3, 10, 3, false}},
                 {{3, 11}},
                 {{3, 10}, {3, 11}}},
        // (4, 11) plain names (3, 12) among its neighbours, though (3, 12)
        // does not name it back: a bubble holds by its own neighbours.
        HangCase{
            "HeldByTheNeighboursItsOwnGapNames", {{3, 12, 1, false}, {4, 11, 2, false}}, {}, {}},
        // (4, 12) names (3, 11), but (3, 11) plain looks up to (3, 12) and (2, 12).
        HangCase{"NotHeldWhenOnlyTheOtherNamesIt",
                 {{4, 12, 1, false}, {3, 11, 2, false}},
                 {},
                 {{3, 11}}}),
    [](const ::testing::TestParamInfo<HangCase>& info) { return info.param.name; });

TEST(BoardModelSnapping, NearestFreeNeighbourWithTiesToTheEarlierAndTheOtherGapAboveAndBelow) {
    // A plain bubble at (4, 6); a shot half-way between the centres of the
    // right-down and the left-down cell: right-down comes first.
    BoardModel board = boardOf({{4, 6, 2, false}});
    const tide::Vec2 centre = bubbleCentre(4, 6, false);
    std::optional<BoardModel::Snap> snap =
        board.snapBeside({4, 6}, centre + tide::Vec2(2.5f, -kCellSpacing));
    ASSERT_TRUE(snap);
    EXPECT_EQ(snap->cell, (CellCoord{4, 5}));
    EXPECT_TRUE(snap->gap);
    EXPECT_EQ(snap->centre.x, bubbleCentre(4, 5, true).x);
    EXPECT_EQ(snap->centre.y, bubbleCentre(4, 5, true).y);
    // Taken cells are passed over; the same row keeps the bubble's gap.
    board.place(4, 5, 3, true);
    board.place(3, 5, 3, true);
    snap = board.snapBeside({4, 6}, centre + tide::Vec2(-20, -30));
    ASSERT_TRUE(snap);
    EXPECT_EQ(snap->cell, (CellCoord{3, 6}));
    EXPECT_FALSE(snap->gap);
    // Every neighbour taken: nowhere to go.
    for (const CellCoord& at : {CellCoord{3, 6}, CellCoord{5, 6}, CellCoord{3, 7}, CellCoord{4, 7}})
        board.place(at.column, at.row, 3, true);
    EXPECT_FALSE(board.snapBeside({4, 6}, centre));
    // At the board's edge only the neighbours inside count.
    const BoardModel corner = boardOf({{0, 0, 1, false}});
    snap = corner.snapBeside({0, 0}, bubbleCentre(0, 0, false) + tide::Vec2(-30, 0));
    ASSERT_TRUE(snap);
    EXPECT_EQ(snap->cell, (CellCoord{0, 1}));
}

TEST(BoardModelSnapping, TopRowTakesTheNearestFreeCellForItsGap) {
    BoardModel board;
    const tide::Vec2 shot(200, 880);
    std::optional<BoardModel::Snap> snap = board.snapToTop(shot, true);
    ASSERT_TRUE(snap);
    EXPECT_EQ(snap->cell, (CellCoord{2, kTopRow}));  // 200 is nearest 200 (gap) of 90 + 55 c
    EXPECT_TRUE(snap->gap);
    board.place(2, kTopRow, 1, true);
    snap = board.snapToTop(shot, true);
    ASSERT_TRUE(snap);
    EXPECT_EQ(snap->cell, (CellCoord{1, kTopRow}));  // 145 and 255 tie: the left one
    for (const Placed& p : topRow(1)) board.place(p.column, p.row, p.type, p.gap);
    EXPECT_FALSE(board.snapToTop(shot, false));
}

TEST(BoardModelSnapping, TopRowGapFollowsTheHighestBubbleBelowIt) {
    EXPECT_FALSE(BoardModel().topRowGap());
    // The leftmost bubble of the highest row, its row shifted the other way.
    EXPECT_TRUE(boardOf({{5, 11, 1, true}, {2, 11, 1, false}}).topRowGap());
    EXPECT_TRUE(boardOf({{0, kTopRow, 1, true}, {4, 11, 1, true}}).topRowGap());
    // Row 0 is the death row: it does not count.
    EXPECT_FALSE(boardOf({{4, 0, 1, true}}).topRowGap());
}

TEST(BoardModelContact, TheScanOrderNotTheDistanceDecides) {
    // Two bubbles in reach of the shot: the one in the lower row is farther
    // but scanned first.
    const BoardModel board = boardOf({{4, 5, 1, false}, {4, 6, 2, true}});
    const tide::Vec2 lower = board.centre(4, 5);
    const tide::Vec2 upper = board.centre(4, 6);
    const tide::Vec2 shot = lower + (upper - lower) * 0.6f;
    EXPECT_EQ(board.contactAtRest(shot), (CellCoord{4, 5}));
    EXPECT_FALSE(board.contactAtRest(lower + tide::Vec2(0, -kContactDistance - 1)));
    EXPECT_EQ(board.contactAtRest(lower + tide::Vec2(0, -kContactDistance)), (CellCoord{4, 5}));
    // Where bubbles are drawn decides, not their cells: the lower one
    // knocked away leaves only the upper one in reach.
    const std::optional<CellCoord> drawn = findContact(shot, [&](int c, int r, tide::Vec2& at) {
        at = c == 4 && r == 5 ? lower + tide::Vec2(0, -30) : board.centre(c, r);
        return board.occupied(c, r);
    });
    EXPECT_EQ(drawn, (CellCoord{4, 6}));
}

}  // namespace

namespace {

TEST(BoardModelBombs, ReachIsTheRadiusOnRestingCentresWithTheDuckAndWhatItHidesShielded) {
    BoardModel board = boardOf({{4, 6, kBombBubble, false},
                                {6, 6, 1, false},  // 110 away
                                {7, 6, 2, false},  // 165 away
                                {4, 8, 3, false},  // 110 straight up
                                {4, 7, 4, true},   // the shifted row above, half a cell over
                                {6, 7, 5, true},   // 140 across
                                {2, 4, 6, false},  // 155 on the diagonal
                                {4, 4, 8, false},
                                {3, 6, kDuckBubble, false},
                                {5, 6, 2, false}});
    board.setDuckOver(5, 6, true);
    EXPECT_EQ(board.bombReach(4, 6),
              (std::vector<CellCoord>{{4, 4}, {4, 6}, {4, 7}, {4, 8}, {6, 6}}));
}

}  // namespace
