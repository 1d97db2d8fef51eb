#pragma once

#include "round/specials/RoundSpecial.h"

// The bombs the fever puts into the shooter: bringing one into the fire slot,
// its explosion and scoring, the blast of each bomb it catches, the flash.
class Bombs : public RoundSpecial {
  public:
    using RoundSpecial::RoundSpecial;

    // A bomb into the empty shooter slot: the normal bomb without a pet, else
    // the pet bomb. Nothing during last crazy.
    void intoShooter();
    // A bomb that jumps from the bench to the fire position; touches are off
    // until it lands (0.3 s). Without its picture the shooter is refilled.
    void createNormalBomb();
    // The pet itself jumps into the cannon as the bomb; the normal bomb when
    // no pet stands in the round.
    void createPetBomb();
    // The explosion of a settled bomb: every bubble within the bomb radius but
    // the duck and what lies under it is scored as one group (with the fever
    // badge) and destroyed; bombs caught blast too. Streak and combo stay.
    void explode(BubbleSprite* bomb);
    // The blast of one bomb on the board: its sound, its frames, then gone.
    void blast(BubbleSprite* bubble);
    // The screen flash with its growing ring, removed after 0.2 s (flashEnded).
    void flash();
    void flashEnded(tide::Node* light);

  private:
    // Puts `bomb` into the empty shooter slot as the bubble to fire and runs
    // its entry jump to the fire position (with a turn when `spin`); the
    // shooter is not ready until it lands.
    void intoFireSlot(BubbleSprite* bomb, bool spin);
};
