/*
 * Tests expandEntry, which turns one JSON entry with a "for" object into the list of entries it
 * stands for. Two helpers wrap the calls that must succeed and those that must fail, so the tests
 * compare just the expanded entries or the error text. Loop values come as ranges, as lists
 * written in place and as shared lists named with @.
 */
#include "tools/assetgen/Template.h"

#include <gtest/gtest.h>

namespace assetgen {
namespace {

// EXPECT_TRUE reports a failure but doesn't stop, so the result may be short or empty; callers
// ASSERT its size before they index it.
std::vector<Json> expand(const char* entry, const char* lists = "{}") {
    std::vector<Json> out;
    std::string error;
    EXPECT_TRUE(expandEntry(Json::parse(entry), Json::parse(lists), out, error)) << error;
    return out;
}

// Passes no shared lists, so an @ name is bound to be unknown here.
std::string expandError(const char* entry) {
    std::vector<Json> out;
    std::string error;
    EXPECT_FALSE(expandEntry(Json::parse(entry), Json::object(), out, error));
    return error;
}

TEST(TemplateTest, EntryWithoutLoopComesBackAsItIs) {
    auto out = expand(R"({"name": "duck.png", "size": [210, 210]})");
    ASSERT_EQ(out.size(), 1u);
    EXPECT_EQ(out[0]["name"], "duck.png");
    EXPECT_EQ(out[0]["size"][0], 210);
}

TEST(TemplateTest, RangesAreInclusiveAndPaddingFormatsNumbers) {
    // The 02 pads with zeros to two digits: 9 becomes b09, while 11 already fills the width.
    auto out = expand(R"({"name": "b{i:02}.png", "for": {"i": "9..11"}})");
    ASSERT_EQ(out.size(), 3u);
    EXPECT_EQ(out[0]["name"], "b09.png");
    EXPECT_EQ(out[2]["name"], "b11.png");
    EXPECT_FALSE(out[0].contains("for"));
}

// Nested loops run the first variable slowest; a whole-string placeholder
// keeps the value's type, so sizes and frame numbers stay numbers.
TEST(TemplateTest, NestedLoopsKeepTypesOfWholePlaceholders) {
    auto out = expand(
        R"({"name": "{t.n}{f}.png", "for": {"t": [{"n": 1, "w": 60}, {"n": 14, "w": 60}], "f": "0..1"},
                          "size": ["{t.w}", 60], "draw": {"frame": "{f}", "label": "f{f}"}})");
    // 2 values of t times 2 of f give the order 1/0, 1/1, 14/0, 14/1, so the third name joins 14
    // and 0 to 140.
    ASSERT_EQ(out.size(), 4u);
    EXPECT_EQ(out[0]["name"], "10.png");
    EXPECT_EQ(out[1]["name"], "11.png");
    EXPECT_EQ(out[2]["name"], "140.png");
    EXPECT_TRUE(out[3]["size"][0].is_number_integer());
    EXPECT_TRUE(out[3]["draw"]["frame"].is_number_integer());
    EXPECT_EQ(out[3]["draw"]["label"], "f1");
}

TEST(TemplateTest, RangeBoundsMayUseEarlierVariablesAndListsAreShared) {
    auto out =
        expand(R"({"name": "p{p.type}/a{i}.png", "for": {"p": "@pets", "i": "1..{p.frames}"}})",
               R"({"pets": [{"type": 0, "frames": 2}, {"type": 8, "frames": 3}]})");
    // The upper bound is worked out anew for each pet: 2 + 3 = 5 entries, the last being type 8
    // with i = 3.
    ASSERT_EQ(out.size(), 5u);
    EXPECT_EQ(out[1]["name"], "p0/a2.png");
    EXPECT_EQ(out[4]["name"], "p8/a3.png");
}

TEST(TemplateTest, MistakesAreReportedNotGuessed) {
    const struct {
        const char* entry;
        const char* mentions;
    } cases[] = {
        {R"({"name": "{j}.png", "for": {"i": "1..2"}})", "unknown variable \"j\""},
        {R"({"name": "{i.x}.png", "for": {"i": [{"y": 1}]}})", "unknown variable \"i.x\""},
        {R"({"name": "{i.png", "for": {"i": "1..2"}})", "unclosed"},
        {R"({"name": "{i}.png", "for": {"i": "3..1"}})", "bad loop values"},
        {R"({"name": "{i}.png", "for": {"i": "@nowhere"}})", "no list \"nowhere\""},
        {R"({"name": "x.png", "for": {}})", "non-empty"},
    };
    for (const auto& c : cases)
        EXPECT_NE(expandError(c.entry).find(c.mentions), std::string::npos) << c.entry;
}

}  // namespace
}  // namespace assetgen
