#pragma once

#include "pets/PetData.h"
#include "props/MenuItem.h"

namespace tide {
class Sprite;
}

// The prop panel's pet row while a pet is chosen: its avatar, heading (level,
// name, stars) and a level-up button. A tap on the row's cell that lands on
// the button of a pet below level 10 presses it and opens the level-up
// confirmation; at level 10 the button shows the level alone and does
// nothing. Where the finger came down is the table's recorded touch point
// (KKTableView), so the row claims no touches itself. Holds its own record
// of the pet. Anchor (0, 0); size: the selected row background's.
class TargetPetMenuItem : public MenuItem {
  public:
    static TargetPetMenuItem* create(int petType);
    bool init(int petType);

    void onItemClicked() override;

    const PetData& getPet() const { return pet_; }
    // The level-up button (a child), for the built-in player and tests.
    tide::Sprite* getLevelUpButton() const { return button_; }

  private:
    PetData pet_ = PetData::createPetData(-1);
    tide::Sprite* button_ = nullptr;
};
