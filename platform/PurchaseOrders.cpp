#include "platform/PurchaseOrders.h"

#include <algorithm>

PurchaseOrders& PurchaseOrders::getInstance() {
    static PurchaseOrders instance;
    return instance;
}

void PurchaseOrders::start(const std::string& payCode, const std::string& orderId) {
    open_.push_back({payCode, orderId});
}

bool PurchaseOrders::finish(const std::string& payCode, const std::string& orderId) {
    auto it = std::find_if(open_.begin(), open_.end(), [&](const Order& order) {
        return order.payCode == payCode && order.orderId == orderId;
    });
    if (it == open_.end()) return false;
    open_.erase(it);
    return true;
}

std::optional<std::string> PurchaseOrders::finishOldest(const std::string& payCode) {
    auto it = std::find_if(open_.begin(), open_.end(),
                           [&](const Order& order) { return order.payCode == payCode; });
    if (it == open_.end()) return std::nullopt;
    std::string orderId = it->orderId;
    open_.erase(it);
    return orderId;
}
