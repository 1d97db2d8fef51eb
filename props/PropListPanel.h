#pragma once

#include "engine/core/Broadcasts.h"
#include "engine/core/Node.h"

class KKTableView;
class PropListDataSource;
class RandomPropItem;

// The menu's scrolling list of prop rows (PropListLayout.h gives its order
// and geometry) over the list background. While a large overlay (ruby shop,
// pet list, carrot shop) is up its table takes no touches, so nothing under
// the overlay scrolls or buys; it takes them again when the last one closes.
class PropListPanel : public tide::Node {
  public:
    static PropListPanel* create();
    bool init() override;
    ~PropListPanel() override;

    // Turns the table's touches on or off (off cancels a touch in progress).
    void setTableViewEnable(bool enabled);
    // The random row (before or after its draw), found among the panel's
    // rows whether or not it is on screen; null when there is none.
    RandomPropItem* getRandomPropItem() const;

    KKTableView* getTableView() const { return table_.get(); }
    PropListDataSource* getDataSource() const { return dataSource_.get(); }

  private:
    // Scrolls the table as little as needed to show the whole row.
    void revealRow(int index);
    void onOtherLayerShowing();
    void onOtherLayerDisposed();

    tide::RefPtr<PropListDataSource> dataSource_;
    tide::RefPtr<KKTableView> table_;  // also a child
    tide::Subscription showSubs_[3];
    tide::Subscription disposeSubs_[3];
};
