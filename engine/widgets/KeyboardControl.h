#pragma once

#include "engine/core/KeyAimTarget.h"
#include "engine/core/KeyboardHandler.h"
#include "engine/widgets/KeyboardAim.h"
#include "engine/widgets/KeyboardFocus.h"

namespace tide {

// The whole game from the keyboard: a backend hands it the keys
// (KeyboardHandler), and it either aims or moves the focus.
//
// Aiming acts only where the running scene has a layer (a direct child)
// that is a KeyAimTarget and says it aims now. There Left / Right turn the
// aim (KeyboardAim) and, while the target takes shots, a touch of its own id
// (KeyboardAim::kTouchId) rests at the aim point, so the aim line shows;
// Space lifts it, which shoots; Down taps the target's swap point. The aim
// touch is given up (cancelled) as soon as the target stops taking shots,
// and when the mouse or a finger goes down, so a key aim never holds a
// button's touch: the player's pointer takes over.
//
// Everywhere else, and for Tab and Enter in a round too, the keys go to the
// focus (KeyboardFocus): arrows and Tab / Shift-Tab move it, Enter and Space
// tap the focused button. The mouse clears the focus.
//
// Engine-bound like KeyboardFocus; main thread only. Borrowed by the backend.
class KeyboardControl : public KeyboardHandler {
  public:
    void keyPressed(KeyCode key, bool shift, bool repeat) override;
    void keyReleased(KeyCode key) override;
    void stepFrame() override;
    void pointerPressed() override;
    void cancel() override;

    // The running scene's aim target (the first of its children that is
    // one), or null.
    static KeyAimTarget* aimTarget();

    KeyboardFocus& focus() { return focus_; }
    const KeyboardFocus& focus() const { return focus_; }
    const KeyboardAim& aim() const { return aim_; }
    // The aim touch is down.
    bool isAimTouchDown() const { return aimTouchDown_; }

  private:
    // Keys for a target that aims (state Waiting or Ready).
    void aimKey(KeyAimTarget& target, KeyCode key, bool shift, bool repeat);
    void focusKey(KeyCode key, bool shift, bool repeat);
    // Puts the aim touch down, moves it or lifts it to match the target.
    void syncAimTouch(KeyAimTarget* target);
    Vec2 aimPointFor(const KeyAimTarget& target) const;
    void cancelAimTouch();
    void fire(KeyAimTarget& target);

    KeyboardAim aim_;
    KeyboardFocus focus_;
    // A turn key was used since the pointer last went down: the aim touch
    // rests on the board whenever the target takes shots.
    bool aimEngaged_ = false;
    bool aimTouchDown_ = false;
    Vec2 aimTouchAt_;
};

}  // namespace tide
