/*
 * Checks the number formatting and the random helpers through their results. The random tests
 * first build an engine harness and seed its generator, because the free functions draw from that
 * engine; a fixed seed makes each run repeat the same numbers. Ranges are half-open throughout:
 * the lower bound can come up and the upper one cannot.
 */
#include <gtest/gtest.h>

#include <map>
#include <string>

#include "support/CaseName.h"
#include "support/EngineHarness.h"
#include "ui/NumberText.h"
#include "ui/RandomHelpers.h"

namespace {

struct CommaCase {
    int n;
    const char* text;
};

class CommaText : public ::testing::TestWithParam<CommaCase> {};

TEST_P(CommaText, OneSeparatorAtTheThousands) {
    EXPECT_EQ(insertCommaToNum(GetParam().n), GetParam().text);
}

// The thousands get one separator and higher groups get none, so 1234567 reads "1234,567".
INSTANTIATE_TEST_SUITE_P(Table, CommaText,
                         ::testing::Values(CommaCase{0, "0"}, CommaCase{999, "999"},
                                           CommaCase{1000, "1,000"}, CommaCase{2500, "2,500"},
                                           CommaCase{10005, "10,005"},
                                           CommaCase{1234567, "1234,567"}, CommaCase{-5, "-5"}),
                         [](const auto& info) {
                             return tide::test::caseName("Number", info.param.n);
                         });

TEST(CommaText, EarlierResultIsNotOverwrittenByTheNextCall) {
    const std::string first = insertCommaToNum(1500);
    const std::string second = insertCommaToNum(42);
    EXPECT_EQ(first, "1,500");
    EXPECT_EQ(second, "42");
}

struct RangeCase {
    int a, b;
};

class RandFromTo : public ::testing::TestWithParam<RangeCase> {};

TEST_P(RandFromTo, StaysInRangeAndReachesEveryValueEvenly) {
    tide::test::EngineHarness h;
    h.engine().random().seed(20261223);
    const auto [a, b] = GetParam();
    std::map<int, int> seen;
    const int draws = 6000;
    for (int i = 0; i < draws; ++i) ++seen[randfromto(a, b)];
    // The map is ordered by key, so its first and last entries are the smallest and largest values
    // drawn. For {3, 5} these are 3 and 4, each expected 3000 times, give or take 450.
    EXPECT_EQ(seen.begin()->first, a);
    EXPECT_EQ(seen.rbegin()->first, b - 1);
    EXPECT_EQ(static_cast<int>(seen.size()), b - a);
    const double expected = double(draws) / (b - a);
    for (auto [value, count] : seen) EXPECT_NEAR(count, expected, expected * 0.15) << value;
}

INSTANTIATE_TEST_SUITE_P(Table, RandFromTo,
                         ::testing::Values(RangeCase{3, 5}, RangeCase{0, 2}, RangeCase{3, 12},
                                           RangeCase{-4, 4}),
                         [](const auto& info) {
                             return tide::test::caseName("From", info.param.a, "To", info.param.b);
                         });

TEST(RandFromTo, SameSeedSameSequenceAsTheCLibrary) {
    tide::test::EngineHarness h;
    h.engine().random().seed(77);
    srand48(77);
    // The two generators are drawn from in turn, so this holds only while the engine's draws leave
    // the state behind lrand48 alone.
    for (int i = 0; i < 20; ++i) EXPECT_EQ(randfromto(0, 1000), int(lrand48() % 1000));
}

TEST(RandomBetweenFloat, HalfOpenRange) {
    tide::test::EngineHarness h;
    h.engine().random().seed(5);
    for (int i = 0; i < 1000; ++i) {
        const float v = randomBetweenFloat(0.5f, 1.5f);
        EXPECT_GE(v, 0.5f);
        EXPECT_LT(v, 1.5f);
    }
}

}  // namespace
