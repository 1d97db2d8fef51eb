// The two end-of-board bonuses: the all clear, which pays a growing bonus and
// brings five new rows, and last crazy, which fires the power and colour uses
// left at the end of the round before the game-over overlay.
#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/actions/CompositeActions.h"
#include "engine/core/actions/InstantActions.h"
#include "engine/core/actions/TransformActions.h"
#include "engine/widgets/Animate.h"
#include "props/PropsController.h"
#include "round/GameData.h"
#include "round/GameScene.h"
#include "round/ShotGeometry.h"
#include "ui/VERORLabel.h"

namespace {

constexpr int kAllClearBonus = 10000;
constexpr int kRibbonCount = 23;
constexpr float kCheerFrameSeconds = 0.2f;
constexpr float kFiveRowsLandSeconds = 0.5f;
constexpr float kLastCrazyAimSeconds = 2;
constexpr const char* kLastCrazyTimer = "delayTimeToFireLastCrazy";
constexpr const char* kFiveRowsTimer = "fiveRowDropedCall";

}  // namespace

void GameScene::allClearLogic() {
    if (!bubbleRowLessThan2()) return;
    state_.allClearCount += 1;
    state_.boardSettled = false;
    stopAddBubblerFromTop();
    clearUI();
    playEffect("effect/bubble_clear_vo.mp3");
}

void GameScene::clearUI() {
    if (BubbleSprite* fire = getFireSprite()) fire->setVisible(false);

    tide::Layer* banner = tide::Layer::create();
    banner->setContentSize(tide::Size(640, 960));
    boardLayer->addChild(banner, RoundLayout::kAirZOrder, kAllClearLayerTag);
    banner->setPosition(640, 0);
    banner->runAction(tide::Sequence::create(
        {tide::MoveTo::create(0.5f, tide::Vec2(0, 0)), tide::DelayTime::create(1),
         tide::MoveTo::create(0.5f, tide::Vec2(-400, 0)),
         tide::CallFuncN::create([this](tide::Node* node) { removeAllClearLayer(node); })}));

    // A wheel of ribbons, alternating two pictures every 15 degrees.
    tide::Sprite* wheel = tide::Sprite::create("UIImage/caitiao1.png");
    wheel->setAnchorPoint(tide::Vec2(0, 0));
    wheel->setPosition(320, 600);
    banner->addChild(wheel);
    for (int i = 1; i <= kRibbonCount; ++i) {
        tide::Sprite* ribbon =
            tide::Sprite::create(i % 2 == 1 ? "UIImage/caitiao.png" : "UIImage/caitiao1.png");
        ribbon->setAnchorPoint(tide::Vec2(0, 0));
        ribbon->setPosition(0, 0);
        ribbon->setRotation(15.0f * static_cast<float>(i));
        wheel->addChild(ribbon);
    }
    wheel->runAction(tide::RepeatForever::create(tide::RotateBy::create(10, 360)));

    if (state_.pandaSprite) {
        state_.pandaSprite->stopAllActions();
        std::vector<std::string> files =
            tide::Animation::numberedNames("panda/clear/%d.png", 1, 11);
        files.emplace_back("panda/pandaThrowLeft/1.png");
        state_.pandaSprite->runAction(tide::Sequence::create(
            {tide::Animate::create(tide::Animation::createWithFiles(files, kCheerFrameSeconds)),
             tide::CallFunc::create([this] { clearPandaAnimateCall(); })}));
    } else {
        clearPandaAnimateCall();
    }

    // Each all clear of the round pays more; no pet raises it in this round.
    const int bonus = state_.allClearCount * kAllClearBonus;
    tide::Sprite* picture = tide::Sprite::create("UIImage/clear_bonus_item.png");
    picture->setPosition(320, 420);
    banner->addChild(picture);
    GameData::createGameData()->setScoreValue(bonus);
    VERORLabel* label = VERORLabel::create(std::to_string(bonus), 2);
    label->setAnchorPoint(tide::Vec2(0.5f, 0.5f));
    label->setPosition(320, 420 - picture->getContentSize().height + 30);
    banner->addChild(label);
    tide::Sprite* cheer = tide::Sprite::create("panda/allclear.png");
    cheer->setPosition(320, 600);
    banner->addChild(cheer);
}

void GameScene::removeAllClearLayer(tide::Node*) {
    boardLayer->removeChildByTag(kAllClearLayerTag);
    restartRowTimer();
}

void GameScene::clearPandaAnimateCall() {
    addfiveRowBubble();
    scheduleOnce(
        kFiveRowsTimer, [this](float) { fiveRowDropedCall(); }, kFiveRowsLandSeconds);
}

void GameScene::startLastCrazy() {
    setBgSpriteDisPlayFrame(false);
    state_.gameOverBlock = false;
    if (BubbleSprite* fire = getFireSprite()) fire->setVisible(false);
    state_.lastCrazyOn = true;
    cancelAimTouch();
    unschedule(kFlightTimer);

    // Uses are spent through the buttons, so their counts follow.
    PropsController* props = PropsController::createPropsController();
    if (props->getPowerBubbleProp() && props->getPowerBubbleCount() > 0) {
        state_.lastCrazyWaiting = true;
        playLastBonusVoice();
        spendPowerUse();
        placeLastCrazyBubble(kPowerBubble, "powerAndColor/power.png");
    } else if (!props->getColorBubbleProp() || props->getColorBubbleCount() < 1) {
        gameOverUI();
        setMenuClickable(false);
        return;
    } else {
        playLastBonusVoice();
        spendColorUse();
        state_.lastCrazyWaiting = true;
        placeLastCrazyBubble(kColorBubble, "powerAndColor/color.png");
    }
    scheduleOnce(
        kLastCrazyTimer, [this](float) { delayTimeToFireLastCrazy(); }, kLastCrazyAimSeconds);
}

void GameScene::playLastBonusVoice() {
    if (getLastBonusEffectPlayed()) return;
    playEffect("effect/bubble_lastbonus_1_JP.mp3");
    setLastBonusEffectPlayed(true);
}

void GameScene::placeLastCrazyBubble(int type, const char* image) {
    // A shot still in the air when the round ended gives way to the bonus shot.
    if (state_.flyingBubble) state_.flyingBubble->removeFromParent();
    state_.flyingBubble = BubbleSprite::spriteWithFile(image, type, -1, -1);
    if (!state_.flyingBubble) return;
    state_.flyingBubble->setPosition(RoundLayout::kFireSlot);
    state_.flyingBubble->setAnchorPoint(tide::Vec2(0.5f, 0.5f));
    state_.flyingBubble->setScale(1);
    boardLayer->addChild(state_.flyingBubble.get(), RoundLayout::kFlyingZOrder, kFlyingTag);
}

void GameScene::delayTimeToFireLastCrazy() {
    state_.lastCrazyWaiting = false;
    // Without its picture the use cannot fly: the next one follows, and the
    // round still ends when none is left.
    if (!state_.flyingBubble) {
        startLastCrazy();
        return;
    }
    const tide::Vec2 target = getLowestBubblePos();
    pandaAnimate(pandaThrowAngle(state_.flyingBubble->getPosition(), target));
    fireBullet(target);
}

void GameScene::setScoreAndGoldByProps() {
    GameData* data = GameData::createGameData();
    const int state = PropsController::createPropsController()->getRandomPropsState();
    int bonus = 0;
    if (state >= 10 && state <= 12)
        bonus = static_cast<int>(data->getScoreValue() * (0.1 * (state - 9)));
    if (bonus > 0) data->setScoreValue(bonus);
    data->setPropBonusScore(bonus);
    if (state >= 7 && state <= 9) data->setGoldValue(data->getGoldValue() * (state - 6));
}
