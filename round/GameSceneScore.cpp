// The floating score numbers over popped bubbles and groups. They only show
// points; the callers credit them.
#include <string>

#include "engine/core/actions/CompositeActions.h"
#include "engine/core/actions/FadeActions.h"
#include "engine/core/actions/InstantActions.h"
#include "engine/core/actions/TransformActions.h"
#include "engine/widgets/LabelAtlas.h"
#include "round/GameScene.h"
#include "round/ScoreFormula.h"

namespace {

// The revive's sweep pays this much a bubble, less once the frogs have changed.
constexpr int kSweepPoints = 684;
constexpr int kLateSweepPoints = 154;

// How a score number pops: it grows to `peak`, shrinks to `settle`, waits,
// then rises by `rise` while fading out, and is removed.
struct PopupLook {
    float peak = 1.4f;
    float settle = 0.8f;
    float rise = 60;
};

// The revive's sweep puts a number over every bubble of the board at once:
// small enough that neighbours 55 apart never touch, and rising less, so that
// a row whose light came later does not run into the row above. The numbers
// are the same; only their size and rise differ.
constexpr PopupLook kSweepLook{0.75f, 0.6f, 40};

tide::ActionInterval* popupRise(GameScene* round, const PopupLook& look = PopupLook()) {
    return tide::Sequence::create(
        {tide::ScaleTo::create(0.25f, look.peak), tide::ScaleTo::create(0.25f, look.settle),
         tide::DelayTime::create(0.1f),
         tide::Spawn::create(
             {tide::MoveBy::create(0.5f, tide::Vec2(0, look.rise)), tide::FadeOut::create(0.5f)}),
         tide::CallFuncN::create(
             [round](tide::Node* node) { round->scoreRemoveFromParent(node); })});
}

// The small number over one bubble, not yet shown (scale 0).
tide::LabelAtlas* bubbleNumber(int points, tide::Vec2 position) {
    tide::LabelAtlas* label = tide::LabelAtlas::create("1000", "UIImage/goldNum.png", 22, 35, '0');
    label->setString(std::to_string(points));
    label->setPosition(position);
    label->setAnchorPoint(tide::Vec2(0.5f, 0.5f));
    label->setScale(0);
    return label;
}

tide::LabelAtlas* groupNumber(int points, tide::Vec2 position) {
    tide::LabelAtlas* label = tide::LabelAtlas::create(std::to_string(points),
                                                       "UIImage/allClearScoreNum.png", 24, 37, '0');
    label->setAnchorPoint(tide::Vec2(0.5f, 0.5f));
    label->setPosition(position);
    label->setScale(0);
    return label;
}

}  // namespace

void GameScene::addOneBubbleScoreSprite(tide::Vec2 point, int groupSize, int points, int index) {
    if (points == 0) points = calculateScore(groupSize);
    tide::LabelAtlas* label = bubbleNumber(points, point);
    label->runAction(tide::Sequence::create(
        {tide::DelayTime::create(static_cast<float>(index) * 0.1f), popupRise(this)}));
    boardLayer_->addChild(label, RoundLayout::kBubbleScoreZOrder);
}

void GameScene::addTotleBubbleScoreSprite(const std::vector<tide::RefPtr<BubbleSprite>>& list,
                                          int points, bool feverTag) {
    const int n = static_cast<int>(list.size());
    if (points == 0) points = calculateScore(n) * n;
    tide::LabelAtlas* label = groupNumber(points, calTotleScoreSprite(list));
    label->runAction(popupRise(this));
    boardLayer_->addChild(label, RoundLayout::kGroupScoreZOrder);
    if (feverTag) {
        tide::Sprite* fever = tide::Sprite::create("UIImage/fever.png");
        fever->setAnchorPoint(tide::Vec2(0.5f, 1));
        fever->setPosition(label->getContentSize().width / 2, 0);
        label->addChild(fever);
    }
}

void GameScene::addTotleBubbleScoreSpriteWithPet(
    const std::vector<tide::RefPtr<BubbleSprite>>& list, int value) {
    tide::LabelAtlas* label = groupNumber(value, calTotleScoreSprite(list));
    label->runAction(popupRise(this));
    boardLayer_->addChild(label, RoundLayout::kGroupScoreZOrder);
    tide::Sprite* bonus = tide::Sprite::create("UIImage/petbonus.png");
    bonus->setPosition(label->getContentSize().width / 2, -bonus->getContentSize().height / 2);
    label->addChild(bonus);
}

tide::Vec2 GameScene::calTotleScoreSprite(
    const std::vector<tide::RefPtr<BubbleSprite>>& list) const {
    if (list.empty()) return tide::Vec2();
    float x = 0, y = 0;
    for (const auto& bubble : list) {
        x += bubble->getPositionX();
        y += bubble->getPositionY();
    }
    const float n = static_cast<float>(list.size());
    return tide::Vec2(x / n, y / n);
}

void GameScene::scoreRemoveFromParent(tide::Node* node) {
    node->removeFromParentAndCleanup(true);
}

void GameScene::lightMoveCall(tide::Node* circle) {
    tide::Node* bubble = circle->getParent();
    if (!bubble) return;
    tide::RefPtr<tide::Node> keep = bubble;
    circle->removeFromParentAndCleanup(true);
    // The one-bubble number, in the sweep's smaller size.
    tide::LabelAtlas* label = bubbleNumber(
        state_.roundSeconds >= 120 ? kLateSweepPoints : kSweepPoints, bubble->getPosition());
    label->runAction(popupRise(this, kSweepLook));
    boardLayer_->addChild(label, RoundLayout::kBubbleScoreZOrder);
    bubble->removeFromParentAndCleanup(true);
}
