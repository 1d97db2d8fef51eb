#pragma once

#include <functional>
#include <string>

#include "shop/ShopRow.h"

// One row of the ruby shop (560 x 150): the pack's picture, its rubies, its
// price in yuan and a buy button. The row only draws; what a press of its
// buy button does is the shop's (setPressHandler), so that the shop can give
// every tap one answer.
class BuyRubyItem : public ShopRow {
  public:
    using PressHandler = std::function<void(BuyRubyItem& item, tide::Node& button)>;

    static BuyRubyItem* createRubyItem();
    bool init() override;
    // Draws the pack: `price` yuan for `rubies` rubies, sold as `payCode`.
    void setItemData(float price, int rubies, const std::string& payCode);
    // Called with the row and its button when the buy button is pressed.
    void setPressHandler(PressHandler handler) { pressHandler_ = std::move(handler); }

    // Starts the purchase of the row's pack: one at a time (GameGroup's
    // purchase in progress), the waiting layer asked for
    // ("rubybuybtnclicked"), a new order id, the charge request reported,
    // then the host asked to charge (AndroidHelper::buyRuby, which records
    // the order first). False when nothing went to the host.
    bool buyItemCallBack();

    float getPrice() const { return price_; }
    int getRubies() const { return rubies_; }
    const std::string& getPayCode() const { return payCode_; }
    // The picture of the pack for `rubies`.
    static const char* packPicture(int rubies);
    // The price as the row shows it ("%d.%d": 1 yuan is "1.0").
    static std::string priceText(float price);

  private:
    float price_ = 0;
    int rubies_ = 0;
    std::string payCode_;
    PressHandler pressHandler_;
};
