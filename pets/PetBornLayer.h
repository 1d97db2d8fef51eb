#pragma once

#include "pets/PetData.h"
#include "pets/PetPurchase.h"
#include "ui/ModalLayer.h"

namespace tide {
class Ref;
class Sprite;
}  // namespace tide

// The summon result: the capsule's box opens and shows the pet the spin drew.
// Everything was stored when the spin was paid; this only shows it. A new
// pet, or one already at level 10, offers summon-more, details and close; a
// duplicate below 10 offers OK, which opens the level-up result. Modal (see
// ModalLayer); once the buttons are up the back key closes it.
class PetBornLayer : public ModalLayer {
  public:
    static PetBornLayer* create();
    bool init() override;
    void onBackKey() override;

    // What to show: the capsule (1 to 3) and the paid spin's result.
    void setSummon(int ball, const PetSummonResult& result);
    // Opens the box; the pet comes out half a second later.
    void initItem();

    const PetData& getPet() const { return pet_; }
    const PetSummonResult& getResult() const { return result_; }
    // The buttons are up.
    bool isShowing() const { return shown_; }

  private:
    void petComeOut();
    void onButton(tide::Ref* sender);

    int ball_ = 1;
    PetSummonResult result_;
    PetData pet_ = PetData::createPetData(-1);
    tide::Sprite* box_ = nullptr;
    bool shown_ = false;
};
