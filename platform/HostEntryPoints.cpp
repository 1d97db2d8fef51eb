/*
 * Answers the host in two ways: the identifier getters copy one field of HostConfig::current() on
 * the calling thread, while the exit and the purchase answers become tasks for GameThreadQueue. A
 * purchase task first puts the answer to the PurchaseOrders ledger and stops there, with an error
 * in the log, when the ledger refuses it. Otherwise it logs the order and calls the matching
 * handler from the set that setPurchaseHandlers stored. That set is the state kept here, behind
 * its own mutex.
 */
#include "platform/HostEntryPoints.h"

#include <mutex>
#include <utility>

#include "engine/base/Log.h"
#include "platform/GameThreadQueue.h"
#include "platform/HostConfig.h"
#include "platform/PurchaseOrders.h"
#include "profile/GameGroup.h"

namespace {

constexpr const char* kTag = "HostEntry";

struct Handlers {
    std::mutex mutex;
    HostEntryPoints::PurchaseHandlers purchase;
};

Handlers& handlers() {
    static Handlers slot;
    return slot;
}

// Returns a copy so the lock is released before a handler runs. A handler called under the lock
// would deadlock if it replaced the handlers, because a thread cannot lock a std::mutex it already
// holds.
HostEntryPoints::PurchaseHandlers purchaseHandlers() {
    Handlers& slot = handlers();
    std::lock_guard<std::mutex> lock(slot.mutex);
    return slot.purchase;
}

}  // namespace

void HostEntryPoints::setPurchaseHandlers(PurchaseHandlers purchase) {
    Handlers& slot = handlers();
    std::lock_guard<std::mutex> lock(slot.mutex);
    slot.purchase = std::move(purchase);
}

void HostEntryPoints::resetForTests() {
    // Empty functions test false, so an accepted answer then takes the no-handler branch.
    setPurchaseHandlers({});
}

void HostEntryPoints::exitGame() {
    // Delivery stays at MayDrop, so an exit is also lost when kMaxPending tasks are already
    // waiting.
    GameThreadQueue::getInstance().post("exitGame",
                                        [] { GameGroup::createGameGroup()->doExitGame(); });
}

std::string HostEntryPoints::getTalkingGameAppId() {
    return HostConfig::current().talkingGameAppId;
}

std::string HostEntryPoints::getTalkingGameChannelId() {
    return HostConfig::current().channelId;
}

std::string HostEntryPoints::getMMAppId() {
    return HostConfig::current().billingAppId;
}

std::string HostEntryPoints::getMMAppKey() {
    return HostConfig::current().billingAppKey;
}

std::string HostEntryPoints::getMMMoreGameLink() {
    return HostConfig::current().moreGameLink;
}

// The strings are captured by value: from a host thread the task runs later, when the references
// may no longer be valid.
void HostEntryPoints::orderSuccess(const std::string& payCode, const std::string& orderId) {
    // MustRun: an answer may be money the player paid; it is never dropped.
    GameThreadQueue::getInstance().post(
        "orderSuccess",
        [payCode, orderId] {
            if (!PurchaseOrders::getInstance().finish(payCode, orderId)) {
                TIDE_LOGE(
                    kTag,
                    "orderSuccess for an order that is not open (payCode=%s, orderId=%s), ignored",
                    payCode.c_str(), orderId.c_str());
                return;
            }
            TIDE_LOGI(kTag, "orderSuccess payCode=%s orderId=%s", payCode.c_str(), orderId.c_str());
            // Looked up when the task runs, not when it was posted, so an answer that waited for
            // the game finds handlers installed in the meantime.
            auto handler = purchaseHandlers().success;
            if (!handler) {
                TIDE_LOGW(kTag, "no purchase handler: the success of %s goes no further",
                          orderId.c_str());
                return;
            }
            handler(payCode, orderId);
        },
        GameThreadQueue::Delivery::MustRun);
}

void HostEntryPoints::orderFailed(const std::string& payCode, int resultCode,
                                  const std::string& message) {
    GameThreadQueue::getInstance().post(
        "orderFailed",
        [payCode, resultCode, message] {
            // A failure brings no order id, so the ledger finds one from the pay code. The id is
            // used only in the log; the handler gets the pay code, result code and message.
            auto orderId = PurchaseOrders::getInstance().finishOldest(payCode);
            if (!orderId) {
                TIDE_LOGE(kTag, "orderFailed for pay code %s with no open order, ignored",
                          payCode.c_str());
                return;
            }
            TIDE_LOGI(kTag, "orderFailed payCode=%s orderId=%s code=%d msg=%s", payCode.c_str(),
                      orderId->c_str(), resultCode, message.c_str());
            auto handler = purchaseHandlers().failed;
            if (!handler) {
                TIDE_LOGW(kTag, "no purchase handler: the failure of %s goes no further",
                          orderId->c_str());
                return;
            }
            handler(payCode, resultCode, message);
        },
        GameThreadQueue::Delivery::MustRun);
}

void HostEntryPoints::orderCancel(const std::string& payCode) {
    GameThreadQueue::getInstance().post(
        "orderCancel",
        [payCode] {
            auto orderId = PurchaseOrders::getInstance().finishOldest(payCode, true);
            if (!orderId) {
                TIDE_LOGE(kTag, "orderCancel for pay code %s with no open order, ignored",
                          payCode.c_str());
                return;
            }
            TIDE_LOGI(kTag, "orderCancel payCode=%s orderId=%s", payCode.c_str(), orderId->c_str());
            auto handler = purchaseHandlers().cancel;
            if (!handler) {
                TIDE_LOGW(kTag, "no purchase handler: the cancel of %s goes no further",
                          orderId->c_str());
                return;
            }
            handler(payCode);
        },
        GameThreadQueue::Delivery::MustRun);
}
