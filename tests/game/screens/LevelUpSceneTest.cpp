/*
 * Runs the level-up and high-score pages as the engine's scene, on a profile set beforehand, and
 * checks what they show, report and release. The pages form a chain driven by the profile's two
 * need flags: closing the level-up page leads to the high-score page while that one is needed, and
 * from there to the menu. The flags must therefore be set before a page is closed.
 */
#include "screens/LevelUpScene.h"

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <string>

#include "engine/widgets/Menu.h"
#include "platform/AnalyticsRecorder.h"
#include "platform/TalkingGameManager.h"
#include "screens/CelebrationLayout.h"
#include "screens/HighScoreScene.h"
#include "screens/LevelUpLayout.h"
#include "screens/MenuScene.h"
#include "support/CaseName.h"
#include "tests/game/screens/ResultScreensFixture.h"

namespace results_test {
namespace {

struct LevelCase {
    int level;
    const char* percent;
};

class LevelUpPage : public ResultScreens, public ::testing::WithParamInterface<LevelCase> {};

TEST_P(LevelUpPage, ShowsTheNewLevelItsGoldAndItsScoreBonusAndReportsTheLevel) {
    const LevelCase& c = GetParam();
    setProfile(c.level, 0, 0, 0);
    TalkingGameManager::getInstance()->setAccount();
    // Emptied after the account is set and before the page is created, so the one setLevel line
    // counted below comes from the page.
    AnalyticsRecorder::getInstance().reset();
    h.engine().runner().runWithScene(LevelUpScene::createScene());
    LevelUpScene* page = onScreen<LevelUpScene>();
    ASSERT_NE(page, nullptr);
    EXPECT_TRUE(showsLabel(page, std::to_string(c.level)));
    EXPECT_TRUE(showsLabel(page, std::to_string(GameGroup::kLevelUpGold)));
    EXPECT_TRUE(showsLabel(page, c.percent));
    // The gold came with the level: the screen gives none of its own.
    EXPECT_EQ(profile()->getTotleGold(), 0);

    int reported = 0;
    for (const std::string& line : AnalyticsRecorder::getInstance().lines()) {
        const nlohmann::json event = nlohmann::json::parse(line);
        // The recorder holds other calls too, so lines are picked by name. The -1 fallback further
        // down makes a report without a level fail.
        if (event.value("call", "") != "setLevel") continue;
        ++reported;
        EXPECT_EQ(event.value("level", -1), c.level);
    }
    EXPECT_EQ(reported, 1);
    h.advance(1);
    EXPECT_EQ(h.engine().missingResourceCount(), 0u);
}

// The bonus expected is half the level with the fraction dropped: 5 / 2 gives 2% and 21 / 2 gives
// 10%.
INSTANTIATE_TEST_SUITE_P(Levels, LevelUpPage,
                         ::testing::Values(LevelCase{2, "1%"}, LevelCase{5, "2%"},
                                           LevelCase{21, "10%"}),
                         [](const auto& info) {
                             return tide::test::caseName("Level", info.param.level);
                         });

// The two celebration screens hold their own sheets while they live and give
// back only those: a sheet another screen loaded stays.
struct SheetCase {
    const char* name;
    // Kept as a function so that the page is created inside the test, after the flags and the
    // foreign sheet are in place.
    tide::Scene* (*create)();
    const char* sheet;
};

class CelebrationSheets : public ResultScreens, public ::testing::WithParamInterface<SheetCase> {};

TEST_P(CelebrationSheets, AreGivenBackWhenTheScreenGoesAndNoOtherSheetIs) {
    const SheetCase& c = GetParam();
    tide::FrameCache& frames = h.engine().frames();
    // Plays the part of a sheet that another screen loaded. It has to outlive the page, so a page
    // that dropped every loaded sheet would fail here.
    ASSERT_TRUE(frames.addSpriteFramesWithFile("bomb/newBomb.plist", "bomb/newBomb.png"));
    profile()->setNeedLevelUpPage(true);
    // Both flags are set for both cases, so the level-up case passes through the high-score page
    // and the high-score case goes straight to the menu.
    profile()->setNeedHighScorePage(true);
    h.engine().runner().runWithScene(c.create());
    auto* page = onScreen<CelebrationLayer>();
    ASSERT_NE(page, nullptr);
    EXPECT_TRUE(frames.isSheetLoaded(c.sheet));
    press(page->getButtonMenu(), CelebrationLayout::kCloseTag);
    h.frames(2);
    // The old page may be freed by now, so its pointer is compared and not followed.
    ASSERT_NE(onScreen<CelebrationLayer>(), page);
    EXPECT_FALSE(frames.isSheetLoaded(c.sheet));
    EXPECT_TRUE(frames.isSheetLoaded("bomb/newBomb.plist"));
    // After the level-up screen the high-score one: leave it too, for the menu.
    if (auto* next = onScreen<CelebrationLayer>()) {
        press(next->getButtonMenu(), CelebrationLayout::kCloseTag);
        h.frames(2);
    }
    EXPECT_NE(onScreen<MenuScene>(), nullptr);
    EXPECT_EQ(h.engine().missingResourceCount(), 0u);
}

INSTANTIATE_TEST_SUITE_P(Screens, CelebrationSheets,
                         ::testing::Values(SheetCase{"LevelUp", &LevelUpScene::createScene,
                                                     LevelUpLayout::kSheet},
                                           SheetCase{"HighScore", &HighScoreScene::createScene,
                                                     "LevelUp/HighScorePage2.plist"}),
                         tide::test::NameMember());

TEST_F(ResultScreens, ACelebrationButtonWithAnotherTagDoesNothing) {
    profile()->setNeedLevelUpPage(true);
    h.engine().runner().runWithScene(LevelUpScene::createScene());
    LevelUpScene* page = onScreen<LevelUpScene>();
    ASSERT_NE(page, nullptr);
    tide::Node* stranger = tide::Node::create();
    stranger->setTag(7);
    // The callback is called directly with a node whose tag is not the close tag. The page must
    // stay, and its flag must stay set, or the page would be lost without having been closed.
    page->btnClickCallBack(stranger);
    h.frames(2);
    EXPECT_EQ(onScreen<LevelUpScene>(), page);
    EXPECT_TRUE(profile()->getNeedLevelUpPage());
}

}  // namespace
}  // namespace results_test
