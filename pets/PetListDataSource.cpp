/*
 * Builds every row once in init() and lends the rows to whichever cells the table shows. A tap is
 * resolved from touchPoint_, which must therefore be set before the table reports the touched
 * cell.
 */
#include "pets/PetListDataSource.h"

#include "engine/widgets/TableViewCell.h"
#include "pets/PetLine.h"
#include "pets/PetScreensLayout.h"

namespace L = PetScreensLayout;

PetListDataSource* PetListDataSource::create(petItemLineListener* listener) {
    return tide::createAutoreleased<PetListDataSource>(listener);
}

bool PetListDataSource::init(petItemLineListener* listener) {
    for (const auto& cards : L::kListCards) {
        PetLine* line = PetLine::create(cards[0], cards[1], listener);
        if (!line) return false;
        rows_.emplace_back(line);
    }
    return true;
}

tide::Size PetListDataSource::cellSizeForTable(tide::TableView*) {
    return tide::Size(L::kCellWidth, L::kCellHeight);
}

size_t PetListDataSource::numberOfCellsInTableView(tide::TableView*) {
    return rows_.size();
}

tide::TableViewCell* PetListDataSource::tableCellAtIndex(tide::TableView* table, size_t idx) {
    tide::TableViewCell* cell = table->dequeueCell();
    if (!cell) cell = tide::TableViewCell::create();
    // A reused cell may still hold another row. It is detached without cleanup, since rows_ keeps
    // the row for later.
    cell->removeChildByTag(L::kListCellTag, false);
    if (idx >= rows_.size()) return cell;
    PetLine* line = rows_[idx].get();
    // The row may still sit in another cell, and a node can have only one parent.
    if (line->getParent()) line->removeFromParentAndCleanup(false);
    line->setPosition(0, 0);
    cell->addChild(line, 0, L::kListCellTag);
    return cell;
}

void PetListDataSource::tableCellTouched(tide::TableView*, tide::TableViewCell* cell) {
    auto* line = dynamic_cast<PetLine*>(cell->getChildByTag(L::kListCellTag));
    if (!line) return;
    // Holds the row through the call, as the listener's answer may tear down the list.
    tide::RefPtr<PetLine> keep(line);
    line->onItemClicked(touchPoint_);
}

void PetListDataSource::dropListener() {
    for (const auto& row : rows_) row->dropListener();
}
