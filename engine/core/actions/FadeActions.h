#pragma once

#include <cstdint>

#include "engine/core/actions/ActionInterval.h"

namespace tide {

// Changes the node's own opacity from its value when started to `opacity`.
class FadeTo : public ActionInterval {
  public:
    static FadeTo* create(float duration, uint8_t opacity);
    bool init(float duration, uint8_t opacity);
    void startWithTarget(Node* target) override;
    void update(float t) override;
    FadeTo* clone() const override { return create(duration_, end_); }

  protected:
    uint8_t end_ = 255;
    uint8_t start_ = 255;
};

// Fades to fully opaque; its reverse is a fade out.
class FadeIn : public FadeTo {
  public:
    static FadeIn* create(float duration);
    bool init(float duration) { return FadeTo::init(duration, 255); }
    FadeIn* clone() const override { return create(duration_); }
    FadeTo* reverse() const override;
};

// Fades to fully transparent; its reverse is a fade in.
class FadeOut : public FadeTo {
  public:
    static FadeOut* create(float duration);
    bool init(float duration) { return FadeTo::init(duration, 0); }
    FadeOut* clone() const override { return create(duration_); }
    FadeTo* reverse() const override { return FadeIn::create(duration_); }
};

}  // namespace tide
