/*
 * Shows the detail of a pet with nothing to buy or change: picture, lock, heading, bonus and
 * description on the shared detail panel. The two buttons and the back key all do the same thing,
 * closing the layer through the modal layer's answer calls.
 */
#include "pets/PetNoBuyLayer.h"

#include <cstdio>

#include "engine/widgets/Menu.h"
#include "engine/widgets/MenuItemImage.h"
#include "engine/widgets/Sprite.h"
#include "pets/PetDetailPanel.h"
#include "pets/PetScreensLayout.h"
#include "ui/ActionFactory.h"

namespace L = PetScreensLayout;

namespace {

constexpr float kDescriptionBarY = 120;
constexpr float kPictureX = 450;
constexpr float kPictureTopGap = 150;
constexpr float kLockX = 100;
constexpr float kLockY = 20;
constexpr float kHeadingTopGap = 80;
constexpr float kDescriptionWidth = 300;
constexpr float kCloseItemX = 320;

}  // namespace

PetNoBuyLayer* PetNoBuyLayer::createLayer(int petType) {
    return tide::createAutoreleased<PetNoBuyLayer>(petType);
}

bool PetNoBuyLayer::init(int petType) {
    if (!ModalLayer::init()) return false;
    pet_ = PetData::createPetData(petType);
    if (!pet_.isPet()) return false;
    tide::Node* panel = PetDetailPanel::addPanel(*this);
    const tide::Size size = panel->getContentSize();
    tide::Sprite* bar = tide::Sprite::create(L::kDescriptionBar);
    bar->setPosition(size.width / 2, kDescriptionBarY);
    panel->addChild(bar);

    char picture[64];
    // The chosen path pattern is filled with the pet's picture name. snprintf cuts the result at
    // 63 characters, so a longer path would name a different file.
    std::snprintf(picture, sizeof picture, pet_.getPetSummboned() ? L::kPortrait : L::kGreyPortrait,
                  pet_.getPictureName().c_str());
    tide::Sprite* portrait = tide::Sprite::create(picture);
    portrait->setPosition(kPictureX, size.height - kPictureTopGap);
    panel->addChild(portrait);
    tide::Sprite* lock = tide::Sprite::create(L::kLock);
    lock->setPosition(kLockX, kLockY);
    // As a child of the portrait, the lock is placed from the portrait's corner and moves with it.
    portrait->addChild(lock);
    PetDetailPanel::addDescription(*bar, pet_, kDescriptionWidth);
    PetDetailPanel::addHeading(*panel, pet_, 0, size.height - kHeadingTopGap);
    PetDetailPanel::addBonus(*panel, pet_);

    // One handler serves both buttons and does not look at the tag, since either one only closes.
    auto handler = [this](tide::Ref* sender) {
        answerWithPress(dynamic_cast<tide::Node*>(sender), [this] { close(); });
    };
    // The menu is added to the layer and not to the panel, so the corner button's height comes
    // from the panel's box in the layer's space: a bottom of 40 and a height of 500 put it at 540.
    const tide::Rect box = panel->boundingBox();
    tide::MenuItemImage* closeButton =
        tide::MenuItemImage::create(L::kPanelClose, L::kPanelClose, handler);
    closeButton->setTag(kCloseTag);
    closeButton->setPosition(box.size.width, box.minY() + box.size.height);
    tide::MenuItem* closeItem =
        ActionFactory::getInstance()->createNormalRedMenuItem(L::kCloseCaption, handler);
    closeItem->setTag(kCloseItemTag);
    closeItem->setKeyboardDefault(true);
    // The centre sits one button height up, which leaves half a height free below: 40 tall means a
    // gap of 20.
    closeItem->setPosition(kCloseItemX, closeItem->getContentSize().height);
    tide::Menu* menu = tide::Menu::create({closeButton, closeItem});
    menu->setPosition(0, 0);
    addChild(menu, 1);
    return true;
}

void PetNoBuyLayer::onBackKey() {
    answer([this] { close(); });
}
