#pragma once

#include "engine/core/Layer.h"

// The loading overlay: a spinning charge animation over a backdrop that takes
// every touch (priority 0, swallowed) while it is shown; it gives them up
// when it goes.
class LoadingLayer : public tide::Layer {
  public:
    static LoadingLayer* createLoadingLayer();
    bool init() override;
    bool onTouchBegan(const tide::Touch&) override { return true; }
    bool wouldClaimTouch(tide::Vec2) const override { return true; }
};
