#pragma once

#include <vector>

#include "engine/base/Ref.h"
#include "engine/widgets/TableView.h"

class PetLine;
class petItemLineListener;

// The pet list's rows (built once, PetScreensLayout::kListCards) and its
// table's data source and delegate: every cell shows one row; a tap on a cell
// is resolved by its row from the last point the table recorded.
class PetListDataSource : public tide::Ref,
                          public tide::TableViewDataSource,
                          public tide::TableViewDelegate {
  public:
    static PetListDataSource* create(petItemLineListener* listener);
    bool init(petItemLineListener* listener);

    tide::Size cellSizeForTable(tide::TableView* table) override;
    tide::TableViewCell* tableCellAtIndex(tide::TableView* table, size_t idx) override;
    size_t numberOfCellsInTableView(tide::TableView* table) override;
    void tableCellTouched(tide::TableView* table, tide::TableViewCell* cell) override;

    // Where the table's last touch began or ended (screen coordinates).
    void setTouchPoint(tide::Vec2 point) { touchPoint_ = point; }
    const std::vector<tide::RefPtr<PetLine>>& getRows() const { return rows_; }
    // Every row forgets its listener (the pet list is going).
    void dropListener();

  private:
    std::vector<tide::RefPtr<PetLine>> rows_;
    tide::Vec2 touchPoint_;
};
