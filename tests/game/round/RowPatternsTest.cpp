/*
 * Pins down how rows get harder as a round goes on: which row pattern is drawn at a given second,
 * how many colours a random bubble may have, and how the wait between rows shrinks. The time
 * tables put cases on both sides of each step, so a moved boundary fails by name. Tests that draw
 * build their own engine harness and seed its random generator first, because the row functions
 * draw from that engine; this makes every run repeat the same draws.
 */
#include "round/RowPatterns.h"

#include <gtest/gtest.h>

#include <set>

#include "support/CaseName.h"
#include "support/EngineHarness.h"

namespace {

struct PatternCase {
    float seconds;
    // Exactly the patterns that must turn up; a single entry means there is no choice at that
    // time.
    std::set<int> patterns;
};

class RowPatternByTime : public ::testing::TestWithParam<PatternCase> {};

TEST_P(RowPatternByTime, DrawsEvenlyFromTheTwoPatternsOfItsTime) {
    tide::test::EngineHarness harness;
    harness.engine().random().seed(11);
    std::set<int> seen;
    // With two equally likely patterns, 200 draws make missing one practically impossible, so the
    // set comparison below can demand both.
    for (int i = 0; i < 200; ++i) {
        const int pattern = chooseRowPattern(GetParam().seconds);
        EXPECT_TRUE(GetParam().patterns.count(pattern)) << "pattern " << pattern;
        seen.insert(pattern);
    }
    EXPECT_EQ(seen, GetParam().patterns);
}

INSTANTIATE_TEST_SUITE_P(
    Table, RowPatternByTime,
    ::testing::Values(PatternCase{0, {0, 1}}, PatternCase{10, {0, 1}}, PatternCase{10.5f, {3, 4}},
                      PatternCase{11, {3, 4}}, PatternCase{15, {3, 4}}, PatternCase{16, {6, 7}},
                      PatternCase{25, {6, 7}}, PatternCase{26, {9, 10}}, PatternCase{30, {9, 10}},
                      PatternCase{31, {12, 13}}, PatternCase{40, {12, 13}}, PatternCase{41, {14}},
                      PatternCase{120, {14}}),
    [](const auto& info) { return tide::test::caseName("Second", info.param.seconds); });

TEST(RowPatterns, LateRowsDrawNothingForThePattern) {
    tide::test::EngineHarness harness;
    harness.engine().random().seed(3);
    // Any draw would move the generator's state, so an equal state afterwards proves that none was
    // made.
    const uint64_t before = harness.engine().random().state();
    EXPECT_EQ(chooseRowPattern(41), 14);
    EXPECT_EQ(harness.engine().random().state(), before);
}

struct ColourCase {
    float seconds;
    // Exclusive: a bound of 3 allows colours 1 and 2.
    int bound;
};

class ColourByTime : public ::testing::TestWithParam<ColourCase> {};

TEST_P(ColourByTime, RandomColoursRunFromOneToBelowTheBound) {
    EXPECT_EQ(colourBoundAt(GetParam().seconds), GetParam().bound);
    tide::test::EngineHarness harness;
    harness.engine().random().seed(5);
    std::set<int> seen;
    // The widest case has eight colours, and 400 draws are ample to see each of them.
    for (int i = 0; i < 400; ++i) seen.insert(randomColourAt(GetParam().seconds));
    std::set<int> expected;
    for (int colour = 1; colour < GetParam().bound; ++colour) expected.insert(colour);
    EXPECT_EQ(seen, expected);
}

INSTANTIATE_TEST_SUITE_P(
    Table, ColourByTime,
    ::testing::Values(ColourCase{0, 3}, ColourCase{15, 3}, ColourCase{15.5f, 4}, ColourCase{30, 4},
                      ColourCase{31, 5}, ColourCase{50, 5}, ColourCase{51, 6}, ColourCase{75, 6},
                      ColourCase{76, 7}, ColourCase{110, 7}, ColourCase{111, 8}, ColourCase{119, 8},
                      ColourCase{120, 9}),
    [](const auto& info) { return tide::test::caseName("Second", info.param.seconds); });

TEST(RowPatterns, FixedEntriesStandAndZeroEntriesAreRandomByTime) {
    tide::test::EngineHarness harness;
    harness.engine().random().seed(9);
    // Pattern 12 at 41 s: fixed colours where given, a colour 1 to 4 in column 4.
    const RowPattern& pattern = rowPattern(12);
    for (int c = 0; c < 10; ++c) {
        const int type = rowBubbleType(12, c, 41);
        if (pattern[c] != 0)
            EXPECT_EQ(type, pattern[c]) << "column " << c;
        else
            EXPECT_TRUE(type >= 1 && type <= 4) << "column " << c;
    }
    // Past 40 s every column of a row is a random colour from 1 to 4.
    for (int i = 0; i < 50; ++i)
        for (int c = 0; c < 10; ++c) {
            // At 41 s the pattern is 14 without a draw, and the colour bound of 5 gives 1 to 4.
            const int type = rowBubbleType(chooseRowPattern(41), c, 41);
            EXPECT_TRUE(type >= 1 && type <= 4);
        }
}

TEST(RowPatterns, AnIndexOutsideTheTableIsAllRandom) {
    for (int entry : rowPattern(-1)) EXPECT_EQ(entry, 0);
    for (int entry : rowPattern(15)) EXPECT_EQ(entry, 0);
}

TEST(RowInterval, ShortensByAFifthOfASecondAndStaysAtThree) {
    // The wait is 9 - 0.2 * ticks, never below 3: 29 ticks give 9 - 5.8 = 3.2, while 31 would give
    // 2.8 and stay at 3.
    const std::pair<int, float> table[] = {{0, 9.0f},  {1, 8.8f},  {2, 8.6f},  {15, 6.0f},
                                           {29, 3.2f}, {30, 3.0f}, {31, 3.0f}, {500, 3.0f}};
    for (const auto& [ticks, seconds] : table)
        EXPECT_NEAR(rowIntervalAfter(ticks), seconds, 1e-5) << ticks << " ticks";
}

}  // namespace
