#pragma once

#include <vector>

#include "round/ReviveLayer.h"
#include "round/specials/RoundSpecial.h"

// The revive: the offer panel at game over, the angel, and the light show
// that sweeps the board, scoring every bubble, before five new rows come.
class Revive : public RoundSpecial {
  public:
    using RoundSpecial::RoundSpecial;

    // The offer at game over without the revive prop: when the score is above
    // 90 % of the high score and no offer was shown yet, the revive panel
    // opens over the round, its answer going to `answers`. Returns whether it did.
    bool offerPaid(RevivieLayerListener& answers);
    // The panel's answer: paid (0 rubies, 1 gold) revives, 2 goes to last crazy.
    void answered(int type);
    // The angel rises and the round is eased back.
    void showAngel();
    void angelRisen(tide::Node* angel);
    // End of the angel: the board is swept and refilled, the round goes on.
    void angelGone();
    // Sweeps the board with its light show and points, pushes five new rows,
    // runs the duck check.
    void clearBoard();
    // The sweep: every bubble scores, lights up and goes.
    void sweep();
};
