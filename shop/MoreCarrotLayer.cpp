/*
 * Builds the out-of-carrots pop-up over a dark veil and carries out the player's choice. Both
 * buttons share one handler, which tells them apart by tag and acts through answerWithPress; the
 * back key takes the same way out as the close button. The two ways out differ in one point: plain
 * closing posts kMenuTableOn, while going to the shop leaves the menu's table off.
 */
#include "shop/MoreCarrotLayer.h"

#include "engine/core/Engine.h"
#include "engine/widgets/Label.h"
#include "engine/widgets/Menu.h"
#include "engine/widgets/MenuItemImage.h"
#include "engine/widgets/Sprite.h"
#include "profile/GameEvents.h"
#include "profile/TTUserDefault.h"
#include "ui/ActionFactory.h"
#include "ui/UIManager.h"

namespace {

constexpr int kPanelPieces = 10;
constexpr uint8_t kVeilOpacity = 200;
constexpr float kTitleTopGap = 20;
constexpr float kTextSideGaps = 140;
constexpr float kTextHeight = 102;
constexpr float kCloseInset = 20;
constexpr float kRefillY = 100;

}  // namespace

MoreCarrotLayer* MoreCarrotLayer::createLayer() {
    return tide::createAutoreleased<MoreCarrotLayer>();
}

bool MoreCarrotLayer::init() {
    if (!ModalLayer::init()) return false;
    addChild(tide::ColorLayer::create(tide::Color4B{0, 0, 0, kVeilOpacity}));

    const tide::Size visible = tide::Engine::get().runner().getVisibleSize();
    tide::Node* panel = ActionFactory::getInstance()->getNormalUIBgSprite(kPanelPieces);
    panel->setAnchorPoint(tide::Vec2(0.5f, 0.5f));
    panel->setPosition(visible.width / 2, visible.height / 2);
    addChild(panel);
    const tide::Size size = panel->getContentSize();

    tide::Sprite* title = tide::Sprite::create(kTitlePicture);
    title->setAnchorPoint(tide::Vec2(0.5f, 1));
    title->setPosition(size.width / 2, size.height - kTitleTopGap);
    panel->addChild(title);

    // The text is looked up by key and wrapped in a box 140 narrower than the panel, 70 on each
    // side: a panel 560 wide gives lines of up to 420.
    tide::Label* text =
        tide::Label::create(TTUserDefault::getStringForKey("needMoreCarrot"), "Arial-boldMT", 30,
                            tide::Size(size.width - kTextSideGaps, kTextHeight),
                            tide::Label::HAlign::Center, tide::Label::VAlign::Center);
    text->setAnchorPoint(tide::Vec2(0.5f, 0.5f));
    text->setPosition(size.width / 2, size.height / 2);
    panel->addChild(text);

    auto handler = [this](tide::Ref* sender) { onButton(sender); };
    tide::MenuItemImage* close =
        tide::MenuItemImage::create("btn/close.png", "btn/close.png", handler);
    close->setTag(kCloseTag);
    close->setKeyboardDefault(true);
    // Measured in the panel's own space: 20 in from its right side, level with its top edge.
    close->setPosition(size.width - kCloseInset, size.height);

    tide::MenuItemImage* refill =
        tide::MenuItemImage::create("btn/redBtn.png", "btn/redBtn.png", handler);
    refill->setTag(kRefillTag);
    refill->setPosition(size.width / 2, kRefillY);
    // The carrot and the caption side by side, centred as a pair.
    tide::Sprite* carrot = tide::Sprite::create(kRefillCarrot);
    tide::Sprite* caption = tide::Sprite::create(kRefillCaption);
    const tide::Size button = refill->getContentSize();
    const float pair = carrot->getContentSize().width + caption->getContentSize().width;
    // For a button 200 wide, a carrot of 40 and a caption of 100, the pair is 140 and left is 30.
    // The carrot covers 30 to 70 and the caption 70 to 170, with 30 free on either side.
    const float left = (button.width - pair) / 2;
    carrot->setAnchorPoint(tide::Vec2(0, 0.5f));
    carrot->setPosition(left, button.height / 2);
    caption->setAnchorPoint(tide::Vec2(0, 0.5f));
    caption->setPosition(left + carrot->getContentSize().width, button.height / 2);
    refill->addChild(carrot);
    refill->addChild(caption);

    tide::Menu* menu = tide::Menu::create({close, refill});
    // At the panel's origin, so the positions given to the buttons above count as panel
    // coordinates.
    menu->setPosition(0, 0);
    panel->addChild(menu);
    return true;
}

void MoreCarrotLayer::onButton(tide::Ref* sender) {
    auto* button = dynamic_cast<tide::Node*>(sender);
    if (!button) return;
    // Read now, so the action below carries a number and needn't hold on to the button.
    const int tag = button->getTag();
    answerWithPress(button, [this, tag] {
        if (tag == kRefillTag)
            gotoshop();
        else
            closeBtnCall();
    });
}

void MoreCarrotLayer::onBackKey() {
    // There is no pressed button here to show an effect on, hence answer and not answerWithPress.
    answer([this] { closeBtnCall(); });
}

void MoreCarrotLayer::closeBtnCall() {
    // A second call does nothing, so the menu is told once per pop-up.
    if (isClosed()) return;
    close();
    tide::Engine::get().broadcasts().post(GameEvents::kMenuTableOn);
}

void MoreCarrotLayer::gotoshop() {
    if (isClosed()) return;
    // The shop covers the menu next: the table stays off, and the shop's own
    // closing turns it on again.
    close();
    // Uses nothing of this layer, since close() may have let go of it.
    UIManager::getInstance()->showBambooShopLayer();
}
