#pragma once

#include "engine/core/KeyCode.h"

namespace tide {

// What a backend with a keyboard tells the game's keyboard handling
// (KeyboardControl). Every call is on the main thread, from the backend's
// event handling, outside a frame step; each may dispatch touches.
class KeyboardHandler {
  public:
    virtual ~KeyboardHandler() = default;
    // A key went down; `repeat` for the auto-repeat of a held key, `shift`
    // while a shift key is held.
    virtual void keyPressed(KeyCode key, bool shift, bool repeat) = 0;
    virtual void keyReleased(KeyCode key) = 0;
    // Once before each logic frame is stepped: held keys act frame by frame.
    virtual void stepFrame() = 0;
    // The mouse button or a finger went down, before its touch is dispatched.
    virtual void pointerPressed() = 0;
    // Keys held and touches in progress are gone (the app went to the
    // background, and the dispatcher cancelled its touches).
    virtual void cancel() = 0;
};

}  // namespace tide
