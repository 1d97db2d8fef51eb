/*
 * Offers one level-up of a pet at a fixed price and carries out the payment. init() reads the
 * pet's level into level_, refuses pets that cannot go up, and builds the question, the coming
 * bonus and the buttons from that level. A tap goes from onButton() through the modal layer's
 * answer to pay(), which compares the level again and leaves checking the balance, charging and
 * storing to PetPurchase. The payment result then decides whether the layer closes, stays with a
 * notice, or gives way to the success screen.
 */
#include "pets/PetLevelUpConfirmLayer.h"

#include <string>

#include "engine/core/Engine.h"
#include "engine/widgets/Label.h"
#include "engine/widgets/LabelAtlas.h"
#include "engine/widgets/Menu.h"
#include "engine/widgets/MenuItemImage.h"
#include "engine/widgets/Sprite.h"
#include "pets/PetBonusPanel.h"
#include "pets/PetCatalogue.h"
#include "pets/PetPurchase.h"
#include "pets/PetScreensLayout.h"
#include "profile/GameEvents.h"
#include "profile/TTUserDefault.h"
#include "ui/ActionFactory.h"
#include "ui/UIManager.h"

namespace L = PetScreensLayout;

namespace {

constexpr tide::Color4B kVeil{22, 22, 22, 222};
constexpr float kFontSize = 25;
constexpr float kQuestionY = 500;
constexpr float kTipY = 450;
constexpr float kResultY = 340;
constexpr float kBonusY = 280;
constexpr float kBonusScale = 0.6f;
constexpr float kCloseX = 585;
constexpr float kCloseY = 540;
constexpr float kButtonSide = 50;
constexpr float kButtonY = 120;

// A price button: the currency's picture and the price, centred as a pair.
tide::MenuItem* priceButton(const char* icon, int price, int tag,
                            const tide::MenuItem::Callback& handler) {
    // The same picture serves as both images of the button. The tag is what tells onButton() which
    // currency was chosen, since both price buttons share one handler.
    tide::MenuItemImage* button =
        tide::MenuItemImage::create(L::kPriceButton, L::kPriceButton, handler);
    button->setTag(tag);
    tide::Sprite* picture = tide::Sprite::createWithFrameOrFile(icon);
    tide::LabelAtlas* digits = tide::LabelAtlas::create(
        std::to_string(price), L::kPriceDigits, L::kPriceDigitWidth, L::kPriceDigitHeight, '0');
    const tide::Size size = button->getContentSize();
    const float width = picture->getContentSize().width + digits->getContentSize().width;
    // Half of the room left over goes before the icon, and the digits start where the icon ends.
    // On a button 200 wide, an icon of 40 and digits of 60 leave 100, so the icon starts at 50 and
    // the digits at 90.
    const float left = (size.width - width) / 2;
    picture->setAnchorPoint(tide::Vec2(0, 0.5f));
    picture->setPosition(left, size.height / 2);
    digits->setAnchorPoint(tide::Vec2(0, 0.5f));
    digits->setPosition(left + picture->getContentSize().width, size.height / 2);
    button->addChild(picture);
    button->addChild(digits);
    return button;
}

}  // namespace

PetLevelUpConfirmLayer* PetLevelUpConfirmLayer::createLayer(int petType) {
    return tide::createAutoreleased<PetLevelUpConfirmLayer>(petType);
}

bool PetLevelUpConfirmLayer::init(int petType) {
    if (!ModalLayer::init()) return false;
    pet_ = PetData::createPetData(petType);
    // level_ stays fixed for the life of the layer: the question, both prices and the comparison
    // in pay() rest on it, so they always speak of the same step.
    level_ = pet_.getPetLevelValue();
    // Only an owned pet below the top level is offered a level-up.
    if (!pet_.getPetSummboned() || level_ < PetCatalogue::kMinLevel ||
        level_ >= PetCatalogue::kMaxLevel)
        return false;
    const tide::Size visible = tide::Engine::get().runner().getVisibleSize();
    addChild(tide::ColorLayer::create(kVeil));
    tide::Node* panel = ActionFactory::getInstance()->getNormalUIBgSprite(L::kPanelPieces);
    panel->setAnchorPoint(tide::Vec2(0.5f, 0.5f));
    panel->setPosition(visible.width / 2, visible.height / 2);
    addChild(panel);
    const tide::Size size = panel->getContentSize();
    tide::Sprite* mask = tide::Sprite::create(L::kConfirmMask);
    mask->setPosition(size.width / 2, size.height / 2);
    panel->addChild(mask);

    // Adds one centred text line at height y, measured in the panel's own space. It captures
    // init()'s locals by reference, so it must not be kept beyond this method.
    auto line = [&](const std::string& text, float y) {
        tide::Label* label = tide::Label::create(text, L::kFont, kFontSize);
        label->setColor(L::kPanelText);
        label->setPosition(size.width / 2, y);
        panel->addChild(label);
    };
    // The question names the level to be reached, not the present one: a pet at level 4 is asked
    // about level 5. The number stands between two stored texts, so their order matters to the
    // sentence.
    line(TTUserDefault::getStringForKey("petLevelUpTip1") + std::to_string(level_ + 1) +
             TTUserDefault::getStringForKey("petLevelUpTip3") + "?",
         kQuestionY);
    line(TTUserDefault::getStringForKey("petLevelUpTip2"), kTipY);
    line(TTUserDefault::getStringForKey("petLevelResult"), kResultY);
    // The second argument is the gain of the coming level; the level-up result passes 0 there.
    PetBonusPanel* bonus = PetBonusPanel::create(pet_, pet_.getNextLevelBonus(), L::kPanelText);
    bonus->setScale(kBonusScale);
    bonus->setAnchorPoint(tide::Vec2(0.5f, 0.5f));
    bonus->setPosition(size.width / 2, kBonusY);
    panel->addChild(bonus);

    auto handler = [this](tide::Ref* sender) { onButton(sender); };
    tide::MenuItemImage* close =
        tide::MenuItemImage::create(L::kPanelClose, L::kPanelClose, handler);
    close->setTag(L::kConfirmCloseTag);
    // The keyboard rests on close at first and not on a button that spends money.
    close->setKeyboardDefault(true);
    close->setPosition(kCloseX, kCloseY);
    tide::MenuItem* ruby =
        priceButton(L::kRubyIcon, PetPrices::levelUpRubies(level_), L::kConfirmRubyTag, handler);
    // Positions are button centres, so half the width is added to keep each outer edge kButtonSide
    // from the panel's side. With buttons 200 wide on a panel of 600, the ruby centre is at 150
    // and the gold centre at 450.
    ruby->setPosition(ruby->getContentSize().width / 2 + kButtonSide, kButtonY);
    tide::MenuItem* gold =
        priceButton(L::kGoldIcon, PetPrices::levelUpGold(level_), L::kConfirmGoldTag, handler);
    gold->setPosition(size.width - gold->getContentSize().width / 2 - kButtonSide, kButtonY);
    tide::Menu* menu = tide::Menu::create({close, ruby, gold});
    menu->setPosition(0, 0);
    // The menu belongs to the panel, so the button positions above count from the panel's corner
    // and not from the screen's.
    panel->addChild(menu);
    return true;
}

void PetLevelUpConfirmLayer::onButton(tide::Ref* sender) {
    auto* button = dynamic_cast<tide::Node*>(sender);
    if (!button) return;
    const int tag = button->getTag();
    answerWithPress(button, [this, tag] {
        // Only the two price tags lead to a payment; any other tag just closes the layer.
        if (tag == L::kConfirmRubyTag)
            pay(true);
        else if (tag == L::kConfirmGoldTag)
            pay(false);
        else
            close();
    });
}

void PetLevelUpConfirmLayer::onBackKey() {
    answer([this] { close(); });
}

void PetLevelUpConfirmLayer::pay(bool rubies) {
    // A closed layer must not charge anything, even if an answer still reaches this point.
    if (isClosed()) return;
    // Stale if the pet went up meanwhile (a summoned duplicate): the price
    // shown is for level_, so nothing is paid.
    if (pet_.getPetLevelValue() != level_) {
        close();
        return;
    }
    // Read before the layer closes, because the success screen is opened after close().
    const int type = pet_.getPetType();
    const PetLevelUpResult result =
        PetPurchase::levelUp(type, rubies ? PetCurrency::Rubies : PetCurrency::Gold);
    // Only Paid and NotAllowed close the layer. In the other cases the level has not changed, so
    // the offer still stands.
    switch (result.payment) {
        case PetPayment::Paid:
            close();
            UIManager::getInstance()->showPetLevUpSuccessLayer(type);
            break;
        // The layer stays open under the notice, so the player can still choose the other
        // currency. Only the ruby notice is given an event to go with it.
        case PetPayment::NotEnough:
            if (rubies)
                UIManager::getInstance()->showNotifyLayer(
                    TTUserDefault::getStringForKey("notEnoughRuby"), true,
                    GameEvents::kRubyNotEnough);
            else
                UIManager::getInstance()->showNotifyLayer(
                    TTUserDefault::getStringForKey("notEnoughGold"), true);
            break;
        case PetPayment::NotAllowed:
            close();
            break;
        // Nothing was bought and the pet keeps its level, so the same offer remains on screen.
        case PetPayment::NotStored:
            break;
    }
}
