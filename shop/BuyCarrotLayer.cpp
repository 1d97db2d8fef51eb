/*
 * Stacks the carrot packs on a panel and turns presses and the back key into a purchase or a
 * close. A buy press travels from the row's button through the handler set in init to
 * onBuyPressed, which runs the row's own purchase and reads its result. Every close the shop makes
 * itself ends in closeBtnCall, which keeps the order of flag, removal and events.
 */
#include "shop/BuyCarrotLayer.h"

#include "engine/core/Engine.h"
#include "engine/widgets/Menu.h"
#include "engine/widgets/MenuItemImage.h"
#include "engine/widgets/Sprite.h"
#include "profile/GameEvents.h"
#include "profile/GameGroup.h"
#include "shop/BuyCarrotItem.h"
#include "shop/ShopLayout.h"
#include "ui/ActionFactory.h"

namespace {

constexpr int kPanelPieces = 10;
constexpr uint8_t kVeilOpacity = 200;

}  // namespace

BuyCarrotLayer* BuyCarrotLayer::createLayer() {
    return tide::createAutoreleased<BuyCarrotLayer>();
}

bool BuyCarrotLayer::init() {
    if (!ShopLayer::init()) return false;
    const tide::Size visible = getContentSize();
    addChild(tide::ColorLayer::create(tide::Color4B{0, 0, 0, kVeilOpacity}));

    tide::Sprite* title = tide::Sprite::createWithFrameOrFile(ShopLayout::kCarrotTitlePicture);
    title->setPosition(visible.width / 2, visible.height - title->getContentSize().height);
    addChild(title);

    tide::Node* panel = ActionFactory::getInstance()->getNormalUIBgSprite(kPanelPieces);
    panel->setAnchorPoint(tide::Vec2(0.5f, 0.5f));
    panel->setPosition(visible.width / 2, visible.height / 2);
    addChild(panel, 0, kPanelTag);
    const tide::Size size = panel->getContentSize();

    // Rows are anchored at their top left corner, so top is the upper edge of the next one and
    // falls by each row's height: with rows 100 high, T, T - 100, T - 200 and T - 300.
    float top = size.height - ShopLayout::kCarrotRowsTopGap;
    for (const ShopLayout::CarrotPack& pack : ShopLayout::kCarrotPacks) {
        BuyCarrotItem* item = BuyCarrotItem::createCarrotItem(pack.carrots, pack.rubies);
        // One row that cannot be built fails the whole shop, so a shop that opens offers its full
        // list of packs.
        if (!item) return false;
        item->setAnchorPoint(tide::Vec2(0, 1));
        item->setPosition(0, top);
        item->setPressHandler(
            [this](BuyCarrotItem& row, tide::Node& button) { onBuyPressed(row, button); });
        panel->addChild(item);
        items_.push_back(item);
        top -= item->getContentSize().height;
    }

    tide::MenuItemImage* close =
        tide::MenuItemImage::create(ShopLayout::kClosePicture, ShopLayout::kClosePicture,
                                    [this](tide::Ref* sender) { onButton(sender); });
    close->setTag(kCloseTag);
    close->setKeyboardDefault(true);
    close->setPosition(size.width - ShopLayout::kCloseInset, size.height - ShopLayout::kCloseInset);
    tide::Menu* menu = tide::Menu::create({close});
    menu->setPosition(0, 0);
    panel->addChild(menu);
    return true;
}

void BuyCarrotLayer::onButton(tide::Ref* sender) {
    auto* button = dynamic_cast<tide::Node*>(sender);
    if (!button) return;
    answerWithPress(button, [this] { closeBtnCall(); });
}

void BuyCarrotLayer::onBuyPressed(BuyCarrotItem& item, tide::Node& button) {
    // The action runs with the press effect's answer, not in this call, so it keeps a pointer to
    // the row. The row is a child of this shop's panel, which keeps it alive while the shop
    // stands.
    BuyCarrotItem* row = &item;
    answerWithPress(&button, [this, row] {
        // Bought: the shop's work is done. Short of rubies: the notice covers
        // the shop, which stays for after it.
        if (row->buyItemCallBack()) closeBtnCall();
    });
}

void BuyCarrotLayer::onBackKey() {
    // The back key has no button to animate, so it uses answer instead of answerWithPress.
    answer([this] { closeBtnCall(); });
}

void BuyCarrotLayer::closeBtnCall() {
    // A second call stops here, so the two events are posted once per shop. They follow close()
    // because the menu would otherwise still find the shop covering it. Code after close() must
    // not use members, as the removal may free the layer.
    if (isClosed()) return;
    releaseShowingFlag();
    close();
    tide::Broadcasts& broadcasts = tide::Engine::get().broadcasts();
    broadcasts.post(GameEvents::kMenuTableOn);
    broadcasts.post(GameEvents::kDisposeBambooShop);
}

void BuyCarrotLayer::clearShowingFlag() {
    GameGroup::createGameGroup()->setBuyBambooShowing(false);
}
