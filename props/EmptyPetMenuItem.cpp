/*
 * Lays out a background, slot picture, text and button, and narrows a tap on the whole row down to
 * that button. init() centres the children on the background's height and keeps the button;
 * onItemClicked() tests it against the touch point held in GameData, then hands openPetList() to
 * the press action. That point has to be recorded before the tap is delivered.
 */
#include "props/EmptyPetMenuItem.h"

#include "engine/base/Log.h"
#include "engine/widgets/Label.h"
#include "engine/widgets/Sprite.h"
#include "profile/TTUserDefault.h"
#include "props/PropListLayout.h"
#include "round/GameData.h"
#include "ui/ActionFactory.h"
#include "ui/UIManager.h"

namespace {

constexpr const char* kTag = "EmptyPetMenuItem";
constexpr const char* kFont = "Arial-boldMT";
constexpr float kFontSize = 20;
constexpr tide::Color3B kYellow{255, 255, 0};
constexpr float kTextWidth = 180;
constexpr float kTextHeight = 102;

}  // namespace

bool EmptyPetMenuItem::init() {
    using namespace PropListLayout;
    setAnchorPoint(tide::Vec2(0, 0));
    tide::Sprite* background = tide::Sprite::create(kNormalBackground);
    setContentSize(background->getContentSize());
    const tide::Size size = getContentSize();
    background->setPosition(size.width / 2, size.height / 2);
    addChild(background);

    tide::Sprite* slot = tide::Sprite::create(kEmptyPetSlot);
    slot->setPosition(slot->getContentSize().width / 2 + 20, size.height / 2);
    addChild(slot);

    tide::Label* text = tide::Label::create(TTUserDefault::getStringForKey("emptyPet"), kFont,
                                            kFontSize, tide::Size(kTextWidth, kTextHeight),
                                            tide::Label::HAlign::Left, tide::Label::VAlign::Center);
    text->setColor(kYellow);
    text->setPosition(text->getContentSize().width / 2 + 110, size.height / 2);
    addChild(text);

    button_ = tide::Sprite::create(kPetRowButton);
    const tide::Size buttonSize = button_->getContentSize();
    // Placed by its right edge: a button 100 wide gets its centre at 450 - 50 = 400.
    button_->setPosition(kFlagRight - buttonSize.width / 2, size.height / 2);
    tide::Sprite* caption = tide::Sprite::create(kPetListCaption);
    caption->setPosition(buttonSize.width / 2, buttonSize.height / 2);
    button_->addChild(caption);
    addChild(button_);
    return true;
}

void EmptyPetMenuItem::onItemClicked() {
    TIDE_LOGD(kTag, "Pet Item onClicked");
    const tide::Vec2 touch = GameData::createGameData()->getTableTouchPoint();
    // boundingBox() is in the space of the button's parent, this row, so the touch is converted to
    // the row's space before the two are compared.
    if (!button_->boundingBox().containsPoint(convertToNodeSpace(touch))) return;
    TIDE_LOGD(kTag, "Pet List Btn onClicked!");
    // A second tap during the press effect replaces the running action instead of adding another
    // one to the same button.
    button_->stopAllActions();
    button_->runAction(
        ActionFactory::getInstance()->createButtonScaleAction([this] { openPetList(); }));
}

void EmptyPetMenuItem::openPetList() {
    UIManager::getInstance()->showPetListLayer();
}
