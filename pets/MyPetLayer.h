#pragma once

#include "pets/PetLine.h"
#include "ui/ModalLayer.h"

namespace tide {
class Ref;
}
class PetListPanel;

// The pet list: a large overlay with the table of pet cards, a close button
// and a summon button. Modal (see ModalLayer); its table scrolls and takes
// taps. A tapped card opens the owned pet's detail, or the locked pet's
// detail over the list; the placeholder card does nothing. The back key
// closes it. However it leaves (closed, replaced by a second list, its scene
// gone) it clears the pet-list-showing flag and posts "EVENT_DISPOSE_PET_LIST"
// once, so the panels under it take touches again.
class MyPetLayer : public ModalLayer, public petItemLineListener {
  public:
    static MyPetLayer* createLayer();
    bool init() override;
    void onExit() override;
    void onBackKey() override;

    void petItemLineClickCall(PetItem* item) override;
    void closeBtnCall();

    PetListPanel* getPanel() const { return panel_; }

  private:
    void onButton(tide::Ref* sender);
    void releaseShowingFlag();

    PetListPanel* panel_ = nullptr;
    bool flagReleased_ = false;
};
