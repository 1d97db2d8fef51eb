#pragma once

#include "round/specials/RoundContext.h"

// One of the round's specials: a rule that changes the round for a while
// (a fever, a bomb, a prop's help, a bonus). It holds no state of its own;
// what it changes lives in the round's state, so a new round starts every
// special afresh. Not copyable: it keeps its round.
class RoundSpecial {
  public:
    explicit RoundSpecial(RoundContext& round) : round_(round) {}
    RoundSpecial(const RoundSpecial&) = delete;
    RoundSpecial& operator=(const RoundSpecial&) = delete;

  protected:
    ~RoundSpecial() = default;
    RoundState& state() { return round_.roundState(); }

    RoundContext& round_;
};
