#pragma once

#include "pets/PetData.h"
#include "ui/ModalLayer.h"

namespace tide {
class Ref;
}

// The level-up confirmation of an owned pet below level 10: the next level,
// the bonus it brings and two price buttons (rubies, gold). Paying goes
// through PetPurchase (the level is checked again, the working balances pay,
// payment and level are stored together); then this layer closes and the
// level-up result opens. A shortage shows the notice and keeps the layer.
// Modal (see ModalLayer); both price buttons are off from the first tap until
// the answer is done, so a double tap pays once. The back key closes it.
class PetLevelUpConfirmLayer : public ModalLayer {
  public:
    static PetLevelUpConfirmLayer* createLayer(int petType);
    bool init(int petType);
    void onBackKey() override;

    const PetData& getPet() const { return pet_; }
    // The level the layer offers to leave (read when it was built).
    int getOfferedLevel() const { return level_; }

  private:
    void onButton(tide::Ref* sender);
    void pay(bool rubies);

    PetData pet_ = PetData::createPetData(-1);
    int level_ = 0;
};
