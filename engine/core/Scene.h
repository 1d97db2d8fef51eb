#pragma once

#include "engine/core/Node.h"

namespace tide {

// The root of what is on screen: a node the size of the visible area.
class Scene : public Node {
  public:
    static Scene* create() { return createAutoreleased<Scene>(); }
    // A new scene whose one child is `content`, the layer of a screen just
    // made; nullptr when `content` is null, so a screen whose layer failed to
    // initialise yields no scene either (and replacing the running scene with
    // it changes nothing).
    static Scene* createWith(Node* content) {
        if (!content) return nullptr;
        Scene* scene = create();
        scene->addChild(content);
        return scene;
    }
    bool init() override;
};

}  // namespace tide
