#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <vector>

// The purchases the game has asked the host to charge and that are not yet
// answered. An answer is accepted only for an order started here and only
// once, so a repeated or made-up success cannot credit rubies. Nothing is
// stored: an order lives from AndroidHelper::buyRuby to its answer.
//
// Process-wide (getInstance). Game thread only.
class PurchaseOrders {
  public:
    static PurchaseOrders& getInstance();

    // Notes an order sent to the host.
    void start(const std::string& payCode, const std::string& orderId);
    // Ends the order `orderId` of `payCode`; false (nothing changes) when no
    // such order is open.
    bool finish(const std::string& payCode, const std::string& orderId);
    // Ends the oldest open order of `payCode` (failure and cancel answers
    // carry no order id); its id, or nullopt when none is open.
    std::optional<std::string> finishOldest(const std::string& payCode);

    size_t openCount() const { return open_.size(); }
    // Test hook: forgets every open order.
    void reset() { open_.clear(); }

  private:
    PurchaseOrders() = default;

    struct Order {
        std::string payCode;
        std::string orderId;
    };
    std::vector<Order> open_;
};
