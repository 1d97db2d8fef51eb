#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "engine/services/SettingsStore.h"

// The ledger of ruby purchases, kept in the engine's settings store so that
// an order outlives the process: every order the game asked the host to
// charge, with its pay code, the time it was made and its state.
//
//   pending    recorded and made durable before the host is asked to charge
//   paid       the host said it succeeded; the rubies are not credited yet
//   failed / cancelled   the host said so (those answers carry no order id:
//              they close the oldest pending order of their pay code)
//   done       credited, once; nothing moves it any more
//
// A success is accepted for an order of the same pay code that is not done
// and not already paid: a replayed, forged or mismatched answer changes
// nothing. Failed and cancelled orders still take a later success, because
// the answer that closed them named no order and may have been another's.
// Crediting (credit) writes the rubies and "done" in one commit, so a game
// killed at any moment has credited an order fully or not at all; orders
// left paid by such a kill are credited at the next start.
//
// Process-wide (getInstance); the orders themselves live in the running
// engine's store, so a new engine on the same file sees them again. Game
// thread only; everything logs under "PurchaseOrders" and returns a flag.
class PurchaseOrders {
  public:
    enum class State { Pending, Paid, Failed, Cancelled, Done };
    struct Order {
        std::string orderId;
        std::string payCode;
        int64_t time = 0;  // seconds since 1970 (the engine's clock)
        State state = State::Pending;
    };
    // Closed orders kept so that a replayed answer is recognised as one; the
    // oldest go first. Open ones are never dropped.
    static constexpr size_t kMaxClosedKept = 64;

    static PurchaseOrders& getInstance();

    // A new order id in OrderIdUtil's form, its filler digits from the
    // ledger's own counter, and unlike every id the ledger holds.
    std::string createOrderId();

    // Records a pending order and flushes the store. False, recording
    // nothing, without a running engine, for an empty pay code or id, for an
    // id the ledger holds already, or when the store refused the write: the
    // host must not then be asked to charge.
    bool start(const std::string& payCode, const std::string& orderId);

    // The host's success: moves the order to paid (flushed). False, nothing
    // changed, when no such order of that pay code can take a success.
    bool finish(const std::string& payCode, const std::string& orderId);
    // The host's failure or cancel: the oldest pending order of `payCode` is
    // closed as failed or cancelled (flushed); its id, or nullopt when none
    // is pending.
    std::optional<std::string> finishOldest(const std::string& payCode, bool cancelled = false);

    // Credits an order that is not done and has this pay code: `write` adds
    // the rubies to `batch`, and the order's "done" joins it in the same
    // commit. False, nothing written, for any other order or when the commit
    // failed (the order then stays as it was, to be credited later).
    bool credit(const std::string& payCode, const std::string& orderId,
                const std::function<void(tide::SettingsStore::Batch& batch)>& write);

    // The orders as stored, oldest first.
    std::vector<Order> orders() const;
    std::optional<Order> find(const std::string& orderId) const;
    // Orders waiting for the host's answer.
    size_t openCount() const;
    // Orders the host approved that are not credited yet (a kill between).
    std::vector<Order> paidOrders() const;

    // What this process credited: orders and, through noteCredited, rubies.
    int creditedCount() const { return creditedCount_; }
    int creditedRubies() const { return creditedRubies_; }
    void noteCreditedRubies(int rubies) { creditedRubies_ += rubies; }

    static const char* stateName(State state);

    // Test hook: forgets this process's counts (the orders stay in the store).
    void reset() {
        creditedCount_ = 0;
        creditedRubies_ = 0;
    }

  private:
    PurchaseOrders() = default;

    int creditedCount_ = 0;
    int creditedRubies_ = 0;
};
