#include "engine/core/Scheduler.h"

#include <algorithm>

#include "engine/core/Node.h"

namespace tide {

void Scheduler::add(Node* node) {
    nodes_.push_back(node);
    node->inTimerList_ = true;
}

void Scheduler::forget(Node* node) {
    auto it = std::find(nodes_.begin(), nodes_.end(), node);
    if (it != nodes_.end()) *it = nullptr;
    node->inTimerList_ = false;
    if (!ticking_) compact();
}

void Scheduler::tick(double dt) {
    ticking_ = true;
    const size_t count = nodes_.size();
    for (size_t i = 0; i < count; ++i) {
        Node* node = nodes_[i];
        if (!node || !node->ticksNow() || !node->hasTimers()) continue;
        RefPtr<Node> keep(node);
        node->stepTimers(dt);
    }
    ticking_ = false;
    compact();
}

void Scheduler::compact() {
    auto gone = [](Node* n) {
        if (!n) return true;
        if (n->hasTimers()) return false;
        n->inTimerList_ = false;
        return true;
    };
    nodes_.erase(std::remove_if(nodes_.begin(), nodes_.end(), gone), nodes_.end());
}

void ActionManager::add(Node* node) {
    nodes_.push_back(node);
    node->inActionList_ = true;
}

void ActionManager::forget(Node* node) {
    auto it = std::find(nodes_.begin(), nodes_.end(), node);
    if (it != nodes_.end()) *it = nullptr;
    node->inActionList_ = false;
    if (!ticking_) compact();
}

void ActionManager::tick(float dt) {
    ticking_ = true;
    const size_t count = nodes_.size();
    for (size_t i = 0; i < count; ++i) {
        Node* node = nodes_[i];
        if (!node || !node->ticksNow() || !node->hasActions()) continue;
        RefPtr<Node> keep(node);
        node->stepActions(dt);
    }
    ticking_ = false;
    compact();
}

void ActionManager::compact() {
    auto gone = [](Node* n) {
        if (!n) return true;
        if (n->hasActions()) return false;
        n->inActionList_ = false;
        return true;
    };
    nodes_.erase(std::remove_if(nodes_.begin(), nodes_.end(), gone), nodes_.end());
}

}  // namespace tide
