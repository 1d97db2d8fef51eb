#pragma once

#include "engine/core/Node.h"
#include "pets/PetStarType.h"

// A pet's star rank: as many stars as the rank, side by side from x = 0;
// no stars for any other value. Anchored at its centre; its size is the row's
// width by one star's height.
class PetStarSprite : public tide::Node {
  public:
    static PetStarSprite* create(PetStarType stars);
    bool init(PetStarType stars);
    // Adds `count` sprites of `image` in a row and sizes the node to them.
    void addStars(int count, const char* image);
};
