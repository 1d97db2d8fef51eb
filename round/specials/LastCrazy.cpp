/*
 * Turns the power and colour uses left at the end of a round into automatic shots, one use per
 * pass. start() spends a use, puts its bubble in flyingBubble and schedules fire(), which aims at
 * the lowest bubble and hands over to the round's fireBullet(). Power uses go before colour uses,
 * and a pass that finds neither leads to the game-over overlay. lastCrazyWaiting is true just
 * between the placing and the firing.
 */
#include "round/specials/LastCrazy.h"

#include "props/PropsController.h"
#include "round/RoundLayout.h"
#include "round/ShotGeometry.h"

namespace {

constexpr float kLastCrazyAimSeconds = 2;
constexpr const char* kLastCrazyTimer = "delayTimeToFireLastCrazy";

}  // namespace

void LastCrazy::start() {
    round_.setBgSpriteDisPlayFrame(false);
    state().gameOverBlock = false;
    if (BubbleSprite* fire = round_.getFireSprite()) fire->setVisible(false);
    state().lastCrazyOn = true;
    round_.cancelAimTouch();
    // The flight timer stops before place() takes away the bubble it may still be moving.
    round_.roundNode().unschedule(RoundContext::kFlightTimer);

    // Uses are spent through the buttons, so their counts follow.
    PropsController* props = PropsController::createPropsController();
    // The pet's grant counts like the bought prop, so power uses it brought are fired too.
    const bool powerWorks = props->getPowerBubbleProp() || state().petPowerButtonOn;
    if (powerWorks && props->getPowerBubbleCount() > 0) {
        state().lastCrazyWaiting = true;
        playVoice();
        round_.spendPowerUse();
        place(kPowerBubble, "powerAndColor/power.png");
    } else if (!props->getColorBubbleProp() || props->getColorBubbleCount() < 1) {
        round_.gameOverUI();
        round_.setMenuClickable(false);
        return;
    } else {
        playVoice();
        round_.spendColorUse();
        state().lastCrazyWaiting = true;
        place(kColorBubble, "powerAndColor/color.png");
    }
    round_.roundNode().scheduleOnce(
        kLastCrazyTimer, [this](float) { fire(); }, kLastCrazyAimSeconds);
}

void LastCrazy::playVoice() {
    if (round_.getLastBonusEffectPlayed()) return;
    round_.playEffect("effect/bubble_lastbonus_1_JP.mp3");
    round_.setLastBonusEffectPlayed(true);
}

void LastCrazy::place(int type, const char* image) {
    // A shot still in the air when the round ended gives way to the bonus shot.
    if (state().flyingBubble) state().flyingBubble->removeFromParent();
    // A picture that fails to load leaves flyingBubble null, which fire() checks for.
    state().flyingBubble = BubbleSprite::spriteWithFile(image, type, -1, -1);
    if (!state().flyingBubble) return;
    state().flyingBubble->setPosition(RoundLayout::kFireSlot);
    state().flyingBubble->setAnchorPoint(tide::Vec2(0.5f, 0.5f));
    state().flyingBubble->setScale(1);
    round_.getBoardLayer()->addChild(state().flyingBubble.get(), RoundLayout::kFlyingZOrder,
                                     RoundLayout::kFlyingTag);
}

void LastCrazy::fire() {
    state().lastCrazyWaiting = false;
    // Without its picture the use cannot fly: the next one follows, and the
    // round still ends when none is left.
    if (!state().flyingBubble) {
        // The use was already spent, so each retry has one fewer and the chain ends.
        start();
        return;
    }
    const tide::Vec2 target = round_.getLowestBubblePos();
    round_.pandaAnimate(pandaThrowAngle(state().flyingBubble->getPosition(), target));
    round_.fireBullet(target);
}
