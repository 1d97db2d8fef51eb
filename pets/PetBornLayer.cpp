/*
 * Plays the reveal of a summoned pet as a timed chain: a box grows, its lid turns open, and the
 * pet fades in with its texts and buttons. setSummon has to run before initItem, because initItem
 * picks the box picture from the stored capsule number and petComeOut reads the pet and result
 * stored by the same call. The action started in initItem ends by calling petComeOut, which builds
 * the menu and sets shown_. From then on a button or the back key can close the layer.
 */
#include "pets/PetBornLayer.h"

#include <cstdio>
#include <string>
#include <vector>

#include "app/SoundMgr.h"
#include "engine/core/Engine.h"
#include "engine/core/actions/CompositeActions.h"
#include "engine/core/actions/FadeActions.h"
#include "engine/core/actions/InstantActions.h"
#include "engine/core/actions/TransformActions.h"
#include "engine/widgets/Label.h"
#include "engine/widgets/Menu.h"
#include "engine/widgets/MenuItemImage.h"
#include "engine/widgets/Sprite.h"
#include "pets/PetCatalogue.h"
#include "pets/PetOverlayButtons.h"
#include "pets/PetScreensLayout.h"
#include "pets/PetStarSprite.h"
#include "profile/TTUserDefault.h"
#include "ui/ActionFactory.h"
#include "ui/UIManager.h"

namespace L = PetScreensLayout;

namespace {

constexpr float kBoxStartScale = 0.2f;
constexpr float kBoxSeconds = 0.5f;
constexpr float kLidDrop = 40;
constexpr float kLidTurn = 60;
constexpr float kLidSeconds = 1;
constexpr float kTitleRise = 100;
constexpr float kShowSeconds = 1;
constexpr float kTextDrop = 140;
constexpr float kStarsDrop = 50;
constexpr float kNameDrop = 100;
constexpr float kPetStartScale = 0.1f;
constexpr float kRaysTurn = 650;
constexpr float kRaysSeconds = 5;
constexpr tide::Color3B kYellow{255, 255, 0};

// The format must take exactly one string. The path holds at most 63 characters, as snprintf cuts
// whatever does not fit the buffer.
std::string named(const char* format, const std::string& name) {
    char path[64];
    std::snprintf(path, sizeof path, format, name.c_str());
    return path;
}

}  // namespace

PetBornLayer* PetBornLayer::create() {
    return tide::createAutoreleased<PetBornLayer>();
}

bool PetBornLayer::init() {
    if (!ModalLayer::init()) return false;
    addChild(tide::ColorLayer::create(tide::Color4B{0, 0, 0, L::kVeilOpacity}));
    return true;
}

void PetBornLayer::setSummon(int ball, const PetSummonResult& result) {
    // A number outside 1 to kBalls falls back to 1, so initItem always has a valid number to put
    // in the picture path.
    ball_ = ball >= 1 && ball <= L::kBalls ? ball : 1;
    result_ = result;
    pet_ = PetData::createPetData(result.petType);
}

void PetBornLayer::initItem() {
    const tide::Size visible = tide::Engine::get().runner().getVisibleSize();
    char box[64];
    std::snprintf(box, sizeof box, L::kBox, ball_);
    box_ = tide::Sprite::create(box);
    // Anchored at its top edge, the box hangs down from the middle of the screen and keeps that
    // edge in place while it grows.
    box_->setAnchorPoint(tide::Vec2(0.5f, 1));
    box_->setPosition(320, visible.height / 2);
    box_->setScale(kBoxStartScale);
    const tide::Size boxSize = box_->getContentSize();
    tide::Sprite* lid = tide::Sprite::create(L::kBoxLid);
    // The lid turns about its anchor, so the bottom right corner acts as the hinge, set on the
    // box's right side 40 below its top. As a child of the box it is placed in the box's unscaled
    // size and grows with it. Tag 1 is how petComeOut finds it again.
    lid->setAnchorPoint(tide::Vec2(1, 0));
    lid->setPosition(boxSize.width, boxSize.height - kLidDrop);
    box_->addChild(lid, 0, 1);
    addChild(box_);
    box_->runAction(tide::Sequence::create(
        {tide::ScaleTo::create(kBoxSeconds, 1), tide::CallFunc::create([this] { petComeOut(); })}));
}

void PetBornLayer::petComeOut() {
    // The call comes from an action half a second after initItem, so the layer may have been
    // closed in between.
    if (isClosed()) return;
    const tide::Size visible = tide::Engine::get().runner().getVisibleSize();
    if (tide::Node* lid = box_->getChildByTag(1))
        lid->runAction(tide::Sequence::create(
            {tide::RotateBy::create(kLidSeconds, kLidTurn), tide::CallFunc::create([this] {
                 // Removing the box takes the lid with it. box_ is cleared in the same step so
                 // that it does not point at a removed sprite.
                 box_->removeFromParent();
                 box_ = nullptr;
             })}));

    tide::Sprite* title = tide::Sprite::create(L::kNewPetTitle);
    // The title starts 100 below its resting place and the MoveBy makes up exactly that distance,
    // leaving its top edge on the screen's top. On a screen 960 high, a title 60 high moves from
    // 830 to 930.
    title->setPosition(320, visible.height - title->getContentSize().height / 2 - kTitleRise);
    title->setOpacity(0);
    addChild(title);
    title->runAction(
        tide::Spawn::create({tide::FadeIn::create(kShowSeconds),
                             tide::MoveBy::create(kShowSeconds, tide::Vec2(0, kTitleRise))}));

    // The default text is for a duplicate that can still gain a level. A duplicate with
    // levelBefore 9 keeps it, one with levelBefore 10 gets the top level text, and a new pet gets
    // its own text whatever the level.
    const char* textKey = "summontsamePet";
    if (result_.newPet)
        textKey = "summontPet";
    else if (result_.levelBefore >= PetCatalogue::kMaxLevel)
        textKey = "summontsamePetLevelMax";
    tide::Label* text = tide::Label::create(TTUserDefault::getStringForKey(textKey), L::kFont, 20);
    text->setPosition(320, visible.height - kTextDrop);
    addChild(text);
    PetStarSprite* stars = PetStarSprite::create(pet_.getPetStarType());
    stars->setPosition(320, visible.height - kStarsDrop);
    addChild(stars);
    tide::Label* name = tide::Label::create(pet_.getPetName(), L::kFont, 25);
    name->setColor(kYellow);
    name->setPosition(320, visible.height - kNameDrop);
    addChild(name);

    tide::Sprite* picture = tide::Sprite::create(named(L::kSummonedPet, pet_.getPictureName()));
    picture->setPosition(320, visible.height / 2);
    picture->setScale(kPetStartScale);
    picture->setOpacity(0);
    addChild(picture);
    picture->runAction(tide::Spawn::create(
        {tide::FadeIn::create(kShowSeconds), tide::ScaleTo::create(kShowSeconds, 1)}));
    tide::Sprite* rays = tide::Sprite::create(L::kTurningRays);
    const tide::Size pictureSize = picture->getContentSize();
    rays->setPosition(pictureSize.width / 2, pictureSize.height / 2);
    // The negative order puts the rays behind the picture, and as its child they grow with it from
    // a tenth of full size. They turn 130 degrees a second and remove themselves after five
    // seconds.
    picture->addChild(rays, -1);
    rays->runAction(tide::Sequence::create(
        {tide::RotateBy::create(kRaysSeconds, kRaysTurn), tide::RemoveSelf::create()}));

    auto handler = [this](tide::Ref* sender) { onButton(sender); };
    ActionFactory* kit = ActionFactory::getInstance();
    std::vector<tide::MenuItem*> items;
    // This must split the cases as the text above does: OK leads to the level-up result, which
    // makes sense only when the duplicate raised a level. A new pet or a top level duplicate gets
    // the other three buttons.
    const bool duplicateBelowTop = !result_.newPet && result_.levelBefore < PetCatalogue::kMaxLevel;
    if (duplicateBelowTop) {
        tide::MenuItem* ok = kit->createNormalRedMenuItem(L::kOk, handler);
        ok->setTag(L::kBornOkTag);
        ok->setKeyboardDefault(true);
        // Half the button's height is added so that its bottom edge, not its centre, sits at
        // kButtonRowY.
        ok->setPosition(visible.width / 2, ok->getContentSize().height / 2 + L::kButtonRowY);
        items.push_back(ok);
    } else {
        tide::MenuItemImage* close = PetOverlayButtons::cornerClose(L::kBornCloseTag, handler);
        tide::MenuItem* details = kit->createNormalYellowMenuItem(L::kDetailsCaption, handler);
        details->setTag(L::kBornDetailsTag);
        tide::MenuItem* more = kit->createNormalRedMenuItem(L::kSummonMoreCaption, handler);
        more->setTag(L::kBornMoreTag);
        PetOverlayButtons::placePair(details, more);
        items = {close, details, more};
    }
    tide::Menu* menu = tide::Menu::createWithItems(items);
    menu->setPosition(0, 0);
    addChild(menu, 1, L::kSummonMenuTag);
    // Set once the menu is in place, since onBackKey ignores the key until then.
    shown_ = true;
    SoundMgr::createSoundMgr()->playEffectSound("effect/bubble_gacha_result.mp3");
}

void PetBornLayer::onButton(tide::Ref* sender) {
    auto* button = dynamic_cast<tide::Node*>(sender);
    if (!button) return;
    const int tag = button->getTag();
    const int type = pet_.getPetType();
    // The tag and type are copied into the callback, so after close() it needs nothing from the
    // button or this layer. Closing comes first, before the next layer is opened. The close
    // button's tag matches no branch and therefore just closes.
    answerWithPress(button, [this, tag, type] {
        close();
        UIManager* ui = UIManager::getInstance();
        if (tag == L::kBornDetailsTag)
            ui->showPetDetailLayer(type);
        else if (tag == L::kBornMoreTag)
            ui->showPetSummonLayer();
        else if (tag == L::kBornOkTag)
            ui->showPetLevUpSuccessLayer(type);
    });
}

void PetBornLayer::onBackKey() {
    if (!shown_) return;
    answer([this] { close(); });
}
