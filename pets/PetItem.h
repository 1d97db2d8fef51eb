#pragma once

#include "engine/core/Broadcasts.h"
#include "engine/core/Node.h"
#include "pets/PetData.h"

class LevelLabel;

// One card of the pet list: the pet's picture (grey and locked until owned),
// its stars and name, and for the chosen pet a glow, the in-use badge and its
// level. The placeholder card (a type that is no pet) shows only the card to
// come. Holds its own record; rebuilds its look whenever the chosen pet or a
// level changes ("EVENT_UPDATE_PET_MENU_ITEM"). Anchor (0, 0); size: the
// card background's.
class PetItem : public tide::Node {
  public:
    static PetItem* create(int petType);
    bool init(int petType);

    void refreshItem();
    const PetData& getPet() const { return pet_; }
    bool isPlaceholder() const { return !pet_.isPet(); }
    // The chosen pet's level badge, null on other cards.
    LevelLabel* getLevelLabel() const { return level_; }

  private:
    PetData pet_ = PetData::createPetData(-1);
    LevelLabel* level_ = nullptr;
    tide::Subscription changed_;
};
