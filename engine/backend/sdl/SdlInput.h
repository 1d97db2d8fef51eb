#pragma once

#include <SDL.h>

#include <map>

#include "engine/base/Geometry.h"

namespace tide {

class Engine;
class KeyboardHandler;

// An SDL window's mouse, fingers and keys as the engine's touches, back key
// and keyboard handler, for every backend that reads SDL events (the
// desktop window, the browser's canvas). The left mouse button is touch 0;
// fingers get the lowest free touch id from 1, so ids stay small and never
// meet the mouse's. Escape (and a phone's back key) is one back key per
// press, however long it is held.
class SdlInput {
  public:
    // Borrowed, may be null; the handler also hears every press of a pointer.
    void setKeyboardHandler(KeyboardHandler* handler) { keyboard_ = handler; }
    KeyboardHandler* keyboardHandler() const { return keyboard_; }

    // Handles `event` when it is input and says so; other events are left
    // to the caller. `window` is the one the event's points belong to.
    bool handle(Engine& engine, SDL_Window* window, const SDL_Event& event);
    // Lets go of everything held: the touches end as cancelled, the keys
    // are released (the window goes to the background meanwhile).
    void cancelAll(Engine& engine);

  private:
    void handleKey(Engine& engine, const SDL_KeyboardEvent& event);
    void pointerPressed();
    int touchIdFor(SDL_FingerID finger);

    KeyboardHandler* keyboard_ = nullptr;
    bool mouseDown_ = false;
    std::map<SDL_FingerID, int> fingers_;
};

// A point in `window`'s points as a design point: on a high-density screen
// a point covers several pixels, and the viewport is in pixels.
Vec2 windowPointToDesign(Engine& engine, SDL_Window* window, float x, float y);

}  // namespace tide
