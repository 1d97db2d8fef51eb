#pragma once

#include <cstdint>

namespace tide {

// When a real-time frame loop steps the logic, draws and sleeps. The logic
// always steps fixed intervals (1/60 s): each loop turn runs the steps that
// real time says are due. A display slower than that gets several steps per
// drawn frame, at most `maxStepsPerTurn`; time beyond that (a stall, a
// debugger stop) is dropped, so the game slows down instead of racing to catch
// up. A frame is drawn only when something visible changed since the last
// drawn one, or the window needs repainting; in between the loop sleeps until
// the next step is due. Times are seconds on any monotonic clock.
class FramePacer {
  public:
    static constexpr double kDefaultInterval = 1.0 / 60;
    static constexpr int kDefaultMaxStepsPerTurn = 4;

    explicit FramePacer(double interval = kDefaultInterval,
                        int maxStepsPerTurn = kDefaultMaxStepsPerTurn);

    // Starts timing afresh at `now`: the time before it is never caught up
    // (also after the loop was stopped in the background).
    void reset(double now);
    // Steps due at `now`, from 0 to maxStepsPerTurn; they are counted as run.
    int stepsDue(double now);
    // Seconds from `now` until the next step is due; 0 when one is due.
    double secondsUntilNextStep(double now) const;

    // Whether a frame must be drawn for the engine's visual revision.
    bool needsDraw(uint64_t visualRevision) const {
        return invalidated_ || !drawnOnce_ || visualRevision != drawnRevision_;
    }
    void markDrawn(uint64_t visualRevision) {
        drawnRevision_ = visualRevision;
        drawnOnce_ = true;
        invalidated_ = false;
    }
    // The window was exposed or resized: draw again even without a change.
    void invalidate() { invalidated_ = true; }

    double interval() const { return interval_; }

  private:
    double interval_;
    int maxSteps_;
    // A vsynced display delivers turns a little early or late; a step that is
    // due within this much is run now and the difference carried.
    double slack_;
    double last_ = 0;
    double owed_ = 0;
    uint64_t drawnRevision_ = 0;
    bool drawnOnce_ = false;
    bool invalidated_ = false;
};

}  // namespace tide
