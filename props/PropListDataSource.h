#pragma once

#include <vector>

#include "engine/base/Ref.h"
#include "engine/core/Broadcasts.h"
#include "engine/widgets/TableView.h"

class MenuItem;

// The prop panel's rows (PropListLayout.h gives their order) and the table's
// data source and delegate: every cell is a row, held as the cell's child;
// a tap on a cell is a tap on its row. Rows live as long as the data source,
// whether or not a cell shows them. The pet row is rebuilt whenever the
// chosen pet changes. The table borrows it: the panel keeps it and takes it
// off the table before it goes.
class PropListDataSource : public tide::Ref,
                           public tide::TableViewDataSource,
                           public tide::TableViewDelegate {
  public:
    static PropListDataSource* create() { return tide::createAutoreleased<PropListDataSource>(); }
    bool init();

    tide::Size cellSizeForTable(tide::TableView* table) override;
    tide::TableViewCell* tableCellAtIndex(tide::TableView* table, size_t idx) override;
    size_t numberOfCellsInTableView(tide::TableView* table) override;
    void tableCellTouched(tide::TableView* table, tide::TableViewCell* cell) override;

    // The rows in list order.
    const std::vector<tide::RefPtr<MenuItem>>& getRows() const { return rows_; }
    // The row at `index`, or null outside the list.
    MenuItem* getRow(size_t index) const;

    // Puts a new pet row for the chosen pet in the last place, and into the
    // cell that showed the old one.
    void updatePetMenuItem();

  private:
    // The row for the chosen pet, or the empty pet row.
    static MenuItem* makePetRow();

    std::vector<tide::RefPtr<MenuItem>> rows_;
    tide::Subscription petChanged_;
};
