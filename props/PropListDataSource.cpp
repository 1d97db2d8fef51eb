/*
 * Owns the panel's rows and lends them to whichever table cells are on show. init() builds them
 * all up front, tableCellAtIndex() moves a row into the cell the table asks for, and
 * tableCellTouched() finds the row in the cell by its tag and passes the tap on. A change of pet
 * swaps the last row in place, without reloading the table.
 */
#include "props/PropListDataSource.h"

#include "engine/base/Log.h"
#include "engine/core/Engine.h"
#include "pets/GamePetController.h"
#include "profile/GameEvents.h"
#include "props/EmptyPetMenuItem.h"
#include "props/EndMenuItem.h"
#include "props/PropItem.h"
#include "props/PropListLayout.h"
#include "props/RandomPropItem.h"
#include "props/TargetPetMenuItem.h"

namespace {

constexpr const char* kTag = "PropListDataSource";

}  // namespace

// The order must match PropListLayout::Row, by which rows are looked up and revealed, and the pet
// row must stay last, since updatePetMenuItem() replaces rows_.back().
bool PropListDataSource::init() {
    // Built in list order, so remembered selections are charged in it too.
    rows_ = {
        EndMenuItem::create(),
        PropItem::create(PropsData::getAimLineProp()),
        PropItem::create(PropsData::getFireBubbleProp()),
        PropItem::create(PropsData::getBigSallyProp()),
        PropItem::create(PropsData::getColorBubbleProp()),
        RandomPropItem::createRandomPropItem(),
        PropItem::create(PropsData::getReviveProp()),
        makePetRow(),
    };
    for (const auto& row : rows_) {
        if (!row) {
            TIDE_LOGE(kTag, "a prop panel row could not be made");
            return false;
        }
    }
    petChanged_ = tide::Engine::get().broadcasts().observe(
        GameEvents::kPetMenuItemChanged, [this](tide::Ref*) { updatePetMenuItem(); });
    return true;
}

tide::Size PropListDataSource::cellSizeForTable(tide::TableView*) {
    return tide::Size(PropListLayout::kCellWidth, PropListLayout::kCellHeight);
}

size_t PropListDataSource::numberOfCellsInTableView(tide::TableView*) {
    return rows_.size();
}

MenuItem* PropListDataSource::getRow(size_t index) const {
    return index < rows_.size() ? rows_[index].get() : nullptr;
}

tide::TableViewCell* PropListDataSource::tableCellAtIndex(tide::TableView* table, size_t idx) {
    tide::TableViewCell* cell = table->dequeueCell();
    if (!cell) cell = tide::TableViewCell::create();
    // Without clean-up: the rows live on (the random row's draw may be
    // under way) and go into other cells.
    cell->removeChildByTag(PropListLayout::kRowTag, false);
    MenuItem* row = getRow(idx);
    if (!row) return cell;
    // The row may still sit in another cell, and a node can have one parent at a time.
    if (row->getParent()) row->removeFromParentAndCleanup(false);
    cell->addChild(row, 0, PropListLayout::kRowTag);
    return cell;
}

void PropListDataSource::tableCellTouched(tide::TableView*, tide::TableViewCell* cell) {
    auto* row = dynamic_cast<MenuItem*>(cell->getChildByTag(PropListLayout::kRowTag));
    if (!row) return;
    // The row may replace itself (the pet row) or open a pop-up.
    tide::RefPtr<MenuItem> keep(row);
    row->onItemClicked();
}

MenuItem* PropListDataSource::makePetRow() {
    const int pet = GamePetController::createPetController()->getSelectPetType();
    // A negative type means no pet is chosen. A pet row that cannot be made also falls back to the
    // empty row.
    if (MenuItem* row = pet >= 0 ? TargetPetMenuItem::create(pet) : nullptr) return row;
    return EmptyPetMenuItem::create();
}

void PropListDataSource::updatePetMenuItem() {
    MenuItem* fresh = makePetRow();
    if (!fresh || rows_.empty()) return;
    // Holds the old row after its place in the list is overwritten, so its parent can still be
    // asked for.
    tide::RefPtr<MenuItem> old = rows_.back();
    rows_.back() = fresh;
    tide::Node* cell = old->getParent();
    // Not in a cell just now: the new row is put into one when the table next asks for this index.
    if (!cell) return;
    // With clean-up, unlike the moves between cells, because this row will not be shown again.
    old->removeFromParentAndCleanup(true);
    cell->addChild(fresh, 0, PropListLayout::kRowTag);
}
