#include "engine/widgets/KeyboardControl.h"

#include "engine/core/Engine.h"
#include "engine/core/Scene.h"

namespace tide {

KeyAimTarget* KeyboardControl::aimTarget() {
    Scene* scene = Engine::get().runner().getRunningScene();
    if (!scene) return nullptr;
    for (const auto& child : scene->getChildren())
        if (auto* target = dynamic_cast<KeyAimTarget*>(child.get())) return target;
    return nullptr;
}

Vec2 KeyboardControl::aimPointFor(const KeyAimTarget& target) const {
    return KeyboardAim::aimPoint(target.keyAimOrigin(), target.keyAimArea(), aim_.degrees());
}

void KeyboardControl::cancelAimTouch() {
    if (!aimTouchDown_) return;
    aimTouchDown_ = false;
    Engine::get().touches().touchCancelled(KeyboardAim::kTouchId);
}

void KeyboardControl::syncAimTouch(KeyAimTarget* target) {
    const KeyAimTarget::State state = target ? target->keyAimState() : KeyAimTarget::State::Off;
    if (state != KeyAimTarget::State::Ready) {
        // A touch held on while no shot can be taken would be refused at its
        // release; a fresh one comes when the target is ready again.
        cancelAimTouch();
        return;
    }
    const Vec2 p = aimPointFor(*target);
    TouchDispatcher& touches = Engine::get().touches();
    if (aimTouchDown_) {
        if (p != aimTouchAt_) {
            aimTouchAt_ = p;
            touches.touchMoved(KeyboardAim::kTouchId, p);
        }
        return;
    }
    if (!aimEngaged_) return;
    // Only the target may take it: a button over the aim point keeps its tap.
    const auto claimers = touches.claimersAt(p);
    if (claimers.empty() || claimers.front() != target->keyAimHandler()) return;
    aimTouchDown_ = true;
    aimTouchAt_ = p;
    touches.touchBegan(KeyboardAim::kTouchId, p);
}

void KeyboardControl::fire(KeyAimTarget& target) {
    aimEngaged_ = true;
    syncAimTouch(&target);
    if (!aimTouchDown_) return;
    aimTouchDown_ = false;
    Engine::get().touches().touchEnded(KeyboardAim::kTouchId, aimTouchAt_);
}

void KeyboardControl::aimKey(KeyAimTarget& target, KeyCode key, bool shift, bool repeat) {
    const KeyboardAim::Range range =
        KeyboardAim::angleRange(target.keyAimOrigin(), target.keyAimArea());
    switch (key) {
        case KeyCode::Left:
        case KeyCode::Right:
            // A held key turns frame by frame (stepFrame), not by the repeats.
            if (repeat) return;
            aim_.press(key == KeyCode::Left ? KeyboardAim::Turn::Left : KeyboardAim::Turn::Right,
                       range);
            aimEngaged_ = true;
            syncAimTouch(&target);
            return;
        case KeyCode::Space:
            if (!repeat && target.keyAimState() == KeyAimTarget::State::Ready) fire(target);
            return;
        case KeyCode::Down: {
            Vec2 swap;
            if (repeat || target.keyAimState() != KeyAimTarget::State::Ready ||
                !target.keyAimSwapPoint(swap))
                return;
            // The swap is a tap of its own: the aim touch makes way, and comes
            // back at the next frame the target takes shots.
            cancelAimTouch();
            TouchDispatcher& touches = Engine::get().touches();
            touches.touchBegan(KeyboardFocus::kTouchId, swap);
            touches.touchEnded(KeyboardFocus::kTouchId, swap);
            return;
        }
        case KeyCode::Up:
            return;
        case KeyCode::Tab:
        case KeyCode::Enter:
            focusKey(key, shift, repeat);
            return;
    }
}

void KeyboardControl::focusKey(KeyCode key, bool shift, bool repeat) {
    switch (key) {
        case KeyCode::Left:
        case KeyCode::Right:
        case KeyCode::Up:
        case KeyCode::Down:
            focus_.move(key);
            return;
        case KeyCode::Tab:
            focus_.next(shift);
            return;
        case KeyCode::Enter:
        case KeyCode::Space:
            // One press is one tap, however long the key is held.
            if (!repeat) focus_.press();
            return;
    }
}

void KeyboardControl::keyPressed(KeyCode key, bool shift, bool repeat) {
    KeyAimTarget* target = aimTarget();
    if (target && target->keyAimState() != KeyAimTarget::State::Off) {
        aimKey(*target, key, shift, repeat);
        return;
    }
    cancelAimTouch();
    focusKey(key, shift, repeat);
}

void KeyboardControl::keyReleased(KeyCode key) {
    if (key == KeyCode::Left) aim_.release(KeyboardAim::Turn::Left);
    if (key == KeyCode::Right) aim_.release(KeyboardAim::Turn::Right);
}

void KeyboardControl::stepFrame() {
    KeyAimTarget* target = aimTarget();
    if (target && target->keyAimState() != KeyAimTarget::State::Off)
        aim_.stepFrame(KeyboardAim::angleRange(target->keyAimOrigin(), target->keyAimArea()));
    syncAimTouch(target);
    focus_.stepFrame();
}

void KeyboardControl::pointerPressed() {
    cancelAimTouch();
    aimEngaged_ = false;
    focus_.clear();
}

void KeyboardControl::cancel() {
    // The dispatcher has cancelled the aim touch itself.
    aimTouchDown_ = false;
    aimEngaged_ = false;
    aim_.releaseAll();
}

}  // namespace tide
