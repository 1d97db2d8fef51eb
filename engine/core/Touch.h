#pragma once

#include "engine/base/Geometry.h"

namespace tide {

// One finger (or the mouse) on the screen, in design-area coordinates.
struct Touch {
    int id = 0;
    Vec2 location;
    Vec2 previousLocation;
    Vec2 startLocation;

    Vec2 getLocation() const { return location; }
    Vec2 getPreviousLocation() const { return previousLocation; }
    Vec2 getStartLocation() const { return startLocation; }
    Vec2 getDelta() const { return location - previousLocation; }
};

// Receives touches from the dispatcher. A handler claims a touch by returning
// true from onTouchBegan; only the claimer then gets that touch's moved, ended
// and cancelled calls. Call-backs may add or remove handlers, remove nodes
// and replace scenes.
class TouchDelegate {
  public:
    virtual ~TouchDelegate() = default;
    virtual bool onTouchBegan(const Touch& /*touch*/) { return false; }
    virtual void onTouchMoved(const Touch& /*touch*/) {}
    virtual void onTouchEnded(const Touch& /*touch*/) {}
    virtual void onTouchCancelled(const Touch& touch) { onTouchEnded(touch); }
    // Whether a touch beginning at `location` now would be claimed, asked
    // without claiming anything or changing any state (the keyboard focus
    // asks it to find what a tap would reach). Handlers that claim touches
    // override it; the default claims nothing.
    virtual bool wouldClaimTouch(Vec2 /*location*/) const { return false; }
};

// Receives the back key (Escape on a desktop).
class BackKeyDelegate {
  public:
    virtual ~BackKeyDelegate() = default;
    virtual void onBackKey() = 0;
};

}  // namespace tide
