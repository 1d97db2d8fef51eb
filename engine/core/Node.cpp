/*
 * Keeps a tree of nodes in z-order, computes their transforms, steps their timers and actions, and
 * draws them. A node becomes live through onEnter, which sets running_ and recurses into the
 * children; ticksNow reads that flag, and onExit clears it. Call-backs may change the tree or the
 * node's own lists, so the life-cycle loops walk a copy, while the timer and action passes go by
 * index and stopped entries are only marked until the pass ends. Geometry and appearance setters
 * report a visual change to the current engine, if there is one.
 */
#include "engine/core/Node.h"

#include <algorithm>
#include <cassert>
#include <cmath>

#include "engine/core/Action.h"
#include "engine/core/Engine.h"
#include "engine/core/Renderer.h"

namespace tide {

namespace {

// Absorbs the rounding of summed 1/60 s steps, so a 1 s timer fires on the
// 60th frame and not the 61st.
constexpr double kTimeEpsilon = 1e-6;

uint64_t nextOrderOfArrival() {
    // Only compared between siblings; a process-wide counter keeps it unique.
    static uint64_t counter = 0;
    return ++counter;
}

}  // namespace

const std::string Node::kUpdateKey = "__update";

Node::~Node() {
    if (Engine* engine = Engine::current()) {
        if (inTimerList_) engine->scheduler().forget(this);
        if (inActionList_) engine->actions().forget(this);
    }
    // Children hold a plain pointer to their parent. A child that someone else also retains
    // outlives this node and must not be left with a dangling parent_.
    for (auto& child : children_) child->parent_ = nullptr;
}

void Node::noteVisualChange() {
    if (Engine* engine = Engine::current()) engine->noteVisualChange();
}

// ---- Tree ----

void Node::insertChild(Node* child, int zOrder) {
    // The child must not be in children_ yet, and children_ must be sorted, or the binary search
    // finds a wrong place. With siblings at 0, 0 and 5, a new child at 0 goes in at index 2.
    child->zOrder_ = zOrder;
    child->orderOfArrival_ = nextOrderOfArrival();
    // After every sibling with a z-order at most this one: insertion order
    // decides between equals.
    auto pos = std::upper_bound(children_.begin(), children_.end(), zOrder,
                                [](int z, const RefPtr<Node>& n) { return z < n->zOrder_; });
    children_.insert(pos, RefPtr<Node>(child));
}

void Node::addChild(Node* child, int zOrder, int tag) {
    assert(child && "addChild: child is null");
    assert(!child->parent_ && "addChild: child already has a parent");
    assert(child != this);
    // The asserts vanish when NDEBUG is defined; this check then turns a bad call into a no-op.
    if (!child || child->parent_ || child == this) return;
    child->tag_ = tag;
    child->parent_ = this;
    insertChild(child, zOrder);
    // Comes after the parent and the list are set, so that onEnter sees the child in place. If
    // this node is not running yet, the child enters later, when this node's onEnter recurses.
    if (running_) child->onEnter();
    noteVisualChange();
}

Node* Node::getChildByTag(int tag) const {
    // Looks at direct children only; among equal tags the first in drawing order wins.
    for (const auto& child : children_)
        if (child->tag_ == tag) return child.get();
    return nullptr;
}

void Node::detachChild(size_t index, bool cleanup) {
    // This reference keeps the child alive through its exit, clean-up and erasure. parent_ is
    // cleared after the call-backs, so they can still reach the parent.
    RefPtr<Node> child = children_[index];
    if (child->running_) child->onExit();
    if (cleanup) child->cleanup();
    child->parent_ = nullptr;
    // The index may have moved if onExit changed the siblings.
    auto it = std::find(children_.begin(), children_.end(), child);
    if (it != children_.end()) children_.erase(it);
    noteVisualChange();
}

void Node::removeChild(Node* child, bool cleanup) {
    if (!child) return;
    auto it = std::find(children_.begin(), children_.end(), child);
    if (it == children_.end()) return;
    detachChild(static_cast<size_t>(it - children_.begin()), cleanup);
}

void Node::removeChildByTag(int tag, bool cleanup) {
    if (Node* child = getChildByTag(tag)) removeChild(child, cleanup);
}

void Node::removeAllChildrenWithCleanup(bool cleanup) {
    // Take the list first: exit call-backs may touch this node's children.
    std::vector<RefPtr<Node>> old;
    old.swap(children_);
    // children_ is empty during these call-backs, and a child they add goes into the new list and
    // survives this removal.
    for (auto& child : old) {
        if (child->running_) child->onExit();
        if (cleanup) child->cleanup();
        child->parent_ = nullptr;
    }
    noteVisualChange();
}

void Node::removeFromParentAndCleanup(bool cleanup) {
    // The parent's reference may be the last one, so this node may be gone when the call returns;
    // touch no member after it.
    if (parent_) parent_->removeChild(this, cleanup);
}

void Node::reorderChild(Node* child, int zOrder) {
    auto it = std::find(children_.begin(), children_.end(), child);
    if (it == children_.end()) return;
    // Erasing drops the list's reference, so this one keeps the child alive until it is inserted
    // again. The child does not exit or enter, and its timers and actions carry on.
    RefPtr<Node> keep = *it;
    children_.erase(it);
    insertChild(child, zOrder);
    noteVisualChange();
}

void Node::setZOrder(int zOrder) {
    if (parent_)
        parent_->reorderChild(this, zOrder);
    else
        zOrder_ = zOrder;
}

// ---- Geometry ----

void Node::setPosition(const Vec2& p) {
    // An unchanged value returns early, so setting the same position each frame does not cause a
    // redraw.
    if (position_ == p) return;
    position_ = p;
    noteVisualChange();
}

void Node::setAnchorPoint(const Vec2& anchor) {
    if (anchorPoint_ == anchor) return;
    anchorPoint_ = anchor;
    noteVisualChange();
}

void Node::setContentSize(const Size& size) {
    if (contentSize_ == size) return;
    contentSize_ = size;
    noteVisualChange();
}

void Node::setScaleX(float s) {
    scaleX_ = s;
    noteVisualChange();
}

void Node::setScaleY(float s) {
    scaleY_ = s;
    noteVisualChange();
}

void Node::setScale(float s) {
    setScale(s, s);
}

void Node::setScale(float sx, float sy) {
    scaleX_ = sx;
    scaleY_ = sy;
    noteVisualChange();
}

void Node::setRotation(float degrees) {
    rotation_ = degrees;
    noteVisualChange();
}

// The angle is negated because positive degrees turn clockwise while cos and sin assume
// counter-clockwise with y up: at 90 degrees c is 0 and s is -1, so the x axis points down.
AffineTransform Node::nodeToParentTransform() const {
    // position * rotate(clockwise) * scale * (-anchor)
    const double radians = -static_cast<double>(rotation_) * M_PI / 180.0;
    const float c = rotation_ == 0 ? 1.0f : static_cast<float>(std::cos(radians));
    const float s = rotation_ == 0 ? 0.0f : static_cast<float>(std::sin(radians));
    const Vec2 anchor = getAnchorPointInPoints();
    AffineTransform t;
    t.a = c * scaleX_;
    t.b = s * scaleX_;
    t.c = -s * scaleY_;
    t.d = c * scaleY_;
    // Chosen so that the anchor lands exactly on position_. For a 100 x 50 node with anchor (0.5,
    // 0.5), scale 2 and position (200, 100), the anchor is (50, 25) in points and the translation
    // is (100, 50).
    t.tx = position_.x - (t.a * anchor.x + t.c * anchor.y);
    t.ty = position_.y - (t.b * anchor.x + t.d * anchor.y);
    return t;
}

AffineTransform Node::nodeToWorldTransform() const {
    AffineTransform t = nodeToParentTransform();
    // Each ancestor goes on the left, so a point passes through the node's own transform first and
    // the root's last.
    for (const Node* p = parent_; p; p = p->parent_) t = p->nodeToParentTransform().concat(t);
    return t;
}

Rect Node::boundingBox() const {
    return nodeToParentTransform().applyToRect(Rect(0, 0, contentSize_.width, contentSize_.height));
}

Vec2 Node::convertToNodeSpace(const Vec2& worldPoint) const {
    return worldToNodeTransform().apply(worldPoint);
}

Vec2 Node::convertToWorldSpace(const Vec2& nodePoint) const {
    return nodeToWorldTransform().apply(nodePoint);
}

// ---- Appearance ----

void Node::setVisible(bool visible) {
    if (visible_ == visible) return;
    visible_ = visible;
    noteVisualChange();
}

void Node::setOpacity(uint8_t opacity) {
    if (opacity_ == opacity) return;
    opacity_ = opacity;
    noteVisualChange();
}

void Node::setColor(const Color3B& color) {
    if (color_ == color) return;
    color_ = color;
    noteVisualChange();
}

// ---- Life cycle ----

void Node::onEnter() {
    // Set before the recursion: a child added by a call-back then enters at once through addChild,
    // and the running_ test below keeps it from entering twice.
    running_ = true;
    // Copy: a child's onEnter may add or remove siblings.
    std::vector<RefPtr<Node>> children = children_;
    for (auto& child : children)
        if (child->parent_ == this && !child->running_) child->onEnter();
}

void Node::onExit() {
    // Cleared first, so a child added during the exit is not entered, and a timer pass in progress
    // on this node stops after the current call-back.
    running_ = false;
    std::vector<RefPtr<Node>> children = children_;
    for (auto& child : children)
        if (child->parent_ == this && child->running_) child->onExit();
}

void Node::cleanup() {
    stopAllActions();
    unscheduleAllTimers();
    std::vector<RefPtr<Node>> children = children_;
    for (auto& child : children) child->cleanup();
}

// ---- Actions ----

Action* Node::runAction(Action* action) {
    assert(action);
    if (!action) return nullptr;
    // Retained before it starts, so the action is already in the list if starting it calls back
    // into this node.
    actions_.push_back(RefPtr<Action>(action));
    action->startWithTarget(this);
    if (!inActionList_) {
        if (Engine* engine = Engine::current()) engine->actions().add(this);
    }
    return action;
}

void Node::stopAllActions() {
    std::vector<RefPtr<Action>> stopped;
    // During a pass the slots are emptied but kept, because stepActions is walking them by index.
    // In both cases the list lets go of the actions before stop() runs, so code called from there
    // no longer finds them.
    if (actionsTicking_) {
        for (auto& a : actions_) {
            if (a) stopped.push_back(a);
            a = nullptr;
        }
    } else {
        stopped.swap(actions_);
    }
    for (auto& a : stopped)
        if (a->getTarget()) a->stop();
}

void Node::stopAction(Action* action) {
    for (auto& a : actions_) {
        if (a.get() == action) {
            // Keeps the action alive once its slot is cleared, since the slot may hold the last
            // reference.
            RefPtr<Action> keep = a;
            a = nullptr;
            if (keep->getTarget()) keep->stop();
            break;
        }
    }
    if (!actionsTicking_) compactActions();
}

void Node::stopActionByTag(int tag) {
    if (tag == Action::kInvalidTag) return;
    for (auto& a : actions_) {
        if (a && a->getTag() == tag) {
            stopAction(a.get());
            // Must leave the loop here: stopAction may have compacted the vector being iterated.
            return;
        }
    }
}

Action* Node::getActionByTag(int tag) const {
    for (const auto& a : actions_)
        if (a && a->getTag() == tag) return a.get();
    return nullptr;
}

size_t Node::numberOfRunningActions() const {
    // Slots emptied during a pass are not counted, though hasActions still sees them until the
    // compaction.
    return static_cast<size_t>(std::count_if(actions_.begin(), actions_.end(),
                                             [](const RefPtr<Action>& a) { return bool(a); }));
}

void Node::stepActions(float dt) {
    actionsTicking_ = true;
    // Actions added by call-backs during this pass start with the next frame.
    const size_t count = actions_.size();
    for (size_t i = 0; i < count; ++i) {
        // The local reference keeps the action alive if its own step stops it and empties the
        // slot.
        RefPtr<Action> action = actions_[i];
        if (!action) continue;
        action->step(dt);
        // If the step already stopped the action, the slot is empty and stop() must not be called
        // a second time.
        if (action->isDone() && actions_[i] == action) {
            actions_[i] = nullptr;
            if (action->getTarget()) action->stop();
        }
    }
    actionsTicking_ = false;
    compactActions();
}

void Node::compactActions() {
    // Must not run during a pass, as it shifts the indexes stepActions relies on.
    actions_.erase(std::remove(actions_.begin(), actions_.end(), RefPtr<Action>()), actions_.end());
}

// ---- Timers ----

void Node::schedule(const std::string& key, TimerCallback callback, float interval,
                    unsigned fireCount, float delay) {
    // Removed timers awaiting compaction are passed over, so a call-back can unschedule its key
    // and schedule it afresh. For a live key, the elapsed time, delay and fire count stay as they
    // were.
    for (auto& t : timers_) {
        if (!t->removed && t->key == key) {
            t->interval = interval;
            return;
        }
    }
    auto timer = std::make_unique<NodeTimer>();
    timer->key = key;
    timer->callback = std::move(callback);
    timer->interval = interval;
    timer->delay = delay;
    timer->useDelay = delay > 0;
    // A count of 0 is taken as 1, so a new timer fires at least once unless it is removed first.
    timer->fireCount = fireCount == 0 ? 1 : fireCount;
    timers_.push_back(std::move(timer));
    if (!inTimerList_) {
        if (Engine* engine = Engine::current()) engine->scheduler().add(this);
    }
}

void Node::scheduleOnce(const std::string& key, TimerCallback callback, float delay) {
    // With a delay of 0 the interval of 0 applies, and the call comes on the next tick.
    schedule(key, std::move(callback), 0, 1, delay);
}

void Node::scheduleUpdate() {
    // Capturing this is sound because the node owns the timer and destroys it with itself.
    schedule(kUpdateKey, [this](float dt) { update(dt); });
}

void Node::unschedule(const std::string& key) {
    // Marks instead of erasing, because the timer may be the one whose call-back is running now.
    for (auto& t : timers_)
        if (t->key == key) t->removed = true;
    if (!timersTicking_) compactTimers();
}

void Node::unscheduleAllTimers() {
    for (auto& t : timers_) t->removed = true;
    if (!timersTicking_) compactTimers();
}

bool Node::isScheduled(const std::string& key) const {
    for (const auto& t : timers_)
        if (!t->removed && t->key == key) return true;
    return false;
}

void Node::stepTimers(double dt) {
    timersTicking_ = true;
    // Timers added by call-backs lie beyond this count and wait for the next frame.
    const size_t count = timers_.size();
    for (size_t i = 0; i < count; ++i) {
        NodeTimer* t = timers_[i].get();
        if (t->removed) continue;
        t->elapsed += dt;
        double fireDt;
        if (t->useDelay) {
            if (t->elapsed + kTimeEpsilon < t->delay) continue;
            // The call gets the whole time waited, and the excess counts towards the next one:
            // with a delay of 0.5 reached at 0.516, it passes 0.516 and carries over 0.016.
            fireDt = t->elapsed;
            t->elapsed -= t->delay;
            t->useDelay = false;
        } else if (t->interval <= 0) {
            fireDt = t->elapsed;
            t->elapsed = 0;
        } else {
            if (t->elapsed + kTimeEpsilon < t->interval) continue;
            // Passes the nominal interval, not the time waited. With interval 0.5 and frames of
            // 0.3, the second frame reaches 0.6, passes 0.5 and keeps 0.1. With interval 0.01 and
            // a frame of 0.05, one call is made and the remaining 0.04 is dropped.
            fireDt = t->interval;
            t->elapsed -= t->interval;
            // At most one call per frame; a timer faster than the frame
            // rate does not pile up calls.
            if (t->elapsed + kTimeEpsilon >= t->interval) t->elapsed = 0;
        }
        // A timer let through slightly early by the epsilon leaves a tiny negative remainder,
        // which is reset here.
        if (t->elapsed < kTimeEpsilon) t->elapsed = 0;
        ++t->fired;
        // Marked before the last call, so that isScheduled is already false inside it and the
        // call-back can schedule the same key again.
        if (t->fireCount != kRepeatForever && t->fired >= t->fireCount) t->removed = true;
        // The call-back may unschedule this timer or remove the node; the
        // timer object stays alive until the compaction below.
        t->callback(static_cast<float>(fireDt));
        // The call-back took the node out of the running scene, so its remaining timers must not
        // fire this frame.
        if (!running_) break;
    }
    timersTicking_ = false;
    compactTimers();
}

void Node::compactTimers() {
    timers_.erase(std::remove_if(timers_.begin(), timers_.end(),
                                 [](const std::unique_ptr<NodeTimer>& t) { return t->removed; }),
                  timers_.end());
}

void Node::pauseSchedulerAndActions() {
    // Separate from running_: entering or leaving the scene does not change it, and timers keep
    // their elapsed time while paused.
    paused_ = true;
}
void Node::resumeSchedulerAndActions() {
    paused_ = false;
}

// ---- Drawing ----

void Node::visit(Renderer& renderer, const AffineTransform& parentToWorld, uint8_t parentOpacity) {
    if (!visible_) return;
    // Computed in int, so the product cannot overflow, and rounded down: 128 under 128 gives 64,
    // while 1 under 128 gives 0 and the subtree is skipped.
    const uint8_t displayed = static_cast<uint8_t>(opacity_ * parentOpacity / 255);
    if (displayed == 0) return;
    const AffineTransform world = parentToWorld.concat(nodeToParentTransform());
    size_t i = 0;
    // Children below zero first, then this node, then the rest.
    for (; i < children_.size() && children_[i]->zOrder_ < 0; ++i)
        children_[i]->visit(renderer, world, displayed);
    draw(renderer, world, displayed);
    for (; i < children_.size(); ++i) children_[i]->visit(renderer, world, displayed);
}

}  // namespace tide
