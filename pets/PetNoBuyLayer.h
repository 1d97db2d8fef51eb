#pragma once

#include "pets/PetData.h"
#include "ui/ModalLayer.h"

namespace tide {
class Ref;
}

// The detail of a pet not yet owned: its grey, locked picture, name, stars,
// bonus line and description, with two close buttons. Modal (see
// ModalLayer); the back key closes it. Holds its own record of the pet.
class PetNoBuyLayer : public ModalLayer {
  public:
    static constexpr int kCloseTag = 0;
    static constexpr int kCloseItemTag = 1;

    static PetNoBuyLayer* createLayer(int petType);
    bool init(int petType);
    void onBackKey() override;

    const PetData& getPet() const { return pet_; }

  private:
    PetData pet_ = PetData::createPetData(-1);
};
