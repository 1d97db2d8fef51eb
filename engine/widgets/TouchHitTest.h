#pragma once

#include "engine/core/Node.h"

namespace tide {

// Shared tests of the touchable widgets (menus, switches, scroll views).

// Whether the node and every one of its ancestors are visible: a widget that
// cannot be seen takes no touches.
inline bool isShownInTree(const Node* node) {
    for (; node; node = node->getParent())
        if (!node->isVisible()) return false;
    return true;
}

// Whether a world point lies in `localRect`, given in the node's own space.
// The point is taken into that space, so this is exact under nested
// positions, scales and rotations. A node squashed to nothing (a scale of 0)
// contains no point.
inline bool nodeContainsWorldPoint(const Node& node, Vec2 worldPoint, const Rect& localRect) {
    const AffineTransform toWorld = node.nodeToWorldTransform();
    if (toWorld.a * toWorld.d - toWorld.b * toWorld.c == 0) return false;
    return localRect.containsPoint(toWorld.inverted().apply(worldPoint));
}

}  // namespace tide
