#pragma once

#include "engine/base/Geometry.h"

namespace tide {

class TouchDelegate;

// A screen that is aimed at with the keyboard: a layer of the running scene
// (a direct child of it) that implements this is asked before every key
// press and every frame a key is held. The aim is a touch of its own that
// the screen's touch handler gets like a finger (KeyboardAim).
class KeyAimTarget {
  public:
    enum class State {
        // Not aiming now (a pop-up is over it, the round is over): arrows,
        // Tab, Enter and Space move and press the keyboard focus.
        Off,
        // Aiming, but no shot can be taken at the moment (a shot in flight,
        // the shooter refilling): the arrows turn the aim, Space does nothing.
        Waiting,
        // Takes a shot now: Space fires.
        Ready,
    };
    virtual ~KeyAimTarget() = default;
    virtual State keyAimState() const = 0;
    // Where shots leave from, in design coordinates.
    virtual Vec2 keyAimOrigin() const = 0;
    // Where a touch aims and a release fires, in design coordinates: the aim
    // is released at a point of this area along the aim's direction.
    virtual Rect keyAimArea() const = 0;
    // The handler that must be the first to claim the aim touch; where
    // another would claim it at the aim point, the aim touch is not begun.
    virtual const TouchDelegate* keyAimHandler() const = 0;
    // Where the Down key taps for the screen's second action (the swap), in
    // design coordinates; false: Down does nothing.
    virtual bool keyAimSwapPoint(Vec2& /*point*/) const { return false; }
};

}  // namespace tide
