#pragma once

#include "props/MenuItem.h"

// The closing row of the prop panel (drawn at the foot of the list): two
// lines of advice, the first in grey. A tap does nothing.
class EndMenuItem : public MenuItem {
  public:
    static EndMenuItem* create() { return tide::createAutoreleased<EndMenuItem>(); }
    bool init() override;
};
