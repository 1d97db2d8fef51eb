#pragma once

#include <cstddef>
#include <vector>

namespace tide {

class Node;

// The bookkeeping both per-frame tickers share: the nodes that have work of
// one kind (timers, actions), stepped once per frame in the order they first
// got some. Nodes are not retained here: a node forgets itself when
// destroyed, and the pass holds a reference to the node it is stepping. A node
// that gets its first work during the pass is stepped from the next frame on;
// one forgotten during the pass is skipped and dropped at its end.
class NodeTicker {
  public:
    size_t nodeCount() const { return nodes_.size(); }

    // Node use: a node adds itself with its first piece of work and forgets
    // itself when destroyed.
    void add(Node* node);
    void forget(Node* node);

  protected:
    // `hasWork` says whether a node has work of this kind; `listed` is the
    // node's flag that it is in this ticker's list.
    NodeTicker(bool (Node::*hasWork)() const, bool Node::*listed)
        : hasWork_(hasWork), listed_(listed) {}

    // Steps every listed node that ticks now and has work through `step`,
    // then drops the nodes that have none left.
    void tickNodes(void (*step)(Node& node, double dt), double dt);

  private:
    void compact();

    bool (Node::*hasWork_)() const;
    bool Node::*listed_;
    std::vector<Node*> nodes_;
    bool ticking_ = false;
};

// Steps the timers of every node that has any.
class Scheduler : public NodeTicker {
  public:
    Scheduler();
    void tick(double dt);
};

// The same for actions; runs after the timers in each frame.
class ActionManager : public NodeTicker {
  public:
    ActionManager();
    void tick(float dt);
};

}  // namespace tide
