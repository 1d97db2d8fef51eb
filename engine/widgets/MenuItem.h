#pragma once

#include <functional>

#include "engine/core/Node.h"

namespace tide {

// One button of a `Menu`: a node that can be selected (pressed, the finger
// on it), enabled or not, and activated (released on it), which calls its
// callback with the item as sender. What it looks like is up to subclasses
// (`MenuItemSprite`, `MenuItemImage`); the base is an invisible touch area of
// its content size. Anchor (0.5, 0.5).
class MenuItem : public Node {
  public:
    using Callback = std::function<void(Ref* sender)>;

    // `callback` may be empty (the item then does nothing when activated).
    static MenuItem* create(Callback callback = nullptr);
    bool init(Callback callback);

    // Calls the callback when the item is enabled. The callback may remove
    // the item or its menu, replace the scene or change the callback: the
    // item is retained and the callback copied for the length of the call.
    virtual void activate();
    // Pressed and released looks; the menu calls these as the finger moves.
    virtual void select();
    virtual void unselect();
    bool isSelected() const { return selected_; }
    // A disabled item shows its disabled look, is not hit by touches and does
    // not activate. Disabling also unselects. Default enabled.
    virtual void setEnabled(bool enabled);
    bool isEnabled() const { return enabled_; }

    void setCallback(Callback callback) { callback_ = std::move(callback); }

    // Grows (or shrinks) the touch area about the item's centre: 2 doubles its
    // width and height. Default 1; must be positive.
    void setTouchAreaScale(float scale);
    float getTouchAreaScale() const { return touchAreaScale_; }
    // Widens the touch area by `dx` on the left and right and `dy` at the top
    // and bottom, in the item's own units (negative narrows it); added after
    // the scale. Default (0, 0).
    void setTouchRectInset(float dx, float dy);
    // The area that takes touches, in the item's own space.
    Rect touchRect() const;
    // Whether a world (design-area) point falls in the touch area, through
    // every transform above the item (position, scale, rotation, nesting).
    bool hitTest(Vec2 worldPoint) const;

    // Marks the screen's safe answer (close, continue, OK): the keyboard
    // focus starts here when it appears, instead of on the first button in
    // screen order, so a stray key never rests on a buy. Default false.
    void setKeyboardDefault(bool isDefault) { keyboardDefault_ = isDefault; }
    bool isKeyboardDefault() const { return keyboardDefault_; }

  protected:
    // The look follows the selected and enabled flags.
    virtual void updateImages() {}

  private:
    Callback callback_;
    bool selected_ = false;
    bool enabled_ = true;
    float touchAreaScale_ = 1;
    float insetX_ = 0;
    float insetY_ = 0;
    bool keyboardDefault_ = false;
};

}  // namespace tide
