/*
 * Shows an owned pet's details and carries out the choices made there. init refuses a type that is
 * no pet, builds the content once and then rebuilds it on each kPetMenuItemChanged event while the
 * layer is open. Button presses go through onButton, which picks the action by the tag build gave
 * the button. Choosing and dropping follow one order: settings store, pet controller, close,
 * notice, then the event, so that listeners read the finished state.
 */
#include "pets/PetBuyedLayer.h"

#include "engine/core/Engine.h"
#include "engine/services/SettingsStore.h"
#include "engine/widgets/Menu.h"
#include "engine/widgets/MenuItemImage.h"
#include "engine/widgets/Sprite.h"
#include "pets/GamePetController.h"
#include "pets/PetCatalogue.h"
#include "pets/PetDetailPanel.h"
#include "pets/PetScreensLayout.h"
#include "pets/PetSprite.h"
#include "profile/GameEvents.h"
#include "profile/PropPetKeyTables.h"
#include "profile/TTUserDefault.h"
#include "ui/ActionFactory.h"
#include "ui/LevelLabel.h"
#include "ui/UIManager.h"

namespace L = PetScreensLayout;

namespace {

constexpr float kDescriptionBarY = 148;
constexpr float kPetTopGap = 150;
constexpr float kHeadingY = 480;
constexpr float kDescriptionWidth = 464;
constexpr float kCloseX = 590;
constexpr float kLevelUpX = 320;
constexpr float kLevelUpBottomGap = 90;
constexpr float kLevelX = 80;
constexpr float kCaptionShift = 50;
// PetDetailPanel halves the whole heading, so the badge ends up at 0.65 of its natural size.
constexpr float kHeadingLevelScale = 1.3f;

}  // namespace

PetBuyedLayer* PetBuyedLayer::create(int petType) {
    return tide::createAutoreleased<PetBuyedLayer>(petType);
}

bool PetBuyedLayer::init(int petType) {
    if (!ModalLayer::init()) return false;
    pet_ = PetData::createPetData(petType);
    // The later code relies on this check: dropPet indexes the key table with the pet type without
    // testing its range.
    if (!pet_.isPet()) return false;
    build();
    changed_ = tide::Engine::get().broadcasts().observe(GameEvents::kPetMenuItemChanged,
                                                        [this](tide::Ref*) {
                                                            // choosePet and dropPet close the layer before they
                                                            // post this same event, and a closed layer has no
                                                            // use for new content.
                                                            if (isClosed()) return;
                                                            removeAllChildrenWithCleanup(true);
                                                            build();
                                                        });
    return true;
}

// Expects a layer without children, which is why the observer clears them first. The level and
// chosen state are read from the settings through pet_ on each run, so a rebuild picks up changes
// although pet_ itself stays the same.
void PetBuyedLayer::build() {
    tide::Node* panel = PetDetailPanel::addPanel(*this);
    const tide::Size size = panel->getContentSize();
    tide::Sprite* bar = tide::Sprite::create(L::kDescriptionBar);
    bar->setAnchorPoint(tide::Vec2(0.5f, 0));
    bar->setPosition(size.width / 2, kDescriptionBarY);
    panel->addChild(bar);

    PetSprite* sprite = PetSprite::createPetSprite(pet_.getPetType());
    sprite->setPosition(450, size.height - kPetTopGap);
    sprite->normalAciton();
    panel->addChild(sprite);
    PetDetailPanel::addHeading(*panel, pet_, kHeadingLevelScale, kHeadingY);
    PetDetailPanel::addBonus(*panel, pet_);
    PetDetailPanel::addDescription(*bar, pet_, kDescriptionWidth);

    auto handler = [this](tide::Ref* sender) { onButton(sender); };
    // The menu sits at the layer's origin, so its items need the panel's edges in layer
    // coordinates. A panel 600 high centred on a screen 960 high has minY 180, which puts the
    // corner close button at 780 and the level-up button at 270.
    const tide::Rect box = panel->boundingBox();
    tide::MenuItemImage* close =
        tide::MenuItemImage::create(L::kPanelClose, L::kPanelClose, handler);
    close->setTag(L::kDetailCloseTag);
    close->setPosition(kCloseX, box.minY() + box.size.height);
    ActionFactory* kit = ActionFactory::getInstance();
    tide::MenuItem* closeItem = kit->createNormalRedMenuItem(L::kCloseCaption, handler);
    closeItem->setTag(L::kDetailCloseItemTag);
    closeItem->setKeyboardDefault(true);
    const tide::Size closeSize = closeItem->getContentSize();
    closeItem->setPosition(closeSize.width / 2 + 20, closeSize.height);
    // Read once, so the caption and the tag cannot disagree about whether the button chooses or
    // drops.
    const bool chosen = pet_.getPetSelected();
    tide::MenuItem* choose =
        kit->createNormalRedMenuItem(chosen ? L::kDropCaption : L::kChooseCaption, handler);
    choose->setTag(chosen ? L::kDetailDropTag : L::kDetailChooseTag);
    // Leaves a gap of 40 between the two buttons: with a close button 200 wide, it spans 20 to 220
    // and this one starts at 260.
    choose->setPosition(closeSize.width + 60 + choose->getContentSize().width / 2,
                        closeSize.height);

    const int level = pet_.getPetLevelValue();
    const bool top = level >= PetCatalogue::kMaxLevel;
    tide::MenuItemImage* levelUp =
        tide::MenuItemImage::create(L::kLevelUpButton, L::kLevelUpButton, handler);
    // The tag alone makes the button inert at the top level, as onButton returns early on
    // kDetailMaxTag.
    levelUp->setTag(top ? L::kDetailMaxTag : L::kDetailLevelUpTag);
    levelUp->setPosition(kLevelUpX, box.minY() + kLevelUpBottomGap);
    const tide::Size buttonSize = levelUp->getContentSize();
    if (top) {
        tide::Sprite* badge = tide::Sprite::create(L::kMaxLevelBadge);
        badge->setPosition(kLevelX, buttonSize.height / 2);
        levelUp->addChild(badge);
        tide::Sprite* max = tide::Sprite::create(L::kMaxCaption);
        max->setPosition(buttonSize.width / 2, buttonSize.height / 2);
        levelUp->addChild(max);
    } else {
        LevelLabel* badge = LevelLabel::create(level);
        badge->setPosition(kLevelX, buttonSize.height / 2);
        levelUp->addChild(badge);
        tide::Sprite* caption = tide::Sprite::create(L::kLevelUpCaption);
        // Shifted right of the middle to leave room for the level badge at the button's left.
        caption->setPosition(buttonSize.width / 2 + kCaptionShift, buttonSize.height / 2);
        levelUp->addChild(caption);
    }
    tide::Menu* menu = tide::Menu::create({close, closeItem, choose, levelUp});
    menu->setPosition(0, 0);
    addChild(menu, 1, L::kDetailMenuTag);
}

void PetBuyedLayer::onButton(tide::Ref* sender) {
    auto* button = dynamic_cast<tide::Node*>(sender);
    if (!button) return;
    const int tag = button->getTag();
    // The top level's button answers nothing, not even the press.
    if (tag == L::kDetailMaxTag) return;
    answerWithPress(button, [this, tag] {
        switch (tag) {
            case L::kDetailLevelUpTag:
                levelUp();
                break;
            case L::kDetailChooseTag:
                choosePet();
                break;
            case L::kDetailDropTag:
                dropPet();
                break;
            // Both close buttons, the corner one and the captioned one, end up here.
            default:
                closeLayer();
                break;
        }
    });
}

void PetBuyedLayer::onBackKey() {
    answer([this] { closeLayer(); });
}

void PetBuyedLayer::closeLayer() {
    close();
}

// Opens the confirmation and leaves this layer open beneath it; the new level appears through the
// observer's rebuild. The level is read again here, and only 1 to 9 can go on.
void PetBuyedLayer::levelUp() {
    const int level = pet_.getPetLevelValue();
    if (level < PetCatalogue::kMinLevel || level >= PetCatalogue::kMaxLevel) return;
    UIManager::getInstance()->showPetLevUpConfirmLayer(pet_.getPetType());
}

void PetBuyedLayer::choosePet() {
    if (isClosed()) return;
    const int type = pet_.getPetType();
    tide::SettingsStore& store = tide::Engine::get().settings();
    // One commit: never two chosen pets, nor none half-way.
    const bool stored = store.commitBatch([type](tide::SettingsStore::Batch& batch) {
        // Writes the select key of every pet, so choosing type 3 sets its key to true and clears
        // the others, whichever pet was chosen before.
        for (int i = 0; i < PropPetKeyTables::kPetCount; ++i)
            batch.setBoolForKey(PropPetKeyTables::pets[i].selectKey, i == type);
        return true;
    });
    // When the commit fails, the controller keeps its pet, no event goes out and the layer stays
    // open for another try.
    if (!stored) return;
    GamePetController::createPetController()->setSelectPet(type);
    close();
    UIManager::getInstance()->showNotifyLayer(TTUserDefault::getStringForKey("selectPet"), true);
    // Posted last because listeners such as PetItem reread the settings as soon as it arrives.
    tide::Engine::get().broadcasts().post(GameEvents::kPetMenuItemChanged);
}

void PetBuyedLayer::dropPet() {
    if (isClosed()) return;
    tide::SettingsStore& store = tide::Engine::get().settings();
    // Clearing this pet's own key is enough, since choosePet leaves no other pet selected.
    store.setBoolForKey(PropPetKeyTables::pets[pet_.getPetType()].selectKey, false);
    store.flush();
    GamePetController::createPetController()->clearSelectPet();
    close();
    UIManager::getInstance()->showNotifyLayer(TTUserDefault::getStringForKey("deselectPet"), true);
    tide::Engine::get().broadcasts().post(GameEvents::kPetMenuItemChanged);
}
