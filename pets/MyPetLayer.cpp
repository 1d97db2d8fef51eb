/*
 * Builds the pet list overlay and routes its input. Both buttons share one handler that tells them
 * apart by tag, while taps on cards arrive through petItemLineClickCall. The close button and the
 * back key end in closeBtnCall, and every exit from the scene passes onExit. Both paths call
 * releaseShowingFlag, which does its work only the first time.
 */
#include "pets/MyPetLayer.h"

#include "engine/core/Engine.h"
#include "engine/widgets/Menu.h"
#include "engine/widgets/MenuItemImage.h"
#include "engine/widgets/Sprite.h"
#include "pets/PetItem.h"
#include "pets/PetListPanel.h"
#include "pets/PetNoBuyLayer.h"
#include "pets/PetScreensLayout.h"
#include "profile/GameEvents.h"
#include "profile/GameGroup.h"
#include "ui/ActionFactory.h"
#include "ui/KKTableView.h"
#include "ui/UIManager.h"

namespace L = PetScreensLayout;

MyPetLayer* MyPetLayer::createLayer() {
    return tide::createAutoreleased<MyPetLayer>();
}

bool MyPetLayer::init() {
    if (!ModalLayer::init()) return false;
    const tide::Size visible = tide::Engine::get().runner().getVisibleSize();
    addChild(tide::ColorLayer::create(tide::Color4B{0, 0, 0, L::kVeilOpacity}));
    tide::Sprite* title = tide::Sprite::create(L::kListTitle);
    title->setPosition(visible.width / 2, visible.height - title->getContentSize().height);
    addChild(title);

    panel_ = PetListPanel::create();
    if (!panel_) return false;
    panel_->setAnchorPoint(tide::Vec2(0.5f, 0.5f));
    addChild(panel_);
    // The layer hands itself over as the listener for the cards.
    if (!panel_->initPanel(this)) return false;
    panel_->setPosition(visible.width / 2, visible.height / 2);
    // Makes the table known to the modal base, so that it still scrolls and takes taps under the
    // overlay's touch handling.
    registerList(panel_->getTableView());

    auto handler = [this](tide::Ref* sender) { onButton(sender); };
    tide::MenuItemImage* close =
        tide::MenuItemImage::create(L::kPanelClose, L::kPanelClose, handler);
    close->setTag(L::kListCloseTag);
    close->setKeyboardDefault(true);
    const tide::Rect box = panel_->boundingBox();
    close->setPosition(box.size.width, box.minY() + box.size.height);
    tide::MenuItem* summon =
        ActionFactory::getInstance()->createNormalRedMenuItem(L::kListSummonCaption, handler);
    summon->setTag(L::kListSummonTag);
    summon->setPosition(visible.width / 2, summon->getContentSize().height / 2);
    tide::Menu* menu = tide::Menu::create({close, summon});
    menu->setPosition(0, 0);
    addChild(menu, 1);
    return true;
}

void MyPetLayer::onButton(tide::Ref* sender) {
    auto* button = dynamic_cast<tide::Node*>(sender);
    if (!button) return;
    // The tag is read now and captured by value, so the delayed action does not depend on the
    // button still existing.
    const int tag = button->getTag();
    answerWithPress(button, [this, tag] {
        if (tag == L::kListCloseTag)
            closeBtnCall();
        else if (tag == L::kListSummonTag)
            UIManager::getInstance()->showPetSummonLayer();
    });
}

void MyPetLayer::onBackKey() {
    answer([this] { closeBtnCall(); });
}

void MyPetLayer::petItemLineClickCall(PetItem* item) {
    // A tap can still arrive after the layer has closed; it must not open another screen then.
    if (!item || item->isPlaceholder() || isClosed()) return;
    const int type = item->getPet().getPetType();
    // An owned pet's detail is opened through UIManager, a locked pet's as a child of this layer,
    // so the latter goes away with the list.
    if (item->getPet().getPetSummboned()) {
        UIManager::getInstance()->showPetDetailLayer(type);
        return;
    }
    if (PetNoBuyLayer* locked = PetNoBuyLayer::createLayer(type)) addChild(locked, 1);
}

void MyPetLayer::closeBtnCall() {
    if (isClosed()) return;
    // Released before closing, so the panels underneath are told at once; the later call from
    // onExit then finds the work done.
    releaseShowingFlag();
    close();
}

// Covers the ways out that bypass closeBtnCall, such as a replaced list or a scene that is torn
// down.
void MyPetLayer::onExit() {
    releaseShowingFlag();
    ModalLayer::onExit();
}

void MyPetLayer::releaseShowingFlag() {
    if (flagReleased_) return;
    // Set before the broadcast, so a listener whose reaction leads back here cannot cause a second
    // one. The showing flag is also cleared first, so listeners that read it find the list gone.
    flagReleased_ = true;
    GameGroup::createGameGroup()->setPetListShowing(false);
    tide::Engine::get().broadcasts().post(GameEvents::kDisposePetList);
}
