/*
 * Turns key presses into one simulated touch: the first Left or Right only begins it at the start
 * point, later ones shift it sideways, and Release ends it where it stands.
 */
#include "engine/backend/sdl/KeyboardAim.h"

#include <algorithm>

namespace tide {

std::optional<KeyboardAim::TouchEvent> KeyboardAim::press(Key key) {
    using Phase = TouchEvent::Phase;
    if (key == Key::Release) {
        if (!active_) return std::nullopt;
        active_ = false;
        return TouchEvent{Phase::Ended, aim_};
    }
    if (!active_) {
        active_ = true;
        aim_ = start_;
        aim_.x = std::clamp(aim_.x, 0.0f, width_);
        return TouchEvent{Phase::Began, aim_};
    }
    const float step = key == Key::Left ? -kStep : kStep;
    // Clamping shortens the last step to land exactly on the edge.
    const float x = std::clamp(aim_.x + step, 0.0f, width_);
    // At the edge a further press has nothing to move.
    if (x == aim_.x) return std::nullopt;
    aim_.x = x;
    return TouchEvent{Phase::Moved, aim_};
}

}  // namespace tide
