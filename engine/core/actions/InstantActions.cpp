/*
 * Performs one-shot effects on a node: calling a stored function, or showing, hiding, removing or
 * placing it. The create functions only store their arguments, through createAutoreleased and
 * init; the effect itself waits until execute runs. There an effect on the node is skipped when
 * target_ is null.
 */
#include "engine/core/actions/InstantActions.h"

#include "engine/core/Node.h"

namespace tide {

CallFunc* CallFunc::create(std::function<void()> fn) {
    return createAutoreleased<CallFunc>(std::move(fn));
}
bool CallFunc::init(std::function<void()> fn) {
    fn_ = std::move(fn);
    return true;
}
void CallFunc::execute() {
    // Calling an empty std::function throws std::bad_function_call, so an action made without a
    // function does nothing.
    if (fn_) fn_();
}

CallFuncN* CallFuncN::create(std::function<void(Node*)> fn) {
    return createAutoreleased<CallFuncN>(std::move(fn));
}
bool CallFuncN::init(std::function<void(Node*)> fn) {
    fn_ = std::move(fn);
    return true;
}
void CallFuncN::execute() {
    if (fn_) fn_(target_);
}

CallFuncND* CallFuncND::create(std::function<void(Node*, void*)> fn, void* data) {
    return createAutoreleased<CallFuncND>(std::move(fn), data);
}
bool CallFuncND::init(std::function<void(Node*, void*)> fn, void* data) {
    fn_ = std::move(fn);
    data_ = data;
    return true;
}
void CallFuncND::execute() {
    if (fn_) fn_(target_, data_);
}

ActionInstant* Show::reverse() const {
    // Defined here because the header declares Hide after Show.
    return Hide::create();
}
void Show::execute() {
    if (target_) target_->setVisible(true);
}
void Hide::execute() {
    if (target_) target_->setVisible(false);
}
void RemoveSelf::execute() {
    if (target_) target_->removeFromParentAndCleanup(true);
}

Place* Place::create(const Vec2& position) {
    return createAutoreleased<Place>(position);
}
void Place::execute() {
    if (target_) target_->setPosition(position_);
}

}  // namespace tide
