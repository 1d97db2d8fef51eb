/*
 * Combines actions into sequences, parallel groups and repeats by driving the children's start,
 * update and stop. The finite ones turn their own progress back into seconds and map that to each
 * child's 0 to 1 range, so a child is updated rather than stepped; the endless one steps its inner
 * action and restarts it. A callback can stop the composite during a child's update, which clears
 * the target, so the target is tested before going on.
 */
#include "engine/core/actions/CompositeActions.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Node.h"

namespace tide {
namespace {

constexpr double kTimeEpsilon = 1e-6;

float localProgress(double now, double begin, double duration) {
    // A part without length counts as complete, which also avoids dividing by zero.
    if (duration <= 0) return 1.0f;
    return static_cast<float>(std::clamp((now - begin) / duration, 0.0, 1.0));
}

}  // namespace

// ---- Sequence ----

Sequence* Sequence::create(std::initializer_list<FiniteTimeAction*> actions) {
    return create(std::vector<FiniteTimeAction*>(actions));
}

Sequence* Sequence::create(const std::vector<FiniteTimeAction*>& actions) {
    return createAutoreleased<Sequence>(actions);
}

// Running totals give each part's end: durations 1, 0 and 2 give ends 1, 1 and 3. An empty list or
// a null entry makes it fail.
bool Sequence::init(const std::vector<FiniteTimeAction*>& actions) {
    double total = 0;
    for (FiniteTimeAction* a : actions) {
        if (!a) return false;
        actions_.emplace_back(a);
        total += a->getDuration();
        ends_.push_back(total);
    }
    if (actions_.empty()) return false;
    return initWithDuration(static_cast<float>(total));
}

void Sequence::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    // No part is started yet: the first update starts the first one, and each later part starts
    // when its predecessor is finished, from the state that one left.
    current_ = -1;
}

void Sequence::stop() {
    if (current_ >= 0 && current_ < static_cast<int>(actions_.size()) &&
        actions_[current_]->getTarget())
        actions_[current_]->stop();
    ActionInterval::stop();
}

// With part lengths 1, 0 and 2, t = 0.5 means now = 1.5: the first two parts are finished in turn,
// the third starts, and it gets (1.5 - 1) / 2 = 0.25. The loop does not finish the last part; that
// one gets its final 1 from the update at the bottom.
void Sequence::update(float t) {
    const double now = t >= 1.0f ? duration_ : static_cast<double>(t) * duration_;
    const int last = static_cast<int>(actions_.size()) - 1;
    if (current_ < 0) {
        current_ = 0;
        actions_[0]->startWithTarget(target_);
    }
    // Finish every part whose end has passed, handing the rest of the time on.
    while (current_ < last && now + kTimeEpsilon >= ends_[current_]) {
        FiniteTimeAction* done = actions_[current_].get();
        done->update(1.0f);
        if (!target_) return;  // a call-back stopped the whole sequence
        done->stop();
        ++current_;
        actions_[current_]->startWithTarget(target_);
    }
    const double begin = current_ == 0 ? 0.0 : ends_[current_ - 1];
    float local = localProgress(now, begin, actions_[current_]->getDuration());
    // The summed duration was rounded to float, so the division may fall just short of 1 at the
    // end.
    if (t >= 1.0f) local = 1.0f;
    actions_[current_]->update(local);
}

Sequence* Sequence::clone() const {
    std::vector<FiniteTimeAction*> copies;
    for (const auto& a : actions_) copies.push_back(a->clone());
    return create(copies);
}

Sequence* Sequence::reverse() const {
    std::vector<FiniteTimeAction*> reversed;
    for (auto it = actions_.rbegin(); it != actions_.rend(); ++it) {
        FiniteTimeAction* r = (*it)->reverse();
        if (!r) return nullptr;
        reversed.push_back(r);
    }
    return create(reversed);
}

// ---- Spawn ----

Spawn* Spawn::create(std::initializer_list<FiniteTimeAction*> actions) {
    return create(std::vector<FiniteTimeAction*>(actions));
}

Spawn* Spawn::create(const std::vector<FiniteTimeAction*>& actions) {
    return createAutoreleased<Spawn>(actions);
}

bool Spawn::init(const std::vector<FiniteTimeAction*>& actions) {
    float longest = 0;
    for (FiniteTimeAction* a : actions) {
        if (!a) return false;
        actions_.emplace_back(a);
        longest = std::max(longest, a->getDuration());
    }
    if (actions_.empty()) return false;
    return initWithDuration(longest);
}

void Spawn::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    for (auto& a : actions_) a->startWithTarget(target);
}

void Spawn::stop() {
    for (auto& a : actions_)
        if (a->getTarget()) a->stop();
    ActionInterval::stop();
}

void Spawn::update(float t) {
    const double now = t >= 1.0f ? duration_ : static_cast<double>(t) * duration_;
    for (auto& a : actions_) {
        // An earlier child's callback may have stopped the group.
        if (!target_) return;
        // A child shorter than the group holds at 1: one of length 1 in a group of 2 gets 1 from t
        // = 0.5 on.
        float local = localProgress(now, 0, a->getDuration());
        if (t >= 1.0f) local = 1.0f;
        a->update(local);
    }
}

Spawn* Spawn::clone() const {
    std::vector<FiniteTimeAction*> copies;
    for (const auto& a : actions_) copies.push_back(a->clone());
    return create(copies);
}

// ---- Repeat ----

Repeat* Repeat::create(FiniteTimeAction* action, unsigned times) {
    return createAutoreleased<Repeat>(action, times);
}

bool Repeat::init(FiniteTimeAction* action, unsigned times) {
    if (!action || times == 0) return false;
    inner_ = action;
    times_ = times;
    return initWithDuration(action->getDuration() * static_cast<float>(times));
}

void Repeat::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    completed_ = 0;
    inner_->startWithTarget(target);
}

void Repeat::stop() {
    if (inner_->getTarget()) inner_->stop();
    ActionInterval::stop();
}

// Ends one round and starts the next, except after the last. If a callback stopped the repeat,
// stop has already dealt with the inner action, and the round is not counted.
void Repeat::finishOne() {
    inner_->update(1.0f);
    if (!target_) return;
    inner_->stop();
    ++completed_;
    if (completed_ < times_) inner_->startWithTarget(target_);
}

void Repeat::update(float t) {
    const double d = inner_->getDuration();
    if (d <= 0) {
        while (completed_ < times_ && target_) finishOne();
        return;
    }
    const double now = t >= 1.0f ? duration_ : static_cast<double>(t) * duration_;
    // With d = 0.5, four rounds and now = 1.2, the rounds ending at 0.5 and 1.0 finish here, and
    // the third is then updated to (1.2 - 1.0) / 0.5 = 0.4.
    while (completed_ < times_ && now + kTimeEpsilon >= (completed_ + 1) * d) {
        finishOne();
        if (!target_) return;
    }
    if (completed_ < times_) inner_->update(localProgress(now, completed_ * d, d));
}

bool Repeat::isDone() const {
    // Decided by rounds completed, not by elapsed time.
    return completed_ >= times_;
}

Repeat* Repeat::clone() const {
    return create(inner_->clone(), times_);
}

// ---- RepeatForever ----

RepeatForever* RepeatForever::create(ActionInterval* action) {
    return createAutoreleased<RepeatForever>(action);
}

bool RepeatForever::init(ActionInterval* action) {
    if (!action) return false;
    inner_ = action;
    return true;
}

void RepeatForever::startWithTarget(Node* target) {
    Action::startWithTarget(target);
    inner_->startWithTarget(target);
}

void RepeatForever::stop() {
    if (inner_->getTarget()) inner_->stop();
    Action::stop();
}

void RepeatForever::step(float dt) {
    inner_->step(dt);
    // Start the next round with the time the last one ran over; a round
    // shorter than one frame runs at most once per frame.
    if (target_ && inner_->isDone()) {
        // Read before the restart, which resets the elapsed time: a round of 1 s that reached 1.05
        // s hands about 0.05 s to the next.
        const double over = inner_->getElapsed() - inner_->getDuration();
        inner_->stop();
        inner_->startWithTarget(target_);
        if (over > kTimeEpsilon && inner_->getDuration() > 0)
            inner_->step(static_cast<float>(over));
    }
}

RepeatForever* RepeatForever::clone() const {
    return create(inner_->clone());
}

}  // namespace tide
