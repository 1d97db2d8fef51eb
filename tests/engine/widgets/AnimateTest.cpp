/*
 * Checks how a printf-style format and a first-to-last range become a list of names, and how
 * animations are built from such a list. Two parameterised suites hand good and bad formats to
 * Animation::numberedNames while a WarningLog is alive, so that the reports can be counted. The
 * fixture after them goes one step up: it builds animations from picture files or from frames in
 * the engine's cache, and reads the missing resource count to see what was asked for in vain.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/widgets/Animate.h"
#include "support/CaseName.h"
#include "support/EngineHarness.h"
#include "support/TempAssets.h"
#include "support/WarningLog.h"

namespace tide {
namespace {

using Names = std::vector<std::string>;

struct NumberedCase {
    const char* format;
    int first;
    int last;
    Names names;
};

class NumberedNames : public ::testing::TestWithParam<NumberedCase> {};

TEST_P(NumberedNames, GivesOneNameANumberInTurn) {
    const NumberedCase& c = GetParam();
    // The log has to be alive before the call: a good format, even over an empty range, must leave
    // it empty.
    test::WarningLog log;
    EXPECT_EQ(Animation::numberedNames(c.format, c.first, c.last), c.names);
    EXPECT_TRUE(log.empty());
}

// Both ends of the range count: 9 to 11 with "%02d" gives b09, b10 and b11. Digits before the
// percent sign are plain text, so "100%02d" with 2 gives 10002.
INSTANTIATE_TEST_SUITE_P(
    Formats, NumberedNames,
    ::testing::Values(
        NumberedCase{
            "gold/gold%d.png", 1, 3, {"gold/gold1.png", "gold/gold2.png", "gold/gold3.png"}},
        NumberedCase{"b%02d.png", 9, 11, {"b09.png", "b10.png", "b11.png"}},
        NumberedCase{"100%02d.png", 2, 2, {"10002.png"}},
        NumberedCase{"7%i.png", 0, 1, {"70.png", "71.png"}},
        NumberedCase{"%d%%.png", 5, 5, {"5%.png"}}, NumberedCase{"%-3d|", 4, 4, {"4  |"}},
        NumberedCase{"n%.3d", 7, 7, {"n007"}}, NumberedCase{"%d", -1, 1, {"-1", "0", "1"}},
        // An empty range is no mistake.
        NumberedCase{"f%d.png", 3, 2, {}}),
    [](const auto& info) { return test::caseName("Format", info.param.format); });

// Formats printf could not be given one int for: no names, one error line each.
class BadNumberedFormat : public ::testing::TestWithParam<const char*> {};

TEST_P(BadNumberedFormat, GivesNoNamesAndSaysSo) {
    test::WarningLog log;
    EXPECT_EQ(Animation::numberedNames(GetParam(), 1, 3), Names{});
    // One report for the whole call, although the range holds three numbers.
    EXPECT_EQ(log.size(), 1u);
}

// "%%d.png" belongs here because "%%" is an escaped percent sign, which leaves a plain d and no
// conversion at all.
INSTANTIATE_TEST_SUITE_P(Formats, BadNumberedFormat,
                         ::testing::Values("plain.png", "%s.png", "%d%d.png", "%ld.png", "%f.png",
                                           "%*d.png", "frame%", "%%d.png", ""),
                         [](const auto& info) {
                             return test::caseName("Format", info.index, info.param);
                         });

// The format is a single int conversion, but each name would be 5000 characters wide. The call
// gives up the whole list with one report, not one per number.
TEST(NumberedNamesLength, ANameTooLongToMakeGivesNoNames) {
    test::WarningLog log;
    EXPECT_EQ(Animation::numberedNames("%5000d", 1, 2), Names{});
    EXPECT_EQ(log.size(), 1u);
}

class NumberedAnimation : public ::testing::Test {
  protected:
    test::EngineHarness h;
    test::TempAssets assets;
};

TEST_F(NumberedAnimation, FilesInTheirOrderAMissingOneCountedAndSkipped) {
    assets.picture("spin/s1.png", 10, 10);
    assets.picture("spin/s3.png", 30, 10);
    // There is no spin/s2.png, so three names give two frames, and s3 moves up to index 1.
    Animation* animation = Animation::createWithNumberedFiles("spin/s%d.png", 1, 3, 0.1f, 2);
    ASSERT_NE(animation, nullptr);
    ASSERT_EQ(animation->getFrames().size(), 2u);
    EXPECT_EQ(animation->getFrames()[0]->texture()->name(), "spin/s1.png");
    EXPECT_EQ(animation->getFrames()[1]->texture()->name(), "spin/s3.png");
    EXPECT_FLOAT_EQ(animation->getDelayPerUnit(), 0.1f);
    EXPECT_EQ(animation->getLoops(), 2u);
    EXPECT_EQ(h.engine().missingResourceCount(), 1u);
}

TEST_F(NumberedAnimation, FrameNamesFromTheCache) {
    assets.frameSheet(
        "pop.plist", "pop.png",
        {{"b01.png", Size(10, 10)}, {"b02.png", Size(20, 10)}, {"b03.png", Size(30, 10)}});
    // The sheet has to be in the cache first, since the animation looks its frames up there by
    // name.
    ASSERT_TRUE(h.engine().frames().addSpriteFramesWithFile("pop.plist", "pop.png"));
    Animation* animation = Animation::createWithNumberedFrameNames("b%02d.png", 2, 3, 0.05f);
    ASSERT_NE(animation, nullptr);
    ASSERT_EQ(animation->getFrames().size(), 2u);
    // Pointers are compared: the animation shares the cached frame and makes no copy of it.
    EXPECT_EQ(animation->getFrames()[0].get(), h.engine().frames().spriteFrameByName("b02.png"));
    EXPECT_EQ(animation->getFrames()[1].get(), h.engine().frames().spriteFrameByName("b03.png"));
    EXPECT_EQ(h.engine().missingResourceCount(), 0u);
}

TEST_F(NumberedAnimation, ABadFormatGivesAnAnimationWithoutFramesAndAsksForNothing) {
    test::WarningLog log;
    Animation* animation = Animation::createWithNumberedFiles("spin/%s.png", 1, 3, 0.1f);
    ASSERT_NE(animation, nullptr);
    EXPECT_TRUE(animation->getFrames().empty());
    // Zero missing resources shows that no file was looked for under a half-made name.
    EXPECT_EQ(h.engine().missingResourceCount(), 0u);
    EXPECT_FALSE(log.empty());
}

}  // namespace
}  // namespace tide
