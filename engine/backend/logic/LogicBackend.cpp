/*
 * Runs the engine on simulated time: each turn checks the limits, calls the host's hook, steps one
 * fixed frame and hands the result to the drawer if something visible changed.
 */
#include "engine/backend/logic/LogicBackend.h"

#include "engine/base/Log.h"
#include "engine/core/Engine.h"

namespace tide {

uint64_t LogicBackend::run(Engine& engine, const RunLimits& limits) {
    SceneRunner& runner = engine.runner();
    uint64_t frames = 0;
    double seconds = 0;
    // The half frame absorbs rounding in the summed seconds: a limit of 1.0 gives 60 frames, as
    // 59/60 + 1/120 is below it and 60/60 + 1/120 is above.
    while (!runner.hasEnded() && frames < limits.maxFrames &&
           seconds + kFrameSeconds / 2 < limits.maxGameSeconds) {
        if (limits.beforeFrame && !limits.beforeFrame()) break;
        if (!runner.isAnimating()) {
            // Nothing would ever wake a stopped loop here.
            TIDE_LOGW("LOGIC", "frame loop stopped; leaving the run");
            break;
        }
        runner.stepFrame(kFrameSeconds);
        ++frames;
        seconds += kFrameSeconds;
        if (drawer_ && (!drawnOnce_ || engine.visualRevision() != drawnRevision_)) {
            // Read first: a change made while drawing belongs to the next frame.
            drawnRevision_ = engine.visualRevision();
            drawnOnce_ = true;
            drawer_(engine);
            ++framesDrawn_;
        }
    }
    return frames;
}

bool LogicBackend::saveScreenshot(Engine& engine, const std::string& path) {
    if (!writer_) {
        TIDE_LOGE("LOGIC", "no screenshot writer: %s not written", path.c_str());
        return false;
    }
    return writer_(engine, path);
}

}  // namespace tide
