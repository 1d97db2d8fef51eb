#include "round/ReviveLayer.h"

#include "engine/core/Engine.h"
#include "engine/widgets/Menu.h"
#include "engine/widgets/MenuItemImage.h"
#include "engine/widgets/Sprite.h"
#include "platform/TalkingGameManager.h"
#include "profile/GameEvents.h"
#include "profile/GameGroup.h"
#include "profile/TTUserDefault.h"
#include "round/GameData.h"
#include "ui/NumberText.h"
#include "ui/UIManager.h"
#include "ui/VERORLabel.h"

namespace {

constexpr int kLabelZOrder = 1000;

VERORLabel* scoreLabel(int score, tide::Vec2 anchor, tide::Vec2 position) {
    VERORLabel* label = VERORLabel::create(insertCommaToNum(score), 0);
    label->setScale(0.5f);
    label->setAnchorPoint(anchor);
    label->setPosition(position);
    return label;
}

}  // namespace

ReviveLayer* ReviveLayer::create() {
    return tide::createAutoreleased<ReviveLayer>();
}

bool ReviveLayer::init() {
    if (!ModalLayer::init()) return false;
    tide::Engine& engine = tide::Engine::get();
    // The ruby shop opens on the same broadcast; the notice that led there goes.
    rubyNotEnough_ = engine.broadcasts().observe(GameEvents::kRubyNotEnough, [](tide::Ref*) {
        UIManager::getInstance()->checkAndDelChild(UIManager::kNotifyTag);
    });

    GameGroup* profile = GameGroup::createGameGroup();
    const int score = GameData::createGameData()->getScoreValue();
    const int stored = profile->getHighScore();
    setCurScore(score);
    if (stored < score) profile->setHightScore(score);
    setHighScore(stored < score ? score : stored);

    const tide::Size visible = engine.runner().getVisibleSize();
    tide::ColorLayer* veil =
        tide::ColorLayer::create(tide::Color4B{0, 0, 0, 122}, 640, visible.height);
    veil->setPosition((visible.width - 640) / 2, 0);
    addChild(veil);

    tide::Sprite* panel = tide::Sprite::create("revive/reviveBg.png");
    panel->setAnchorPoint(tide::Vec2(0, 0));
    const tide::Size size = panel->getContentSize();
    // Placed on the veil's area but added beside it, above: a child of the
    // veil would take on its alpha and let the board show through the panel.
    panel->setPosition(veil->getPosition() + tide::Vec2((640 - size.width) / 2, 440));
    addChild(panel);

    auto handler = [this](tide::Ref* sender) { buttonClick(sender); };
    const bool payWithGold = profile->getTotleGold() >= kGoldPrice;
    const char* buyImage = payWithGold ? "revive/reviveBuy.png" : "revive/reviveBuy1.png";
    buyButton_ = tide::MenuItemImage::create(buyImage, buyImage, handler);
    buyButton_->setTag(payWithGold ? kGoldBuyTag : kRubyBuyTag);
    closeButton_ =
        tide::MenuItemImage::create("revive/reviveClose.png", "revive/reviveClose.png", handler);
    closeButton_->setTag(kCloseTag);
    // Declining is free; a stray key must never buy a revive.
    closeButton_->setKeyboardDefault(true);
    const float buyWidth = buyButton_->getContentSize().width;
    buyButton_->setAnchorPoint(tide::Vec2(0.5f, 0));
    buyButton_->setPosition(buyWidth / 2, 0);
    closeButton_->setAnchorPoint(tide::Vec2(0.5f, 0));
    closeButton_->setPosition(closeButton_->getContentSize().width / 2 + buyWidth + 30, 0);
    menu_ = tide::Menu::create({buyButton_, closeButton_});
    menu_->setAnchorPoint(tide::Vec2(0, 0));
    menu_->setPosition(160, size.height - 380);
    panel->addChild(menu_);

    tide::Sprite* bottle = tide::Sprite::create("revive/reviveBottle.png");
    bottle->setAnchorPoint(tide::Vec2(0, 0));
    bottle->setPosition(220, size.height - 215);
    tide::Sprite* light = tide::Sprite::create("revive/light.png");
    // Behind the bottle, centred on it.
    light->setPosition(bottle->getPosition() + tide::Vec2(bottle->getContentSize().width / 2,
                                                          bottle->getContentSize().height / 2));
    panel->addChild(light);
    panel->addChild(bottle);

    // The high score as it was before this round raised it.
    panel->addChild(scoreLabel(stored, tide::Vec2(0, 0.5f), tide::Vec2(370, size.height - 150)),
                    kLabelZOrder);
    panel->addChild(scoreLabel(score, tide::Vec2(0, 0), tide::Vec2(370, size.height - 240)),
                    kLabelZOrder);
    return true;
}

void ReviveLayer::buttonClick(tide::Ref* sender) {
    auto* button = dynamic_cast<tide::Node*>(sender);
    if (!button) return;
    const int tag = button->getTag();
    // A shortage leaves the panel up, and its buttons work again for another answer.
    answerWithPress(button, [this, tag] {
        if (tag == kRubyBuyTag)
            onRubyBuyBtnClicked();
        else if (tag == kGoldBuyTag)
            onGoldBuyBtnClicked();
        else if (tag == kCloseTag)
            onCloseBtnClicked();
    });
}

void ReviveLayer::onRubyBuyBtnClicked() {
    GameGroup* profile = GameGroup::createGameGroup();
    if (profile->getRubyCount() < kRubyPrice) {
        UIManager::getInstance()->showNotifyLayer(TTUserDefault::getStringForKey("notEnoughRuby"),
                                                  true, GameEvents::kRubyNotEnough);
        return;
    }
    profile->updateRubyCount(-kRubyPrice);
    finish(kRubyBuyTag);
    TalkingGameManager::getInstance()->buyRevivePropByRubyInGame(kRubyPrice);
}

void ReviveLayer::onGoldBuyBtnClicked() {
    GameGroup* profile = GameGroup::createGameGroup();
    // The gold button is offered only with enough gold; should the gold have
    // gone meanwhile, the player is told rather than left guessing.
    if (profile->getTotleGold() < kGoldPrice) {
        UIManager::getInstance()->showNotifyLayer(TTUserDefault::getStringForKey("notEnoughGold"),
                                                  false);
        return;
    }
    profile->setTotleGold(-kGoldPrice);
    finish(kGoldBuyTag);
    TalkingGameManager::getInstance()->buyRevivePropByRubyInGame(0);
}

void ReviveLayer::onCloseBtnClicked() {
    finish(kCloseTag);
    TalkingGameManager::getInstance()->gameOver();
}

void ReviveLayer::finish(int type) {
    tide::RefPtr<ReviveLayer> keep(this);
    if (listener_) listener_->revivieLayerClickCall(type);
    close();
}
