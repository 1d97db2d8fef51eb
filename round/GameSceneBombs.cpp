// Bombs: bringing a bomb into the fire slot, its explosion and scoring, the
// blast of every bomb it catches, and the screen flash.
#include <cstdio>
#include <string>
#include <vector>

#include "engine/base/Log.h"
#include "engine/core/actions/CompositeActions.h"
#include "engine/core/actions/InstantActions.h"
#include "engine/core/actions/TransformActions.h"
#include "engine/widgets/Animate.h"
#include "round/GameData.h"
#include "round/GameScene.h"
#include "round/ScoreFormula.h"

namespace {

const char* const kBombImage = "bubbleImage/bomb.png";
constexpr float kEntryDelay = 0.15f;
constexpr float kEntrySeconds = 0.15f;
constexpr float kEntryJumpHeight = 50;
constexpr float kSparkFrameSeconds = 0.05f;
constexpr float kBlastDelay = 0.12f;
constexpr float kBlastFrameSeconds = 0.025f;
constexpr float kFlashSeconds = 0.2f;

}  // namespace

void GameScene::setFireBubbleToBomb() {
    // The end-of-round bonus fires its own bubbles; the shooter makes none then.
    if (state_.lastCrazyOn) return;
    if (state_.petType < 0)
        createNormalBomb();
    else
        createPetBomb();
}

void GameScene::createNormalBomb() {
    BubbleSprite* bomb = BubbleSprite::spriteWithFile(kBombImage, kBombBubble, -1, -1);
    if (!bomb) {
        // Without its picture no bomb can be shown: the shooter is refilled
        // instead, so the fire slot never stays empty. The fever still counts
        // the next two shots.
        TIDE_LOGW("GameScene", "no bomb picture, refilling the shooter");
        updateBullet();
        return;
    }
    bomb->setPosition(RoundLayout::kBenchSlot);
    bomb->setAnchorPoint(tide::Vec2(0.5f, 0.5f));
    bomb->setScale(1);

    tide::Sprite* spark = tide::Sprite::create("bubbleImage/bomb_effect1.png");
    spark->setPosition(60, 60);
    tide::RefPtr<tide::Animation> flicker = tide::Animation::createWithFiles(
        {"bubbleImage/bomb_effect1.png", "bubbleImage/bomb_effect2.png"}, kSparkFrameSeconds);
    spark->runAction(tide::RepeatForever::create(tide::Sequence::create(
        {tide::DelayTime::create(0), tide::Animate::create(flicker.get())})));
    bomb->addChild(spark);

    bombIntoFireSlot(bomb, true);
}

void GameScene::createPetBomb() {
    // The pet bomb is the pet itself jumping into the cannon; a round without
    // a pet standing in it gets the normal bomb.
    if (!state_.petSprite) {
        createNormalBomb();
        return;
    }
    state_.petSprite->setVisible(false);
    char picture[48];
    std::snprintf(picture, sizeof picture, "petAnimate/%d/normal/10001.png", state_.petType);
    BubbleSprite* bomb = BubbleSprite::spriteWithFile(picture, kBombBubble, -1, -1);
    if (!bomb) {
        createNormalBomb();
        return;
    }
    bomb->setPosition(state_.petSprite->getPosition() +
                      tide::Vec2(0, state_.petSprite->getContentSize().height / 2));
    bomb->setAnchorPoint(tide::Vec2(0.5f, 0.5f));
    bombIntoFireSlot(bomb, false);
}

void GameScene::bombIntoFireSlot(BubbleSprite* bomb, bool spin) {
    // The resolved shot left one slot empty; the bench slot is taken first.
    tide::RefPtr<BubbleSprite>* slot = nullptr;
    if (!state_.shooterSlotB)
        slot = &state_.shooterSlotB;
    else if (!state_.shooterSlotA)
        slot = &state_.shooterSlotA;
    if (!slot) {
        // Both slots held (no shot was fired): the bomb replaces the bubble
        // to fire, which would otherwise be fired before it.
        TIDE_LOGW("GameScene", "no empty shooter slot for the bomb");
        slot = getFireSprite() == state_.shooterSlotA.get() ? &state_.shooterSlotA
                                                            : &state_.shooterSlotB;
        (*slot)->removeFromParent();
    }
    boardLayer->addChild(bomb, RoundLayout::kShooterZOrder, kFireTag);
    *slot = bomb;

    // No shot can be aimed until the bomb has landed in the fire slot.
    state_.shooterReady = false;
    tide::FiniteTimeAction* jump =
        tide::JumpTo::create(kEntrySeconds, RoundLayout::kFireSlot, kEntryJumpHeight, 1);
    if (spin) jump = tide::Spawn::create({jump, tide::RotateBy::create(kEntrySeconds, 360)});
    bomb->runAction(tide::Sequence::create({tide::DelayTime::create(kEntryDelay), jump,
                                            tide::CallFunc::create([this] { swapOverCall(); })}));
}

void GameScene::bombAroundBubble(BubbleSprite* bomb) {
    if (!bomb) return;
    tide::RefPtr<BubbleSprite> keep = bomb;
    const tide::Vec2 centre = bomb->getPosition();
    std::vector<tide::RefPtr<BubbleSprite>> caught;
    for (const auto& bubble : bubbleList) {
        // The duck shields itself and what lies under it.
        if (bubble->getDuckOver() || bubble->getBubbleType() == kDuckBubble) continue;
        if (bubble->getPosition().distance(centre) <= RoundLayout::kBombRadius)
            caught.push_back(bubble);
    }
    const int n = static_cast<int>(caught.size());
    if (n == 0) return;

    // One group of n, at the combo value as it stands; the explosion itself
    // changes neither the streak nor the combo.
    const int each = calculateScore(n);
    GameData::createGameData()->setScoreValue(n * each);
    addTotleBubbleScoreSprite(caught, n * each, true);
    for (const auto& bubble : caught) {
        if (bubble->getBubbleType() == kBombBubble) {
            addBombEffect(bubble.get());
        } else {
            blastOneBubble(bubble.get(), 0);
            addOneBubbleScoreSprite(bubble->getPosition(), n, each, 0);
        }
    }
}

void GameScene::addBombEffect(BubbleSprite* bubble) {
    tide::RefPtr<BubbleSprite> keep = bubble;
    playEffect("effect/bubble_power_pop_bomb.mp3");
    // A face would be put back over the blast.
    bubble->stopActionByTag(kIdleFaceActionTag);
    bubble->setZOrder(RoundLayout::kAirZOrder);
    bubble->setBlasting(true);
    if (BubbleCell* cell = cellGrid->getCell(bubble->getBubbleX(), bubble->getBubbleY()))
        cell->resetCell();

    auto* blast = tide::Animate::create(
        tide::Animation::createWithNumberedFrameNames("b%02d.png", 1, 15, kBlastFrameSeconds));
    bubble->runAction(tide::Sequence::create(
        {tide::DelayTime::create(kBlastDelay), blast,
         tide::CallFuncN::create([this](tide::Node* node) { bubbleBlastCall(node); })}));
    removeFromBubbleList(bubble);
}

void GameScene::bombLight() {
    tide::Sprite* light = tide::Sprite::create("UIImage/bomb_light.png");
    light->setAnchorPoint(tide::Vec2(0, 0));
    light->setPosition(0, 0);
    tide::Sprite* circle = tide::Sprite::create("UIImage/bomb_circle.png");
    circle->setAnchorPoint(tide::Vec2(0.5f, 0.5f));
    const tide::Size size = light->getContentSize();
    circle->setPosition(size.width / 2, size.height / 2);
    circle->runAction(tide::ScaleTo::create(kFlashSeconds, 1.5f));
    light->addChild(circle);
    boardLayer->addChild(light);
    light->runAction(tide::Sequence::create(
        {tide::DelayTime::create(kFlashSeconds),
         tide::CallFuncN::create([this](tide::Node* node) { bombLightCall(node); })}));
}

void GameScene::bombLightCall(tide::Node* light) {
    light->removeFromParentAndCleanup(true);
}
