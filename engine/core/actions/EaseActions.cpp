/*
 * Eases an inner interval action: the wrapper keeps the clock for the same duration, and its
 * update passes the bent progress to the inner action, which is updated but not stepped.
 */
#include "engine/core/actions/EaseActions.h"

#include "engine/core/Node.h"

namespace tide {
namespace {

// A ball dropped from height 1 bouncing to rest at t = 1.
float bounceOut(float t) {
    // Four arcs of one parabola that meet at height 1; the lows between bounces are 0.75, 0.9375
    // and 0.984375.
    if (t < 1 / 2.75f) return 7.5625f * t * t;
    if (t < 2 / 2.75f) {
        t -= 1.5f / 2.75f;
        return 7.5625f * t * t + 0.75f;
    }
    if (t < 2.5f / 2.75f) {
        t -= 2.25f / 2.75f;
        return 7.5625f * t * t + 0.9375f;
    }
    t -= 2.625f / 2.75f;
    return 7.5625f * t * t + 0.984375f;
}

}  // namespace

bool EaseAction::init(ActionInterval* inner) {
    if (!inner) return false;
    inner_ = inner;
    return initWithDuration(inner->getDuration());
}

void EaseAction::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    inner_->startWithTarget(target);
}

void EaseAction::stop() {
    if (inner_->getTarget()) inner_->stop();
    ActionInterval::stop();
}

EaseBounceInOut* EaseBounceInOut::create(ActionInterval* inner) {
    return createAutoreleased<EaseBounceInOut>(inner);
}

float EaseBounceInOut::curve(float t) {
    if (t <= 0) return 0;
    if (t >= 1) return 1;
    // The halves mirror each other: t = 0.25 gives (1 - 0.765625) / 2, about 0.117, and t = 0.75
    // gives about 0.883.
    if (t < 0.5f) return (1 - bounceOut(1 - 2 * t)) * 0.5f;
    return bounceOut(2 * t - 1) * 0.5f + 0.5f;
}

void EaseBounceInOut::update(float t) {
    inner_->update(curve(t));
}

EaseBounceInOut* EaseBounceInOut::reverse() const {
    // The curve is symmetric, curve(1 - t) = 1 - curve(t), so reversing the inner action is
    // enough.
    ActionInterval* r = inner_->reverse();
    return r ? create(r) : nullptr;
}

}  // namespace tide
