#pragma once

#include "engine/core/Layer.h"

namespace tide::test {

// A layer that claims every touch it is offered and counts them: a modal
// pop-up over a widget, or the screen below one.
class ClaimingLayer : public Layer {
  public:
    static ClaimingLayer* create(int priority) {
        return createAutoreleased<ClaimingLayer>(priority);
    }
    bool init(int priority) {
        Layer::init();
        setTouchPriority(priority);
        setTouchEnabled(true);
        return true;
    }
    bool onTouchBegan(const Touch&) override {
        ++began;
        return true;
    }
    bool wouldClaimTouch(Vec2) const override { return true; }
    int began = 0;
};

}  // namespace tide::test
