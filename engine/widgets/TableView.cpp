/*
 * Keeps a scrolling list filled with just the cells that overlap its view, and turns touches on
 * them into highlight and tap calls. Scrolling and reloading both lead to updateCells, which works
 * out the visible range, recycles the cells outside it into freed_ and asks the data source for
 * the missing ones, which may come back out of freed_ through dequeueCell. While that pass runs,
 * updating_ blocks a nested one, and a reload is put off until the pass is over. Rows are placed
 * by slots counted from the bottom of the container, and slotOf translates between slots and
 * indices for both fill orders.
 */
#include "engine/widgets/TableView.h"

#include <algorithm>
#include <cmath>

#include "engine/base/Log.h"
#include "engine/widgets/TouchHitTest.h"

namespace tide {
namespace {

constexpr const char* kTag = "TABLE";
// A cell must overlap the view by more than this to count as shown, so that
// rounding never makes a sliver of a row.
constexpr float kOverlapEpsilon = 1e-3f;

}  // namespace

TableView* TableView::create(TableViewDataSource* dataSource, const Size& viewSize,
                             Node* container) {
    return createAutoreleased<TableView>(dataSource, viewSize, container);
}

bool TableView::init(TableViewDataSource* dataSource, const Size& viewSize, Node* container) {
    if (!ScrollView::init(viewSize, container)) return false;
    setDirection(Direction::Vertical);
    // Must be set before reloadData, which asks it for the count and the cell height.
    dataSource_ = dataSource;
    reloadData();
    return true;
}

// The same object is stored twice: here for the cell calls, and in ScrollView for the scroll
// calls.
void TableView::setDelegate(TableViewDelegate* delegate) {
    tableDelegate_ = delegate;
    ScrollView::setDelegate(delegate);
}

void TableView::setFillOrder(FillOrder order) {
    if (fillOrder_ == order) return;
    fillOrder_ = order;
    if (laidOut_) reloadData();
}

// idx must be below cellCount_, or the TopDown subtraction wraps around. With 10 cells in TopDown
// order, index 0 gets slot 9, and slot 9 gives back index 0.
size_t TableView::slotOf(size_t idx) const {
    // Slots count cells from the bottom of the container; the map is its own inverse.
    return fillOrder_ == FillOrder::BottomUp ? idx : cellCount_ - 1 - idx;
}

Rect TableView::cellRect(size_t idx) const {
    if (idx >= cellCount_) return Rect();
    return Rect(0, static_cast<float>(slotOf(idx)) * cellHeight_, getViewSize().width, cellHeight_);
}

TableViewCell* TableView::cellAtIndex(size_t idx) const {
    for (const auto& cell : used_)
        if (cell->getIdx() == idx) return cell.get();
    return nullptr;
}

std::vector<size_t> TableView::shownIndices() const {
    std::vector<size_t> out;
    for (const auto& cell : used_) out.push_back(cell->getIdx());
    return out;
}

TableViewCell* TableView::cellAtWorldPoint(Vec2 worldPoint) const {
    if (cellCount_ == 0 || !isPointInView(worldPoint)) return nullptr;
    const Vec2 local = getContainer()->convertToNodeSpace(worldPoint);
    const float height = static_cast<float>(cellCount_) * cellHeight_;
    if (local.y < 0 || local.y >= height || local.x < 0 || local.x > getViewSize().width)
        return nullptr;
    // The division can round up to cellCount_ for a point just below the top edge, so the slot is
    // capped at the last one.
    const size_t slot = std::min(cellCount_ - 1, static_cast<size_t>(local.y / cellHeight_));
    return cellAtIndex(slotOf(slot));
}

TableViewCell* TableView::dequeueCell() {
    if (freed_.empty()) return nullptr;
    // Oldest first. The local reference keeps the cell alive while the queue drops its own.
    RefPtr<TableViewCell> cell = freed_.front();
    freed_.erase(freed_.begin());
    // The queue held the only reference: hand it over like a new cell.
    cell->retain();
    cell->autorelease();
    return cell.get();
}

// The order matters: the touched cell is unhighlighted and the delegate told while the cell still
// has its index and its place in the container. reset() then clears the index, and only after that
// does the cell join the reuse queue.
void TableView::recycle(const RefPtr<TableViewCell>& cell) {
    if (cell == touchedCell_) dropTouchedCell();
    if (tableDelegate_) tableDelegate_->tableCellWillRecycle(this, cell.get());
    used_.erase(std::remove(used_.begin(), used_.end(), cell), used_.end());
    cell->reset();
    if (cell->getParent() == getContainer()) getContainer()->removeChild(cell.get(), true);
    freed_.push_back(cell);
}

// The member is cleared before the delegate is called, so a call back into the table finds no
// touched cell and cannot unhighlight it twice.
void TableView::dropTouchedCell() {
    RefPtr<TableViewCell> cell = touchedCell_;
    touchedCell_ = nullptr;
    if (cell && tableDelegate_) tableDelegate_->tableCellUnhighlight(this, cell.get());
}

void TableView::reloadData() {
    if (updating_) {
        reloadPending_ = true;
        return;
    }
    dropTouchedCell();
    // A copy, because recycle erases from used_ while the loop runs.
    const std::vector<RefPtr<TableViewCell>> shown = used_;
    for (const auto& cell : shown) recycle(cell);

    cellCount_ = dataSource_ ? dataSource_->numberOfCellsInTableView(this) : 0;
    // A count above 0 implies a data source, so it is not tested again; an empty table is never
    // asked for a size.
    cellHeight_ = cellCount_ > 0 ? dataSource_->cellSizeForTable(this).height : 0;
    // Written as a negation so that a NaN height is refused along with zero and negative ones.
    if (cellCount_ > 0 && !(cellHeight_ > 0)) {
        TIDE_LOGE(kTag, "cell height %f is not positive; the table stays empty",
                  static_cast<double>(cellHeight_));
        cellCount_ = 0;
        cellHeight_ = 0;
    }
    setContainerSize(Size(getViewSize().width, static_cast<float>(cellCount_) * cellHeight_));

    Vec2 offset = getContentOffset();
    if (!laidOut_) {
        offset = Vec2(0, minContentOffset().y);  // the top of the content at the top of the view
    } else if (!isDragging()) {
        // The new content may be shorter, so the old offset is brought back into bounds. During a
        // drag the offset is left as the finger has it.
        stopGliding();
        offset = clampOffset(offset);
    }
    laidOut_ = true;
    applyOffset(offset);  // lays out the cells through onScrolled
}

void TableView::updateCellAtIndex(size_t idx) {
    if (idx >= cellCount_ || updating_) return;
    // Once the old cell is out of used_, updateCells finds the row vacant and asks the data source
    // for it again. The temporary RefPtr holds the cell while recycle removes it from its lists.
    if (TableViewCell* cell = cellAtIndex(idx)) recycle(RefPtr<TableViewCell>(cell));
    updateCells();
}

void TableView::onScrolled() {
    updateCells();
}

void TableView::updateCells() {
    if (updating_) return;
    updating_ = true;

    // The container rows in view, from the bottom of the view to its top.
    size_t first = 1, last = 0;  // empty
    if (cellCount_ > 0 && cellHeight_ > 0) {
        const float scale = getContainer()->getScaleY() > 0 ? getContainer()->getScaleY() : 1;
        const float bottom = -getContentOffset().y / scale;
        const float top = bottom + getViewSize().height / scale;
        // With cells 100 high, a view 250 high and an offset of -120 at scale 1, the view spans
        // 120 to 370: lo is 1, hi is 3, and three slots are shown. A top at exactly 300 gives hi
        // 2, so a row that merely touches the edge is left out.
        const float lo = std::floor((bottom + kOverlapEpsilon) / cellHeight_);
        const float hi = std::ceil((top - kOverlapEpsilon) / cellHeight_) - 1;
        const float maxSlot = static_cast<float>(cellCount_ - 1);
        if (hi >= 0 && lo <= maxSlot && lo <= hi) {
            const size_t slotLo = static_cast<size_t>(std::max(0.0f, lo));
            const size_t slotHi = static_cast<size_t>(std::min(maxSlot, hi));
            // TopDown reverses the order: of 10 cells, slots 1 to 3 are indices 8 down to 6, so
            // the ends are sorted again.
            first = std::min(slotOf(slotLo), slotOf(slotHi));
            last = std::max(slotOf(slotLo), slotOf(slotHi));
        }
    }
    auto wanted = [&](size_t idx) { return first <= last && idx >= first && idx <= last; };

    // Out of view first, so that the data source can reuse those cells now.
    const std::vector<RefPtr<TableViewCell>> shown = used_;
    for (const auto& cell : shown)
        if (!wanted(cell->getIdx())) recycle(cell);

    // dataSource_ is tested on each pass because the data source may take itself off the table
    // during its own call.
    for (size_t idx = first; first <= last && idx <= last && dataSource_; ++idx) {
        if (cellAtIndex(idx)) continue;
        RefPtr<TableViewCell> cell = dataSource_->tableCellAtIndex(this, idx);
        if (!cell) {
            TIDE_LOGW(kTag, "no cell for row %zu; it stays empty", idx);
            continue;
        }
        // A cell can stand in one row only, and one that has another parent is not taken away from
        // it.
        if (std::find(used_.begin(), used_.end(), cell) != used_.end() ||
            (cell->getParent() && cell->getParent() != getContainer())) {
            TIDE_LOGE(kTag, "the cell for row %zu is already in use; row left empty", idx);
            continue;
        }
        // Handed out without dequeueCell: it leaves the queue all the same.
        freed_.erase(std::remove(freed_.begin(), freed_.end(), cell), freed_.end());
        cell->setIdx(idx);
        cell->setAnchorPoint(Vec2(0, 0));
        cell->setPosition(cellRect(idx).origin);
        if (!cell->getParent()) getContainer()->addChild(cell.get());
        // Inserting by index keeps used_ ascending, also when scrolling adds rows in front of the
        // existing ones; shownIndices relies on that.
        used_.insert(
            std::upper_bound(used_.begin(), used_.end(), cell,
                             [](const RefPtr<TableViewCell>& a, const RefPtr<TableViewCell>& b) {
                                 return a->getIdx() < b->getIdx();
                             }),
            cell);
    }

    // Cleared before the postponed reload, which would otherwise just postpone itself again.
    updating_ = false;
    if (reloadPending_) {
        reloadPending_ = false;
        reloadData();
    }
}

// ---- Touches ----

void TableView::collectFocusTargets(std::vector<FocusTarget>& out) const {
    if (!tableDelegate_ || !isRunning() || !isTouchEnabled() || !isShownInTree(this)) return;
    const Size view = getViewSize();
    const Rect viewRect = nodeToWorldTransform().applyToRect(Rect(0, 0, view.width, view.height));
    const AffineTransform containerToWorld = getContainer()->nodeToWorldTransform();
    for (const auto& cell : used_) {
        if (cell->getIdx() == TableViewCell::kNoIndex) continue;
        const Rect row = containerToWorld.applyToRect(cellRect(cell->getIdx()));
        // Only the part in view can be tapped.
        const float x0 = std::max(row.minX(), viewRect.minX());
        const float x1 = std::min(row.maxX(), viewRect.maxX());
        const float y0 = std::max(row.minY(), viewRect.minY());
        const float y1 = std::min(row.maxY(), viewRect.maxY());
        // Slivers less than one world unit wide or high are no targets.
        if (x1 - x0 < 1 || y1 - y0 < 1) continue;
        const Rect shown(x0, y0, x1 - x0, y1 - y0);
        out.push_back({cell.get(), shown, Vec2(shown.midX(), shown.midY())});
    }
}

bool TableView::onTouchBegan(const Touch& touch) {
    if (!ScrollView::onTouchBegan(touch)) return false;
    if (getTouchCount() == 1) {
        if (TableViewCell* cell = cellAtWorldPoint(touch.location)) {
            touchedCell_ = cell;
            if (tableDelegate_) tableDelegate_->tableCellHighlight(this, cell);
        }
    } else {
        // A second finger: no tap can come of this touch any more.
        dropTouchedCell();
    }
    return true;
}

void TableView::onTouchMoved(const Touch& touch) {
    ScrollView::onTouchMoved(touch);
    // Forgetting the cell here also rules out a tap, even if the finger returns to where it
    // started.
    if (touchedCell_ && isTouchMoved()) dropTouchedCell();
}

void TableView::onTouchEnded(const Touch& touch) {
    if (!isDragging() || touch.id != dragTouchId()) {
        ScrollView::onTouchEnded(touch);
        return;
    }
    RefPtr<TableViewCell> cell = touchedCell_;
    // Judged before the base class handles the end of the touch, so nothing it does can change the
    // verdict.
    const bool tap = cell && !isTouchMoved() &&
                     touch.location.distance(touch.startLocation) < kTapSlop &&
                     isPointInView(touch.location) && cell->getIdx() != TableViewCell::kNoIndex;
    touchedCell_ = nullptr;
    ScrollView::onTouchEnded(touch);
    if (!cell || !tableDelegate_) return;
    // Last: the delegate may remove the table or replace the scene.
    RefPtr<TableView> keep(this);
    // The unhighlight call may replace or remove the delegate; the tap is then dropped instead of
    // going to an object that is no longer attached.
    TableViewDelegate* delegate = tableDelegate_;
    delegate->tableCellUnhighlight(this, cell.get());
    if (tap && tableDelegate_ == delegate) delegate->tableCellTouched(this, cell.get());
}

void TableView::onTouchCancelled(const Touch& touch) {
    // Done before the base class sees the cancel, while dragTouchId() can still be compared with
    // this touch.
    if (touchedCell_ && touch.id == dragTouchId()) dropTouchedCell();
    ScrollView::onTouchCancelled(touch);
}

}  // namespace tide
