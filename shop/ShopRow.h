#pragma once

#include <functional>

#include "engine/core/Node.h"

namespace tide {
class Sprite;
}

// What the rows of both shops draw alike: the price box, the buy button and
// the divider under the row. The row fills the box with its own price.
class ShopRow : public tide::Node {
  protected:
    using ButtonPressed = std::function<void(tide::Node& button)>;

    // The empty price box, its left edge at the row's price column.
    tide::Sprite* addPriceBox(float midY);
    // The buy button centred at (x, midY); a press calls `pressed` with it.
    void addBuyButton(float x, float midY, ButtonPressed pressed);
    void addDivider();
};
