#pragma once

#include "engine/widgets/MenuItem.h"

namespace tide {
class MenuItemImage;
}

// The buttons the full-screen pet overlays (summoning, its result, a level
// up) place alike: a close button in the top right corner and a pair of
// buttons side by side in the middle of the bottom row.
namespace PetOverlayButtons {

// The corner close button, tagged `tag`, where the first key rests.
tide::MenuItemImage* cornerClose(int tag, tide::MenuItem::Callback handler);
// Places `left` and `right`, of one size, as the bottom row's pair.
void placePair(tide::Node* left, tide::Node* right);

}  // namespace PetOverlayButtons
