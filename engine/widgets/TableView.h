#pragma once

#include <vector>

#include "engine/core/FocusTargetProvider.h"
#include "engine/widgets/ScrollView.h"
#include "engine/widgets/TableViewCell.h"

namespace tide {

class TableView;

// Supplies a table's cells. Borrowed by the table: it must outlive the table
// or be taken off it (setDataSource(nullptr)).
class TableViewDataSource {
  public:
    virtual ~TableViewDataSource() = default;
    // Every cell's size; the table uses its height.
    virtual Size cellSizeForTable(TableView* table) = 0;
    // The cell to show at `idx`: one from table->dequeueCell() refilled, or a
    // new one. Return null only to leave the row empty (logged).
    virtual TableViewCell* tableCellAtIndex(TableView* table, size_t idx) = 0;
    virtual size_t numberOfCellsInTableView(TableView* table) = 0;
};

// Hears taps and highlights. Borrowed like the data source. The calls may
// remove the table or replace the scene (they come last in the handling of a
// touch, and the dispatcher keeps the table alive until they return).
class TableViewDelegate : public ScrollViewDelegate {
  public:
    // A tap: a single finger that began on the cell and ended inside the
    // view without travelling kTapSlop.
    virtual void tableCellTouched(TableView* table, TableViewCell* cell) = 0;
    // The finger came down on the cell (pressed look).
    virtual void tableCellHighlight(TableView* /*table*/, TableViewCell* /*cell*/) {}
    // The press ended: before a tap, and when the finger dragged, a second
    // finger came down or the touch was cancelled.
    virtual void tableCellUnhighlight(TableView* /*table*/, TableViewCell* /*cell*/) {}
    // The cell leaves the view and goes to the reuse queue.
    virtual void tableCellWillRecycle(TableView* /*table*/, TableViewCell* /*cell*/) {}
};

// A vertical scrolling list of equal cells from a data source. Only the cells
// that overlap the view exist (a partly shown cell counts); the others wait
// in a reuse queue that dequeueCell hands back. The container is as wide as
// the view and as high as all the cells.
//
// Fill order: BottomUp (the default) puts index 0 at the bottom of the
// content and the last index at its top; TopDown puts index 0 at the top.
// Either way the table first shows the top of its content.
//
// Touches (see ScrollView): a single finger that comes down on a cell
// highlights it; dragging, a second finger or a cancel unhighlights it; a
// tap reports it. Subclasses may override the touch handlers and call the base.
//
// The keyboard focus sees the rows shown in the view, when the table has a
// delegate to hear their taps (FocusTargetProvider); it does not scroll.
class TableView : public ScrollView, public FocusTargetProvider {
  public:
    enum class FillOrder { TopDown, BottomUp };

    // Lays out the cells at once (reloadData), showing the top of the content.
    static TableView* create(TableViewDataSource* dataSource, const Size& viewSize,
                             Node* container = nullptr);
    bool init(TableViewDataSource* dataSource, const Size& viewSize, Node* container = nullptr);

    TableViewDataSource* getDataSource() const { return dataSource_; }
    // Takes effect with the next reloadData.
    void setDataSource(TableViewDataSource* dataSource) { dataSource_ = dataSource; }
    TableViewDelegate* getDelegate() const { return tableDelegate_; }
    // Also the scroll delegate. Hides ScrollView::setDelegate.
    void setDelegate(TableViewDelegate* delegate);
    FillOrder getFillOrder() const { return fillOrder_; }
    // Lays the cells out again in the new order (keeping the offset).
    void setFillOrder(FillOrder order);

    // Asks the data source again for the count, the size and every cell in
    // view. Keeps the offset, brought back into bounds. Safe from a data
    // source call (it then runs when that layout pass ends).
    void reloadData();
    // A cell from the reuse queue (the caller takes it over), or null.
    TableViewCell* dequeueCell();
    // The cell shown for `idx`, or null when it is not in view.
    TableViewCell* cellAtIndex(size_t idx) const;
    // Asks the data source again for that one cell, when it is in view.
    void updateCellAtIndex(size_t idx);
    // The cell under a world point, or null.
    TableViewCell* cellAtWorldPoint(Vec2 worldPoint) const;
    // Where the cell of `idx` lies in the container.
    Rect cellRect(size_t idx) const;

    // Count as of the last reload.
    size_t getCellCount() const { return cellCount_; }
    // Indices of the cells in view, ascending.
    std::vector<size_t> shownIndices() const;
    size_t reuseQueueSize() const { return freed_.size(); }
    // The highlighted cell, or null.
    TableViewCell* getTouchedCell() const { return touchedCell_.get(); }

    bool onTouchBegan(const Touch& touch) override;
    void onTouchMoved(const Touch& touch) override;
    void onTouchEnded(const Touch& touch) override;
    void onTouchCancelled(const Touch& touch) override;

    void collectFocusTargets(std::vector<FocusTarget>& out) const override;
    const TouchDelegate* focusTouchHandler() const override { return this; }

  protected:
    void onScrolled() override;

  private:
    void updateCells();
    void recycle(const RefPtr<TableViewCell>& cell);
    // Unhighlights and forgets the touched cell.
    void dropTouchedCell();
    size_t slotOf(size_t idx) const;

    TableViewDataSource* dataSource_ = nullptr;
    TableViewDelegate* tableDelegate_ = nullptr;
    FillOrder fillOrder_ = FillOrder::BottomUp;
    size_t cellCount_ = 0;
    float cellHeight_ = 0;
    std::vector<RefPtr<TableViewCell>> used_;  // in view, ascending index
    std::vector<RefPtr<TableViewCell>> freed_;
    RefPtr<TableViewCell> touchedCell_;
    bool laidOut_ = false;
    bool updating_ = false;
    bool reloadPending_ = false;
};

}  // namespace tide
