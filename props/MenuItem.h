#pragma once

#include "engine/core/Node.h"
#include "props/PropType.h"

// The base of the prop panel's rows (the closing text row, the prop rows, the
// pet row). Not tide::MenuItem, the engine's menu button: these rows are plain
// nodes that the panel's table holds in its cells and taps through its
// delegate. Game code names the engine's class with its namespace.
class MenuItem : public tide::Node {
  public:
    // A tap on the row's cell. The base does nothing.
    virtual void onItemClicked() {}
    // The prop kind the row sells; kPropNone (13) for rows that sell none.
    virtual int getPropType() const { return kPropNone; }
};
