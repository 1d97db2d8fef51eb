#pragma once

#include <vector>

#include "engine/base/Ref.h"
#include "engine/widgets/TableView.h"
#include "shop/BuyRubyItem.h"
#include "shop/IAPResponData.h"

// The ruby shop's rows: the six packs, cheapest first, each an IAPResponData
// with its pre-built BuyRubyItem. A row is moved into whichever cell the
// table asks for. Owned by its list panel, which outlives the table.
class BuyRubyListDataSource : public tide::Ref, public tide::TableViewDataSource {
  public:
    // `onPress` goes to every row's buy button.
    static BuyRubyListDataSource* create(BuyRubyItem::PressHandler onPress);
    bool init(BuyRubyItem::PressHandler onPress);

    tide::Size cellSizeForTable(tide::TableView* table) override;
    tide::TableViewCell* tableCellAtIndex(tide::TableView* table, size_t idx) override;
    size_t numberOfCellsInTableView(tide::TableView* table) override;

    const std::vector<tide::RefPtr<BuyRubyItem>>& getItems() const { return items_; }
    const std::vector<tide::RefPtr<IAPResponData>>& getProducts() const { return products_; }

  private:
    std::vector<tide::RefPtr<IAPResponData>> products_;
    std::vector<tide::RefPtr<BuyRubyItem>> items_;
};
