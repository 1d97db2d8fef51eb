/*
 * Pins the points formula with a table, then through the round's own combo, and checks the pet's
 * raise. The table's points per bubble follow 90 + 30 * combo + 2 * combo * (size - 3), except
 * that combo 0 gives nothing.
 */
#include "round/ScoreFormula.h"

#include <gtest/gtest.h>

#include "round/GameData.h"
#include "support/CaseName.h"

namespace {

struct PointsCase {
    int combo;
    int groupSize;
    int points;
};

class PointsPerBubble : public ::testing::TestWithParam<PointsCase> {};

TEST_P(PointsPerBubble, GrowWithComboAndGroupSize) {
    EXPECT_EQ(pointsPerBubble(GetParam().groupSize, GetParam().combo), GetParam().points);
}

INSTANTIATE_TEST_SUITE_P(
    Table, PointsPerBubble,
    ::testing::Values(PointsCase{1, 3, 120}, PointsCase{1, 4, 122}, PointsCase{1, 6, 126},
                      PointsCase{2, 3, 150}, PointsCase{2, 4, 154}, PointsCase{2, 5, 158},
                      PointsCase{2, 6, 162}, PointsCase{3, 3, 180}, PointsCase{3, 4, 186},
                      PointsCase{3, 6, 198},
                      // One bubble (a power sweep) and no combo at all.
                      PointsCase{1, 1, 116}, PointsCase{0, 3, 0}, PointsCase{0, 5, 0}),
    [](const auto& info) {
        return tide::test::caseName("Combo", info.param.combo, "Group", info.param.groupSize);
    });

TEST(CalculateScore, UsesTheRoundsCurrentComboValue) {
    // The round data outlives a single test, so it is reset before and after: a combo left raised
    // here would change the scores a later test sees.
    GameData::resetForTests();
    GameData* data = GameData::createGameData();
    EXPECT_EQ(calculateScore(3), 120);
    data->setCombomValueAdd();
    EXPECT_EQ(calculateScore(3), 150);
    EXPECT_EQ(5 * calculateScore(5), 790);
    data->setCombomCountClear();
    EXPECT_EQ(calculateScore(3), 120);
    GameData::resetForTests();
}

TEST(RaiseByMultiple, TruncatesTheRaisedPoints) {
    // A level-1 pet multiplies by 6.5: 7.5 times in all.
    EXPECT_EQ(raiseByMultiple(360, 6.5f), 2700);
    // 125 + 125 * 6.5 is 937.5, cut to 937; a multiple of 0 adds nothing.
    EXPECT_EQ(raiseByMultiple(125, 6.5f), 937);
    EXPECT_EQ(raiseByMultiple(120, 0), 120);
}

}  // namespace
