#pragma once

#include <cstddef>
#include <limits>

#include "engine/core/Node.h"

namespace tide {

// One row of a `TableView`: a plain node that knows which index it shows.
// The table places it (anchor (0, 0)) and sets its index; a data source fills
// it, or subclasses it to keep its own parts.
class TableViewCell : public Node {
  public:
    static constexpr size_t kNoIndex = std::numeric_limits<size_t>::max();

    static TableViewCell* create() { return createAutoreleased<TableViewCell>(); }

    // kNoIndex while the cell waits in the table's reuse queue.
    size_t getIdx() const { return idx_; }
    void setIdx(size_t idx) { idx_ = idx; }
    // Called when the table takes the cell out of view for reuse; overrides
    // call the base.
    virtual void reset() { idx_ = kNoIndex; }

  private:
    size_t idx_ = kNoIndex;
};

}  // namespace tide
