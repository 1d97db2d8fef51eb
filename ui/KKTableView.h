#pragma once

#include <functional>

#include "engine/widgets/TableView.h"

// The game's table view: the engine's, plus it tells where each touch it
// claims began and ended, so that screens whose rows hold several items can
// tell which item was tapped. Where the point goes is the caller's business
// (the pet list keeps it as the round data's table touch point).
class KKTableView : public tide::TableView {
  public:
    // Called with the touch's location when a touch the table claims begins
    // and when it ends; may be empty (then nobody is told).
    using TouchPointListener = std::function<void(tide::Vec2)>;

    static KKTableView* createKK(tide::TableViewDataSource* dataSource, const tide::Size& viewSize);
    static KKTableView* createKK(tide::TableViewDataSource* dataSource, const tide::Size& viewSize,
                                 tide::Node* container);

    void setTouchPointListener(TouchPointListener listener) { listener_ = std::move(listener); }

    bool onTouchBegan(const tide::Touch& touch) override;
    void onTouchEnded(const tide::Touch& touch) override;

  private:
    TouchPointListener listener_;
};
