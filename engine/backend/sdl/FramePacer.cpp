/*
 * Turns elapsed real time into whole logic steps, carrying the remainder in owed_ from turn to
 * turn.
 */
#include "engine/backend/sdl/FramePacer.h"

#include <algorithm>
#include <cmath>

namespace tide {

FramePacer::FramePacer(double interval, int maxStepsPerTurn)
    : interval_(interval > 0 ? interval : kDefaultInterval),
      maxSteps_(std::max(1, maxStepsPerTurn)),
      slack_(interval_ / 8) {}

void FramePacer::reset(double now) {
    last_ = now;
    owed_ = 0;
}

int FramePacer::stepsDue(double now) {
    // A clock that goes backwards (it should not) owes nothing.
    owed_ += std::max(0.0, now - last_);
    last_ = now;
    // At 1/60 s the slack is about 2.1 ms: a turn after 15 ms runs one step and leaves owed_ at
    // about -1.7 ms, so the next waits longer.
    const double whole = std::floor((owed_ + slack_) / interval_);
    if (whole > maxSteps_) {
        owed_ = 0;
        return maxSteps_;
    }
    const int steps = static_cast<int>(whole);
    owed_ -= steps * interval_;
    return steps;
}

double FramePacer::secondsUntilNextStep(double now) const {
    const double owed = owed_ + std::max(0.0, now - last_);
    return std::max(0.0, interval_ - slack_ - owed);
}

}  // namespace tide
