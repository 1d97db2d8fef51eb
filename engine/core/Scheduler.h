#pragma once

#include <cstddef>
#include <vector>

namespace tide {

class Node;

// Steps the timers of every node that has any, once per frame, in the order
// the nodes first got a timer. Nodes are not retained here: a node forgets
// itself when destroyed, and the pass holds a reference to the node it is
// stepping. A node that gets its first timer during the pass is stepped from
// the next frame on.
class Scheduler {
  public:
    void tick(double dt);
    size_t nodeCount() const { return nodes_.size(); }

    // Node use.
    void add(Node* node);
    void forget(Node* node);

  private:
    void compact();
    std::vector<Node*> nodes_;
    bool ticking_ = false;
};

// The same for actions; runs after the timers in each frame.
class ActionManager {
  public:
    void tick(float dt);
    size_t nodeCount() const { return nodes_.size(); }

    void add(Node* node);
    void forget(Node* node);

  private:
    void compact();
    std::vector<Node*> nodes_;
    bool ticking_ = false;
};

}  // namespace tide
