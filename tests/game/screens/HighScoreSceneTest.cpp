/*
 * Runs the high-score page as the engine's scene with a stored score and looks for that score
 * among its labels.
 */
#include "screens/HighScoreScene.h"

#include <gtest/gtest.h>

#include "screens/HighScoreLayout.h"
#include "support/CaseName.h"
#include "tests/game/screens/ResultScreensFixture.h"

namespace results_test {
namespace {

struct ShownCase {
    int highScore;
    const char* text;
};

class HighScorePage : public ResultScreens, public ::testing::WithParamInterface<ShownCase> {};

TEST_P(HighScorePage, ShowsTheStoredHighScoreUnderItsTitle) {
    setProfile(1, 0, 0, GetParam().highScore);
    h.engine().runner().runWithScene(HighScoreScene::createScene());
    HighScoreScene* page = onScreen<HighScoreScene>();
    ASSERT_NE(page, nullptr);
    EXPECT_TRUE(showsLabel(page, GetParam().text));
    h.advance(1);
    EXPECT_EQ(h.engine().missingResourceCount(), 0u);
}

// The page sets one comma, before the last three digits, and no second one further left: 1234567
// reads 1234,567. Below 1000 there is none.
INSTANTIATE_TEST_SUITE_P(Numbers, HighScorePage,
                         ::testing::Values(ShownCase{999, "999"}, ShownCase{1000, "1,000"},
                                           ShownCase{1234567, "1234,567"}),
                         [](const auto& info) {
                             return tide::test::caseName("High", info.param.highScore);
                         });

}  // namespace
}  // namespace results_test
