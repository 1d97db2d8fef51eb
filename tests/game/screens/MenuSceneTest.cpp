/*
 * Plays the main menu by touch and follows a round start from the tap to the running round.
 * Choosing a prop lowers the pending balances in GameGroup while the store keeps the old ones. A
 * start then passes through the press effect, the carrot check, the draw of a random prop if one
 * was chosen, and the carrot's flight, and the store is charged when the round comes. Tests step
 * the clock to either side of these moments and compare the pending balances, the stored values
 * and the menu's state. The last part covers the pets reached from the menu.
 */
#include "screens/MenuScene.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include "engine/services/AudioEngine.h"
#include "pets/GamePetController.h"
#include "pets/MyPetLayer.h"
#include "pets/PetBuyedLayer.h"
#include "pets/PetPurchase.h"
#include "pets/PetScreensLayout.h"
#include "profile/GameEvents.h"
#include "props/EmptyPetMenuItem.h"
#include "props/PropItem.h"
#include "props/PropListDataSource.h"
#include "props/PropType.h"
#include "props/PropsController.h"
#include "props/RandomPropItem.h"
#include "props/TargetPetMenuItem.h"
#include "round/GameData.h"
#include "round/GameScene.h"
#include "screens/MenuFixture.h"
#include "shop/BuyCarrotLayer.h"
#include "shop/MoreCarrotLayer.h"
#include "support/TempFolder.h"
#include "ui/UIManager.h"

namespace {

using PropListLayout::kRandomRow;
using PropListLayout::kReviveRow;
using zorpix::test::MenuFixture;

// The start tap's press effect, before the start itself runs.
constexpr double kPress = 0.2;
// Half a frame and a bit: "just before" and "just after" a moment.
constexpr double kEps = 0.05;

class MenuSceneTest : public MenuFixture {
  protected:
    void carrots(int count) { store().setIntegerForKey(StoredKeys::kCarrot, count); }
    // Gives null for a row that is not a prop, such as the pet row, so it is meant for the prop
    // rows.
    PropItem* propRow(int index) {
        return dynamic_cast<PropItem*>(menu->getPropPanel()->getDataSource()->getRow(index));
    }
    // Looks among the running scene's children, as menuIsRunning() does, because the round and the
    // menu are layers of a scene and not the scene itself.
    bool roundIsRunning() { return childOf<GameScene>(running()) != nullptr; }
    // The shop hangs on the running scene, whereas MoreCarrotLayer is a child of the menu layer.
    tide::Node* carrotShop() { return running()->getChildByTag(UIManager::kBambooShopTag); }
    bool lobbyMusicPlays() {
        return h.engine().audio().backgroundMusicState() == tide::PlaybackState::Playing;
    }
};

// ---- no carrot ----------------------------------------------------------------

struct NoCarrotCase {
    const char* name;
    int carrots;  // stored once the menu (and its carrot bar) is built
};

class NoCarrot : public MenuSceneTest, public ::testing::WithParamInterface<NoCarrotCase> {};

TEST_P(NoCarrot, OpensTheMoreCarrotsLayerAndSpendsNothing) {
    openMenu();
    // Written after the menu is built because a new carrot bar seeds five when it finds no count.
    // The start reads the store again, so it sees this value and not the carrots drawn on the bar.
    // Zero, the never-set mark and a negative count must all be treated as no carrot.
    carrots(GetParam().carrots);
    tapPropRow(kReviveRow);
    ASSERT_EQ(GameGroup::totleGoldToBuyProps, kGold - kRevivePrice);

    tapStart();
    // Waits longer than a full start takes, so a round launched despite the missing carrot would
    // be running by the checks below.
    h.advance(kPress + 3);
    EXPECT_NE(childOf<MoreCarrotLayer>(menu), nullptr);
    EXPECT_TRUE(menuIsRunning());
    EXPECT_FALSE(menu->isStarting());
    EXPECT_EQ(storedCarrots(), GetParam().carrots);
    EXPECT_EQ(stored(StoredKeys::kGold), kGold);
    EXPECT_EQ(stored(StoredKeys::kRubyCount), kRubies);
    // The purchase stays pending, the prop chosen.
    EXPECT_EQ(GameGroup::totleGoldToBuyProps, kGold - kRevivePrice);
    EXPECT_TRUE(propRow(kReviveRow)->isItemSelected());
    // Under the pop-up the list stays off; closing it gives the menu back.
    EXPECT_FALSE(tableOn());
    childOf<MoreCarrotLayer>(menu)->closeBtnCall();
    EXPECT_TRUE(tableOn());
    EXPECT_TRUE(menu->getGameTitle()->getButtonsEnabled());
    // The back key working again shows that the start was fully given up.
    EXPECT_TRUE(h.pressBack());
    EXPECT_EQ(hostCalls("showExitGameDialog"), 1);
}

INSTANTIATE_TEST_SUITE_P(Table, NoCarrot,
                         ::testing::Values(NoCarrotCase{"None", 0}, NoCarrotCase{"NeverSeeded", -1},
                                           NoCarrotCase{"Negative", -3}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(MenuSceneTest, NoCarrotIsFoundBeforeTheRandomPropIsDrawn) {
    openMenu();
    tapPropRow(kRandomRow);
    ASSERT_TRUE(propRow(kRandomRow)->isItemSelected());
    // With the random prop chosen and no carrot left, the order of the two steps shows: a draw
    // made first would change the row's type before the start was refused.
    carrots(0);
    tapStart();
    h.advance(kPress + 1);
    EXPECT_NE(childOf<MoreCarrotLayer>(menu), nullptr);
    // Never relabelled: the row still sells the random prop, paid as before.
    EXPECT_EQ(propRow(kRandomRow)->getPropType(), kPropRandom);
    EXPECT_TRUE(propRow(kRandomRow)->isItemSelected());
}

// ---- the start ------------------------------------------------------------------

TEST_F(MenuSceneTest, TheCarrotLeavesAfterPointSixSecondsAndTheRoundComesAfterTwoPointSix) {
    openMenu();
    ASSERT_EQ(storedCarrots(), 5);
    tapPropRow(kReviveRow);
    tapStart();
    EXPECT_TRUE(menu->isStarting());

    // Four looks at the clock: just before and just after the carrot is spent on screen, then just
    // before and just after the round comes. Both moments are counted from the end of the press,
    // hence kPress here; the later advances take off what has already passed.
    h.advance(kPress + MenuLayout::kSpendDelay - kEps);
    EXPECT_NE(menu->getFlyingCarrot(), nullptr);
    EXPECT_EQ(menu->getGameTitle()->getShownCarrotCount(), 5);
    h.advance(2 * kEps);
    EXPECT_EQ(menu->getGameTitle()->getShownCarrotCount(), 4);
    EXPECT_EQ(menu->getGameTitle()->getCarrotLabelText(), "15:00");
    // Shown, not yet paid: the props and the carrot are paid with the round.
    EXPECT_EQ(storedCarrots(), 5);
    EXPECT_EQ(stored(StoredKeys::kGold), kGold);
    EXPECT_FALSE(lobbyMusicPlays());

    // The clock already stands kEps past the spend. Taking off the spend delay and two kEps leaves
    // it kEps short of the round, and the next step of two kEps crosses it.
    h.advance(MenuLayout::kStartToRoundSeconds - MenuLayout::kSpendDelay - 2 * kEps);
    EXPECT_TRUE(menuIsRunning());
    EXPECT_EQ(storedCarrots(), 5);
    h.advance(2 * kEps);
    ASSERT_TRUE(roundIsRunning());
    EXPECT_EQ(storedCarrots(), 4);
    // The payment lands together with the round: 2500 - 1000 = 1500 gold, and one carrot of five.
    EXPECT_EQ(stored(StoredKeys::kGold), kGold - kRevivePrice);
    EXPECT_EQ(stored(StoredKeys::kRubyCount), kRubies);
    // From full to 4: the refill period starts with the spend.
    EXPECT_NEAR(store().getDoubleForKey(StoredKeys::kSecond), h.engine().clock().now(), 1);
    // Spenders are back on the stored balances, which now agree.
    EXPECT_FALSE(GameGroup::arePropBudgetsOpen());
    EXPECT_EQ(GameGroup::totleGoldToBuyProps, kGold - kRevivePrice);
    // The round plays with the props paid for.
    EXPECT_TRUE(PropsController::createPropsController()->getReviveProp());
    // No random prop was chosen in this start, which the controller reports as -1.
    EXPECT_EQ(PropsController::createPropsController()->getRandomPropsState(), -1);
    EXPECT_EQ(h.engine().missingResourceCount(), 0u);
}

TEST_F(MenuSceneTest, TheRandomPropIsDrawnAndShownForHalfASecondBeforeTheFlight) {
    openMenu();
    tapPropRow(kRandomRow);
    tapStart();
    h.advance(kPress + kEps);
    // Read just after the press ends. The row is relabelled with the drawn prop at once, while the
    // carrot has yet to take off.
    const int drawn = propRow(kRandomRow)->getPropType();
    EXPECT_GE(drawn, kPropTime);
    EXPECT_LE(drawn, kPropScore20);
    EXPECT_EQ(menu->getFlyingCarrot(), nullptr);
    h.advance(RandomPropItem::kShowSeconds);
    EXPECT_NE(menu->getFlyingCarrot(), nullptr);
    h.advance(MenuLayout::kStartToRoundSeconds + kEps);
    ASSERT_TRUE(roundIsRunning());
    // The round must get the very prop the row showed, so nothing may draw again between the
    // display and the commit. The charge is the random row's 500, whatever came up.
    EXPECT_EQ(PropsController::createPropsController()->getRandomPropsState(), drawn);
    EXPECT_EQ(stored(StoredKeys::kGold), kGold - 500);
}

TEST_F(MenuSceneTest, EveryButtonBarAndTheBackKeyAreDeadWhileARoundStarts) {
    openMenu();
    tapStart();
    // During the press, and during the flight.
    for (double wait : {0.05, 1.0}) {
        SCOPED_TRACE(wait);
        h.advance(wait);
        tapStart();
        tapNode(bottomButton(MenuLayout::kSummonTag));
        tapNode(bottomButton(MenuLayout::kMyPetsTag));
        tapBarButton(GameTitle::kAddCarrotTag);
        tapAddRuby();
        h.advance(0.3);
        EXPECT_EQ(carrotShop(), nullptr);
        EXPECT_FALSE(GameGroup::createGameGroup()->getBuyBambooShowing());
        // False means that nobody took the key, and the host must not be asked to leave either.
        EXPECT_FALSE(h.pressBack());
        EXPECT_EQ(hostCalls("showExitGameDialog"), 0);
        EXPECT_FALSE(tableOn());
        EXPECT_FALSE(menu->getTopTitle()->getAddRubyEnabled());
    }
    // One start only: one carrot, one round.
    h.advance(MenuLayout::kStartToRoundSeconds);
    ASSERT_TRUE(roundIsRunning());
    // The start button was tapped three times in all; five carrots less one shows that the later
    // taps began no second start.
    EXPECT_EQ(storedCarrots(), 4);
}

TEST_F(MenuSceneTest, AButtonPressedJustBeforeTheStartDoesNothingOnceItsPressEnds) {
    openMenu();
    // This press starts while the buttons still work and would open the shop when it ends. By then
    // the start has disabled the bar, and the flag is looked at again. Half a second is past both
    // presses and well before the round.
    tapBarButton(GameTitle::kAddCarrotTag);
    tapStart();
    h.advance(0.5);
    EXPECT_EQ(carrotShop(), nullptr);
    EXPECT_FALSE(GameGroup::createGameGroup()->getBuyBambooShowing());
}

TEST_F(MenuSceneTest, AStartGivenUpAtTheCommitRestoresTheMenuAndPaysNothing) {
    openMenu();
    tapPropRow(kRandomRow);
    tapStart();
    h.advance(kPress + RandomPropItem::kShowSeconds + 1);
    ASSERT_NE(menu->getFlyingCarrot(), nullptr);
    ASSERT_NE(propRow(kRandomRow)->getPropType(), kPropRandom);
    // The carrots are gone from the store before the round comes.
    carrots(0);
    h.advance(MenuLayout::kStartToRoundSeconds);

    EXPECT_TRUE(menuIsRunning());
    EXPECT_FALSE(menu->isStarting());
    EXPECT_EQ(menu->getFlyingCarrot(), nullptr);
    EXPECT_EQ(storedCarrots(), 0);
    EXPECT_EQ(stored(StoredKeys::kGold), kGold);
    EXPECT_TRUE(GameGroup::arePropBudgetsOpen());
    // The choice survives the failed start: 2500 - 500 = 2000 stays pending and the budgets stay
    // open, so the next start can charge it.
    EXPECT_EQ(GameGroup::totleGoldToBuyProps, kGold - 500);
    // The random row sells the random prop again, still bought.
    EXPECT_EQ(propRow(kRandomRow)->getPropType(), kPropRandom);
    EXPECT_TRUE(propRow(kRandomRow)->isItemSelected());
    EXPECT_TRUE(tableOn());
    EXPECT_TRUE(menu->getGameTitle()->getButtonsEnabled());
    EXPECT_TRUE(lobbyMusicPlays());
    // The bar had drawn the spend from the five it knew; after the failure it is drawn again from
    // the store, which holds none.
    EXPECT_EQ(menu->getGameTitle()->getShownCarrotCount(), 0);
}

// A kill (the process ends without any clean-up) at `seconds` after the
// start tap, then the store as the next start finds it.
struct KillCase {
    const char* name;
    double seconds;
    // Whether the round is expected to be running, and so paid for, at the moment of the kill.
    bool paid;
};

class KilledDuringTheStart : public MenuSceneTest,
                             public ::testing::WithParamInterface<KillCase> {};

TEST_P(KilledDuringTheStart, LosesNothingBeforeTheRoundAndPaysOnceAfter) {
    // In this style the child is forked at the EXPECT_EXIT line and shares the fixture and the
    // path built here, so parent and child work on the same settings file.
    GTEST_FLAG_SET(death_test_style, "fast");
    tide::test::TempFolder folder{"zx-menu"};
    const std::string path = folder.file("settings.db");
    // The child swaps in a store on disk, which starts empty, so the balances are written again
    // and flushed before the menu opens. Ending with _exit runs no destructors, so what the file
    // holds is what the game itself wrote out in time. Exit code 7 tells the parent that the round
    // was running, which confirms that the kill hit the intended stage.
    EXPECT_EXIT(
        {
            h.engine().setSettings(tide::SettingsStore::open(path));
            store().setIntegerForKey(StoredKeys::kGold, kGold);
            store().setIntegerForKey(StoredKeys::kRubyCount, kRubies);
            store().flush();
            openMenu();
            tapPropRow(kReviveRow);
            tapStart();
            h.advance(GetParam().seconds);
            _exit(roundIsRunning() ? 7 : 0);
        },
        ::testing::ExitedWithCode(GetParam().paid ? 7 : 0), "");
    auto reopened = tide::SettingsStore::open(path);
    ASSERT_TRUE(reopened);
    // Five were seeded when the menu opened, and a fallback of -1 would show a count that never
    // reached the file. Carrot and gold must agree: both paid or neither.
    EXPECT_EQ(reopened->getIntegerForKey(StoredKeys::kCarrot, -1), GetParam().paid ? 4 : 5);
    EXPECT_EQ(reopened->getIntegerForKey(StoredKeys::kGold, 0),
              GetParam().paid ? kGold - kRevivePrice : kGold);
    // The choice itself is remembered either way, to be charged at the next start.
    EXPECT_TRUE(reopened->getBoolForKey(PropPetKeyTables::propKey(kPropRevive), false));
}

// The round comes kPress + kStartToRoundSeconds after the tap, and the two kills lie on either
// side of that moment.
INSTANTIATE_TEST_SUITE_P(Table, KilledDuringTheStart,
                         ::testing::Values(KillCase{"DuringTheFlight", 2.0, false},
                                           KillCase{"OnceTheRoundRuns", 3.2, true}),
                         [](const auto& info) { return std::string(info.param.name); });

// ---- the menu while idle ----------------------------------------------------------

TEST_F(MenuSceneTest, SetsThePendingBalancesWhenBuiltAndSpendersCheckThem) {
    // Values no profile here would give. They are static and can outlast a menu, so a new menu
    // must overwrite them from the store and not adjust them.
    GameGroup::totleGoldToBuyProps = 7;
    GameGroup::totleRubyToBuyProps = -4;
    openMenu();
    EXPECT_EQ(GameGroup::totleGoldToBuyProps, kGold);
    EXPECT_EQ(GameGroup::totleRubyToBuyProps, kRubies);
    EXPECT_EQ(menu->getTopTitle()->getGoldText(), "2,500");
    tapPropRow(kReviveRow);
    EXPECT_EQ(menu->getTopTitle()->getGoldText(), "1,500");
    EXPECT_EQ(stored(StoredKeys::kGold), kGold);
    // Code that spends gold asks for this figure, so gold set aside for a chosen prop cannot be
    // spent twice, though the store still says 2500.
    EXPECT_EQ(GameGroup::createGameGroup()->getSpendableGold(), kGold - kRevivePrice);
}

TEST_F(MenuSceneTest, TheBackKeyAsksTheHostToLeave) {
    openMenu();
    EXPECT_TRUE(h.pressBack());
    EXPECT_EQ(hostCalls("showExitGameDialog"), 1);
}

TEST_F(MenuSceneTest, TheListTakesTouchesAgainOnlyWhenNoCoveringOverlayRemains) {
    openMenu();
    tapBarButton(GameTitle::kAddCarrotTag);
    h.advance(0.3);
    ASSERT_NE(carrotShop(), nullptr);
    EXPECT_FALSE(tableOn());
    // Another screen's closing asks for the table while the shop still covers it.
    h.engine().broadcasts().post(GameEvents::kMenuTableOn);
    EXPECT_FALSE(tableOn());
    static_cast<BuyCarrotLayer*>(carrotShop())->closeBtnCall();
    EXPECT_TRUE(tableOn());
}

TEST_F(MenuSceneTest, ADoubleTapOnAddCarrotOpensOneShop) {
    openMenu();
    tapBarButton(GameTitle::kAddCarrotTag);
    h.advance(0.25);
    tapBarButton(GameTitle::kAddCarrotTag);  // on the shop's veil: swallowed
    // Calls the manager directly, past the veil that stops touches, so the guard against a second
    // shop is tested apart from the touch handling.
    UIManager::getInstance()->showBambooShopLayer();
    h.advance(0.3);
    int shops = 0;
    // Counted by hand because getChildByTag() gives back a single match and would hide a
    // duplicate.
    for (const auto& child : running()->getChildren())
        if (child->getTag() == UIManager::kBambooShopTag) ++shops;
    EXPECT_EQ(shops, 1);
}

TEST_F(MenuSceneTest, AShopGoneWithItsSceneOpensAgainOnTheNextMenu) {
    openMenu();
    tapBarButton(GameTitle::kAddCarrotTag);
    h.advance(0.3);
    ASSERT_NE(carrotShop(), nullptr);
    openMenu();  // the scene is replaced under the open shop
    // The flag lives in GameGroup and not in the scene, so it has to be cleared when the shop is
    // destroyed without its close button. Left set, it would claim a shop that no longer exists.
    EXPECT_FALSE(GameGroup::createGameGroup()->getBuyBambooShowing());
    tapBarButton(GameTitle::kAddCarrotTag);
    h.advance(0.3);
    EXPECT_NE(carrotShop(), nullptr);
}

// ---- the pets on the menu ---------------------------------------------------------

class MenuPets : public MenuFixture {
  protected:
    // The pet screens are children of the running scene, found by tag; null means that the screen
    // is not open.
    tide::Node* overlay(int tag) { return running()->getChildByTag(tag); }
    MenuItem* petRow() {
        return menu->getPropPanel()->getDataSource()->getRow(PropListLayout::kPetRow);
    }
    // Taps the pet row's button where the finger came down on it.
    void tapPetRowButton(tide::Node* button) {
        const tide::Size size = button->getContentSize();
        // The row learns from this point which of its buttons was hit, so it must be set before
        // onItemClicked(). The wait at the end lets the button's press finish.
        GameData::createGameData()->setTableTouchPoint(
            button->convertToWorldSpace(tide::Vec2(size.width / 2, size.height / 2)));
        petRow()->onItemClicked();
        h.advance(0.3);
    }
};

TEST_F(MenuPets, TheChosenPetIsLoadedAndItsRowLeadsToTheLevelUp) {
    store().setBoolForKey("FeiFeiSummon", true);
    store().setIntegerForKey("FeiFeiLEVEL", 2);
    store().setBoolForKey("FeiFeiSelect", true);
    // The menu loads the chosen pet while it is built, so the three pet keys have to be in the
    // store by now.
    openMenu();
    EXPECT_EQ(GamePetController::createPetController()->getSelectPetType(), 5);
    // The row's class tells the two states apart: TargetPetMenuItem for a chosen pet,
    // EmptyPetMenuItem for none.
    auto* row = dynamic_cast<TargetPetMenuItem*>(petRow());
    ASSERT_NE(row, nullptr);
    tapPetRowButton(row->getLevelUpButton());
    EXPECT_NE(overlay(UIManager::kPetLevUpConfirmTag), nullptr);
    EXPECT_EQ(h.engine().missingResourceCount(), 0u);
}

TEST_F(MenuPets, TheEmptyRowAndMyPetsOpenTheListSummonOpensSummoning) {
    openMenu();
    auto* empty = dynamic_cast<EmptyPetMenuItem*>(petRow());
    ASSERT_NE(empty, nullptr);
    tapPetRowButton(empty->getPetListButton());
    ASSERT_NE(overlay(UIManager::kPetListTag), nullptr);
    EXPECT_FALSE(tableOn());
    // Closing the list must turn the table on again before the bottom buttons are tried; the same
    // screen is then opened by a second route.
    static_cast<MyPetLayer*>(overlay(UIManager::kPetListTag))->closeBtnCall();
    EXPECT_TRUE(tableOn());

    tapNode(bottomButton(MenuLayout::kMyPetsTag));
    h.advance(0.3);
    EXPECT_NE(overlay(UIManager::kPetListTag), nullptr);
    static_cast<MyPetLayer*>(overlay(UIManager::kPetListTag))->closeBtnCall();
    tapNode(bottomButton(MenuLayout::kSummonTag));
    h.advance(0.3);
    EXPECT_NE(overlay(UIManager::kPetSummonTag), nullptr);
    EXPECT_EQ(h.engine().missingResourceCount(), 0u);
}

TEST_F(MenuPets, ASpinCannotSpendRubiesSetAsideForTheChosenProps) {
    // 26 rubies stored, no gold: the revive prop is paid in rubies.
    store().setIntegerForKey(StoredKeys::kGold, 0);
    store().setIntegerForKey(StoredKeys::kRubyCount, 26);
    openMenu();
    tapPropRow(kReviveRow);
    const int left = GameGroup::totleRubyToBuyProps;
    // Keeps the case meaningful: after the revive prop is set aside, what is left must be too
    // little for a spin.
    ASSERT_LT(left, PetPrices::kSummonRubies);
    tapNode(bottomButton(MenuLayout::kSummonTag));
    h.advance(0.3);
    tide::Node* summon = overlay(UIManager::kPetSummonTag);
    ASSERT_NE(summon, nullptr);
    tide::Node* spin = nullptr;
    for (const auto& child : summon->getChildren())
        if (auto* buttons = dynamic_cast<tide::Menu*>(child.get()))
            spin = buttons->getChildByTag(PetScreensLayout::kSummonRubyTag);
    tapNode(spin);
    h.advance(0.3);
    // The refusal is a notice on screen, and neither the stored nor the pending rubies may move.
    EXPECT_NE(overlay(UIManager::kNotifyTag), nullptr);
    EXPECT_EQ(stored(StoredKeys::kRubyCount), 26);
    EXPECT_EQ(GameGroup::totleRubyToBuyProps, left);
    // The round start then stores what the panel left, never below zero.
    GameGroup::createGameGroup()->commitPropBudgets();
    EXPECT_EQ(stored(StoredKeys::kRubyCount), left);
}

TEST_F(MenuPets, ChoosingAPetOnTheListPutsItsRowOnThePanel) {
    store().setBoolForKey("PigSummon", true);
    store().setIntegerForKey("PigLEVEL", 1);
    openMenu();
    // Opens the detail page of pet type 7, the type that the Pig keys above belong to, without
    // going through the list.
    UIManager::getInstance()->showPetDetailLayer(7);
    h.frames(1);
    static_cast<PetBuyedLayer*>(overlay(UIManager::kPetDetailTag))->choosePet();
    // The row is fetched after the choice because the panel puts a new row in place of the empty
    // one, with the menu still open.
    auto* row = dynamic_cast<TargetPetMenuItem*>(petRow());
    ASSERT_NE(row, nullptr);
    EXPECT_EQ(row->getPet().getPetType(), 7);
}

}  // namespace
