/*
 * Holds the rows back for a ten-second countdown near death, then hands them back. start() checks
 * the conditions, spends one slow-down and sets the count in the round's state; the caller must
 * then stop the row timer and schedule tick(). Each running tick() takes one second off, and the
 * last one clears the countdown and restarts the rows. Flag, seconds and label live in RoundState,
 * so nothing is kept here between calls.
 */
#include "round/specials/SlowDown.h"

#include <string>

#include "engine/core/actions/CompositeActions.h"
#include "engine/core/actions/InstantActions.h"
#include "engine/core/actions/TransformActions.h"
#include "engine/widgets/LabelAtlas.h"
#include "engine/widgets/Sprite.h"
#include "props/PropsController.h"
#include "round/RoundLayout.h"

namespace {

constexpr int kSlowPropState = 6;
constexpr int kSlowSeconds = 10;

}  // namespace

bool SlowDown::start() {
    PropsController* props = PropsController::createPropsController();
    RoundState& s = state();
    // A round that is over has no rows left to slow down.
    if (props->getRandomPropsState() != kSlowPropState || !round_.NearDeathState() ||
        props->getRandomPropsSlowCount() < 1 || s.slowCountdownOn || s.gameOverBlock ||
        s.lastCrazyOn)
        return false;
    round_.playEffect("effect/bubble_slow_8_JP.mp3");
    s.slowCountdownOn = true;
    props->setRandomPropsSlowCount(props->getRandomPropsSlowCount() - 1);
    s.slowSecondsLeft = kSlowSeconds;
    // tick() drops the label at zero, so a later slow-down builds a new one and slides the banner
    // in again.
    if (!s.slowLabel) {
        tide::LabelAtlas* label = tide::LabelAtlas::create(
            std::to_string(kSlowSeconds), "UIImage/allClearScoreNum.png", 24, 37, '0');
        label->setPosition(50, 20);
        round_.getBoardLayer()->addChild(label);
        s.slowLabel = label;
        showBanner();
    }
    return true;
}

// The banner's centre goes from x 640 to 320, rests there for half a second and leaves for -200,
// 1.5 seconds in all.
void SlowDown::showBanner() {
    tide::Layer* board = round_.getBoardLayer();
    tide::Sprite* banner = tide::Sprite::create("UIImage/slow_item.png");
    banner->setAnchorPoint(tide::Vec2(0.5f, 0.5f));
    banner->setPosition(640, board->getContentSize().height / 2);
    board->addChild(banner, RoundLayout::kAirZOrder);
    // Off the screen at the end, where it has nothing more to show.
    banner->runAction(tide::Sequence::create(
        {tide::MoveBy::create(0.5f, tide::Vec2(-320, 0)), tide::DelayTime::create(0.5f),
         tide::MoveBy::create(0.5f, tide::Vec2(-520, 0)), tide::RemoveSelf::create()}));
}

void SlowDown::tick() {
    RoundState& s = state();
    // With the flag already cleared elsewhere, the tick just ends its own timer and leaves the row
    // timer alone.
    if (!s.slowCountdownOn) {
        round_.roundNode().unschedule(RoundContext::kCountDownTimer);
        return;
    }
    s.slowSecondsLeft -= 1;
    if (auto* label = static_cast<tide::LabelAtlas*>(s.slowLabel.get()))
        label->setString(std::to_string(s.slowSecondsLeft));
    if (s.slowSecondsLeft > 0) return;
    if (s.slowLabel) s.slowLabel->removeFromParent();
    s.slowLabel = nullptr;
    s.slowCountdownOn = false;
    round_.roundNode().unschedule(RoundContext::kCountDownTimer);
    // The rows come back, unless the round has ended meanwhile.
    round_.restartRowTimer();
}
