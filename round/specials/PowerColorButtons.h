#pragma once

#include "round/specials/RoundSpecial.h"

// The power and colour props: their two buttons on the board and their
// shots. A power bubble flies straight on popping whatever it passes; a
// colour bubble turns its surroundings yellow where it settles.
class PowerColorButtons : public RoundSpecial {
  public:
    using RoundSpecial::RoundSpecial;

    // Makes both buttons afresh on the board layer, each showing its uses
    // left; a button whose prop was not brought stays grey and untappable.
    void makeButtons();
    // Both buttons untappable; then, when `on`, each button with uses left
    // is lit and tappable again, else both are grey. Never lit while the
    // pet's board-clear bullets are left.
    void setCanClick(bool on);
    // Whether a release at `point` used the power (colour) button: with its
    // prop, a use left and the button tappable, the bubble to fire becomes a
    // power (colour) bubble, both buttons go grey and one use is spent.
    bool powerClicked(tide::Vec2 point);
    bool colorClicked(tide::Vec2 point);
    // Spends one use through its button, whose count follows; straight from
    // the loadout when there is no button. Never below 0.
    void spendPowerUse();
    void spendColorUse();
    // Flight tick of a power bubble: pops and scores (as a group of one)
    // every board bubble within 50 of it.
    void powerShotTick();
    // Every bubble within 120 of `bubble` but the duck and what lies under it
    // turns yellow (type 1), and so does `bubble`.
    void turnAroundYellow(BubbleSprite* bubble);
    // The power button works this round: its prop was bought, or the pet
    // grants it.
    bool powerButtonWorks();
};
