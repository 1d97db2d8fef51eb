/*
 * Runs the ruby shop from opening to closing and takes each purchase through its stages. A row's
 * press comes to onBuyPressed, which starts the purchase; the buy-clicked broadcast then brings up
 * the waiting layer, and the purchase-ended broadcast or the layer's giving up removes it and
 * rebuilds the list. waiting_ and GameGroup's purchase in progress together keep a second purchase
 * from starting.
 */
#include "shop/BuyRubyScene.h"

#include "engine/base/Log.h"
#include "engine/core/Engine.h"
#include "engine/widgets/Menu.h"
#include "engine/widgets/MenuItemImage.h"
#include "engine/widgets/Sprite.h"
#include "profile/GameEvents.h"
#include "profile/GameGroup.h"
#include "shop/BuyRubyListPanel.h"
#include "shop/PurchaseWaitLayer.h"
#include "shop/ShopLayout.h"
#include "ui/KKTableView.h"

namespace {
constexpr tide::Color4B kVeil{12, 15, 32, 222};
}

BuyRubyScene* BuyRubyScene::createLayer() {
    return tide::createAutoreleased<BuyRubyScene>();
}

bool BuyRubyScene::init() {
    if (!ShopLayer::init()) return false;
    tide::Engine& engine = tide::Engine::get();
    const tide::Size visible = getContentSize();
    addChild(tide::ColorLayer::create(kVeil));

    tide::Sprite* title = tide::Sprite::createWithFrameOrFile(ShopLayout::kRubyTitlePicture);
    title->setAnchorPoint(tide::Vec2(0.5f, 1));
    title->setPosition(visible.width / 2, visible.height - ShopLayout::kTitleTopGap);
    addChild(title);

    // Must be set before updataData, which places the panel by it, now and at each rebuild.
    panelPosition_ = tide::Vec2(visible.width / 2, visible.height - ShopLayout::kPanelTopGap);
    updataData();
    // updataData returns nothing, so a panel still null is the sign that the first build failed.
    if (!panel_) return false;

    tide::MenuItemImage* close =
        tide::MenuItemImage::create(ShopLayout::kClosePicture, ShopLayout::kClosePicture,
                                    [this](tide::Ref* sender) { onCloseButton(sender); });
    close->setTag(kCloseTag);
    close->setKeyboardDefault(true);
    // The panel hangs from its top edge, so this y sets the button level with that edge.
    close->setPosition(panel_->getContentSize().width, panelPosition_.y);
    tide::Menu* menu = tide::Menu::create({close});
    menu->setPosition(0, 0);
    addChild(menu, ShopLayout::kCloseZOrder);

    buyClicked_ = engine.broadcasts().observe(GameEvents::kRubyBuyButtonClicked,
                                              [this](tide::Ref*) { showWaitingLayer(); });
    purchaseEnded_ = engine.broadcasts().observe(GameEvents::kPurchaseEnded,
                                                 [this](tide::Ref*) { onPurchaseEnded(); });
    return true;
}

void BuyRubyScene::updataData() {
    BuyRubyListPanel* fresh = BuyRubyListPanel::create(
        [this](BuyRubyItem& item, tide::Node& button) { onBuyPressed(item, button); });
    if (!fresh) {
        TIDE_LOGE("RubyShop", "the list could not be built; the old one stays");
        return;
    }
    // The old panel goes only once the new one exists, so a failed rebuild leaves the shop usable.
    // panel_ holds no reference of its own and must be replaced right after the removal.
    if (panel_) panel_->removeFromParent();
    panel_ = fresh;
    panel_->setAnchorPoint(tide::Vec2(0.5f, 1));
    panel_->setPosition(panelPosition_);
    // Before it enters: the table then registers ahead of its rows' buy
    // menus, which, newer, keep their taps.
    registerList(panel_->getTableView());
    addChild(panel_, ShopLayout::kPanelZOrder);
}

void BuyRubyScene::onBuyPressed(BuyRubyItem& item, tide::Node& button) {
    // While a purchase is under way nothing is for sale: a second order
    // would charge the player twice.
    GameGroup* group = GameGroup::createGameGroup();
    if (waiting_ || group->isPurchaseInProgress()) {
        TIDE_LOGD("RubyShop", "a purchase is under way; the press is ignored");
        return;
    }
    // A rebuild of the list during the press effect would drop the row; this reference, captured
    // below, keeps it alive until its purchase has been started.
    tide::RefPtr<BuyRubyItem> keep(&item);
    // Every menu of the shop goes off at the tap, until the press is over:
    // a second tap meanwhile is refused.
    answerWithPress(&button, [keep] { keep->buyItemCallBack(); });
}

void BuyRubyScene::showWaitingLayer() {
    // A repeated broadcast adds no second layer, and a closed shop gets none.
    if (waiting_ || isClosed()) return;
    waiting_ = PurchaseWaitLayer::create([this] {
        // Given up: the order stays open for a late answer; the shop sells again.
        waiting_ = nullptr;
        GameGroup::createGameGroup()->endPurchase();
        updataData();
    });
    if (!waiting_) return;
    waiting_->setPosition(0, 0);
    addChild(waiting_, ShopLayout::kWaitZOrder);
}

void BuyRubyScene::removeWaitingLayer() {
    if (!waiting_) return;
    PurchaseWaitLayer* layer = waiting_;
    // Cleared before the close, so that code reached from close() finds no waiting layer. Calling
    // close() directly, not giveUp(), leaves the give-up handler out.
    waiting_ = nullptr;
    layer->close();
}

void BuyRubyScene::onPurchaseEnded() {
    removeWaitingLayer();
    // A purchase can end after the shop has closed; there is no list to renew then.
    if (!isClosed()) updataData();
}

void BuyRubyScene::onCloseButton(tide::Ref* sender) {
    auto* button = dynamic_cast<tide::Node*>(sender);
    answerWithPress(button, [this] { closeBtnActionCallback(); });
}

void BuyRubyScene::closeBtnActionCallback() {
    if (isClosed()) return;
    // Comes before the posts, so an observer that looks at the flag finds the shop no longer
    // showing. It works once per shop, so a later onExit can't clear the flag of a shop opened
    // since.
    releaseShowingFlag();
    tide::Broadcasts& broadcasts = tide::Engine::get().broadcasts();
    broadcasts.post(GameEvents::kRubyBalanceChanged);
    broadcasts.post(GameEvents::kRubyShopDispose);
    close();
}

void BuyRubyScene::clearShowingFlag() {
    GameGroup::createGameGroup()->setRubyShopShowing(false);
}
