/*
 * Moves a node's opacity in a straight line over the duration; a fade-in reverses to a fade-out of
 * the same length.
 */
#include "engine/core/actions/FadeActions.h"

#include <cmath>

#include "engine/core/Node.h"

namespace tide {

FadeTo* FadeTo::create(float duration, uint8_t opacity) {
    return createAutoreleased<FadeTo>(duration, opacity);
}
bool FadeTo::init(float duration, uint8_t opacity) {
    end_ = opacity;
    return initWithDuration(duration);
}
void FadeTo::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    // Read at the start rather than at creation, so in a sequence the fade continues from what
    // earlier parts left.
    start_ = target->getOpacity();
}
void FadeTo::update(float t) {
    if (!target_) return;
    // Computed in float so that a downward fade works, then rounded to nearest: from 200 to 100, t
    // = 0.25 gives 175.
    const float value = start_ + (static_cast<float>(end_) - start_) * t;
    target_->setOpacity(static_cast<uint8_t>(std::lround(value)));
}

FadeIn* FadeIn::create(float duration) {
    return createAutoreleased<FadeIn>(duration);
}
FadeTo* FadeIn::reverse() const {
    return FadeOut::create(duration_);
}
FadeOut* FadeOut::create(float duration) {
    return createAutoreleased<FadeOut>(duration);
}

}  // namespace tide
