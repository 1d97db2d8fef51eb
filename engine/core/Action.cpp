/*
 * Starting an action records its node twice; stopping clears only target_.
 */
#include "engine/core/Action.h"

namespace tide {

void Action::startWithTarget(Node* target) {
    target_ = target;
    originalTarget_ = target;
}

void Action::stop() {
    target_ = nullptr;
}

}  // namespace tide
