/*
 * Checks where the keyboard ring lands on the first key press when a pop-up, a result screen or
 * the menu has just opened. Two parameterised suites take their cases from tables that pair a way
 * to open a screen with the tag of the item expected to hold the ring; the menu has a single test
 * of its own. Each test opens its screen, lets game time pass, sends one step to a KeyboardFocus
 * that has not moved yet and inspects the focused node. Profile data has to be stored before the
 * screen that reads it is created.
 */
#include <gtest/gtest.h>

#include "engine/core/Engine.h"
#include "engine/services/SettingsStore.h"
#include "engine/widgets/KeyboardFocus.h"
#include "pets/MyPetLayer.h"
#include "pets/PetBuyedLayer.h"
#include "pets/PetLeveUpLayer.h"
#include "pets/PetLevelUpConfirmLayer.h"
#include "pets/PetNoBuyLayer.h"
#include "pets/PetScreensLayout.h"
#include "pets/SummonPet.h"
#include "pets/SummonPetGuideLayer.h"
#include "profile/PropPetKeyTables.h"
#include "promo/PrizeLayer.h"
#include "promo/PrizeLayout.h"
#include "screens/CelebrationLayout.h"
#include "screens/HighScoreScene.h"
#include "screens/LevelUpScene.h"
#include "screens/MenuFixture.h"
#include "screens/ResultScreensFixture.h"
#include "screens/ScorePageLayout.h"
#include "screens/ScorePageScene.h"
#include "screens/SettingLayer.h"
#include "screens/SettingLayout.h"
#include "shop/MoreCarrotLayer.h"
#include "support/ScreenBelowFixture.h"
#include "ui/NotifiLayer.h"

namespace {

// Pet `type` owned at `level`.
void ownPet(int type, int level) {
    // The settings come from the current engine, so this may run only while a fixture's harness
    // exists. The case table keeps to that by calling it inside the `open` functions, which run in
    // the test body.
    tide::SettingsStore& store = tide::Engine::get().settings();
    store.setBoolForKey(PropPetKeyTables::pets[type].summonKey, true);
    store.setIntegerForKey(PropPetKeyTables::pets[type].levelKey, level);
}

// Whether `node` lies inside `root`.
bool inside(const tide::Node* node, const tide::Node* root) {
    while (node && node != root) node = node->getParent();
    // The walk ends at `root` or runs out of parents. `root` counts as inside itself, and a null
    // `node` gives false.
    return node != nullptr;
}

// Each pop-up, opened over a screen with a button of its own: the first key
// puts the ring on the pop-up's safe answer.
struct PopUpCase {
    // Becomes the last part of the test's name, so it must be unique in the table and made of
    // letters and digits.
    const char* name;
    // A function rather than a finished node, because the table is built when the tests are
    // registered, before a fixture has set up an engine to create nodes in.
    tide::Node* (*open)();
    int safeTag;
};

// The base fixture has already run a scene with its own button at (320, 480) before a pop-up
// opens, which gives the ring a wrong place to go. `focus` is new for each case, so the step in
// the test is its first.
class KeyboardDefaultPopUp : public zorpix::test::ScreenBelowFixture,
                             public ::testing::WithParamInterface<PopUpCase> {
  protected:
    KeyboardDefaultPopUp() : ScreenBelowFixture(tide::Vec2(320, 480)) {}
    tide::KeyboardFocus focus;
};

TEST_P(KeyboardDefaultPopUp, TheFirstKeyRestsOnTheSafeAnswer) {
    const PopUpCase& c = GetParam();
    tide::Node* popUp = c.open();
    scene->addChild(popUp);
    // The pop-up gets one second of game time before the key is sent, so the check is made on a
    // screen that has been running, not on its first frame.
    h.advance(1);
    focus.next(false);
    // An assertion rather than an expectation: it ends the test when nothing has the ring, before
    // the lines below use the pointer.
    ASSERT_NE(focus.focused(), nullptr);
    // The tag alone would not prove enough, as an item on the screen below could carry the same
    // number; the parent chain shows that the item belongs to this pop-up.
    EXPECT_TRUE(inside(focus.focused(), popUp)) << "the screen below is covered";
    EXPECT_EQ(focus.focused()->getTag(), c.safeTag);
    // Moving the ring must not press anything underneath.
    EXPECT_EQ(belowPresses, 0);
}

// The casts give each lambda the exact return type tide::Node*. Without them it would return its
// own layer type and would not convert to the function pointer in PopUpCase.
INSTANTIATE_TEST_SUITE_P(
    PopUps, KeyboardDefaultPopUp,
    ::testing::Values(
        PopUpCase{"NoticeWithOk",
                  [] { return static_cast<tide::Node*>(NotifiLayer::create("x", true)); },
                  NotifiLayer::kCloseTag},
        PopUpCase{"Settings", [] { return static_cast<tide::Node*>(SettingLayer::createLayer()); },
                  SettingLayout::kCloseTag},
        PopUpCase{"Prize",
                  [] { return static_cast<tide::Node*>(PrizeLayer::createLayer("x", false)); },
                  PrizeLayout::kOkTag},
        PopUpCase{"MoreCarrots",
                  [] { return static_cast<tide::Node*>(MoreCarrotLayer::createLayer()); },
                  MoreCarrotLayer::kCloseTag},
        PopUpCase{"PetList", [] { return static_cast<tide::Node*>(MyPetLayer::createLayer()); },
                  PetScreensLayout::kListCloseTag},
        PopUpCase{"LockedPet",
                  [] { return static_cast<tide::Node*>(PetNoBuyLayer::createLayer(3)); },
                  PetNoBuyLayer::kCloseItemTag},
        PopUpCase{"OwnedPet",
                  [] {
                      // Pet 3 is stored as owned before its layer is created for the same number.
                      // The LockedPet case opens its layer for pet 3 too, but without this step.
                      ownPet(3, 2);
                      return static_cast<tide::Node*>(PetBuyedLayer::create(3));
                  },
                  PetScreensLayout::kDetailCloseItemTag},
        PopUpCase{"PetLevelUp",
                  [] {
                      ownPet(3, 2);
                      return static_cast<tide::Node*>(PetLevelUpConfirmLayer::createLayer(3));
                  },
                  PetScreensLayout::kConfirmCloseTag},
        PopUpCase{"PetLevelUpResult",
                  [] {
                      // Stored at level 3 here, one above the level used for the confirmation
                      // case.
                      ownPet(3, 3);
                      return static_cast<tide::Node*>(PetLeveUpLayer::createLayer(3));
                  },
                  PetScreensLayout::kResultCloseTag},
        PopUpCase{"PetSummon", [] { return static_cast<tide::Node*>(SummonPet::create()); },
                  PetScreensLayout::kSummonCloseTag},
        PopUpCase{"SummonGuide",
                  [] { return static_cast<tide::Node*>(SummonPetGuideLayer::create()); },
                  PetScreensLayout::kGuideCloseTag}),
    [](const ::testing::TestParamInfo<PopUpCase>& info) { return std::string(info.param.name); });

// The screens after a round: the ring starts on close, not on retry.
struct ResultCase {
    const char* name;
    // The scenes' createScene functions already have this type, so the table takes their addresses
    // without wrapping them in lambdas.
    tide::Scene* (*create)();
    int safeTag;
};

class KeyboardDefaultResult : public results_test::ResultScreens,
                              public ::testing::WithParamInterface<ResultCase> {};

TEST_P(KeyboardDefaultResult, TheFirstKeyRestsOnClose) {
    const ResultCase& c = GetParam();
    // The profile and the round are put in place before c.create(), so the scene is built and run
    // with them already there.
    setProfile(2, 0, 0, 0);
    playedRound(1000, 0, 0);
    h.engine().runner().runWithScene(c.create());
    h.advance(3);
    tide::KeyboardFocus focus;
    // The first key here is an arrow, while the pop-up and menu tests use next(); the starting
    // place is thus checked for both ways of moving the ring.
    focus.move(tide::KeyCode::Left);
    ASSERT_NE(focus.focused(), nullptr);
    EXPECT_EQ(focus.focused()->getTag(), c.safeTag);
}

INSTANTIATE_TEST_SUITE_P(
    Results, KeyboardDefaultResult,
    ::testing::Values(
        ResultCase{"ScorePage", &ScorePageScene::createScene, ScorePageLayout::kCloseTag},
        ResultCase{"LevelUp", &LevelUpScene::createScene, CelebrationLayout::kCloseTag},
        ResultCase{"HighScore", &HighScoreScene::createScene, CelebrationLayout::kCloseTag}),
    [](const ::testing::TestParamInfo<ResultCase>& info) { return std::string(info.param.name); });

class KeyboardDefaultMenu : public zorpix::test::MenuFixture {};

// Compares the node itself and not just its tag, so another item with the same tag would not pass.
// If the menu does not open, the first assertion ends the test before any key is sent.
TEST_F(KeyboardDefaultMenu, TheFirstKeyOnTheMenuRestsOnStart) {
    ASSERT_NE(openMenu(), nullptr);
    tide::KeyboardFocus focus;
    focus.next(false);
    ASSERT_NE(focus.focused(), nullptr);
    EXPECT_EQ(focus.focused(), bottomButton(MenuLayout::kStartTag));
}

}  // namespace
