#pragma once

#include "engine/core/Node.h"
#include "shop/BuyRubyItem.h"

class BuyRubyListDataSource;
class KKTableView;
class VERORLabel;

// The ruby shop's framed list: the player's rubies in the header and the six
// packs in a vertical table (tag ShopLayout::kTableTag). Owns its data source.
class BuyRubyListPanel : public tide::Node {
  public:
    // `onPress` goes to every row's buy button.
    static BuyRubyListPanel* create(BuyRubyItem::PressHandler onPress);
    bool init(BuyRubyItem::PressHandler onPress);
    ~BuyRubyListPanel() override;

    KKTableView* getTableView() const { return table_.get(); }
    BuyRubyListDataSource* getDataSource() const { return dataSource_.get(); }
    // The header's ruby count as drawn.
    const std::string& getRubyText() const;

  private:
    tide::RefPtr<BuyRubyListDataSource> dataSource_;
    tide::RefPtr<KKTableView> table_;  // also a child
    VERORLabel* rubyLabel_ = nullptr;  // a child
};
