#pragma once

#include "engine/base/Ref.h"

namespace tide {

class Node;

// Something a node does over time. A node runs an action with
// `Node::runAction`; the action then gets `startWithTarget` once and `step`
// once per frame until `isDone`. Times are seconds of game time; an action of
// duration d started before a frame's action pass has finished after exactly
// the frames whose steps add up to d (60 frames for 1 s at 1/60 s).
class Action : public Ref {
  public:
    static constexpr int kInvalidTag = -1;

    virtual void startWithTarget(Node* target);
    // Called when the action ends or is stopped; the target is forgotten.
    virtual void stop();
    virtual void step(float dt) = 0;
    virtual bool isDone() const = 0;
    // A fresh copy of the action that can be run on another node.
    virtual Action* clone() const = 0;
    // The action that undoes this one, or nullptr when it has none.
    virtual Action* reverse() const { return nullptr; }

    Node* getTarget() const { return target_; }
    Node* getOriginalTarget() const { return originalTarget_; }
    int getTag() const { return tag_; }
    void setTag(int tag) { tag_ = tag; }

  protected:
    Node* target_ = nullptr;          // not retained: the target owns its actions
    Node* originalTarget_ = nullptr;  // kept after stop, for call-backs
    int tag_ = kInvalidTag;
};

// An action with a known duration; `update(t)` moves it to progress t in [0, 1].
class FiniteTimeAction : public Action {
  public:
    float getDuration() const { return duration_; }
    void setDuration(float d) { duration_ = d; }
    virtual void update(float t) = 0;
    FiniteTimeAction* clone() const override = 0;
    FiniteTimeAction* reverse() const override { return nullptr; }

  protected:
    float duration_ = 0;
};

}  // namespace tide
