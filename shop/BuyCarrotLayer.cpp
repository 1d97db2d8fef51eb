#include "shop/BuyCarrotLayer.h"

#include "engine/core/Engine.h"
#include "engine/widgets/Menu.h"
#include "engine/widgets/MenuItemImage.h"
#include "engine/widgets/Sprite.h"
#include "profile/GameEvents.h"
#include "profile/GameGroup.h"
#include "ui/ActionFactory.h"

namespace {

constexpr int kPanelPieces = 10;
constexpr uint8_t kVeilOpacity = 200;
constexpr float kCloseInset = 20;

}  // namespace

BuyCarrotLayer* BuyCarrotLayer::createLayer() {
    return tide::createAutoreleased<BuyCarrotLayer>();
}

bool BuyCarrotLayer::init() {
    if (!ModalLayer::init()) return false;
    const tide::Size visible = tide::Engine::get().runner().getVisibleSize();
    setContentSize(visible);
    addChild(tide::ColorLayer::create(tide::Color4B{0, 0, 0, kVeilOpacity}));

    tide::Node* panel = ActionFactory::getInstance()->getNormalUIBgSprite(kPanelPieces);
    panel->setAnchorPoint(tide::Vec2(0.5f, 0.5f));
    panel->setPosition(visible.width / 2, visible.height / 2);
    addChild(panel, 0, kPanelTag);
    const tide::Size size = panel->getContentSize();

    tide::Sprite* soon = tide::Sprite::create(kSoonPicture);
    soon->setPosition(size.width / 2, size.height / 2);
    panel->addChild(soon);

    tide::MenuItemImage* close = tide::MenuItemImage::create(
        "btn/close.png", "btn/close.png", [this](tide::Ref* sender) { onButton(sender); });
    close->setTag(kCloseTag);
    close->setPosition(size.width - kCloseInset, size.height - kCloseInset);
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

void BuyCarrotLayer::onBackKey() {
    answer([this] { closeBtnCall(); });
}

void BuyCarrotLayer::closeBtnCall() {
    if (isClosed()) return;
    releaseShowingFlag();
    close();
    tide::Broadcasts& broadcasts = tide::Engine::get().broadcasts();
    broadcasts.post(GameEvents::kMenuTableOn);
    broadcasts.post(GameEvents::kDisposeBambooShop);
}

void BuyCarrotLayer::onExit() {
    // Gone with its scene: a flag left set would keep the shop from ever
    // opening again.
    releaseShowingFlag();
    ModalLayer::onExit();
}

void BuyCarrotLayer::releaseShowingFlag() {
    if (flagReleased_) return;
    flagReleased_ = true;
    GameGroup::createGameGroup()->setBuyBambooShowing(false);
}
