/*
 * Covers the shop while a purchase waits for its answer. The timer and the back key both end in
 * giveUp, which closes the layer and then runs the handler; a plain close() from outside leaves
 * the handler unrun.
 */
#include "shop/PurchaseWaitLayer.h"

#include "engine/base/Log.h"
#include "engine/core/actions/CompositeActions.h"
#include "engine/core/actions/InstantActions.h"
#include "engine/widgets/Menu.h"
#include "ui/LoadingLayer.h"

PurchaseWaitLayer* PurchaseWaitLayer::create(std::function<void()> onGiveUp) {
    return tide::createAutoreleased<PurchaseWaitLayer>(std::move(onGiveUp));
}

bool PurchaseWaitLayer::init(std::function<void()> onGiveUp) {
    if (!ModalLayer::init()) return false;
    onGiveUp_ = std::move(onGiveUp);
    // The loading overlay's look; the touches are this layer's own.
    if (LoadingLayer* loading = LoadingLayer::createLoadingLayer()) {
        loading->setTouchEnabled(false);
        addChild(loading);
    }
    runAction(tide::Sequence::create(
        {tide::DelayTime::create(kTimeoutSeconds), tide::CallFunc::create([this] {
             TIDE_LOGW("RubyShop",
                       "no answer from the host in %.0f s; the "
                       "order stays open",
                       static_cast<double>(kTimeoutSeconds));
             giveUp();
         })}));
    return true;
}

void PurchaseWaitLayer::onBackKey() {
    answer([this] { giveUp(); });
}

void PurchaseWaitLayer::giveUp() {
    if (isClosed()) return;
    // close() may drop the last other reference to the layer; this one keeps it alive until the
    // function returns.
    tide::RefPtr<PurchaseWaitLayer> keep(this);
    // Moved to a local, so the handler no longer depends on the layer's members and can't be run
    // again from them.
    std::function<void()> then = std::move(onGiveUp_);
    close();
    if (then) then();
}
