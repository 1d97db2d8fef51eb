#pragma once

#include <functional>

#include "ui/ModalLayer.h"

// What the ruby shop shows while the host charges: the loading animation
// over the shop, claiming every touch (a modal pop-up at -128, so no buy
// button below can be pressed again). It goes by itself after
// kTimeoutSeconds of game time, or at the back key, and then calls its
// give-up handler: the order stays in the ledger, and an answer that comes
// later still credits it.
class PurchaseWaitLayer : public ModalLayer {
  public:
    static constexpr float kTimeoutSeconds = 60;

    // `onGiveUp` runs once when the layer gives up waiting (time-out or back
    // key), after it has closed; not when it is closed by an answer.
    static PurchaseWaitLayer* create(std::function<void()> onGiveUp);
    bool init(std::function<void()> onGiveUp);
    void onBackKey() override;

  private:
    void giveUp();
    std::function<void()> onGiveUp_;
};
