/*
 * Steps the nodes that have timers or actions, walking by index over a list that callbacks may
 * change midway. The two tickers differ only in the Node members they hand to the shared base: a
 * has-work test and a listed flag. During a pass a removal just blanks its slot, and compaction
 * afterwards closes the gaps.
 */
#include "engine/core/Scheduler.h"

#include <algorithm>

#include "engine/core/Node.h"

namespace tide {

void NodeTicker::add(Node* node) {
    nodes_.push_back(node);
    node->*listed_ = true;
}

void NodeTicker::forget(Node* node) {
    auto it = std::find(nodes_.begin(), nodes_.end(), node);
    if (it != nodes_.end()) *it = nullptr;
    node->*listed_ = false;
    if (!ticking_) compact();
}

void NodeTicker::tickNodes(void (*step)(Node& node, double dt), double dt) {
    ticking_ = true;
    // Nodes added by a step land past this count, and indexing survives the reallocation a
    // push_back can cause.
    const size_t count = nodes_.size();
    for (size_t i = 0; i < count; ++i) {
        Node* node = nodes_[i];
        if (!node || !node->ticksNow() || !(node->*hasWork_)()) continue;
        RefPtr<Node> keep(node);
        step(*node, dt);
    }
    ticking_ = false;
    compact();
}

void NodeTicker::compact() {
    auto gone = [this](Node* n) {
        if (!n) return true;
        if ((n->*hasWork_)()) return false;
        // Keeps flag and list in step: a node dropped here is no longer marked as listed.
        n->*listed_ = false;
        return true;
    };
    nodes_.erase(std::remove_if(nodes_.begin(), nodes_.end(), gone), nodes_.end());
}

// Node's list flags are private: only these two, its friends, name them.
Scheduler::Scheduler() : NodeTicker(&Node::hasTimers, &Node::inTimerList_) {}

void Scheduler::tick(double dt) {
    tickNodes([](Node& node, double frameDt) { node.stepTimers(frameDt); }, dt);
}

ActionManager::ActionManager() : NodeTicker(&Node::hasActions, &Node::inActionList_) {}

void ActionManager::tick(float dt) {
    // The frame's float interval survives the trip through double exactly.
    tickNodes([](Node& node, double frameDt) { node.stepActions(static_cast<float>(frameDt)); },
              dt);
}

}  // namespace tide
