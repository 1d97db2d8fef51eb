/*
 * Drives levelling up through the screens themselves: the detail, the confirmation with its gold
 * and ruby prices, and the result. Each test sets up the pet and the balances, opens a layer or a
 * menu row, touches its buttons, then checks the overlays and, where a payment is at stake, level
 * and balance. Overlays are looked up by tag at each use, since a tap can close or rebuild them.
 */
#include "pets/PetLevelUpConfirmLayer.h"

#include "engine/widgets/Sprite.h"
#include "pets/PetBuyedLayer.h"
#include "pets/PetLeveUpLayer.h"
#include "pets/PetScreensFixture.h"
#include "pets/PetScreensLayout.h"
#include "props/TargetPetMenuItem.h"
#include "round/GameData.h"

namespace {

namespace L = PetScreensLayout;
using zorpix::test::PetScreensFixture;

class PetLevelUp : public PetScreensFixture {
  protected:
    // Null when no overlay carries the tag, and also when the one that does is of another class.
    // The tests read null as closed.
    PetBuyedLayer* detail() {
        return dynamic_cast<PetBuyedLayer*>(overlay(UIManager::kPetDetailTag));
    }
    PetLevelUpConfirmLayer* confirm() {
        return dynamic_cast<PetLevelUpConfirmLayer*>(overlay(UIManager::kPetLevUpConfirmTag));
    }
    PetLeveUpLayer* result() {
        return dynamic_cast<PetLeveUpLayer*>(overlay(UIManager::kPetLevUpSuccessTag));
    }
};

TEST_F(PetLevelUp, FromTheDetailToLevelTenWhereEveryButtonShowsTheTop) {
    own(8, 9, true);
    // Exactly the gold price at level 9, so the balance has to end at 0.
    hold(22000, 0);
    UIManager::getInstance()->showPetDetailLayer(8);
    h.frames(1);
    ASSERT_NE(detail(), nullptr);
    tapButton(detail(), L::kDetailLevelUpTag);
    ASSERT_NE(confirm(), nullptr);
    // The offered level is the one the pet has now, not the 10 it would reach.
    EXPECT_EQ(confirm()->getOfferedLevel(), 9);
    tapButton(confirm(), L::kConfirmGoldTag);
    EXPECT_EQ(confirm(), nullptr);
    EXPECT_EQ(level(8), 10);
    EXPECT_EQ(group()->getTotleGold(), 0);
    ASSERT_NE(result(), nullptr);
    // The top: the mark, and a tap on it does nothing.
    EXPECT_EQ(findItem(result(), L::kResultAgainTag), nullptr);
    tapButton(result(), L::kResultMaxTag);
    EXPECT_NE(result(), nullptr);
    EXPECT_EQ(confirm(), nullptr);
    // The detail underneath rebuilt itself for level 10.
    ASSERT_NE(detail(), nullptr);
    EXPECT_NE(findItem(detail(), L::kDetailMaxTag), nullptr);
    EXPECT_EQ(findItem(detail(), L::kDetailLevelUpTag), nullptr);
    tapButton(result(), L::kResultCloseTag);
    tapButton(detail(), L::kDetailMaxTag);
    EXPECT_EQ(confirm(), nullptr);
    // No confirmation is ever made for a pet at the top.
    UIManager::getInstance()->showPetLevUpConfirmLayer(8);
    EXPECT_EQ(confirm(), nullptr);
}

TEST_F(PetLevelUp, ADoubleTapOnAPricePaysOnceAndContinueOffersTheNextLevel) {
    own(0, 1);
    hold(0, 100);
    UIManager::getInstance()->showPetLevUpConfirmLayer(0);
    h.frames(1);
    tide::Node* ruby = findItem(confirm(), L::kConfirmRubyTag);
    // tapButton() would let 0.3 seconds pass after the press, so the raw taps are used to bring
    // the two within 0.1 seconds.
    tapNode(ruby);
    h.advance(0.1);
    tapNode(ruby);
    h.advance(0.5);
    EXPECT_EQ(level(0), 2);
    // One payment at level 1 costs 12 rubies, 100 - 12 = 88; a second would leave fewer and put
    // the pet at level 3.
    EXPECT_EQ(group()->getRubyCount(), 88);
    ASSERT_NE(result(), nullptr);
    tapButton(result(), L::kResultAgainTag);
    ASSERT_NE(confirm(), nullptr);
    EXPECT_EQ(confirm()->getOfferedLevel(), 2);
}

TEST_F(PetLevelUp, ShortOfThePriceKeepsTheConfirmationAndChangesNothing) {
    own(5, 3);
    // Tested prices rise by 2000 gold and 2 rubies a level, which puts level 3 at 10000 gold or 16
    // rubies: each balance is one short.
    hold(9999, 15);
    UIManager::getInstance()->showPetLevUpConfirmLayer(5);
    h.frames(1);
    tapButton(confirm(), L::kConfirmGoldTag);
    EXPECT_NE(overlay(UIManager::kNotifyTag), nullptr);
    EXPECT_NE(confirm(), nullptr);
    EXPECT_EQ(level(5), 3);
    EXPECT_EQ(group()->getTotleGold(), 9999);
    EXPECT_TRUE(posts.empty());
}

TEST_F(PetLevelUp, AConfirmationLeftOpenWhileThePetWentUpPaysNothing) {
    own(4, 5);
    hold(100000, 0);
    UIManager::getInstance()->showPetLevUpConfirmLayer(4);
    h.frames(1);
    store().setIntegerForKey("PupuLEVEL", 6);  // a duplicate summoned meanwhile
    // The confirmation was made for level 5 and the store now says 6. The gold would cover the
    // price, so it is the changed level that has to stop the payment and close the layer.
    tapButton(confirm(), L::kConfirmGoldTag);
    EXPECT_EQ(level(4), 6);
    EXPECT_EQ(group()->getTotleGold(), 100000);
    EXPECT_EQ(confirm(), nullptr);
}

TEST_F(PetLevelUp, TheMenuRowsButtonOpensTheConfirmationBelowTheTopOnly) {
    for (int top : {0, 1}) {
        SCOPED_TRACE(top);
        own(6, top ? 10 : 7, true);
        tide::RefPtr<TargetPetMenuItem> row(TargetPetMenuItem::create(6));
        scene->addChild(row.get());
        tide::Node* button = row->getLevelUpButton();
        const tide::Size size = button->getContentSize();
        // onItemClicked() is called without a real touch, so the touch point is planted first, at
        // the button's centre in world space.
        GameData::createGameData()->setTableTouchPoint(
            button->convertToWorldSpace(tide::Vec2(size.width / 2, size.height / 2)));
        row->onItemClicked();
        h.advance(0.3);
        EXPECT_EQ(confirm() != nullptr, !top);
        // Removes what the first pass opened; left there, it would be found on the second pass,
        // where no confirmation may appear.
        UIManager::getInstance()->checkAndDelChild(UIManager::kPetLevUpConfirmTag);
        row->removeFromParent();
    }
}

}  // namespace
