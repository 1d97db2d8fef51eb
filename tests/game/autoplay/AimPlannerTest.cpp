#include <gtest/gtest.h>

#include <set>
#include <tuple>
#include <vector>

#include "engine/base/Random48.h"
#include "hosts/desktop/AimPlanner.h"
#include "hosts/desktop/AutoPlayScreen.h"
#include "round/BubbleSprite.h"
#include "round/ShotGeometry.h"
#include "tests/game/round/RoundFixture.h"

namespace {

const tide::Vec2 kShooter(350, 120);

// Fixture boards are written as (type, column, row) with the rows of a fresh
// round: row 12 plain, odd rows shifted.
struct Placed {
    int type, column, row;
};

std::vector<SeenBubble> seen(const std::vector<Placed>& placed) {
    std::vector<SeenBubble> bubbles;
    for (const Placed& p : placed)
        bubbles.push_back({bubbleCentre(p.column, p.row, p.row % 2 == 1), p.type});
    return bubbles;
}

AimBoard board(const std::vector<Placed>& placed) {
    return AimBoard::fromBubbles(seen(placed));
}

// A full top row of colour 2, which holds everything below it.
std::vector<Placed> topRow(int type = 2) {
    std::vector<Placed> row;
    for (int c = 0; c < kBoardColumns; ++c) row.push_back({type, c, 12});
    return row;
}

bool adjacent(const AimBoard& b, CellCoord a, CellCoord c) {
    for (const CellCoord& n : searchNeighbours(a.column, a.row, b.rowHasGap(a.row)))
        if (n == c) return true;
    return false;
}

TEST(AimPlannerAimPoint, EveryReachableDirectionIsReleasedInsideTheAimingAreaAndFliesThatWay) {
    const AimPlanner planner;
    int reachable = 0;
    for (bool leftward : {false, true}) {
        for (int degrees = 0; degrees <= 90; ++degrees) {
            const std::optional<tide::Vec2> aim = planner.aimPointFor(degrees, leftward);
            if (!aim) continue;
            ++reachable;
            EXPECT_GE(aim->x, AimPlanner::kAimLeft);
            EXPECT_LE(aim->x, AimPlanner::kAimRight);
            EXPECT_GE(aim->y, AimPlanner::kAimBottom);
            EXPECT_LE(aim->y, AimPlanner::kAimTop);
            // The round's own arithmetic turns the release into that direction.
            const ShotDirection flies = shotDirection(kShooter, *aim, kFlightStep);
            EXPECT_EQ(flies.degrees, degrees) << degrees << (leftward ? " left" : " right");
            if (degrees < 90) {
                EXPECT_EQ(flies.step.x < 0, leftward) << degrees;
            }
        }
    }
    // From about 26 degrees up on the right and 22 on the left (the shooter
    // stands right of the middle), both ways.
    EXPECT_GT(reachable, 120);
    EXPECT_FALSE(planner.aimPointFor(10, false));
    EXPECT_FALSE(planner.aimPointFor(10, true));
    EXPECT_TRUE(planner.aimPointFor(30, false));
    EXPECT_TRUE(planner.aimPointFor(25, true));
    EXPECT_EQ(planner.aimPointFor(90, false)->x, 350);
}

TEST(AimBoardReading, BubblesAreReadIntoTheirCellsEvenWhenTheyTremble) {
    std::vector<SeenBubble> bubbles = seen({{3, 4, 12}, {5, 4, 11}, {6, 0, 3}});
    bubbles[0].position = bubbles[0].position + tide::Vec2(0, 8);   // trembling
    bubbles[1].position = bubbles[1].position + tide::Vec2(-4, 3);  // knocked
    // One sliding in between two rows, one half-way between two columns.
    bubbles.push_back({tide::Vec2(335, 210 + 55 * 6.5f), 2});
    bubbles.push_back({tide::Vec2(75, 210 + 55 * 5), 2});
    const AimBoard b = AimBoard::fromBubbles(bubbles);
    EXPECT_EQ(b.at(4, 12), 3);
    EXPECT_EQ(b.at(4, 11), 5);
    EXPECT_EQ(b.at(0, 3), 6);
    EXPECT_EQ(b.bubbleCount(), 3);
    EXPECT_FALSE(b.rowHasGap(12));
    EXPECT_TRUE(b.rowHasGap(11));
}

TEST(AimBoardReading, ShiftedRowsFollowTheHighestBubble) {
    // After an odd number of pushes row 12 is the shifted one.
    const AimBoard b = AimBoard::fromBubbles({{bubbleCentre(2, 11, false), 1}});
    EXPECT_TRUE(b.rowHasGap(12));
    EXPECT_FALSE(b.rowHasGap(11));
    EXPECT_FALSE(AimBoard::fromBubbles({}).rowHasGap(12));
}

TEST(AimBoardReading, GroupsAndHangingBubbles) {
    // A 3-group of colour 4 under the top row holds a colour 5 below it.
    std::vector<Placed> placed = topRow();
    placed.push_back({4, 3, 11});
    placed.push_back({4, 4, 11});
    placed.push_back({4, 4, 10});
    placed.push_back({5, 4, 9});
    AimBoard b = board(placed);
    EXPECT_EQ(b.groupAt(4, 11).size(), 3u);
    EXPECT_TRUE(b.hangingCells().empty());
    for (const CellCoord& c : b.groupAt(4, 11)) b.set(c.column, c.row, AimBoard::kEmpty);
    ASSERT_EQ(b.hangingCells().size(), 1u);
    EXPECT_EQ(b.hangingCells()[0], (CellCoord{4, 9}));
}

TEST(AimPlannerPrediction, StraightUpOverAnEmptyBoardEndsInTheTopRowAboveTheShooter) {
    const AimPlanner planner;
    const ShotLanding landing = planner.predict(AimBoard(), *planner.aimPointFor(90, false));
    ASSERT_TRUE(landing.lands);
    EXPECT_TRUE(landing.atTop);
    // x 350 is nearest the centre of column 5 (335) in a plain top row.
    EXPECT_EQ(landing.cell, (CellCoord{5, 12}));
}

TEST(AimPlannerPrediction, AShotStopsUnderTheFirstBubbleItComesNear) {
    // A full board down to row 4: every direction ends in row 3, the first
    // free row, right under the bubble it touched.
    std::vector<Placed> placed = topRow();
    for (int r = 4; r < 12; ++r)
        for (int c = 0; c < kBoardColumns; ++c) placed.push_back({2, c, r});
    const AimBoard b = board(placed);
    const AimPlanner planner;
    for (int degrees : {30, 60, 90}) {
        const ShotLanding landing = planner.predict(b, *planner.aimPointFor(degrees, true));
        ASSERT_TRUE(landing.lands);
        EXPECT_FALSE(landing.atTop);
        EXPECT_EQ(landing.cell.row, 3) << degrees;
        EXPECT_GT(landing.frames, 0) << degrees;
    }
}

TEST(AimPlannerChoice, APerfectPlayerCompletesAReachablePair) {
    std::vector<Placed> placed = topRow();
    placed.push_back({3, 7, 11});
    placed.push_back({3, 8, 11});
    const AimBoard b = board(placed);
    const AimPlanner planner(AimSkill::perfect());
    tide::Random48 dice;
    const std::optional<AimDecision> decision = planner.decide(b, 3, 0, false, dice);
    ASSERT_TRUE(decision);
    EXPECT_FALSE(decision->swap);
    const CellCoord at = decision->shot.landing.cell;
    EXPECT_TRUE(adjacent(b, at, {7, 11}) || adjacent(b, at, {8, 11}));
    EXPECT_GE(decision->shot.value, 100);
    // The aim point really sends the shot there.
    EXPECT_EQ(planner.predict(b, decision->shot.aimPoint).cell, at);
}

TEST(AimPlannerChoice, DroppingBubblesIsWorthMoreThanAPlainPop) {
    // Two pairs of colour 3: the left one holds a long chain of colour 6
    // under it, the right one holds nothing.
    std::vector<Placed> placed = topRow();
    placed.push_back({3, 1, 11});
    placed.push_back({3, 1, 10});
    for (int r = 9; r >= 6; --r) placed.push_back({6, 1, r});
    placed.push_back({3, 7, 11});
    placed.push_back({3, 8, 11});
    const AimBoard b = board(placed);
    const AimPlanner planner(AimSkill::perfect());
    const std::vector<ShotChoice> ranked = planner.rankShots(b, 3);
    ASSERT_FALSE(ranked.empty());
    const CellCoord best = ranked.front().landing.cell;
    AimBoard after = b;
    after.set(best.column, best.row, 3);
    EXPECT_GE(after.groupAt(best.column, best.row).size(), 3u);
    EXPECT_TRUE(best.column <= 2) << best.column << "," << best.row;
}

TEST(AimPlannerChoice, AMissStaysAwayFromTheDeathLine) {
    // Colour 5 pops nowhere; a column hangs down to row 4, so a shot under it
    // would sit in row 3.
    std::vector<Placed> placed = topRow();
    for (int r = 11; r >= 4; --r) placed.push_back({2, 5, r});
    const AimBoard b = board(placed);
    const AimPlanner planner(AimSkill::perfect());
    const std::vector<ShotChoice> ranked = planner.rankShots(b, 5);
    ASSERT_FALSE(ranked.empty());
    EXPECT_GT(ranked.front().landing.cell.row, 3);
    for (const ShotChoice& c : ranked)
        if (c.landing.cell.row <= 3) {
            EXPECT_LT(c.value, ranked.front().value);
        }
}

TEST(AimPlannerChoice, SwapsWhenOnlyTheBenchColourPopsAndOnlyWhenAllowed) {
    std::vector<Placed> placed = topRow();
    placed.push_back({3, 4, 11});
    placed.push_back({3, 5, 11});
    const AimBoard b = board(placed);
    const AimPlanner planner(AimSkill::perfect());
    tide::Random48 dice;
    const std::optional<AimDecision> swap = planner.decide(b, 6, 3, true, dice);
    ASSERT_TRUE(swap);
    EXPECT_TRUE(swap->swap);
    const std::optional<AimDecision> noSwap = planner.decide(b, 6, 3, false, dice);
    ASSERT_TRUE(noSwap);
    EXPECT_FALSE(noSwap->swap);
    // Nothing to gain either way: no swap.
    const std::optional<AimDecision> even = planner.decide(b, 6, 8, true, dice);
    ASSERT_TRUE(even);
    EXPECT_FALSE(even->swap);
}

TEST(AimPlannerChoice, ABombGoesWhereItCatchesTheMost) {
    // A dense block hangs under the left of the top row; the right holds
    // only the top row.
    std::vector<Placed> placed = topRow(5);
    for (int r = 11; r >= 8; --r)
        for (int c = 0; c < 4; ++c) placed.push_back({2 + (c + r) % 3, c, r});
    const AimBoard b = board(placed);
    const AimPlanner planner(AimSkill::perfect());
    const std::vector<ShotChoice> ranked = planner.rankShots(b, kBombBubble);
    ASSERT_FALSE(ranked.empty());
    const CellCoord best = ranked.front().landing.cell;
    int caught = 0;
    for (int c = 0; c < kBoardColumns; ++c)
        for (int r = 0; r < kBoardRows; ++r)
            if (b.occupied(c, r) && b.centre(c, r).distance(b.centre(best.column, best.row)) <= 120)
                ++caught;
    EXPECT_GE(caught, 6);
    for (const ShotChoice& c : ranked) {
        if (c.landing.cell.column >= 8) {
            EXPECT_LT(c.value, ranked.front().value);
        }
    }
}

TEST(AimPlannerChoice, TheSameDiceGiveTheSameShotsAndSlipsStayPlayable) {
    std::vector<Placed> placed = topRow();
    for (int c = 0; c < kBoardColumns; ++c) placed.push_back({1 + c % 4, c, 11});
    const AimBoard b = board(placed);
    const AimPlanner casual;
    tide::Random48 first, second;
    first.seed(99);
    second.seed(99);
    std::set<std::tuple<int, bool>> directions;
    for (int i = 0; i < 40; ++i) {
        const std::optional<AimDecision> a = casual.decide(b, 1 + i % 4, 2, true, first);
        const std::optional<AimDecision> c = casual.decide(b, 1 + i % 4, 2, true, second);
        ASSERT_TRUE(a && c);
        EXPECT_EQ(a->swap, c->swap);
        EXPECT_EQ(a->shot.aimPoint, c->shot.aimPoint);
        // A slip is still a release inside the aiming area.
        EXPECT_GE(a->shot.aimPoint.y, AimPlanner::kAimBottom);
        directions.insert({a->shot.degrees, a->shot.leftward});
    }
    // A casual player does not take one shot forty times.
    EXPECT_GT(directions.size(), 3u);
}

// The player's model of the flight against the round itself: shots released
// through the touch handlers end in the cell the player foresaw, straight,
// off either wall and into the top row.
class AimPlannerAgainstTheRound : public round_test::RoundTest {
  protected:
    void buildFixtureBoard() {
        clearBoard();
        for (int c = 0; c < kBoardColumns; ++c) place(2 + 2 * (c % 2), c, 12);
        for (int c = 0; c < 9; ++c) place(4 - 2 * (c % 2), c, 11);
        for (int c = 1; c < 8; ++c) place(2 + 2 * (c % 2), c, 10);
        for (int c : {2, 3, 5, 6}) place(4, c, 9);
        place(2, 3, 8);
        place(2, 6, 8);
        place(4, 6, 7);
    }
};

TEST_F(AimPlannerAgainstTheRound, ShotsEndInTheForeseenCell) {
    startRound();
    // No pushes while the shots fly.
    round->stopAddBubblerFromTop();
    const AimPlanner planner;
    int checked = 0;
    std::set<int> columns;
    for (bool leftward : {false, true}) {
        for (int degrees = 20; degrees <= 90; degrees += 4) {
            const std::optional<tide::Vec2> aim = planner.aimPointFor(degrees, leftward);
            if (!aim) continue;
            buildFixtureBoard();
            harness.advance(0.5);
            ASSERT_TRUE(round->isShooterReady());
            loadShooter(3);
            const AutoPlayScreen screen =
                AutoPlayScreen::read(harness.engine().runner().getRunningScene());
            ASSERT_TRUE(screen.fire);
            EXPECT_EQ(screen.fire->type, 3);
            const ShotLanding foreseen = planner.predict(AimBoard::fromBubbles(screen.board), *aim);
            ASSERT_TRUE(foreseen.lands);

            shootAt(*aim);
            flyUntilSettled();
            BubbleSprite* settled = at(foreseen.cell.column, foreseen.cell.row);
            ASSERT_NE(settled, nullptr) << degrees << (leftward ? " left" : " right");
            EXPECT_EQ(settled->getBubbleType(), 3) << degrees << (leftward ? " left" : " right");
            columns.insert(foreseen.cell.column);
            ++checked;
        }
    }
    EXPECT_GT(checked, 25);
    EXPECT_GT(columns.size(), 5u);
}

}  // namespace
