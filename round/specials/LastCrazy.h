#pragma once

#include "round/specials/RoundSpecial.h"

// Last crazy, the end-of-round bonus: the power and colour uses left are
// fired one by one at the lowest bubble before the game-over overlay.
class LastCrazy : public RoundSpecial {
  public:
    using RoundSpecial::RoundSpecial;

    // Places the next power or colour use and fires it 2 s later; with no use
    // left it builds the game-over overlay.
    void start();
    // Fires the placed bubble at the lowest bubble.
    void fire();

  private:
    // Last crazy's voice, once per round.
    void playVoice();
    // The next bubble of `type`, waiting over the shooter.
    void place(int type, const char* image);
};
