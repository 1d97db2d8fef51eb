#pragma once

#include "engine/core/Node.h"

class PetData;
class LevelLabel;

// A pet's heading block: its level badge (when `levelScale` > 0) at the
// bottom left, its name 10 to the right at double size, and its stars above,
// from the left edge. As wide as the wider of the two lines, as high as both;
// anchored at its centre.
class PetHeading : public tide::Node {
  public:
    // `color`: the name's colour (white by default).
    static PetHeading* create(const PetData& pet, float levelScale,
                              tide::Color3B color = tide::Color3B{255, 255, 255});
    bool init(const PetData& pet, float levelScale, tide::Color3B color);

    LevelLabel* getLevelLabel() const { return level_; }

  private:
    LevelLabel* level_ = nullptr;
};
