#pragma once

#include <memory>

#include "engine/core/Broadcasts.h"
#include "props/MenuItem.h"
#include "props/PropPayment.h"
#include "props/PropsData.h"

namespace tide {
class Sprite;
}

// One buyable prop on the menu's prop panel. Tapping it buys the prop for
// the next round out of the working budgets (GameGroup's pending gold and
// rubies) or gives it back; its stored flag (the prop's key, see
// PropPetKeyTables) remembers the choice for later menus, where it is
// charged again when the row is built, or dropped if neither budget covers it.
//
// The row keeps what it was paid with (PropPayment): refunds and gold/ruby
// switches use that record, never the price on the label. It re-prices itself
// when any row is tapped and whenever the budgets change from outside the
// panel while they are open (a purchase, a gift, another spender while the
// menu is up; see GameGroup::openPropBudgets).
//
// Size: the normal background's ("menu/item_bg_normal.png"), anchor (0, 0).
// Children and pictures: PropListLayout.h. Main thread only.
class PropItem : public MenuItem {
  public:
    // A row selling `data`, which it takes over (deleted with the row, or at
    // once when no row is made). Null data gives no row.
    static PropItem* create(PropsData* data);
    bool init(PropsData* data);

    // Buys the prop, or gives it back when it is bought (see the class).
    void onItemClicked() override;
    int getPropType() const override;
    // The ruby price of what the row now sells.
    int getRubyCountByPrice() const;

    const PropsData* getPropsData() const { return data_.get(); }
    // Bought for the next round.
    bool isItemSelected() const { return selected_; }
    // The price on the label: the gold price, or the ruby price (1 or 2).
    int getShownPrice() const { return shownPrice_; }
    // True when the label shows a ruby price.
    bool showsRubyPrice() const { return shownPrice_ <= kMaxRubyPrice; }
    // What the row took from the budgets; empty while not bought.
    const PropPayment& getPayment() const { return payment_; }

  protected:
    // Shown prices of 2 or less are ruby prices.
    static constexpr int kMaxRubyPrice = 2;

    // The key of the stored flag this row writes: the sold prop's.
    virtual const char* storedKey() const;
    PropPrice price() const;
    // Replaces what the row sells (the random row's draw); the payment stays.
    void replacePropsData(PropsData* data);
    // The icon, description, price icon and label of the current data.
    void addItemInfo();
    void removeItemInfo();
    // Shows the shown price with its icon (ruby picture below 3, else gold).
    void setPriceItemIconAndValue();
    // The background and flag follow the selection.
    void updateItem();
    // The label as the budgets now stand: what a bought row was paid, what an
    // unbought one would cost.
    void showCurrentPrice();
    // Shows `price` on the label; the payment record is left alone.
    void setShownPrice(int price);
    // Tells the top bar the budgets (may) have changed.
    void postBudgetsChanged();

  private:
    // Charges a remembered selection, or drops it when nothing covers it;
    // sets the shown price.
    void initItemPrice();
    // After any row was tapped: unbought rows show what they would cost now;
    // ruby-paid rows switch to gold when the gold budget covers them.
    void updateOtherPropsItemByClickOne();
    // After the budgets changed from outside the panel: as above, and a row
    // whose currency went below zero is paid again, or dropped.
    void onBudgetsChangedOutside();
    void storeSelected(bool selected);

    std::unique_ptr<PropsData> data_;
    bool selected_ = false;
    int shownPrice_ = 0;
    PropPayment payment_;
    tide::Sprite* normalBg_ = nullptr;  // children of the row
    tide::Sprite* selectedBg_ = nullptr;
    tide::Sprite* normalFlag_ = nullptr;
    tide::Sprite* selectedFlag_ = nullptr;
    tide::Subscription clickedSub_;
    tide::Subscription balanceSub_;
    tide::Subscription budgetsSub_;
};
