// The shooter: its two bubbles, refills and swaps, the touches that aim and
// fire, the shot's flight and the dotted aim line.
#include <algorithm>
#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/actions/CompositeActions.h"
#include "engine/core/actions/FadeActions.h"
#include "engine/core/actions/InstantActions.h"
#include "engine/core/actions/TransformActions.h"
#include "engine/widgets/Animate.h"
#include "props/PropsController.h"
#include "round/GameScene.h"
#include "round/ShotGeometry.h"
#include "ui/RandomHelpers.h"

namespace {

using RoundLayout::kBenchSlot;
using RoundLayout::kFireSlot;
using RoundLayout::kShooterZOrder;
constexpr float kPandaFrameSeconds = 0.05f;

}  // namespace

BubbleSprite* GameScene::getFireSprite() const {
    if (state_.shooterSlotA && state_.shooterSlotA->getTag() == kFireTag)
        return state_.shooterSlotA.get();
    if (state_.shooterSlotB && state_.shooterSlotB->getTag() == kFireTag)
        return state_.shooterSlotB.get();
    return nullptr;
}

BubbleSprite* GameScene::getBenchSprite() const {
    if (state_.shooterSlotA && state_.shooterSlotA->getTag() == kBenchTag)
        return state_.shooterSlotA.get();
    if (state_.shooterSlotB && state_.shooterSlotB->getTag() == kBenchTag)
        return state_.shooterSlotB.get();
    return nullptr;
}

int GameScene::getBulletType() {
    std::vector<int> colours;
    for (const auto& bubble : bubbleList_) {
        const int type = bubble->getBubbleType();
        // The duck's hidden neighbours have popped; they only hold the duck.
        if (type >= kFirstSpecialBubble || bubble->getDuckOver()) continue;
        if (std::find(colours.begin(), colours.end(), type) == colours.end())
            colours.push_back(type);
    }
    if (colours.empty()) {
        // No colour is left on the board (only bombs or a duck, or nothing):
        // keep the colour the shooter had, so the player is not handed a
        // colour at random; before any draw, a colour the next rows bring.
        if (state_.lastBulletType <= 0) state_.lastBulletType = getGameBubbleType();
        return state_.lastBulletType;
    }
    state_.lastBulletType = colours[randfromto(0, static_cast<int>(colours.size()))];
    return state_.lastBulletType;
}

void GameScene::initBullet() {
    if (state_.flyingBubble) state_.flyingBubble->removeFromParent();
    state_.flyingBubble = nullptr;
    if (pet_.buildPair()) return;
    int type = getBulletType();
    BubbleSprite* fire =
        BubbleSprite::spriteWithFile(BubbleSprite::imageForType(type), type, -1, -1);
    if (fire) {
        fire->setPosition(kFireSlot);
        boardLayer_->addChild(fire, kShooterZOrder, kFireTag);
    }
    state_.shooterSlotA = fire;
    type = getBulletType();
    BubbleSprite* bench =
        BubbleSprite::spriteWithFile(BubbleSprite::imageForType(type), type, -1, -1);
    if (bench) {
        bench->setPosition(kBenchSlot);
        boardLayer_->addChild(bench, kShooterZOrder, kBenchTag);
    }
    state_.shooterSlotB = bench;
}

void GameScene::updateBullet() {
    if (state_.lastCrazyOn) return;
    state_.shooterReady = false;
    BubbleSprite* bench = getBenchSprite();
    if (bench) {
        bench->setTag(kFireTag);
        bench->setVisible(true);
        bench->runAction(tide::Sequence::create(
            {tide::DelayTime::create(0.25f), tide::JumpTo::create(0.15f, kFireSlot, 50, 1),
             tide::CallFunc::create([this] { swapOverCall(); })}));
    }
    const int type = getBulletType();
    tide::RefPtr<BubbleSprite>* slot = nullptr;
    if (!state_.shooterSlotB)
        slot = &state_.shooterSlotB;
    else if (!state_.shooterSlotA)
        slot = &state_.shooterSlotA;
    BubbleSprite* fresh = nullptr;
    if (slot) {
        fresh = BubbleSprite::spriteWithFile(BubbleSprite::imageForType(type), type, -1, -1);
        if (fresh) {
            fresh->setPosition(RoundLayout::kBenchEntryStart);
            fresh->setScale(1);
            boardLayer_->addChild(fresh, kShooterZOrder, kBenchTag);
        }
        *slot = fresh;
    }
    if (fresh) {
        // With no bench bubble to come up (its picture was missing), the new
        // bubble goes on to the fire slot, so the shooter never stays empty.
        const bool toFire = !getFireSprite();
        if (toFire) fresh->setTag(kFireTag);
        fresh->runAction(tide::Sequence::create(
            {tide::DelayTime::create(0.15f),
             tide::Spawn::create({tide::MoveTo::create(0.25f, RoundLayout::kBenchEntryTop),
                                  tide::RotateBy::create(0.25f, 540)}),
             tide::Spawn::create({tide::MoveTo::create(0.25f, toFire ? kFireSlot : kBenchSlot),
                                  tide::RotateBy::create(0.25f, 180)}),
             tide::CallFunc::create([this, toFire] {
                 if (toFire) swapOverCall();
             })}));
    }
    // Nothing is on its way to the fire slot: the shooter is ready as it is.
    if (!bench && !(fresh && fresh->getTag() == kFireTag)) state_.shooterReady = true;
    pet_.showAfterRefill();
}

void GameScene::swapOverCall() {
    state_.shooterReady = true;
}

void GameScene::bulletSwap() {
    BubbleSprite* fire = getFireSprite();
    BubbleSprite* bench = getBenchSprite();
    if (!fire || !bench) return;
    for (BubbleSprite* bubble : {fire, bench}) {
        bubble->stopAllActions();
        bubble->setRotation(0);
    }
    fire->setTag(kBenchTag);
    bench->setTag(kFireTag);
    state_.shooterReady = false;
    fire->runAction(tide::Spawn::create(
        {tide::JumpTo::create(0.15f, kBenchSlot, 50, 1), tide::RotateBy::create(0.15f, 360)}));
    bench->runAction(
        tide::Sequence::create({tide::Spawn::create({tide::JumpTo::create(0.15f, kFireSlot, 50, 1),
                                                     tide::RotateBy::create(0.15f, 360)}),
                                tide::CallFunc::create([this] { swapOverCall(); })}));
}

void GameScene::createSwapButton() {
    state_.swapButton = tide::Sprite::create("UIImage/swap.png");
    state_.swapButton->setAnchorPoint(tide::Vec2(0.5f, 0.5f));
    state_.swapButton->setPosition(RoundLayout::kSwapButtonPosition);
    boardLayer_->addChild(state_.swapButton.get());
}

bool GameScene::inSwapArea(tide::Vec2 point) const {
    if (BubbleSprite* bench = getBenchSprite())
        if (RoundLayout::swapSquare(bench->boundingBox()).containsPoint(point)) return true;
    return state_.swapButton &&
           RoundLayout::swapSquare(state_.swapButton->boundingBox()).containsPoint(point);
}

bool GameScene::takesShots() const {
    // The pause layer and the revive panel share their tag.
    return !state_.shotInFlight && state_.shooterReady && state_.roundStarted &&
           !state_.deathRowReached && state_.boardSettled && state_.reviveSettled &&
           !state_.lastCrazyOn && !getChildByTag(kPauseLayerTag);
}

bool GameScene::wouldClaimTouch(tide::Vec2) const {
    return takesShots();
}

tide::KeyAimTarget::State GameScene::keyAimState() const {
    if (!isRunning() || state_.deathRowReached || state_.gameOverBlock || state_.lastCrazyOn ||
        getChildByTag(kPauseLayerTag))
        return State::Off;
    return takesShots() ? State::Ready : State::Waiting;
}

tide::Vec2 GameScene::keyAimOrigin() const {
    return boardLayer_->convertToWorldSpace(kFireSlot);
}

tide::Rect GameScene::keyAimArea() const {
    return boardLayer_->nodeToWorldTransform().applyToRect(aimArea_);
}

bool GameScene::keyAimSwapPoint(tide::Vec2& point) const {
    if (!state_.swapButton || !state_.swapButton->isVisible() || !state_.swapButton->getParent())
        return false;
    point = state_.swapButton->getParent()->convertToWorldSpace(state_.swapButton->getPosition());
    return true;
}

void GameScene::cancelAimTouch() {
    if (!aimTouchId_) return;
    aimTouchId_.reset();
    unschedule(kAimLineTimer);
    removeLine();
}

bool GameScene::onTouchBegan(const tide::Touch& touch) {
    if (!takesShots()) return false;
    aimTouchId_ = touch.id;
    state_.aimPoint = boardLayer_->convertToNodeSpace(touch.getLocation());
    if (touchOnDuck(state_.aimPoint)) return true;
    if (!aimArea_.containsPoint(state_.aimPoint)) return true;
    schedule(kAimLineTimer, [this](float dt) { lineSchedular(dt); });
    return true;
}

void GameScene::onTouchMoved(const tide::Touch& touch) {
    if (aimTouchId_ != touch.id) return;
    state_.aimPoint = boardLayer_->convertToNodeSpace(touch.getLocation());
    if (aimArea_.containsPoint(state_.aimPoint)) return;
    unschedule(kAimLineTimer);
    removeLine();
}

void GameScene::onTouchCancelled(const tide::Touch& touch) {
    // The system took the touch away (the app left the screen): that is no
    // release, so nothing fires.
    if (aimTouchId_ == touch.id) cancelAimTouch();
}

void GameScene::onTouchEnded(const tide::Touch& touch) {
    // A touch given up when the round stopped taking shots fires nothing, even
    // if the round takes shots again by the time the finger is lifted.
    if (aimTouchId_ != touch.id) return;
    aimTouchId_.reset();
    unschedule(kAimLineTimer);
    // The gate of a touch that begins holds for its release too.
    if (!takesShots()) {
        removeLine();
        return;
    }
    const tide::Vec2 point = boardLayer_->convertToNodeSpace(touch.getLocation());

    if (duckClicked(point)) return;
    if (powerBubbleClicked(point) || colorBubbleClicked(point)) return;
    if (inSwapArea(point)) {
        BubbleSprite* fire = getFireSprite();
        const bool special = fire && (fire->getBubbleType() == kPowerBubble ||
                                      fire->getBubbleType() == kColorBubble);
        if (!state_.feverOn && !special && state_.petBulletsLeft == 0 && fire && getBenchSprite()) {
            if (state_.swapButton)
                state_.swapButton->runAction(tide::Sequence::create(
                    {tide::ScaleTo::create(0.1f, 0.8f), tide::ScaleTo::create(0.1f, 1)}));
            bulletSwap();
            playEffect("effect/bubble_swap.mp3");
            throwBubbleCall();
        }
        return;
    }
    if (!aimArea_.containsPoint(point)) return;
    BubbleSprite* fire = getFireSprite();
    if (!fire) return;

    state_.shotInFlight = true;
    state_.flyingBubble = cloneSprite(fire);
    if (fire == state_.shooterSlotA.get())
        state_.shooterSlotA = nullptr;
    else
        state_.shooterSlotB = nullptr;
    fire->removeFromParent();
    if (!state_.flyingBubble) {
        // The copy's picture could not be loaded: nothing flies, so the shot
        // is over before it began and the shooter is refilled.
        state_.shotInFlight = false;
        updateBullet();
        return;
    }
    pandaAnimate(pandaThrowAngle(state_.flyingBubble->getPosition(), point));
    removeLine();
    fireBullet(point);
    playEffect("effect/bubble_shoot.mp3");
    feverShotFired();
}

BubbleSprite* GameScene::cloneSprite(BubbleSprite* bubble) {
    if (!bubble) return nullptr;
    BubbleSprite* copy =
        BubbleSprite::spriteWithFile(bubble->getImage(), bubble->getBubbleType(), -1, -1);
    if (!copy) return nullptr;
    copy->setPosition(bubble->getPosition());
    copy->setAnchorPoint(tide::Vec2(0.5f, 0.5f));
    copy->setScale(1);
    boardLayer_->addChild(copy, RoundLayout::kFlyingZOrder, kFlyingTag);
    return copy;
}

void GameScene::fireBullet(tide::Vec2 target) {
    if (!state_.flyingBubble) return;
    const ShotDirection direction =
        shotDirection(state_.flyingBubble->getPosition(), target, kFlightStep);
    state_.flightStepX = direction.step.x;
    state_.flightStepY = direction.step.y;
    schedule(kFlightTimer, [this](float dt) { bulletFlySchedule(dt); });
}

void GameScene::bulletFlySchedule(float dt) {
    if (state_.flyingBubble && state_.flyingBubble->getBubbleType() == kPowerBubble)
        powerBubbleTouchOtherBubble(dt);
    else
        bulletTouchBubble(dt);
    if (state_.lastCrazyWaiting || !state_.flyingBubble) return;
    const tide::Vec2 position = state_.flyingBubble->getPosition();
    if (bouncesOffWall(position.x, state_.flightStepX)) {
        state_.flightStepX = -state_.flightStepX;
    } else if (static_cast<int>(position.y) > RoundLayout::kTopCollisionY) {
        bulletCollsionTop();
        return;
    }
    state_.flyingBubble->setPosition(position + tide::Vec2(state_.flightStepX, state_.flightStepY));
}

void GameScene::lineSchedular(float) {
    BubbleSprite* fire = getFireSprite();
    if (!fire) return;
    tide::Sprite* line = getSightLineSprite(fire->getPosition(), state_.aimPoint);
    boardLayer_->addChild(line, RoundLayout::kAimLineZOrder, kAimLineTag);
}

tide::Sprite* GameScene::getSightLineSprite(tide::Vec2 from, tide::Vec2 to) {
    boardLayer_->removeChildByTag(kAimLineTag);
    // The line is rebuilt every frame: its dots share one frame of the picture.
    tide::RefPtr<tide::SpriteFrame> dotFrame;
    if (tide::Texture* texture = tide::Engine::get().textures().addImage("line.png")) {
        dotFrame = new tide::SpriteFrame(texture);
        dotFrame->release();
    }
    tide::Sprite* root = tide::Sprite::createWithSpriteFrame(dotFrame.get());
    root->setAnchorPoint(tide::Vec2(0.5f, 0.5f));
    root->setPosition(from);
    const bool longLine = PropsController::createPropsController()->getSightLine();
    const std::vector<tide::Vec2> dots =
        aimLineDots(from, to, longLine, [this](tide::Vec2 p) { return lineCllideBubble(p); });
    // A dot's position is in the root's own space, whose origin is the root's
    // lower-left corner; the anchor puts the offsets around `from`.
    const tide::Vec2 centre = root->getAnchorPointInPoints();
    for (const tide::Vec2& offset : dots) {
        tide::Sprite* dot = tide::Sprite::createWithSpriteFrame(dotFrame.get());
        dot->setAnchorPoint(tide::Vec2(0.5f, 0.5f));
        dot->setPosition(centre + offset);
        root->addChild(dot);
    }
    return root;
}

bool GameScene::lineCllideBubble(tide::Vec2 point) const {
    constexpr float reach = kContactDistance * kContactDistance;
    for (int r = 0; r < kBoardRows; ++r) {
        for (int c = 0; c < kBoardColumns; ++c) {
            BubbleSprite* bubble = cellGrid_->getBubble(c, r);
            if (!bubble) continue;
            const tide::Vec2 d = bubble->getPosition() - point;
            if (d.x * d.x + d.y * d.y <= reach) return true;
        }
    }
    return false;
}

void GameScene::removeLine() {
    tide::Node* line = boardLayer_->getChildByTag(kAimLineTag);
    if (!line) return;
    for (const auto& dot : line->getChildren()) dot->runAction(tide::FadeOut::create(0.5f));
    line->runAction(
        tide::Sequence::create({tide::FadeOut::create(0.5f), tide::RemoveSelf::create()}));
}

void GameScene::pandaAnimate(int angle) {
    const char* name = pandaThrowAnimation(angle);
    if (!name || !state_.pandaSprite) return;
    std::vector<std::string> files =
        tide::Animation::numberedNames(std::string(name) + "/%d.png", 4, 7);
    files.emplace_back("panda/1.png");
    // A new throw replaces what the panda was still doing, so two throws and
    // catches never play over each other.
    state_.pandaSprite->stopAllActions();
    state_.pandaSprite->runAction(tide::Sequence::create(
        {tide::Animate::create(tide::Animation::createWithFiles(files, kPandaFrameSeconds)),
         tide::DelayTime::create(0.2f), tide::CallFunc::create([this] { throwBubbleCall(); })}));
}

void GameScene::throwBubbleCall() {
    // The pet stands in for the panda while pet bullets are left, during a
    // fever with a pet, and during the pet fever.
    if (state_.petBulletsLeft > 0 || (state_.feverOn && state_.petType >= 0) || state_.petFeverOn)
        return;
    if (!state_.pandaSprite) return;
    std::vector<std::string> files(4, "panda/catchBall/2.png");
    files.insert(files.end(), 4, "panda/catchBall/1.png");
    state_.pandaSprite->runAction(
        tide::Animate::create(tide::Animation::createWithFiles(files, kPandaFrameSeconds)));
}
