/*
 * Lays out the chosen pet's row and opens the level-up confirmation when its button is tapped.
 * Building the row reads the pet's record once, then places the avatar, the heading and a button
 * whose label depends on the level. A tap reaches the row as a whole, so the click handler
 * compares the recorded touch point with the button before it acts.
 */
#include "props/TargetPetMenuItem.h"

#include <algorithm>

#include "engine/base/Log.h"
#include "engine/widgets/Sprite.h"
#include "pets/PetCatalogue.h"
#include "pets/PetHeading.h"
#include "props/PropListLayout.h"
#include "round/GameData.h"
#include "ui/ActionFactory.h"
#include "ui/LevelLabel.h"
#include "ui/UIManager.h"

namespace {

constexpr float kAvatarLeft = 20;
constexpr float kHeadingScale = 0.5f;
constexpr float kHeadingLeft = 110;
constexpr float kButtonBlockScale = 0.7f;

}  // namespace

TargetPetMenuItem* TargetPetMenuItem::create(int petType) {
    return tide::createAutoreleased<TargetPetMenuItem>(petType);
}

bool TargetPetMenuItem::init(int petType) {
    using namespace PropListLayout;
    pet_ = PetData::createPetData(petType);
    // Leaves before button_ is set, so a row whose init failed must not receive clicks:
    // onItemClicked uses the button without a check.
    if (!pet_.isPet()) return false;
    setAnchorPoint(tide::Vec2(0, 0));
    tide::Sprite* background = tide::Sprite::create(kSelectedBackground);
    setContentSize(background->getContentSize());
    const tide::Size size = getContentSize();
    background->setPosition(size.width / 2, size.height / 2);
    addChild(background);

    tide::Sprite* avatar = tide::Sprite::create(pet_.getPetIconPath());
    avatar->setPosition(avatar->getContentSize().height / 2 + kAvatarLeft, size.height / 2);
    addChild(avatar);
    PetHeading* heading = PetHeading::create(pet_, 1);
    heading->setScale(kHeadingScale);
    // The content size is taken before scaling, so half the width is multiplied by the scale: a
    // heading 200 wide gets x = 50 + 110 = 160.
    heading->setPosition(heading->getContentSize().width * kHeadingScale / 2 + kHeadingLeft,
                         size.height / 2);
    addChild(heading);

    button_ = tide::Sprite::create(kPetRowButton);
    const tide::Size buttonSize = button_->getContentSize();
    button_->setPosition(kFlagRight - buttonSize.width / 2, size.height / 2);
    // The level with, below the top level, the level-up caption under it.
    tide::Node* block = tide::Node::create();
    LevelLabel* level = LevelLabel::create(pet_.getPetLevelValue());
    const tide::Size levelSize = level->getContentSize();
    // Stays 0 at the top level, where there is no caption and the level alone fills the block.
    float height = 0;
    float width = levelSize.width;
    if (pet_.getPetLevelValue() < PetCatalogue::kMaxLevel) {
        tide::Sprite* caption = tide::Sprite::create(kPetLevelUpCaption);
        const tide::Size captionSize = caption->getContentSize();
        caption->setAnchorPoint(tide::Vec2(0.5f, 0));
        block->addChild(caption);
        height = captionSize.height;
        width = std::max(width, captionSize.width);
        caption->setPosition(width / 2, 0);
    }
    // With a caption of 80 by 20 and a level of 60 by 40, the block is 80 by 60 and the level's
    // centre is at (40, 40), just above the caption.
    level->setPosition(width / 2, height + levelSize.height / 2);
    block->addChild(level);
    block->setContentSize(tide::Size(width, height + levelSize.height));
    block->setAnchorPoint(tide::Vec2(0.5f, 0.5f));
    block->setScale(kButtonBlockScale);
    block->setPosition(buttonSize.width / 2, buttonSize.height / 2);
    // As a child of the button, the block scales along with it during the press.
    button_->addChild(block);
    addChild(button_);
    return true;
}

void TargetPetMenuItem::onItemClicked() {
    const tide::Vec2 touch = GameData::createGameData()->getTableTouchPoint();
    // The button's box is in the row's coordinates, so the touch point is converted to them first.
    if (!button_->boundingBox().containsPoint(convertToNodeSpace(touch))) return;
    if (pet_.getPetLevelValue() >= PetCatalogue::kMaxLevel) return;
    // The type is copied so that the callback does not depend on this row still existing when it
    // runs.
    const int type = pet_.getPetType();
    button_->stopAllActions();
    button_->runAction(ActionFactory::getInstance()->createButtonScaleAction(
        [type] { UIManager::getInstance()->showPetLevUpConfirmLayer(type); }));
}
