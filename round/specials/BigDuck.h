#pragma once

#include <vector>

#include "round/specials/RoundSpecial.h"

// The big duck prop: near death a bubble of row 11 becomes the duck, held to
// the board by its hidden neighbours; a tap on it clears the three rows
// around it, and what that cuts off falls as gold.
class BigDuck : public RoundSpecial {
  public:
    using RoundSpecial::RoundSpecial;

    // The death-line step, then the duck's rule: near death, with the prop
    // and a use left and no duck on the board, a bubble of row 11 becomes
    // the duck.
    void check();
    // The bubble of row 11 to become the duck: the last one of type 4, else a
    // random one; null when row 11 holds no bubble.
    BubbleSprite* choose();
    // The duck's neighbours pop and score, but stay in their cells, hidden
    // (duck-over), holding the duck to the board.
    void hideNeighbours(BubbleSprite* duck);
    // Whether a release at `point` used the duck: the three rows around it
    // are cleared and one use is spent.
    bool tapped(tide::Vec2 point);
    // The duck's bounding box holds `point`.
    bool touches(tide::Vec2 point) const;
    // Scores the bubbles within one row of the duck and starts their clearing.
    void clearRows();
    // Empties the listed bubbles' cells; each pops when its ring has faded,
    // spreading sideways from the duck, the upper row first.
    void clearBubbles(const std::vector<tide::RefPtr<BubbleSprite>>& list);
    // End of a clearing ring (a child of the bubble it clears): the bubble pops.
    void ringEnded(tide::Node* circle);
    // The bubbles the clearing cut off shine and fall as gold, 10 each.
    void dropCutOff();
};
