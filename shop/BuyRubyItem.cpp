/*
 * Draws one ruby pack and starts its purchase with the host. init only gives the row its size;
 * setItemData fills it and keeps the pay code that buyItemCallBack later sends. A purchase runs in
 * a fixed order: claim the single purchase slot, create and note an order, report it, then ask the
 * host. The row adds no rubies itself.
 */
#include "shop/BuyRubyItem.h"

#include <cstdio>

#include "engine/base/Log.h"
#include "engine/core/Engine.h"
#include "engine/widgets/Sprite.h"
#include "platform/AndroidHelper.h"
#include "platform/PurchaseOrders.h"
#include "platform/TalkingGameManager.h"
#include "profile/GameEvents.h"
#include "profile/GameGroup.h"
#include "shop/ShopLayout.h"
#include "ui/UIManager.h"
#include "ui/VERORLabel.h"

namespace {

constexpr const char* kTag = "RubyShop";
constexpr float kPictureLeft = 30;
constexpr float kCountX = 175;
constexpr float kCountTop = 100;
constexpr float kCountScale = 0.6f;
constexpr float kPriceScale = 0.5f;

}  // namespace

BuyRubyItem* BuyRubyItem::createRubyItem() {
    return tide::createAutoreleased<BuyRubyItem>();
}

bool BuyRubyItem::init() {
    if (!tide::Node::init()) return false;
    setContentSize(tide::Size(ShopLayout::kRubyRowWidth, ShopLayout::kRubyRowHeight));
    return true;
}

// Packs of 2, 4, 10 and 20 have their own picture; any other count, 3 as well as 50, gets the last
// one.
const char* BuyRubyItem::packPicture(int rubies) {
    switch (rubies) {
        case 2:
            return "diamond2.png";
        case 4:
            return "diamond3.png";
        case 10:
            return "diamond4.png";
        case 20:
            return "diamond5.png";
        default:
            return "diamond6.png";
    }
}

std::string BuyRubyItem::priceText(float price) {
    const int whole = static_cast<int>(price);
    const int cents = static_cast<int>(price * 100) % 100;
    char text[32];
    std::snprintf(text, sizeof text, "%d.%d", whole, cents);
    return text;
}

void BuyRubyItem::setItemData(float price, int rubies, const std::string& payCode) {
    price_ = price;
    rubies_ = rubies;
    payCode_ = payCode;
    // Clearing the row first lets it be filled again: a second call replaces the pictures, labels
    // and button instead of laying new ones over them.
    removeAllChildren();
    const float midY = ShopLayout::kRubyRowHeight / 2;

    tide::Sprite* pack = tide::Sprite::createWithFrameOrFile(packPicture(rubies));
    pack->setPosition(pack->getContentSize().width / 2 + kPictureLeft, midY);
    addChild(pack);

    VERORLabel* count = VERORLabel::create(std::to_string(rubies), ShopLayout::kDigitStyle);
    count->setAnchorPoint(tide::Vec2(0, 1));
    count->setScale(kCountScale);
    count->setPosition(kCountX, kCountTop);
    addChild(count);

    tide::Sprite* box = addPriceBox(midY);
    const tide::Size boxSize = box->getContentSize();
    tide::Sprite* yuan = tide::Sprite::createWithFrameOrFile(ShopLayout::kYuanPicture);
    yuan->setAnchorPoint(tide::Vec2(0, 0.5f));
    yuan->setPosition(0, boxSize.height / 2);
    box->addChild(yuan);
    VERORLabel* priceLabel = VERORLabel::create(priceText(price), ShopLayout::kDigitStyle);
    priceLabel->setAnchorPoint(tide::Vec2(0, 0.5f));
    priceLabel->setScale(kPriceScale);
    // The price starts where the currency picture ends: a picture 30 wide puts it at x 30. The
    // pair stands at the box's left edge, not centred as in the carrot row.
    priceLabel->setPosition(yuan->getContentSize().width, boxSize.height / 2);
    box->addChild(priceLabel);

    addBuyButton(ShopLayout::kRubyBuyX, midY, [this](tide::Node& button) {
        if (pressHandler_) pressHandler_(*this, button);
    });
    addDivider();
}

bool BuyRubyItem::buyItemCallBack() {
    GameGroup* group = GameGroup::createGameGroup();
    // This claims the slot as well as testing it. When it is refused, no event is posted and no
    // order is created. Once it is granted, a path that fails before the host takes the order has
    // to give it back with endPurchase.
    if (!group->beginPurchase()) {
        TIDE_LOGW(kTag, "a purchase is under way; %s not started", payCode_.c_str());
        return false;
    }
    tide::Broadcasts& broadcasts = tide::Engine::get().broadcasts();
    broadcasts.post(GameEvents::kRubyBuyButtonClicked);
    const std::string orderId = PurchaseOrders::getInstance().createOrderId();
    // The order is noted before the host is asked, so it is already on record when an answer can
    // come.
    group->notePurchaseOrder(orderId);
    // Price and count are looked up by pay code, not taken from price_ and rubies_, so the report
    // follows the pay code even if the row was filled with other numbers.
    TalkingGameManager::getInstance()->onCharegeRequest(
        orderId, payCode_, GameGroup::getBuyRubyPriceByPayCode(payCode_),
        GameGroup::getBuyRubyCountByPayCode(payCode_));
    if (!AndroidHelper::buyRuby(payCode_, orderId)) {
        // Nothing was asked of the host: no answer will come to end the wait.
        TIDE_LOGE(kTag, "order %s did not start", orderId.c_str());
        // The slot is freed before the event goes out, so whoever hears that the purchase ended
        // finds it closed. The notice comes after both.
        group->endPurchase();
        broadcasts.post(GameEvents::kPurchaseEnded);
        UIManager::getInstance()->showNotifyLayer(
            GameGroup::getChargeFailedText("the order could not be recorded"), false);
        return false;
    }
    // True means only that the order was started. The purchase stays open here, and the host's
    // answer has to end it.
    return true;
}
