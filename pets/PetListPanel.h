#pragma once

#include "engine/base/Ref.h"
#include "engine/core/Node.h"

class KKTableView;
class PetListDataSource;
class petItemLineListener;

// The pet list's panel: the list background and a table of pet rows, two
// cards a row. Owns its data source; the table borrows it and is taken off
// it when the panel goes. The listener (the pet list layer) is borrowed.
class PetListPanel : public tide::Node {
  public:
    static PetListPanel* create();
    ~PetListPanel() override;
    // Builds the background, the rows and the table; the rows call `listener`.
    bool initPanel(petItemLineListener* listener);

    KKTableView* getTableView() const { return table_.get(); }
    PetListDataSource* getDataSource() const { return dataSource_.get(); }

  private:
    tide::RefPtr<PetListDataSource> dataSource_;
    tide::RefPtr<KKTableView> table_;  // also a child
};
