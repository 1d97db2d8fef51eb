#pragma once

#include <functional>

#include "shop/ShopRow.h"

// One row of the carrot shop (560 x 100): the carrot, "*n", the price in
// rubies and a buy button. The row draws; a press of its button goes to the
// shop (setPressHandler), which answers it once.
class BuyCarrotItem : public ShopRow {
  public:
    using PressHandler = std::function<void(BuyCarrotItem& item, tide::Node& button)>;

    static BuyCarrotItem* createCarrotItem(int carrots, int price);
    bool init(int carrots, int price);
    void setPressHandler(PressHandler handler) { pressHandler_ = std::move(handler); }

    // Buys the pack with the rubies the player may spend now
    // (GameGroup::getSpendableRubies): too few shows the "notEnoughRuby"
    // notice, whose OK leads to the ruby shop, and buys nothing; otherwise
    // carrots and price go in one commit and the bars are told. True when
    // bought. Nothing goes to the host.
    bool buyItemCallBack();

    int getCarrots() const { return carrots_; }
    int getPrice() const { return price_; }

  private:
    int carrots_ = 0;
    int price_ = 0;
    PressHandler pressHandler_;
};
