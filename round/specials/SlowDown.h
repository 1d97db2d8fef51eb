#pragma once

#include "round/specials/RoundSpecial.h"

// The slow-down prop: near death it holds the rows back for ten seconds,
// counting down on the board, then hands the row timer back.
class SlowDown : public RoundSpecial {
  public:
    using RoundSpecial::RoundSpecial;

    // Near death with the slow-down drawn, a slow-down left, none running and
    // the round not over: spends one, starts the 10-second countdown (its
    // display and banner the first time) and returns true. The caller then
    // stops the row timer and schedules tick every second.
    bool start();
    // The banner sliding across the board.
    void showBanner();
    // The countdown tick, every second; at 0 the row timer is handed back
    // (unless the round has ended meanwhile).
    void tick();
};
