#pragma once

#include "pets/PetData.h"
#include "ui/ModalLayer.h"

namespace tide {
class Ref;
}

// The level-up result: the pet's new level on the arrow, the pet moving and
// its bonus, with close, details and level-up-again buttons (the last shows
// the top mark at level 10 and does nothing). It only shows what is stored.
// Modal (see ModalLayer); the back key closes it. Holds its own record.
class PetLeveUpLayer : public ModalLayer {
  public:
    static PetLeveUpLayer* createLayer(int petType);
    bool init(int petType);
    void onBackKey() override;

    const PetData& getPet() const { return pet_; }

  private:
    void onButton(tide::Ref* sender);

    PetData pet_ = PetData::createPetData(-1);
};
