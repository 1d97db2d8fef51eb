#pragma once

class PetData;
namespace tide {
class Node;
}

// What the two pet detail overlays (a pet owned, a pet not yet owned) draw
// alike: the veil and the panel in the middle of the screen, the pet's
// heading and bonus lines on it, and its description in the bar. Each
// overlay adds its picture and its buttons.
namespace PetDetailPanel {

// The veil and the centred panel, children of `overlay`; returns the panel.
tide::Node* addPanel(tide::Node& overlay);
// The name and stars at the panel's left, at height `y`.
void addHeading(tide::Node& panel, const PetData& pet, float levelScale, float y);
// The bonus lines under the heading.
void addBonus(tide::Node& panel, const PetData& pet);
// The description centred in `bar`, in lines `width` wide.
void addDescription(tide::Node& bar, const PetData& pet, float width);

}  // namespace PetDetailPanel
