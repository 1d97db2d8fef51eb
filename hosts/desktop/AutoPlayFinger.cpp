/*
 * Turns a tap or a drag into a queue of touch steps, which step() hands to the touch dispatcher
 * one per call.
 */
#include "AutoPlayFinger.h"

#include <algorithm>

#include "engine/core/TouchDispatcher.h"

void AutoPlayFinger::tap(tide::Vec2 at, int holdFrames) {
    steps_.push_back({Kind::Down, at});
    // Down is the first held frame: holdFrames 2 queues Down, Hold, Up.
    for (int i = 1; i < holdFrames; ++i) steps_.push_back({Kind::Hold, at});
    steps_.push_back({Kind::Up, at});
}

void AutoPlayFinger::drag(tide::Vec2 from, tide::Vec2 to, int moveFrames) {
    steps_.push_back({Kind::Down, from});
    // At least one move, so t never divides by zero; with 4 moves it runs 0.25, 0.5, 0.75, 1.
    const int moves = std::max(1, moveFrames);
    for (int i = 1; i <= moves; ++i) {
        const float t = static_cast<float>(i) / static_cast<float>(moves);
        steps_.push_back({Kind::Move, from + (to - from) * t});
    }
    steps_.push_back({Kind::Up, to});
}

void AutoPlayFinger::step() {
    // True for one step only, even when the queue is empty.
    justReleased_ = false;
    if (steps_.empty()) return;
    const Step next = steps_.front();
    steps_.pop_front();
    switch (next.kind) {
        case Kind::Down:
            touches_.touchBegan(kTouchId, next.at);
            break;
        case Kind::Move:
            touches_.touchMoved(kTouchId, next.at);
            break;
        case Kind::Up:
            touches_.touchEnded(kTouchId, next.at);
            justReleased_ = true;
            break;
        case Kind::Hold:
            break;
    }
}
