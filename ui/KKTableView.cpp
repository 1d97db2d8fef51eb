#include "ui/KKTableView.h"

KKTableView* KKTableView::createKK(tide::TableViewDataSource* dataSource,
                                   const tide::Size& viewSize) {
    return createKK(dataSource, viewSize, nullptr);
}

KKTableView* KKTableView::createKK(tide::TableViewDataSource* dataSource,
                                   const tide::Size& viewSize, tide::Node* container) {
    return tide::createAutoreleased<KKTableView>(dataSource, viewSize, container);
}

bool KKTableView::onTouchBegan(const tide::Touch& touch) {
    // An invisible table claims nothing, and then tells nothing either.
    const bool claimed = tide::TableView::onTouchBegan(touch);
    if (claimed && listener_) listener_(touch.getLocation());
    return claimed;
}

void KKTableView::onTouchEnded(const tide::Touch& touch) {
    // Told before the delegate hears of the tap, so that it can read the point.
    if (listener_) listener_(touch.getLocation());
    tide::TableView::onTouchEnded(touch);
}
