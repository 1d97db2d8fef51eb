#pragma once

#include <initializer_list>
#include <vector>

#include "engine/core/FocusTargetProvider.h"
#include "engine/core/Layer.h"
#include "engine/widgets/MenuItem.h"

namespace tide {

// Holds menu items (its direct children that are `MenuItem`s) and drives
// them by touch. It claims a touch at kHandlerPriority, swallowing it, when
// the touch begins on an item that is visible and enabled, while the menu is
// enabled and shown (it and all its parents visible). The item under the
// finger is selected; moving selects the item then under it (or none); the
// end activates the item still under the finger; a cancel only unselects.
// One touch at a time. Where items overlap, the one drawn on top is hit.
//
// Because handlers of equal priority run newest first, a modal pop-up that
// registers at -128 takes touches from older menus, while the menus on the
// pop-up, registered as they enter after it, still get theirs.
//
// An item's callback may remove the item or the menu, or replace the scene:
// the menu's state is settled before the callback runs, and the touch
// dispatcher keeps the menu alive until the call returns.
//
// The keyboard focus sees the items a touch at their centre would reach:
// shown, enabled and on top there (FocusTargetProvider).
//
// Placed at (0, 0) with anchor (0, 0) and the visible size by default.
class Menu : public Layer, public FocusTargetProvider {
  public:
    static constexpr int kHandlerPriority = -128;

    static Menu* create() { return createWithItems({}); }
    static Menu* create(std::initializer_list<MenuItem*> items);
    // Null entries are skipped.
    static Menu* createWithItems(const std::vector<MenuItem*>& items);
    bool init(const std::vector<MenuItem*>& items);

    // A disabled menu claims no touch; disabling it during a touch unselects
    // the item and the touch then activates nothing. Default enabled.
    void setEnabled(bool enabled);
    bool isEnabled() const { return enabled_; }

    // Overrides Layer::setTouchEnabled: turning touches off in the middle of a
    // touch unselects its item.
    void setTouchEnabled(bool enabled) override;

    // The topmost visible, enabled item whose touch area holds the world
    // point, or null.
    MenuItem* itemForTouch(Vec2 worldPoint) const;
    // The item under the finger now, or null.
    MenuItem* getSelectedItem() const { return selected_.get(); }

    void removeChild(Node* child, bool cleanup = true) override;
    void removeAllChildrenWithCleanup(bool cleanup) override;
    void onExit() override;

    bool onTouchBegan(const Touch& touch) override;
    void onTouchMoved(const Touch& touch) override;
    void onTouchEnded(const Touch& touch) override;
    void onTouchCancelled(const Touch& touch) override;
    bool wouldClaimTouch(Vec2 location) const override;

    void collectFocusTargets(std::vector<FocusTarget>& out) const override;
    const TouchDelegate* focusTouchHandler() const override { return this; }

  private:
    // Forgets the touch in progress, unselecting its item.
    void dropTouch();

    bool enabled_ = true;
    bool tracking_ = false;
    int touchId_ = 0;
    RefPtr<MenuItem> selected_;
};

}  // namespace tide
