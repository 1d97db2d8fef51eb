#pragma once

#include <vector>

#include "engine/base/Ref.h"
#include "engine/services/SpriteFrame.h"

namespace tide {
class Node;
}
class BubbleSprite;

// The bubbles' idle faces, all driven by one clock of the round instead of an
// action per bubble: after a random 3 to 11 s the frame "biaoqing<type>_2.png"
// and then the bubble's own picture, 0.35 s each, and again, forever. Each
// face keeps the time as a repeated wait-then-animate action on its bubble
// would (the same frames at the same frames of the game, a bubble off the
// running scene or paused waits), so a round draws as it did with actions.
//
// A bubble does not retain its faces nor the faces their bubbles: a bubble
// that is cleaned up (removed with clean-up) or destroyed loses its face, and
// the faces forget every bubble when they go. Main thread only; start and
// stop may be called from any call-back, including the clock's own frame.
class IdleFaces {
  public:
    IdleFaces();
    IdleFaces(const IdleFaces&) = delete;
    IdleFaces& operator=(const IdleFaces&) = delete;
    ~IdleFaces();

    // Steps every face once a frame with `host`'s actions (as the per-bubble
    // actions were, after the timers of the frame) from the next frame on,
    // while `host` runs. One host; calling again moves the clock.
    void runOn(tide::Node& host);

    // Restarts the bubble's face with a new wait (one draw of the round's
    // random numbers); the first step comes with the next action pass. The
    // big duck has no idle face: its face is only stopped.
    void start(BubbleSprite* bubble);
    // The bubble keeps the frame it shows. Nothing when it has no face here.
    void stop(BubbleSprite* bubble);

    // One frame of `dt` seconds for every face whose bubble runs now.
    void step(float dt);

    size_t faceCount() const { return faces_.size(); }

  private:
    struct Face {
        BubbleSprite* bubble = nullptr;
        tide::RefPtr<tide::SpriteFrame> frames[2];
        int frameCount = 0;
        float wait = 0;     // the seconds before the face
        float showing = 0;  // the seconds of the face's frames
        float round = 0;    // wait and face, the length of one turn
        double faceBegins = 0;
        double elapsed = 0;  // into this turn
        int part = -1;       // -1 the turn has not begun, 0 waiting, 1 showing
        int shown = -1;      // the frame shown in this turn, -1 none yet
    };
    class Clock;

    // The turn moves on by dt, to its end at most.
    static void advance(Face& face, float dt);
    // The turn at progress t in [0, 1]: the wait, then the face's frames.
    static void show(Face& face, float t);

    std::vector<Face> faces_;
    tide::RefPtr<Clock> clock_;
};
