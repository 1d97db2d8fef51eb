/*
 * Puts the pet list on a bare scene and works it by touch: opening and closing, tapping owned,
 * locked and placeholder cards, choosing and dropping a pet, and going on to summoning. Cards are
 * found through the panel's data source, whose rows each hold a left and a right item, and are
 * scrolled into view before a tap. An owned pet's detail is an overlay of the scene, while the
 * locked detail is a child of the list, so the two are looked for in different places.
 */
#include "pets/MyPetLayer.h"

#include "pets/GamePetController.h"
#include "pets/PetBuyedLayer.h"
#include "pets/PetItem.h"
#include "pets/PetLine.h"
#include "pets/PetListDataSource.h"
#include "pets/PetListPanel.h"
#include "pets/PetNoBuyLayer.h"
#include "pets/PetScreensFixture.h"
#include "pets/PetScreensLayout.h"
#include "ui/KKTableView.h"

namespace {

namespace L = PetScreensLayout;
using zorpix::test::PetScreensFixture;

class PetList : public PetScreensFixture {
  protected:
    MyPetLayer* list() { return dynamic_cast<MyPetLayer*>(overlay(UIManager::kPetListTag)); }
    PetBuyedLayer* detail() {
        return dynamic_cast<PetBuyedLayer*>(overlay(UIManager::kPetDetailTag));
    }
    // A failed ASSERT in a helper leaves just the helper; the test that called it runs on.
    void open() {
        UIManager::getInstance()->showPetListLayer();
        h.frames(1);
        ASSERT_NE(list(), nullptr);
    }
    // The card of pet `type` (or the placeholder for a type below 0).
    PetItem* card(int type) {
        // Searching the data source instead of the node tree also finds cards that are scrolled
        // out of view. The placeholder is matched by its flag, so card(-1) works whatever negative
        // type it carries.
        for (const auto& line : list()->getPanel()->getDataSource()->getRows())
            for (PetItem* item : {line->getLeft(), line->getRight()})
                if (item->getPet().getPetType() == type || (type < 0 && item->isPlaceholder()))
                    return item;
        return nullptr;
    }
    // Scrolls the card's row to the foot of the view and taps the card.
    void tapCard(int type) {
        PetItem* item = card(type);
        ASSERT_NE(item, nullptr);
        const auto& rows = list()->getPanel()->getDataSource()->getRows();
        float rowY = 0;
        // Left and right items share their row's offset: a card in row 2 gives 2 x kCellHeight on
        // either side.
        for (size_t i = 0; i < rows.size(); ++i)
            if (rows[i]->getLeft() == item || rows[i]->getRight() == item)
                rowY = static_cast<float>(i) * L::kCellHeight;
        KKTableView* table = list()->getPanel()->getTableView();
        // Clamping keeps the offset within the table's range, so a row near an end may settle
        // somewhere other than exactly -rowY.
        table->setContentOffset(table->clampOffset(tide::Vec2(0, -rowY)));
        // The frame gives the table time to attach the cells for the new offset; a card still
        // without a parent is not in the scene and could not take the tap.
        h.frames(1);
        ASSERT_NE(item->getParent(), nullptr) << "card " << type << " never shown";
        tapNode(item);
        h.frames(2);
    }
    // card() is dereferenced unchecked, so `type` must be in the list. In these tests a card has a
    // level label while its pet is the chosen one and null otherwise, even if the pet is owned.
    LevelLabel* cardLevel(int type) { return card(type)->getLevelLabel(); }
};

TEST_F(PetList, OpensOnceWithItsFlagAndClosingGivesThePanelsBack) {
    open();
    UIManager::getInstance()->showPetListLayer();
    h.frames(1);
    EXPECT_EQ(overlays(UIManager::kPetListTag), 1);
    EXPECT_TRUE(group()->getPetListShowing());
    tapButton(list(), L::kListCloseTag);
    EXPECT_EQ(list(), nullptr);
    EXPECT_FALSE(group()->getPetListShowing());
    EXPECT_EQ(count(GameEvents::kDisposePetList), 2);  // the replaced one, the closed one
    EXPECT_EQ(posts.back(), GameEvents::kDisposePetList);
}

TEST_F(PetList, ASceneReplacedUnderTheListClearsItsFlag) {
    open();
    // The list goes down with its scene and its close button is never tapped, yet the flag has to
    // drop and the event has to be posted, once.
    h.engine().runner().replaceScene(tide::Scene::create());
    h.frames(1);
    EXPECT_FALSE(group()->getPetListShowing());
    EXPECT_EQ(count(GameEvents::kDisposePetList), 1);
}

TEST_F(PetList, NineCardsAndAPlaceholderThatReactsToNothing) {
    own(3, 2);
    open();
    for (int type = 0; type < 9; ++type) EXPECT_NE(card(type), nullptr) << type;
    ASSERT_NE(card(-1), nullptr);
    EXPECT_EQ(card(-1)->getPet().getPetType(), L::kPlaceholderCard);
    // An owned pet's detail would add a child to the scene and a locked one's would add a child to
    // the list, so both counts are taken before the tap.
    const size_t children = scene->getChildren().size();
    const size_t listChildren = list()->getChildren().size();
    tapCard(-1);
    EXPECT_EQ(scene->getChildren().size(), children);
    EXPECT_EQ(list()->getChildren().size(), listChildren);
}

TEST_F(PetList, AnOwnedCardOpensItsDetailALockedOneTheLockedDetail) {
    own(3, 2);
    open();
    tapCard(1);
    // Kept, to see where it went once closed.
    tide::RefPtr<PetNoBuyLayer> locked;
    for (const auto& child : list()->getChildren())
        if (auto* layer = dynamic_cast<PetNoBuyLayer*>(child.get())) locked = layer;
    ASSERT_NE(locked, nullptr);
    EXPECT_EQ(locked->getPet().getPetType(), 1);
    EXPECT_EQ(detail(), nullptr);
    tapButton(locked.get(), PetNoBuyLayer::kCloseItemTag);
    EXPECT_EQ(locked->getParent(), nullptr);

    tapCard(3);
    ASSERT_NE(detail(), nullptr);
    EXPECT_EQ(detail()->getPet().getPetType(), 3);
}

TEST_F(PetList, ChoosingOnePetDropsTheOtherAndTheCardsFollow) {
    own(7, 3, true);
    own(2, 5);
    // own() marks the choice in the store alone; the controller is set as well, so that both start
    // at pet 7 and the switch to pet 2 can be checked in each.
    GamePetController::createPetController()->setSelectPet(7);
    open();
    EXPECT_NE(cardLevel(7), nullptr);
    EXPECT_EQ(cardLevel(2), nullptr);
    tapCard(2);
    ASSERT_NE(detail(), nullptr);
    tapButton(detail(), L::kDetailChooseTag);
    EXPECT_EQ(detail(), nullptr);
    EXPECT_TRUE(chosen(2));
    // One stored mark may remain. loadSelectedPet() takes the lowest type marked, so a mark left
    // behind on a lower pet would win over the pet just chosen.
    for (int type = 0; type < 9; ++type) {
        EXPECT_EQ(chosen(type), type == 2) << type;
    }
    EXPECT_EQ(GamePetController::createPetController()->getSelectPetType(), 2);
    EXPECT_NE(overlay(UIManager::kNotifyTag), nullptr);
    // The switch changes two pets' keys but is announced once.
    EXPECT_EQ(count(GameEvents::kPetMenuItemChanged), 1);
    EXPECT_EQ(cardLevel(7), nullptr);
    ASSERT_NE(cardLevel(2), nullptr);

    // Dropping it leaves no pet chosen.
    UIManager::getInstance()->showPetDetailLayer(2);
    h.frames(1);
    tapButton(detail(), L::kDetailDropTag);
    for (int type = 0; type < 9; ++type) EXPECT_FALSE(chosen(type)) << type;
    EXPECT_EQ(GamePetController::createPetController()->getSelectPet(), nullptr);
    EXPECT_EQ(cardLevel(2), nullptr);
}

TEST_F(PetList, TheSummonButtonOpensSummoningOverTheList) {
    open();
    tapButton(list(), L::kListSummonTag);
    EXPECT_NE(overlay(UIManager::kPetSummonTag), nullptr);
    EXPECT_NE(list(), nullptr);
}

}  // namespace
