#include "pets/PetNoBuyLayer.h"

#include <cstdio>

#include "engine/core/Engine.h"
#include "engine/widgets/Label.h"
#include "engine/widgets/Menu.h"
#include "engine/widgets/MenuItemImage.h"
#include "engine/widgets/Sprite.h"
#include "pets/PetBonusPanel.h"
#include "pets/PetHeading.h"
#include "pets/PetScreensLayout.h"
#include "ui/ActionFactory.h"

namespace L = PetScreensLayout;

namespace {

constexpr float kDescriptionBarY = 120;
constexpr float kPictureX = 450;
constexpr float kPictureTopGap = 150;
constexpr float kLockX = 100;
constexpr float kLockY = 20;
constexpr float kHeadingScale = 0.5f;
constexpr float kHeadingX = 60;
constexpr float kHeadingTopGap = 80;
constexpr float kBonusScale = 0.5f;
constexpr float kBonusX = 70;
constexpr float kBonusTopGap = 160;
constexpr float kDescriptionWidth = 300;
constexpr float kDescriptionHeight = 102;
constexpr float kDescriptionFontSize = 20;
constexpr float kCloseItemX = 320;

}  // namespace

PetNoBuyLayer* PetNoBuyLayer::createLayer(int petType) {
    return tide::createAutoreleased<PetNoBuyLayer>(petType);
}

bool PetNoBuyLayer::init(int petType) {
    if (!ModalLayer::init()) return false;
    pet_ = PetData::createPetData(petType);
    if (!pet_.isPet()) return false;
    const tide::Size visible = tide::Engine::get().runner().getVisibleSize();
    addChild(tide::ColorLayer::create(tide::Color4B{0, 0, 0, L::kVeilOpacity}));
    tide::Node* panel = ActionFactory::getInstance()->getNormalUIBgSprite(L::kPanelPieces);
    panel->setAnchorPoint(tide::Vec2(0.5f, 0.5f));
    panel->setPosition(visible.width / 2, visible.height / 2);
    addChild(panel);
    const tide::Size size = panel->getContentSize();
    tide::Sprite* bar = tide::Sprite::create(L::kDescriptionBar);
    bar->setPosition(size.width / 2, kDescriptionBarY);
    panel->addChild(bar);

    char picture[64];
    std::snprintf(picture, sizeof picture, pet_.getPetSummboned() ? L::kPortrait : L::kGreyPortrait,
                  pet_.getPictureName().c_str());
    tide::Sprite* portrait = tide::Sprite::create(picture);
    portrait->setPosition(kPictureX, size.height - kPictureTopGap);
    panel->addChild(portrait);
    tide::Sprite* lock = tide::Sprite::create(L::kLock);
    lock->setPosition(kLockX, kLockY);
    portrait->addChild(lock);
    tide::Label* description =
        tide::Label::create(pet_.getPetDesLovely(), L::kFont, kDescriptionFontSize,
                            tide::Size(kDescriptionWidth, kDescriptionHeight),
                            tide::Label::HAlign::Center, tide::Label::VAlign::Center);
    description->setColor(L::kPanelText);
    description->setPosition(bar->getContentSize().width / 2, bar->getContentSize().height / 2);
    bar->addChild(description);
    PetHeading* heading = PetHeading::create(pet_, 0, L::kPanelText);
    heading->setScale(kHeadingScale);
    heading->setAnchorPoint(tide::Vec2(0, 0.5f));
    heading->setPosition(kHeadingX, size.height - kHeadingTopGap);
    panel->addChild(heading);
    PetBonusPanel* bonus = PetBonusPanel::create(pet_, 0, L::kPanelText);
    bonus->setScale(kBonusScale);
    bonus->setAnchorPoint(tide::Vec2(0, 1));
    bonus->setPosition(kBonusX, size.height - kBonusTopGap);
    panel->addChild(bonus);

    auto handler = [this](tide::Ref* sender) {
        answerWithPress(dynamic_cast<tide::Node*>(sender), [this] { close(); });
    };
    const tide::Rect box = panel->boundingBox();
    tide::MenuItemImage* closeButton =
        tide::MenuItemImage::create(L::kPanelClose, L::kPanelClose, handler);
    closeButton->setTag(kCloseTag);
    closeButton->setPosition(box.size.width, box.minY() + box.size.height);
    tide::MenuItem* closeItem =
        ActionFactory::getInstance()->createNormalRedMenuItem(L::kCloseCaption, handler);
    closeItem->setTag(kCloseItemTag);
    closeItem->setKeyboardDefault(true);
    closeItem->setPosition(kCloseItemX, closeItem->getContentSize().height);
    tide::Menu* menu = tide::Menu::create({closeButton, closeItem});
    menu->setPosition(0, 0);
    addChild(menu, 1);
    return true;
}

void PetNoBuyLayer::onBackKey() {
    answer([this] { close(); });
}
