#pragma once

#include "round/specials/RoundSpecial.h"

// The all clear: a shot that empties row 10 pays a bonus that grows with each
// all clear of the round, and five new rows come in.
class AllClear : public RoundSpecial {
  public:
    using RoundSpecial::RoundSpecial;

    // After a resolved shot: no bubble left in row 10 pays the all clear.
    void check();
    // The banner with its bonus, the panda's cheer.
    void showBanner();
    // End of the banner: the rows come again.
    void bannerEnded(tide::Node* banner);
    // End of the cheer: five new rows, touches back 0.5 s later.
    void cheerEnded();
};
