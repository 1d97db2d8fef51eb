/*
 * Turns SDL mouse, finger and key events into calls on the engine's touch dispatcher, its back
 * keys and an optional keyboard handler. Pointer positions pass through windowPointToDesign on
 * their way to the dispatcher, while keys go through handleKey. A press is noted in mouseDown_ or
 * fingers_ before it is dispatched, and moves or releases without a noted press are swallowed.
 * After cancelAll the rest of a gesture therefore has no effect until a new press begins.
 */
#include "engine/backend/sdl/SdlInput.h"

#include <algorithm>

#include "engine/core/Engine.h"
#include "engine/core/KeyboardHandler.h"

namespace tide {
namespace {

// The engine's code for a key the keyboard handler takes, or false.
bool engineKey(SDL_Keycode sym, KeyCode& key) {
    switch (sym) {
        case SDLK_LEFT:
            key = KeyCode::Left;
            return true;
        case SDLK_RIGHT:
            key = KeyCode::Right;
            return true;
        case SDLK_UP:
            key = KeyCode::Up;
            return true;
        case SDLK_DOWN:
            key = KeyCode::Down;
            return true;
        case SDLK_TAB:
            key = KeyCode::Tab;
            return true;
        case SDLK_RETURN:
        case SDLK_KP_ENTER:
            key = KeyCode::Enter;
            return true;
        case SDLK_SPACE:
            key = KeyCode::Space;
            return true;
        default:
            return false;
    }
}

}  // namespace

Vec2 windowPointToDesign(Engine& engine, SDL_Window* window, float x, float y) {
    int ww = 0, wh = 0;
    SDL_GetWindowSize(window, &ww, &wh);
    // SDL reports the window in points, the runner its frame in pixels. With a window 800 points
    // wide and a frame of 1600 pixels, sx is 2 and x = 100 becomes pixel 200. A side of 0 keeps
    // the factor at 1 instead of dividing by zero.
    const Size frame = engine.runner().getFrameSize();
    const float sx = ww > 0 ? frame.width / static_cast<float>(ww) : 1;
    const float sy = wh > 0 ? frame.height / static_cast<float>(wh) : 1;
    return engine.runner().frameToDesign(Vec2(x * sx, y * sy));
}

void SdlInput::cancelAll(Engine& engine) {
    engine.touches().cancelAll();
    mouseDown_ = false;
    fingers_.clear();
    if (keyboard_) keyboard_->cancel();
}

void SdlInput::pointerPressed() {
    if (keyboard_) keyboard_->pointerPressed();
}

int SdlInput::touchIdFor(SDL_FingerID finger) {
    auto known = fingers_.find(finger);
    if (known != fingers_.end()) return known->second;
    // Tries 1, 2, 3 and so on until no held finger has the number. With 1 and 2 held, lifting the
    // first finger frees 1, and the next finger gets it while the other keeps 2.
    int id = 1;
    while (std::any_of(fingers_.begin(), fingers_.end(),
                       [id](const auto& entry) { return entry.second == id; }))
        ++id;
    fingers_.emplace(finger, id);
    return id;
}

void SdlInput::handleKey(Engine& engine, const SDL_KeyboardEvent& event) {
    const SDL_Keycode sym = event.keysym.sym;
    if (sym == SDLK_ESCAPE || sym == SDLK_AC_BACK) {
        if (event.type == SDL_KEYDOWN && !event.repeat) engine.backKeys().dispatchBackKey();
        // Releases and repeats end here too, so these two keys do not reach the keyboard handler.
        return;
    }
    KeyCode key;
    // key is set only when engineKey returns true; it must not be read before this test.
    if (!keyboard_ || !engineKey(sym, key)) return;
    if (event.type == SDL_KEYUP) {
        keyboard_->keyReleased(key);
        return;
    }
    keyboard_->keyPressed(key, (event.keysym.mod & KMOD_SHIFT) != 0, event.repeat != 0);
}

bool SdlInput::handle(Engine& engine, SDL_Window* window, const SDL_Event& event) {
    TouchDispatcher& touches = engine.touches();
    auto design = [&](float x, float y) { return windowPointToDesign(engine, window, x, y); };
    switch (event.type) {
        case SDL_MOUSEBUTTONDOWN:
            // SDL can also report a finger as a mouse; taking both events would make two touches
            // of one finger.
            if (event.button.button != SDL_BUTTON_LEFT || event.button.which == SDL_TOUCH_MOUSEID ||
                mouseDown_)
                return true;
            mouseDown_ = true;
            pointerPressed();
            touches.touchBegan(0, design(float(event.button.x), float(event.button.y)));
            return true;
        case SDL_MOUSEMOTION:
            if (!mouseDown_ || event.motion.which == SDL_TOUCH_MOUSEID) return true;
            touches.touchMoved(0, design(float(event.motion.x), float(event.motion.y)));
            return true;
        case SDL_MOUSEBUTTONUP:
            if (event.button.button != SDL_BUTTON_LEFT || !mouseDown_) return true;
            mouseDown_ = false;
            touches.touchEnded(0, design(float(event.button.x), float(event.button.y)));
            return true;
        case SDL_FINGERDOWN:
        case SDL_FINGERMOTION:
        case SDL_FINGERUP: {
            const SDL_TouchFingerEvent& f = event.tfinger;
            // The reverse case: a mouse reported as a finger is already touch 0.
            if (f.touchId == SDL_MOUSE_TOUCHID) return true;
            // Must come before touchIdFor, which would give an unknown finger a new id.
            if (event.type != SDL_FINGERDOWN && !fingers_.count(f.fingerId)) return true;
            const int id = touchIdFor(f.fingerId);
            // Finger positions are fractions of the window.
            int ww = 0, wh = 0;
            SDL_GetWindowSize(window, &ww, &wh);
            const Vec2 p = design(f.x * ww, f.y * wh);
            if (event.type == SDL_FINGERDOWN) {
                pointerPressed();
                touches.touchBegan(id, p);
            } else if (event.type == SDL_FINGERMOTION) {
                touches.touchMoved(id, p);
            } else {
                // The id was read above, so the finger can be forgotten before its touch ends.
                fingers_.erase(f.fingerId);
                touches.touchEnded(id, p);
            }
            return true;
        }
        case SDL_KEYDOWN:
        case SDL_KEYUP:
            handleKey(engine, event.key);
            return true;
        default:
            return false;
    }
}

}  // namespace tide
