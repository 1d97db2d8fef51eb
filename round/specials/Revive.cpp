#include "round/specials/Revive.h"

#include <algorithm>
#include <vector>

#include "engine/core/actions/CompositeActions.h"
#include "engine/core/actions/FadeActions.h"
#include "engine/core/actions/InstantActions.h"
#include "engine/core/actions/TransformActions.h"
#include "engine/widgets/Animate.h"
#include "profile/GameGroup.h"
#include "round/GameData.h"
#include "round/RoundLayout.h"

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

bool Revive::offerPaid(RevivieLayerListener& answers) {
    const int score = GameData::createGameData()->getScoreValue();
    const int high = GameGroup::createGameGroup()->getHighScore();
    // Score over high score in single precision; with no high score yet the
    // ratio is infinite for any points and undefined (no offer) for none.
    const bool qualifies =
        high != 0 ? static_cast<float>(score) / static_cast<float>(high) > kOfferShare : score > 0;
    if (!qualifies || state().reviveOfferShown) return false;
    ReviveLayer* panel = ReviveLayer::createReviveLayer();
    if (!panel) return false;
    state().deathRowReached = false;
    panel->setListener(&answers);
    round_.roundNode().addChild(panel, RoundLayout::kPauseLayerZOrder, RoundLayout::kPauseLayerTag);
    state().reviveOfferShown = true;
    return true;
}

void Revive::answered(int type) {
    if (type == ReviveLayer::kRubyBuyTag || type == ReviveLayer::kGoldBuyTag) {
        showAngel();
    } else if (type == ReviveLayer::kCloseTag) {
        // Declined: the death row still holds its bubble, so the board takes
        // no more shots while last crazy plays.
        state().deathRowReached = true;
        round_.startLastCrazy();
    }
}

void Revive::showAngel() {
    state().reviveSettled = false;
    state().gameOverBlock = false;
    round_.cancelAimTouch();

    tide::Layer* layer = tide::Layer::create();
    layer->setContentSize(tide::Size(640, 960));
    layer->setPosition(0, 0);
    round_.getBoardLayer()->addChild(layer, RoundLayout::kAirZOrder, RoundLayout::kReviveLayerTag);

    tide::Sprite* angel = tide::Sprite::create("revive/angel.png");
    angel->setAnchorPoint(tide::Vec2(0.5f, 0.5f));
    angel->setPosition(320, 200);
    angel->setOpacity(0);
    layer->addChild(angel);
    angel->runAction(tide::Sequence::create(
        {tide::Spawn::create(
             {tide::FadeIn::create(2), tide::MoveTo::create(2, tide::Vec2(320, 550))}),
         tide::CallFuncN::create([this](tide::Node* node) { angelRisen(node); })}));

    tide::Sprite* wings = tide::Sprite::create("revive/wings1.png");
    wings->setAnchorPoint(tide::Vec2(0, 0));
    wings->setPosition(0, 105);
    angel->addChild(wings, -1);
    wings->runAction(tide::RepeatForever::create(tide::Animate::create(
        tide::Animation::createWithFiles({"revive/wings1.png", "revive/wings2.png"}, 0.2f))));
    tide::Sprite* glow = tide::Sprite::create("revive/angelYellow.png");
    glow->setPosition(centreOf(angel));
    angel->addChild(glow, -2);

    state().rowPushCount = std::min(state().rowPushCount, kEasedPushCount);
    state().roundSeconds = std::min(state().roundSeconds, kEasedSeconds);
    round_.restartRowTimer();
}

void Revive::angelRisen(tide::Node* angel) {
    tide::Sprite* light = tide::Sprite::create("revive/angelLight.png");
    light->setPosition(centreOf(angel));
    angel->addChild(light, -3);
    light->runAction(tide::RepeatForever::create(tide::RotateBy::create(3, 108)));
    angel->runAction(tide::Sequence::create(
        {tide::DelayTime::create(1.5f), tide::CallFunc::create([this] { angelGone(); })}));
}

void Revive::angelGone() {
    round_.getBoardLayer()->removeChildByTag(RoundLayout::kReviveLayerTag);
    // The row timer ran during the angel's flight: a push it has begun would
    // land on the fresh rows, so it is called off before the sweep.
    round_.stopAddBubblerFromTop();
    clearBoard();
    state().reviveSettled = true;
    state().revivesUsed += 1;
    round_.restartRowTimer();
}

void Revive::clearBoard() {
    round_.playEffect("effect/bubble_revival_fx.mp3");
    sweep();
    round_.addfiveRowBubble();
    round_.duckLogic();
}

void Revive::sweep() {
    const std::vector<tide::RefPtr<BubbleSprite>> swept = round_.takeBubbleList();
    const int n = static_cast<int>(swept.size());
    const int points = state().roundSeconds >= 120 ? kLateSweepPoints : kSweepPoints;
    GameData::createGameData()->setScoreValue(n * points);
    if (n > 0) round_.addTotleBubbleScoreSprite(swept, n * points, false);

    for (const auto& bubble : swept) {
        if (BubbleCell* cell =
                round_.getCellGrid()->getCell(bubble->getBubbleX(), bubble->getBubbleY()))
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
             tide::CallFuncN::create([this](tide::Node* node) { round_.lightMoveCall(node); })}));
    }
    state().duckSprite = nullptr;
    state().duckOnBoard = false;
}
