#pragma once

#include "engine/core/Action.h"

namespace tide {

// An action spread over its duration. Each frame's step adds the frame time
// and moves the action to elapsed / duration; it is done on the step that
// reaches its duration (within a microsecond, which absorbs the rounding of
// summed 1/60 s steps).
class ActionInterval : public FiniteTimeAction {
  public:
    void startWithTarget(Node* target) override;
    void step(float dt) override;
    bool isDone() const override;
    double getElapsed() const { return elapsed_; }
    ActionInterval* clone() const override = 0;
    ActionInterval* reverse() const override { return nullptr; }

  protected:
    bool initWithDuration(float duration);
    // Progress in [0, 1] for the current elapsed time.
    float progress() const;
    double elapsed_ = 0;
};

// Happens at once, on its first step.
class ActionInstant : public FiniteTimeAction {
  public:
    void startWithTarget(Node* target) override;
    void step(float dt) override;
    bool isDone() const override { return done_; }
    // Runs `execute` once per start, however often a composite updates it.
    void update(float t) final;
    ActionInstant* clone() const override = 0;

  protected:
    virtual void execute() = 0;

  private:
    bool done_ = false;
};

// Waits.
class DelayTime : public ActionInterval {
  public:
    static DelayTime* create(float duration);
    bool init(float duration) { return initWithDuration(duration); }
    void update(float) override {}
    DelayTime* clone() const override { return create(duration_); }
    DelayTime* reverse() const override { return create(duration_); }
};

}  // namespace tide
