#pragma once

#include "props/MenuItem.h"

namespace tide {
class Sprite;
}

// The prop panel's pet row while no pet is chosen: the empty slot, a line
// inviting the player to choose one, and a button to the pet list. A tap on
// the row's cell that lands on the button presses it and opens the pet list;
// elsewhere it does nothing. Where the finger came down is the table's
// recorded touch point (KKTableView), so the row claims no touches itself.
// Anchor (0, 0); size: the normal row background's.
class EmptyPetMenuItem : public MenuItem {
  public:
    static EmptyPetMenuItem* create() { return tide::createAutoreleased<EmptyPetMenuItem>(); }
    bool init() override;

    void onItemClicked() override;

    // The pet-list button (a child), for the built-in player and tests.
    tide::Sprite* getPetListButton() const { return button_; }

  private:
    // Opens the pet list (UIManager::showPetListLayer).
    void openPetList();

    tide::Sprite* button_ = nullptr;
};
