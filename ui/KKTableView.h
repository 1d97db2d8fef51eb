#pragma once

#include "engine/widgets/TableView.h"

// The game's table view: the engine's, plus it remembers where each touch
// began and ended (the round data's table touch point), so that screens whose
// rows hold several items can tell which item was tapped.
class KKTableView : public tide::TableView {
  public:
    static KKTableView* createKK(tide::TableViewDataSource* dataSource, const tide::Size& viewSize);
    static KKTableView* createKK(tide::TableViewDataSource* dataSource, const tide::Size& viewSize,
                                 tide::Node* container);

    bool onTouchBegan(const tide::Touch& touch) override;
    void onTouchEnded(const tide::Touch& touch) override;
};
