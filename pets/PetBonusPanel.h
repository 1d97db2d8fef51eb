#pragma once

#include "engine/core/Node.h"

class PetData;

// A pet's bonus panel (the record's createPetBonus): 740 wide, holding from
// the bottom up the second ability line, the ability line (each only when
// the text has more than one character) and the multiplier line "<score
// bonus> X 6.5" beside the pet's bubble colour; the multiplier is `multiple`,
// or the pet's current one when `multiple` is 0. A pet not owned shows the
// label alone. Anchor (0, 0); the height is the sum of the blocks.
class PetBonusPanel : public tide::Node {
  public:
    static constexpr float kWidth = 740;
    // `color`: the text colour (white on dark ground by default).
    static PetBonusPanel* create(const PetData& pet, float multiple,
                                 tide::Color3B color = tide::Color3B{255, 255, 255});
    bool init(const PetData& pet, float multiple, tide::Color3B color);

    // The multiplier line's text, for tests and the built-in player.
    const std::string& getMultiplierText() const { return multiplierText_; }

  private:
    std::string multiplierText_;
};
