#pragma once

#include "round/specials/RoundSpecial.h"

// The combo fever: the third popping shot in a row turns the shooter's next
// two shots into bombs, with the fever's background, fireworks and music.
class ComboFever : public RoundSpecial {
  public:
    using RoundSpecial::RoundSpecial;

    // Fever on, a bomb into the empty fire slot, the power and colour buttons
    // off, the fever look and sound, the flash. The shooter is not refilled.
    void start();
    // Counts a shot just fired: a pet-fever shot first, else a combo-fever
    // shot; the second one ends its fever. Plays the fever voice if it counted.
    void shotFired();
    // true: the fever background, the fireworks and the fever music; false:
    // the round's background without fireworks, the round music resumed.
    void showLook(bool on);
    // The two looping fireworks at the background's foot.
    void addFireWorks();
};
