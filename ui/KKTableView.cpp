#include "ui/KKTableView.h"

#include "round/GameData.h"

KKTableView* KKTableView::createKK(tide::TableViewDataSource* dataSource,
                                   const tide::Size& viewSize) {
    return createKK(dataSource, viewSize, nullptr);
}

KKTableView* KKTableView::createKK(tide::TableViewDataSource* dataSource,
                                   const tide::Size& viewSize, tide::Node* container) {
    return tide::createAutoreleased<KKTableView>(dataSource, viewSize, container);
}

bool KKTableView::onTouchBegan(const tide::Touch& touch) {
    // An invisible table claims nothing, and then records nothing either.
    const bool claimed = tide::TableView::onTouchBegan(touch);
    if (claimed) GameData::createGameData()->setTableTouchPoint(touch.getLocation());
    return claimed;
}

void KKTableView::onTouchEnded(const tide::Touch& touch) {
    GameData::createGameData()->setTableTouchPoint(touch.getLocation());
    tide::TableView::onTouchEnded(touch);
}
