#pragma once

#include "engine/core/Broadcasts.h"
#include "pets/PetData.h"
#include "ui/ModalLayer.h"

namespace tide {
class Ref;
}

// The owned pet's detail: the pet moving, its heading, bonus and description,
// and buttons to close, to choose or drop it for rounds and to level it up.
// Modal (see ModalLayer); the back key closes it. Holds its own record of the
// pet; rebuilds itself when the chosen pet or a level changes underneath
// ("EVENT_UPDATE_PET_MENU_ITEM"), so a level-up shows at once.
class PetBuyedLayer : public ModalLayer {
  public:
    static PetBuyedLayer* create(int petType);
    bool init(int petType);
    void onBackKey() override;

    const PetData& getPet() const { return pet_; }

    // The answers of its buttons.
    void closeLayer();
    void levelUp();
    void choosePet();
    void dropPet();

  private:
    void build();
    void onButton(tide::Ref* sender);

    PetData pet_ = PetData::createPetData(-1);
    tide::Subscription changed_;
};
