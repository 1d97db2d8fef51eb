#include "round/specials/Bombs.h"

#include <cstdio>
#include <string>
#include <vector>

#include "engine/base/Log.h"
#include "engine/core/actions/CompositeActions.h"
#include "engine/core/actions/InstantActions.h"
#include "engine/core/actions/TransformActions.h"
#include "engine/widgets/Animate.h"
#include "round/GameData.h"
#include "round/RoundLayout.h"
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

void Bombs::intoShooter() {
    // The end-of-round bonus fires its own bubbles; the shooter makes none then.
    if (state().lastCrazyOn) return;
    if (state().petType < 0)
        createNormalBomb();
    else
        createPetBomb();
}

void Bombs::createNormalBomb() {
    BubbleSprite* bomb = BubbleSprite::spriteWithFile(kBombImage, kBombBubble, -1, -1);
    if (!bomb) {
        // Without its picture no bomb can be shown: the shooter is refilled
        // instead, so the fire slot never stays empty. The fever still counts
        // the next two shots.
        TIDE_LOGW("GameScene", "no bomb picture, refilling the shooter");
        round_.updateBullet();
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

    intoFireSlot(bomb, true);
}

void Bombs::createPetBomb() {
    // The pet bomb is the pet itself jumping into the cannon; a round without
    // a pet standing in it gets the normal bomb.
    if (!state().petSprite) {
        createNormalBomb();
        return;
    }
    state().petSprite->setVisible(false);
    char picture[48];
    std::snprintf(picture, sizeof picture, "petAnimate/%d/normal/10001.png", state().petType);
    BubbleSprite* bomb = BubbleSprite::spriteWithFile(picture, kBombBubble, -1, -1);
    if (!bomb) {
        createNormalBomb();
        return;
    }
    bomb->setPosition(state().petSprite->getPosition() +
                      tide::Vec2(0, state().petSprite->getContentSize().height / 2));
    bomb->setAnchorPoint(tide::Vec2(0.5f, 0.5f));
    intoFireSlot(bomb, false);
}

void Bombs::intoFireSlot(BubbleSprite* bomb, bool spin) {
    // The resolved shot left one slot empty; the bench slot is taken first.
    tide::RefPtr<BubbleSprite>* slot = nullptr;
    if (!state().shooterSlotB)
        slot = &state().shooterSlotB;
    else if (!state().shooterSlotA)
        slot = &state().shooterSlotA;
    if (!slot) {
        // Both slots held (no shot was fired): the bomb replaces the bubble
        // to fire, which would otherwise be fired before it.
        TIDE_LOGW("GameScene", "no empty shooter slot for the bomb");
        slot = round_.getFireSprite() == state().shooterSlotA.get() ? &state().shooterSlotA
                                                                    : &state().shooterSlotB;
        (*slot)->removeFromParent();
    }
    round_.getBoardLayer()->addChild(bomb, RoundLayout::kShooterZOrder, RoundLayout::kFireTag);
    *slot = bomb;

    // No shot can be aimed until the bomb has landed in the fire slot.
    state().shooterReady = false;
    tide::FiniteTimeAction* jump =
        tide::JumpTo::create(kEntrySeconds, RoundLayout::kFireSlot, kEntryJumpHeight, 1);
    if (spin) jump = tide::Spawn::create({jump, tide::RotateBy::create(kEntrySeconds, 360)});
    bomb->runAction(
        tide::Sequence::create({tide::DelayTime::create(kEntryDelay), jump,
                                tide::CallFunc::create([this] { round_.swapOverCall(); })}));
}

void Bombs::explode(BubbleSprite* bomb) {
    if (!bomb) return;
    tide::RefPtr<BubbleSprite> keep = bomb;
    const tide::Vec2 centre = bomb->getPosition();
    std::vector<tide::RefPtr<BubbleSprite>> caught;
    for (const auto& bubble : round_.getBubbleList()) {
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
    round_.addTotleBubbleScoreSprite(caught, n * each, true);
    for (const auto& bubble : caught) {
        if (bubble->getBubbleType() == kBombBubble) {
            blast(bubble.get());
        } else {
            round_.blastOneBubble(bubble.get(), 0);
            round_.addOneBubbleScoreSprite(bubble->getPosition(), n, each, 0);
        }
    }
}

void Bombs::blast(BubbleSprite* bubble) {
    tide::RefPtr<BubbleSprite> keep = bubble;
    round_.playEffect("effect/bubble_power_pop_bomb.mp3");
    // A face would be put back over the blast.
    bubble->stopIdleFace();
    bubble->setZOrder(RoundLayout::kAirZOrder);
    bubble->setBlasting(true);
    if (BubbleCell* cell =
            round_.getCellGrid()->getCell(bubble->getBubbleX(), bubble->getBubbleY()))
        cell->resetCell();

    auto* blast = tide::Animate::create(
        tide::Animation::createWithNumberedFrameNames("b%02d.png", 1, 15, kBlastFrameSeconds));
    bubble->runAction(tide::Sequence::create(
        {tide::DelayTime::create(kBlastDelay), blast,
         tide::CallFuncN::create([this](tide::Node* node) { round_.bubbleBlastCall(node); })}));
    round_.removeFromBubbleList(bubble);
}

void Bombs::flash() {
    tide::Sprite* light = tide::Sprite::create("UIImage/bomb_light.png");
    light->setAnchorPoint(tide::Vec2(0, 0));
    light->setPosition(0, 0);
    tide::Sprite* circle = tide::Sprite::create("UIImage/bomb_circle.png");
    circle->setAnchorPoint(tide::Vec2(0.5f, 0.5f));
    const tide::Size size = light->getContentSize();
    circle->setPosition(size.width / 2, size.height / 2);
    circle->runAction(tide::ScaleTo::create(kFlashSeconds, 1.5f));
    light->addChild(circle);
    round_.getBoardLayer()->addChild(light);
    light->runAction(tide::Sequence::create(
        {tide::DelayTime::create(kFlashSeconds),
         tide::CallFuncN::create([this](tide::Node* node) { flashEnded(node); })}));
}

void Bombs::flashEnded(tide::Node* light) {
    light->removeFromParentAndCleanup(true);
}
