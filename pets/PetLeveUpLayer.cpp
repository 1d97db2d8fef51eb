/*
 * Builds the screen shown after a pet has gone up a level and routes its three buttons. init()
 * stacks a dark veil, turning rays, the arrow with the level, the pet and its bonus, then a menu
 * whose buttons carry the tags that onButton() reads. The level is read once from the pet's
 * record, and nothing here changes or stores it. Buttons and back key both leave through the modal
 * layer's answer calls; the layer closes first, and only then does the detail or the next
 * confirmation open.
 */
#include "pets/PetLeveUpLayer.h"

#include <string>

#include "app/SoundMgr.h"
#include "engine/core/Engine.h"
#include "engine/core/actions/CompositeActions.h"
#include "engine/core/actions/TransformActions.h"
#include "engine/widgets/Menu.h"
#include "engine/widgets/MenuItemImage.h"
#include "engine/widgets/Sprite.h"
#include "pets/PetBonusPanel.h"
#include "pets/PetCatalogue.h"
#include "pets/PetOverlayButtons.h"
#include "pets/PetScreensLayout.h"
#include "pets/PetSprite.h"
#include "ui/ActionFactory.h"
#include "ui/LevelLabel.h"
#include "ui/UIManager.h"
#include "ui/VERORLabel.h"

namespace L = PetScreensLayout;

namespace {

constexpr uint8_t kVeilOpacity = 240;
constexpr float kTitleTopGap = 20;
// Each turn covers 650 degrees in kRaysSeconds (5), so the rays move at 130 degrees a second for
// as long as they run.
constexpr float kRaysDegrees = 650;
constexpr float kRaysSeconds = 5;
constexpr float kArrowX = 300;
constexpr float kArrowScale = 2;
constexpr int kLevelDigitStyle = 6;
constexpr float kPetX = 401;
constexpr float kPetY = 280;
constexpr float kPetScale = 2;
constexpr float kBonusScale = 0.6f;
constexpr float kBonusY = 220;

}  // namespace

PetLeveUpLayer* PetLeveUpLayer::createLayer(int petType) {
    return tide::createAutoreleased<PetLeveUpLayer>(petType);
}

bool PetLeveUpLayer::init(int petType) {
    if (!ModalLayer::init()) return false;
    pet_ = PetData::createPetData(petType);
    // Without a pet there is no picture, level or bonus to show, so a bad type fails before this
    // method adds a child.
    if (!pet_.isPet()) return false;
    const int level = pet_.getPetLevelValue();
    const tide::Size visible = tide::Engine::get().runner().getVisibleSize();
    addChild(tide::ColorLayer::create(tide::Color4B{0, 0, 0, kVeilOpacity}));
    tide::Sprite* title = tide::Sprite::create(L::kLevelUpTitle);
    title->setAnchorPoint(tide::Vec2(0.5f, 1));
    title->setPosition(visible.width / 2, visible.height - kTitleTopGap);
    addChild(title);
    tide::Sprite* rays = tide::Sprite::create(L::kTurningRays);
    rays->setPosition(visible.width / 2, visible.height / 2);
    rays->runAction(
        tide::RepeatForever::create(tide::RotateBy::create(kRaysSeconds, kRaysDegrees)));
    addChild(rays);
    tide::Sprite* arrow = tide::Sprite::create(L::kLevelArrow);
    arrow->setScale(kArrowScale);
    arrow->setPosition(kArrowX, visible.height / 2);
    const tide::Size arrowSize = arrow->getContentSize();
    VERORLabel* digits = VERORLabel::create(std::to_string(level), kLevelDigitStyle);
    digits->setAnchorPoint(tide::Vec2(0.5f, 0.5f));
    // The digits are a child of the arrow and inherit its scale of 2, so 0.5 brings them back to
    // their natural size. The offsets of -20 and 5 below are scaled too and count as 40 and 10 on
    // the layer.
    digits->setScale(0.5f);
    digits->setPosition(arrowSize.width / 2 - 20, arrowSize.height / 2 + 5);
    arrow->addChild(digits);
    addChild(arrow);
    PetSprite* sprite = PetSprite::createPetSprite(pet_.getPetType());
    sprite->setAnchorPoint(tide::Vec2(0.5f, 0));
    sprite->setPosition(kPetX, kPetY);
    sprite->setScale(kPetScale);
    sprite->normalAciton();
    addChild(sprite);
    PetBonusPanel* bonus = PetBonusPanel::create(pet_, 0);
    bonus->setScale(kBonusScale);
    bonus->setAnchorPoint(tide::Vec2(0.5f, 0.5f));
    bonus->setPosition(visible.width / 2, kBonusY);
    addChild(bonus);
    SoundMgr::createSoundMgr()->playEffectSound("effect/bubble_pet_levelup.mp3");

    auto handler = [this](tide::Ref* sender) { onButton(sender); };
    tide::MenuItemImage* close = PetOverlayButtons::cornerClose(L::kResultCloseTag, handler);
    // A small button in the corner: a finger need not find it exactly.
    close->setTouchAreaScale(2);
    ActionFactory* kit = ActionFactory::getInstance();
    tide::MenuItem* details = kit->createNormalYellowMenuItem(L::kDetailsCaption, handler);
    details->setTag(L::kResultDetailsTag);
    // At the top level the button gets the tag that onButton() ignores and shows the badge; below
    // it, it shows the level to come. With a top of 10, a pet at 9 gets a label for 10, so level +
    // 1 never passes the top.
    const bool top = level >= PetCatalogue::kMaxLevel;
    tide::MenuItemImage* again = tide::MenuItemImage::create(L::kRedButton, L::kRedButton, handler);
    again->setTag(top ? L::kResultMaxTag : L::kResultAgainTag);
    const tide::Size againSize = again->getContentSize();
    tide::Node* upper = nullptr;
    if (top) {
        upper = tide::Sprite::create(L::kMaxLevelBadge);
    } else {
        upper = LevelLabel::create(level + 1);
    }
    upper->setAnchorPoint(tide::Vec2(0.5f, 0));
    // The upper piece stands on its bottom edge 5 below the middle and the caption hangs from its
    // top edge 5 above it, so the two boxes overlap by 10.
    upper->setPosition(againSize.width / 2, againSize.height / 2 - 5);
    again->addChild(upper);
    tide::Sprite* caption = tide::Sprite::create(top ? L::kMaxCaption : L::kLevelUpCaption);
    caption->setAnchorPoint(tide::Vec2(0.5f, 1));
    caption->setPosition(againSize.width / 2, againSize.height / 2 + 5);
    again->addChild(caption);
    PetOverlayButtons::placePair(details, again);
    tide::Menu* menu = tide::Menu::create({close, details, again});
    menu->setPosition(0, 0);
    addChild(menu, 1);
    return true;
}

void PetLeveUpLayer::onButton(tide::Ref* sender) {
    auto* button = dynamic_cast<tide::Node*>(sender);
    if (!button) return;
    const int tag = button->getTag();
    // Returning before answerWithPress() keeps a tap on the top mark from closing the layer.
    if (tag == L::kResultMaxTag) return;
    const int type = pet_.getPetType();
    // The tag and type are captured by value, so nothing is read from pet_ once close() has run.
    // The close button's tag matches neither test and therefore only closes.
    answerWithPress(button, [this, tag, type] {
        close();
        if (tag == L::kResultDetailsTag)
            UIManager::getInstance()->showPetDetailLayer(type);
        else if (tag == L::kResultAgainTag)
            UIManager::getInstance()->showPetLevUpConfirmLayer(type);
    });
}

void PetLeveUpLayer::onBackKey() {
    answer([this] { close(); });
}
