#pragma once

#include "engine/core/actions/ActionInterval.h"

namespace tide {

// Runs an inner action with its progress bent by an easing curve.
class EaseAction : public ActionInterval {
  public:
    bool init(ActionInterval* inner);
    void startWithTarget(Node* target) override;
    void stop() override;
    ActionInterval* getInnerAction() const { return inner_.get(); }

  protected:
    RefPtr<ActionInterval> inner_;
};

// Bounces at both ends: a ball dropped at the start and at the end.
class EaseBounceInOut : public EaseAction {
  public:
    static EaseBounceInOut* create(ActionInterval* inner);
    void update(float t) override;
    EaseBounceInOut* clone() const override { return create(inner_->clone()); }
    EaseBounceInOut* reverse() const override;
    // The curve itself, for tests and other users.
    static float curve(float t);
};

}  // namespace tide
