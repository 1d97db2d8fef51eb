// The revive: the offer panel at game over, the angel, and the light show
// that sweeps the board, scoring every bubble, before five new rows come.
#include <algorithm>
#include <vector>

#include "engine/core/actions/CompositeActions.h"
#include "engine/core/actions/FadeActions.h"
#include "engine/core/actions/InstantActions.h"
#include "engine/core/actions/TransformActions.h"
#include "engine/widgets/Animate.h"
#include "profile/GameGroup.h"
#include "round/GameData.h"
#include "round/GameScene.h"

namespace {

constexpr float kOfferShare = 0.9f;
// The revive eases the round back to its early pace.
constexpr int kEasedPushCount = 14;
constexpr float kEasedSeconds = 31;
// The sweep pays this much a bubble, less once the frogs have changed.
constexpr int kSweepPoints = 684;
constexpr int kLateSweepPoints = 154;
constexpr float kSweepColumnDelay = 0.03f;

tide::CallFuncN* opacityNow(uint8_t opacity) {
    return tide::CallFuncN::create([opacity](tide::Node* node) { node->setOpacity(opacity); });
}

tide::Vec2 centreOf(const tide::Node* node) {
    return tide::Vec2(node->getContentSize().width / 2, node->getContentSize().height / 2);
}

}  // namespace

bool GameScene::offerPaidRevive() {
    const int score = GameData::createGameData()->getScoreValue();
    const int high = GameGroup::createGameGroup()->getHighScore();
    // Score over high score in single precision; with no high score yet the
    // ratio is infinite for any points and undefined (no offer) for none.
    const bool qualifies =
        high != 0 ? static_cast<float>(score) / static_cast<float>(high) > kOfferShare : score > 0;
    if (!qualifies || state_.reviveOfferShown) return false;
    ReviveLayer* panel = ReviveLayer::createReviveLayer();
    if (!panel) return false;
    state_.deathRowReached = false;
    panel->setListener(this);
    addChild(panel, RoundLayout::kPauseLayerZOrder, kPauseLayerTag);
    state_.reviveOfferShown = true;
    return true;
}

void GameScene::revivieLayerClickCall(int type) {
    if (type == ReviveLayer::kRubyBuyTag || type == ReviveLayer::kGoldBuyTag) {
        reviveUI();
    } else if (type == ReviveLayer::kCloseTag) {
        // Declined: the death row still holds its bubble, so the board takes
        // no more shots while last crazy plays.
        state_.deathRowReached = true;
        startLastCrazy();
    }
}

void GameScene::reviveUI() {
    state_.reviveSettled = false;
    state_.gameOverBlock = false;
    cancelAimTouch();

    tide::Layer* layer = tide::Layer::create();
    layer->setContentSize(tide::Size(640, 960));
    layer->setPosition(0, 0);
    boardLayer->addChild(layer, RoundLayout::kAirZOrder, kReviveLayerTag);

    tide::Sprite* angel = tide::Sprite::create("revive/angel.png");
    angel->setAnchorPoint(tide::Vec2(0.5f, 0.5f));
    angel->setPosition(320, 200);
    angel->setOpacity(0);
    layer->addChild(angel);
    angel->runAction(tide::Sequence::create(
        {tide::Spawn::create(
             {tide::FadeIn::create(2), tide::MoveTo::create(2, tide::Vec2(320, 550))}),
         tide::CallFuncN::create([this](tide::Node* node) { revivePandaAnimateCall(node); })}));

    tide::Sprite* wings = tide::Sprite::create("revive/wings1.png");
    wings->setAnchorPoint(tide::Vec2(0, 0));
    wings->setPosition(0, 105);
    angel->addChild(wings, -1);
    wings->runAction(tide::RepeatForever::create(tide::Animate::create(
        tide::Animation::createWithFiles({"revive/wings1.png", "revive/wings2.png"}, 0.2f))));
    tide::Sprite* glow = tide::Sprite::create("revive/angelYellow.png");
    glow->setPosition(centreOf(angel));
    angel->addChild(glow, -2);

    state_.rowPushCount = std::min(state_.rowPushCount, kEasedPushCount);
    state_.roundSeconds = std::min(state_.roundSeconds, kEasedSeconds);
    restartRowTimer();
}

void GameScene::revivePandaAnimateCall(tide::Node* angel) {
    tide::Sprite* light = tide::Sprite::create("revive/angelLight.png");
    light->setPosition(centreOf(angel));
    angel->addChild(light, -3);
    light->runAction(tide::RepeatForever::create(tide::RotateBy::create(3, 108)));
    angel->runAction(
        tide::Sequence::create({tide::DelayTime::create(1.5f), tide::CallFunc::create([this] {
                                    removeReviveLayer(boardLayer->getChildByTag(kReviveLayerTag));
                                })}));
}

void GameScene::removeReviveLayer(tide::Node*) {
    boardLayer->removeChildByTag(kReviveLayerTag);
    // The row timer ran during the angel's flight: a push it has begun would
    // land on the fresh rows, so it is called off before the sweep.
    stopAddBubblerFromTop();
    removeAllBubbleByRevive();
    state_.reviveSettled = true;
    state_.revivesUsed += 1;
    restartRowTimer();
}

void GameScene::removeAllBubbleByRevive() {
    playEffect("effect/bubble_revival_fx.mp3");
    reviveEffect();
    addfiveRowBubble();
    duckLogic();
}

void GameScene::reviveEffect() {
    const int n = static_cast<int>(bubbleList.size());
    const int points = state_.roundSeconds >= 120 ? kLateSweepPoints : kSweepPoints;
    GameData::createGameData()->setScoreValue(n * points);
    if (n > 0) addTotleBubbleScoreSprite(bubbleList, n * points, false);

    for (const auto& bubble : bubbleList) {
        if (BubbleCell* cell = cellGrid->getCell(bubble->getBubbleX(), bubble->getBubbleY()))
            cell->resetCell();
        tide::Sprite* circle = tide::Sprite::create("circle1.png");
        circle->setPosition(centreOf(bubble.get()));
        circle->setOpacity(0);
        circle->setScale(1.5f);
        bubble->addChild(circle);
        // The light runs along each row, from the left in even rows and from
        // the right in odd ones.
        const int column = bubble->getBubbleX();
        const int d = bubble->getBubbleY() % 2 == 0 ? column : 10 - column;
        circle->runAction(tide::Sequence::create(
            {tide::DelayTime::create(static_cast<float>(d) * kSweepColumnDelay), opacityNow(110),
             tide::DelayTime::create(0.1f), opacityNow(225), tide::DelayTime::create(0.1f),
             opacityNow(110), tide::DelayTime::create(0.1f), tide::Hide::create(),
             tide::CallFuncN::create([this](tide::Node* node) { lightMoveCall(node); })}));
    }
    bubbleList.clear();
    state_.duckSprite = nullptr;
    state_.duckOnBoard = false;
}
