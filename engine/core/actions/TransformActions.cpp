/*
 * Animates a node's position, scale and rotation by writing values computed from the progress t.
 * startWithTarget has to run before update, because it reads the starting values from the node and
 * works out deltas or end values that depend on them. Moves and jumps add to position changes made
 * by others between steps, while scaling and turning write from the captured start and so override
 * such changes.
 */
#include "engine/core/actions/TransformActions.h"

#include <cmath>

#include "engine/core/Node.h"

namespace tide {

MoveTo* MoveTo::create(float duration, const Vec2& position) {
    return createAutoreleased<MoveTo>(duration, position);
}
bool MoveTo::init(float duration, const Vec2& position) {
    end_ = position;
    // The zero delta is provisional; the real one needs the start position.
    return MoveBy::init(duration, Vec2());
}
void MoveTo::startWithTarget(Node* target) {
    MoveBy::startWithTarget(target);
    // The base call has to come first, as it sets start_. From (10, 0) to (50, 0) the delta is
    // (40, 0).
    delta_ = end_ - start_;
}

MoveBy* MoveBy::create(float duration, const Vec2& delta) {
    return createAutoreleased<MoveBy>(duration, delta);
}
bool MoveBy::init(float duration, const Vec2& delta) {
    delta_ = delta;
    return initWithDuration(duration);
}
void MoveBy::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    // Equal values make the first update see no outside movement.
    start_ = previous_ = target->getPosition();
}
void MoveBy::update(float t) {
    if (!target_) return;
    // Moves made by others since the last step carry over, so moves can run together.
    start_ = start_ + (target_->getPosition() - previous_);
    // With start 0 and delta 100, t = 0.5 writes 50. If another action then shifts the node to 60,
    // the step at t = 0.6 raises start_ to 10 and writes 70.
    previous_ = start_ + delta_ * t;
    target_->setPosition(previous_);
}

JumpBy* JumpBy::create(float duration, const Vec2& delta, float height, int jumps) {
    return createAutoreleased<JumpBy>(duration, delta, height, jumps);
}
bool JumpBy::init(float duration, const Vec2& delta, float height, int jumps) {
    delta_ = delta;
    height_ = height;
    // Zero hops would give no lift at all, so the count is at least one.
    jumps_ = jumps < 1 ? 1 : jumps;
    return initWithDuration(duration);
}
void JumpBy::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    start_ = previous_ = target->getPosition();
}
void JumpBy::update(float t) {
    if (!target_) return;
    // Each hop is a parabola that peaks at `height` halfway through it.
    float frac = std::fmod(t * static_cast<float>(jumps_), 1.0f);
    // Beyond t = 1 the remainder would begin another hop; zero keeps the lift at 0.
    if (t >= 1) frac = 0;
    // The factor 4 makes the peak equal height_: with 2 jumps, t = 0.25 gives frac 0.5 and 4 * 0.5
    // * 0.5 = 1.
    const float lift = height_ * 4 * frac * (1 - frac);
    start_ = start_ + (target_->getPosition() - previous_);
    previous_ = start_ + Vec2(delta_.x * t, delta_.y * t + lift);
    target_->setPosition(previous_);
}

JumpTo* JumpTo::create(float duration, const Vec2& position, float height, int jumps) {
    return createAutoreleased<JumpTo>(duration, position, height, jumps);
}
bool JumpTo::init(float duration, const Vec2& position, float height, int jumps) {
    end_ = position;
    return JumpBy::init(duration, Vec2(), height, jumps);
}
void JumpTo::startWithTarget(Node* target) {
    JumpBy::startWithTarget(target);
    delta_ = end_ - start_;
}

ScaleTo* ScaleTo::create(float duration, float sx, float sy) {
    return createAutoreleased<ScaleTo>(duration, sx, sy);
}
bool ScaleTo::init(float duration, float sx, float sy) {
    endX_ = sx;
    endY_ = sy;
    return initWithDuration(duration);
}
void ScaleTo::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    startX_ = target->getScaleX();
    startY_ = target->getScaleY();
}
void ScaleTo::update(float t) {
    if (!target_) return;
    // Writing the end values directly avoids rounding error in the last step and holds the scale
    // there if t exceeds 1.
    if (t >= 1)
        target_->setScale(endX_, endY_);
    else
        target_->setScale(startX_ + (endX_ - startX_) * t, startY_ + (endY_ - startY_) * t);
}

ScaleBy* ScaleBy::create(float duration, float sx, float sy) {
    return createAutoreleased<ScaleBy>(duration, sx, sy);
}
bool ScaleBy::init(float duration, float sx, float sy) {
    factorX_ = sx;
    factorY_ = sy;
    return ScaleTo::init(duration, sx, sy);
}
void ScaleBy::startWithTarget(Node* target) {
    ScaleTo::startWithTarget(target);
    // Worked out at each start from the current scale: 2 with factor 1.5 ends at 3, and a second
    // run from there ends at 4.5.
    endX_ = startX_ * factorX_;
    endY_ = startY_ * factorY_;
}

RotateTo* RotateTo::create(float duration, float degrees) {
    return createAutoreleased<RotateTo>(duration, degrees);
}
bool RotateTo::init(float duration, float degrees) {
    end_ = degrees;
    return initWithDuration(duration);
}
void RotateTo::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    // fmod keeps the sign, so start_ lies between -360 and 360. From 350 to 0 the delta is -350,
    // which becomes +10. One correction is enough for an end_ within -180 to 180.
    start_ = std::fmod(target->getRotation(), 360.0f);
    delta_ = end_ - start_;
    if (delta_ > 180) delta_ -= 360;
    if (delta_ < -180) delta_ += 360;
}
void RotateTo::update(float t) {
    if (target_) target_->setRotation(start_ + delta_ * t);
}

RotateBy* RotateBy::create(float duration, float degrees) {
    return createAutoreleased<RotateBy>(duration, degrees);
}
bool RotateBy::init(float duration, float degrees) {
    delta_ = degrees;
    return initWithDuration(duration);
}
void RotateBy::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    // The angle is not reduced here, so a delta of 720 makes two full turns.
    start_ = target->getRotation();
}
void RotateBy::update(float t) {
    if (target_) target_->setRotation(start_ + delta_ * t);
}

}  // namespace tide
