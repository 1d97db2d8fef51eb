#pragma once

#include "engine/services/FrameCache.h"
#include "ui/ModalLayer.h"

// What both shops are as overlays: the shops' sheet and the digits held
// while open, the screen's size, and the flag the overlay manager set when
// it opened the shop, cleared once, whether the shop closes itself or goes
// with its scene.
class ShopLayer : public ModalLayer {
  public:
    bool init() override;
    void onExit() override;

  protected:
    // Clears the flag the first time; closing paths call it before close().
    void releaseShowingFlag();

  private:
    virtual void clearShowingFlag() = 0;

    tide::FrameSheetUse sheet_;
    tide::FrameSheetUse digits_;
    bool flagReleased_ = false;
};
