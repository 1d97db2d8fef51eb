// The board checks after every shot and push (warning line, tremble, death
// row) and the end of the round.
#include "app/SoundMgr.h"
#include "engine/base/Log.h"
#include "engine/core/Engine.h"
#include "engine/core/actions/CompositeActions.h"
#include "engine/core/actions/InstantActions.h"
#include "engine/core/actions/TransformActions.h"
#include "engine/widgets/Animate.h"
#include "platform/TalkingGameManager.h"
#include "props/PropsController.h"
#include "round/GameScene.h"
#include "round/IdleFaces.h"
#include "screens/ScorePageScene.h"

bool GameScene::rowHasBubble(int row) const {
    return cellGrid_->model().rowBits(row) != 0;
}

bool GameScene::NearDeathState() const {
    return rowHasBubble(1) || rowHasBubble(2) || rowHasBubble(3);
}

bool GameScene::reachLastLine() const {
    return rowHasBubble(1);
}

bool GameScene::getDieLine() {
    if (!rowHasBubble(0)) return false;
    state_.deathRowReached = true;
    return true;
}

bool GameScene::bubbleRowLessThan2() const {
    if (rowHasBubble(10)) {
        TIDE_LOGD("GameScene", "find bubble on evelen row");
        return false;
    }
    return true;
}

tide::Vec2 GameScene::getLowestBubblePos() const {
    for (int r = 1; r < kBoardRows; ++r)
        for (int c = 0; c < kBoardColumns; ++c)
            if (BubbleSprite* bubble = cellGrid_->getBubble(c, r)) return bubble->getPosition();
    // An empty board: aim straight up over the shooter, into the top row.
    return tide::Vec2(RoundLayout::kFireSlot.x, bubbleCentre(0, kTopRow, false).y);
}

void GameScene::lastRowLogic() {
    stopLastRowAction();
    if (!reachLastLine()) return;
    for (const auto& bubble : bubbleList_) {
        bubble->stopAllActions();
        auto* down = tide::MoveBy::create(0.07f, tide::Vec2(0, 8));
        auto* tremble =
            tide::RepeatForever::create(tide::Sequence::create({down, down->reverse()}));
        tremble->setTag(kTrembleActionTag);
        bubble->runAction(tremble);
        idleFaces_.start(bubble.get());
    }
}

void GameScene::deathLineLogic() {
    SoundMgr* sound = SoundMgr::createSoundMgr();
    if (!NearDeathState()) {
        if (state_.deathLineSprite) state_.deathLineSprite->removeFromParent();
        state_.deathLineSprite = nullptr;
        sound->stopCautionEffect();
        return;
    }
    if (!state_.deathLineSprite) {
        state_.deathLineSprite = tide::Sprite::create("line/line1.png");
        state_.deathLineSprite->setAnchorPoint(tide::Vec2(0, 0.5f));
        state_.deathLineSprite->setPosition(0, bubbleCentre(0, 0, false).y);
        boardLayer_->addChild(state_.deathLineSprite.get(), RoundLayout::kWarningLineZOrder,
                              kWarningLineTag);
        state_.deathLineSprite->runAction(tide::RepeatForever::create(tide::Animate::create(
            tide::Animation::createWithNumberedFiles("line/line%d.png", 1, 4, 0.05f))));
    }
    pet_.nearDeath();
    sound->startCautionEffect();
}

void GameScene::gameOver() {
    // The revive's sweep is about to empty the board: a push that lands
    // during the angel's flight is no second death (it would revive twice,
    // or end a round the player has just paid to save).
    if (!state_.reviveSettled) {
        state_.deathRowReached = false;
        return;
    }
    stopLastRowAction();
    setallBubbleCry();
    state_.gameOverBlock = true;
    // A finger resting on the board now fires nothing when it is lifted.
    cancelAimTouch();
    SoundMgr::createSoundMgr()->stopCautionEffect();
    playEffect("effect/bubble_overline.mp3");
    stopAddBubblerFromTop();
    if (PropsController::createPropsController()->getReviveProp()) {
        if (state_.revivesUsed < 1) {
            state_.deathRowReached = false;
            reviveUI();
            return;
        }
    } else if (offerPaidRevive()) {
        return;
    }
    startLastCrazy();
}

void GameScene::gameOverUI() {
    TalkingGameManager::getInstance()->gameOver();
    playEffect("effect/bubble_gameover.wav");
    SoundMgr::createSoundMgr()->stopCautionEffect();
    stopAddBubblerFromTop();
    unscheduleAllTimers();
    setTouchEnabled(false);

    tide::Layer* over = tide::Layer::create();
    over->setContentSize(tide::Size(640, 960));
    over->setPosition(0, 0);
    boardLayer_->addChild(over, RoundLayout::kGameOverZOrder, kGameOverLayerTag);
    tide::Sprite* picture = tide::Sprite::create("UIImage/game_over.png");
    picture->setAnchorPoint(tide::Vec2(0.5f, 0.5f));
    picture->setPosition(320, 440);
    over->addChild(picture);

    if (state_.pandaSprite) {
        state_.pandaSprite->stopAllActions();
        state_.pandaSprite->runAction(tide::Sequence::create(
            {tide::Animate::create(
                 tide::Animation::createWithNumberedFiles("panda/failure/%d.png", 1, 23, 0.2f)),
             tide::CallFunc::create([this] { failurePandaAnimateCall(); })}));
    }
    pet_.grieve();
    if (state_.shooterSlotA) state_.shooterSlotA->setVisible(false);
    if (state_.shooterSlotB) state_.shooterSlotB->setVisible(false);
    setScoreAndGoldByProps();
}

void GameScene::failurePandaAnimateCall() {
    unscheduleAllTimers();
    // The result screen reads the round's score and gold from GameData.
    leaveRoundFor(&ScorePageScene::createScene);
}

void GameScene::restartRowTimer() {
    // Rows never come back once the round is over (its game-over step ran, or
    // last crazy plays), and a slow-down holds them until its countdown ends.
    if (state_.gameOverBlock || state_.lastCrazyOn || state_.slowCountdownOn) return;
    unschedule(kRowTimer);
    schedule(
        kRowTimer, [this](float dt) { addBubbleSchedular(dt); }, state_.rowInterval);
}

void GameScene::leaveRoundFor(tide::Scene* (*next)()) {
    // The old round would otherwise run on to the end of the frame: a
    // call-back still due in it must not score into the record that the next
    // screen starts (a new round) or reads (the result screen).
    tide::Node* scene = this;
    while (scene->getParent()) scene = scene->getParent();
    scene->cleanup();
    tide::Engine::get().runner().replaceScene(next());
}
