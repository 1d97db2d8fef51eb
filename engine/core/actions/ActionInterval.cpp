/*
 * Turns frame times into progress: a step adds to the elapsed time and calls update with a value
 * from 0 to 1. Instant actions skip the clock and execute on their first update after a start.
 */
#include "engine/core/actions/ActionInterval.h"

#include <algorithm>

#include "engine/core/Node.h"

namespace tide {
namespace {
constexpr double kTimeEpsilon = 1e-6;
}

bool ActionInterval::initWithDuration(float duration) {
    duration_ = std::max(0.0f, duration);
    return true;
}

void ActionInterval::startWithTarget(Node* target) {
    Action::startWithTarget(target);
    elapsed_ = 0;
}

void ActionInterval::step(float dt) {
    elapsed_ += dt;
    update(progress());
}

bool ActionInterval::isDone() const {
    return elapsed_ + kTimeEpsilon >= duration_;
}

float ActionInterval::progress() const {
    // Uses the same tolerance as isDone, so the step that finishes the action passes exactly 1; it
    // also keeps a zero duration out of the division.
    if (duration_ <= 0 || elapsed_ + kTimeEpsilon >= duration_) return 1.0f;
    return static_cast<float>(std::clamp(elapsed_ / duration_, 0.0, 1.0));
}

void ActionInstant::startWithTarget(Node* target) {
    Action::startWithTarget(target);
    done_ = false;
}

void ActionInstant::step(float) {
    update(1.0f);
}

void ActionInstant::update(float) {
    if (done_) return;
    // Set before execute, so an update made from inside it does nothing.
    done_ = true;
    execute();
}

DelayTime* DelayTime::create(float duration) {
    return createAutoreleased<DelayTime>(duration);
}

}  // namespace tide
