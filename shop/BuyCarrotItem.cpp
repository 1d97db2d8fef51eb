/*
 * Draws one carrot pack from its two numbers and carries out its purchase. init places the carrot,
 * the count and the price box along the row's middle line and wires the button to the press
 * handler. The button never buys by itself: the handler's owner decides when to call
 * buyItemCallBack and acts on its result.
 */
#include "shop/BuyCarrotItem.h"

#include <cmath>

#include "engine/core/Engine.h"
#include "engine/widgets/Sprite.h"
#include "profile/GameEvents.h"
#include "profile/GameGroup.h"
#include "profile/TTUserDefault.h"
#include "shop/ShopLayout.h"
#include "ui/UIManager.h"
#include "ui/VERORLabel.h"

namespace {

constexpr float kCarrotLeft = 50;
constexpr float kCountX = 105;
constexpr float kLabelScale = 0.5f;

}  // namespace

BuyCarrotItem* BuyCarrotItem::createCarrotItem(int carrots, int price) {
    return tide::createAutoreleased<BuyCarrotItem>(carrots, price);
}

bool BuyCarrotItem::init(int carrots, int price) {
    if (!tide::Node::init()) return false;
    carrots_ = carrots;
    price_ = price;
    setContentSize(tide::Size(ShopLayout::kCarrotRowWidth, ShopLayout::kCarrotRowHeight));
    const float midY = ShopLayout::kCarrotRowHeight / 2;

    tide::Sprite* carrot = tide::Sprite::createWithFrameOrFile(ShopLayout::kCarrotPicture);
    carrot->setPosition(carrot->getContentSize().width / 2 + kCarrotLeft, midY);
    addChild(carrot);

    VERORLabel* count = VERORLabel::create("*" + std::to_string(carrots), ShopLayout::kDigitStyle);
    count->setAnchorPoint(tide::Vec2(0, 0.5f));
    count->setScale(kLabelScale);
    count->setPosition(kCountX, midY);
    addChild(count);

    tide::Sprite* box = addPriceBox(midY);
    const tide::Size boxSize = box->getContentSize();
    tide::Sprite* ruby = tide::Sprite::createWithFrameOrFile(ShopLayout::kRubyPicture);
    ruby->setAnchorPoint(tide::Vec2(0, 0.5f));
    VERORLabel* priceLabel =
        VERORLabel::create("*" + std::to_string(price), ShopLayout::kDigitStyle);
    priceLabel->setAnchorPoint(tide::Vec2(1, 0.5f));
    priceLabel->setScale(kLabelScale);
    // The ruby and the price as a pair centred in the box.
    const float pair =
        std::floor(priceLabel->getContentSize().width * kLabelScale + ruby->getContentSize().width);
    // Content sizes leave out the label's scale, so the price's width is scaled by hand. A ruby 40
    // wide and a price 61 wide give floor(30.5 + 40) = 70; in a box 150 wide the margin is 40. The
    // ruby then covers 40 to 80 and the price, anchored at its right edge, 79.5 to 110, so the two
    // meet.
    const float margin = std::floor((boxSize.width - pair) / 2);
    ruby->setPosition(margin, boxSize.height / 2);
    priceLabel->setPosition(boxSize.width - margin, boxSize.height / 2);
    box->addChild(ruby);
    box->addChild(priceLabel);

    // The handler is looked up at the press, because init runs before the shop can set one. Until
    // then a press does nothing.
    addBuyButton(ShopLayout::kCarrotBuyX, midY, [this](tide::Node& button) {
        if (pressHandler_) pressHandler_(*this, button);
    });
    addDivider();
    return true;
}

bool BuyCarrotItem::buyItemCallBack() {
    GameGroup* group = GameGroup::createGameGroup();
    // An exact balance is enough: at a price of 5, 4 rubies bring the notice and 5 go on to the
    // purchase.
    if (group->getSpendableRubies() < price_) {
        UIManager::getInstance()->showNotifyLayer(TTUserDefault::getStringForKey("notEnoughRuby"),
                                                  true, GameEvents::kRubyNotEnough);
        return false;
    }
    // A refusal here returns without a notice or a post, so both events go out only after a
    // purchase that went through.
    if (!group->buyCarrotPack(carrots_, price_)) return false;
    tide::Broadcasts& broadcasts = tide::Engine::get().broadcasts();
    broadcasts.post(GameEvents::kCarrotsBought);
    broadcasts.post(GameEvents::kRubyBalanceChanged);
    return true;
}
