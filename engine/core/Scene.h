#pragma once

#include "engine/core/Node.h"

namespace tide {

// The root of what is on screen: a node the size of the visible area.
class Scene : public Node {
  public:
    static Scene* create() { return createAutoreleased<Scene>(); }
    bool init() override;
};

}  // namespace tide
