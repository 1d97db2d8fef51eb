#pragma once

#include <vector>

#include "engine/base/Geometry.h"

namespace tide {

class Node;
class TouchDelegate;

// One thing the keyboard focus can rest on: what a player could tap.
struct FocusTarget {
    // Borrowed for the length of the collection; identifies the target.
    Node* node = nullptr;
    // Where the focus ring is drawn, in design coordinates.
    Rect area;
    // Where a press taps, in design coordinates; a tap there must reach this
    // target through the provider's touch handler.
    Vec2 tapPoint;
    // The screen's safe choice: where a focus that appears starts, so the
    // first key lands on the answer that costs nothing.
    bool preferred = false;
};

// A touch handler whose parts are tapped (a menu's items, a table's rows)
// tells the keyboard focus what they are. The focus keeps only the targets
// whose tap point the provider's handler would be the one to claim
// (TouchDispatcher::claimersAt), so what lies under a pop-up never counts.
class FocusTargetProvider {
  public:
    virtual ~FocusTargetProvider() = default;
    // Adds the targets that could be tapped now (shown, enabled) to `out`.
    virtual void collectFocusTargets(std::vector<FocusTarget>& out) const = 0;
    // The touch handler the taps go through.
    virtual const TouchDelegate* focusTouchHandler() const = 0;
};

}  // namespace tide
