/*
 * Keeps the purchase ledger as one JSON text under a single key of the engine's settings store.
 * Operations on orders hold no list between calls: they fetch the store, parse the whole ledger
 * into a local vector and work on that, and those that change an order write the full text back in
 * one commit. An order is recorded by start, moved to paid by finish and closed by credit, while
 * finishOldest serves answers that name no order. Position in the vector is age, because new
 * orders are appended at the end; trimming and finishOldest both rely on that.
 */
#include "platform/PurchaseOrders.h"

#include <algorithm>
#include <nlohmann/json.hpp>

#include "engine/base/Log.h"
#include "engine/core/Engine.h"
#include "platform/OrderIdUtil.h"
#include "profile/StoredKeys.h"

namespace {

constexpr const char* kTag = "PurchaseOrders";
// Redraws of the random part before giving up on an unused id; each draw
// collides only with ids of the same second, so one is almost always enough.
constexpr int kIdAttempts = 64;

using Order = PurchaseOrders::Order;
using State = PurchaseOrders::State;

// These words are what ledgerText stores and parseLedger reads back through stateFromName.
// Changing one makes orders already stored under the old word unknown, and parseLedger skips
// those; a new State needs its entry here too.
constexpr struct {
    State state;
    const char* name;
} kStateNames[] = {
    {State::Pending, "pending"},     {State::Paid, "paid"}, {State::Failed, "failed"},
    {State::Cancelled, "cancelled"}, {State::Done, "done"},
};

std::optional<State> stateFromName(const std::string& name) {
    for (const auto& entry : kStateNames)
        if (name == entry.name) return entry.state;
    return std::nullopt;
}

// Looks the engine up on every call instead of keeping a pointer, since a later engine brings its
// own store. Callers must test for null and take their own path without an engine; `operation`
// only names the caller in the log.
tide::SettingsStore* store(const char* operation) {
    if (tide::Engine* engine = tide::Engine::current()) return &engine->settings();
    TIDE_LOGE(kTag, "%s: no engine running", operation);
    return nullptr;
}

// `damaged` is set only when the text as a whole is not a JSON array. A single bad entry is
// skipped without setting it, so the other orders still load; as writers store the parsed list,
// the skipped entry is absent from the next text written.
std::vector<Order> parseLedger(const std::string& text, bool& damaged) {
    std::vector<Order> orders;
    damaged = false;
    // No text means no orders yet, which must not count as damage: the parser would reject empty
    // input.
    if (text.empty()) return orders;
    // With exceptions turned off, malformed text gives a discarded value. That is not an array
    // either, so the next test catches both broken JSON and valid JSON of the wrong shape.
    const nlohmann::json root = nlohmann::json::parse(text, nullptr, false);
    if (!root.is_array()) {
        damaged = true;
        return orders;
    }
    for (const nlohmann::json& item : root) {
        if (!item.is_object()) continue;
        Order order;
        const auto id = item.find("id");
        const auto pay = item.find("payCode");
        const auto time = item.find("time");
        const auto state = item.find("state");
        // The end() tests come before the type tests because an end iterator must not be
        // dereferenced.
        if (id == item.end() || !id->is_string() || pay == item.end() || !pay->is_string() ||
            state == item.end() || !state->is_string())
            continue;
        const std::optional<State> known = stateFromName(state->get<std::string>());
        if (!known) continue;
        order.orderId = id->get<std::string>();
        order.payCode = pay->get<std::string>();
        // The time is optional: when missing or not an integer it stays 0 and the order is still
        // kept.
        if (time != item.end() && time->is_number_integer()) order.time = time->get<int64_t>();
        order.state = *known;
        orders.push_back(std::move(order));
    }
    return orders;
}

std::string ledgerText(const std::vector<Order>& orders) {
    // ordered_json keeps the keys in the order they are added, so the same orders give the same
    // text.
    nlohmann::ordered_json root = nlohmann::ordered_json::array();
    for (const Order& order : orders) {
        nlohmann::ordered_json item;
        item["id"] = order.orderId;
        item["payCode"] = order.payCode;
        item["time"] = order.time;
        item["state"] = PurchaseOrders::stateName(order.state);
        root.push_back(std::move(item));
    }
    // Writes compact text without indentation. The replace handler turns invalid UTF-8 in an id or
    // pay code into U+FFFD, where the default handler would throw.
    return root.dump(-1, ' ', false, nlohmann::ordered_json::error_handler_t::replace);
}

// Reading can also write: a damaged ledger is moved to its second key here, so even the const
// queries may change the store. The copy is set before the original is removed, and the caller
// goes on with an empty list.
std::vector<Order> readLedger(tide::SettingsStore& settings) {
    const std::string text = settings.getStringForKey(StoredKeys::kPurchaseLedger, "");
    bool damaged = false;
    std::vector<Order> orders = parseLedger(text, damaged);
    if (damaged) {
        // Kept aside, never overwritten: someone may still read the orders out.
        TIDE_LOGE(kTag, "the stored ledger is unreadable; kept aside under %s",
                  StoredKeys::kPurchaseLedgerDamaged);
        settings.setStringForKey(StoredKeys::kPurchaseLedgerDamaged, text);
        settings.removeValueForKey(StoredKeys::kPurchaseLedger);
        settings.flush();
    }
    return orders;
}

// Paid counts as open because its rubies are still owed; trimming it would lose the purchase.
// Failed, Cancelled and Done are closed.
bool isOpen(State state) {
    return state == State::Pending || state == State::Paid;
}

// Drops the oldest closed orders beyond the limit; open ones always stay.
void trim(std::vector<Order>& orders) {
    size_t closed = 0;
    for (const Order& order : orders)
        if (!isOpen(order.state)) ++closed;
    // Walks from the oldest end and stops once the limit is met. With 66 closed orders and a limit
    // of 64, the first two closed ones go, and open orders between them are stepped over.
    for (auto it = orders.begin(); it != orders.end() && closed > PurchaseOrders::kMaxClosedKept;) {
        if (isOpen(it->state)) {
            ++it;
            continue;
        }
        // erase returns the element after the removed one, so the iterator is not advanced here.
        it = orders.erase(it);
        --closed;
    }
}

// Writes the ledger as one value and makes it durable.
bool storeLedger(tide::SettingsStore& settings, std::vector<Order> orders, const char* what) {
    trim(orders);
    const std::string text = ledgerText(orders);
    const bool stored = settings.commitBatch([&](tide::SettingsStore::Batch& batch) {
        batch.setStringForKey(StoredKeys::kPurchaseLedger, text);
        return true;
    });
    if (!stored) TIDE_LOGE(kTag, "%s: the ledger could not be stored", what);
    return stored;
}

}  // namespace

PurchaseOrders& PurchaseOrders::getInstance() {
    static PurchaseOrders instance;
    return instance;
}

// A value outside the table reads as "pending", so the result is never null and can go straight
// into a log format or the ledger.
const char* PurchaseOrders::stateName(State state) {
    for (const auto& entry : kStateNames)
        if (entry.state == state) return entry.name;
    return "pending";
}

// Only reads the counter, so asking twice without a start in between uses the same serial: with 7
// stored, both calls use 8, and start then stores 8.
std::string PurchaseOrders::createOrderId() {
    tide::SettingsStore* settings = store("createOrderId");
    // Without a store there is neither a counter nor a ledger to compare with, so the id comes
    // from OrderIdUtil alone.
    if (!settings) return OrderIdUtil::getInstance()->createOrderId();
    const std::vector<Order> known = readLedger(*settings);
    // Kept with the ledger, so that ids stay apart across restarts too; it is
    // stored with the order that uses it (start).
    const int serial = settings->getIntegerForKey(StoredKeys::kPurchaseSerial, 0) + 1;
    std::string id;
    for (int attempt = 0; attempt < kIdAttempts; ++attempt) {
        // The serial stays the same across attempts; only what OrderIdUtil draws itself can make
        // the next id differ.
        id = OrderIdUtil::getInstance()->createOrderId(static_cast<uint64_t>(serial));
        const bool used = std::any_of(known.begin(), known.end(),
                                      [&](const Order& order) { return order.orderId == id; });
        if (!used) return id;
    }
    TIDE_LOGW(kTag, "no unused order id after %d draws; %s may be refused", kIdAttempts,
              id.c_str());
    // The last id is returned although it is taken; start compares again and refuses it, so the
    // duplicate never reaches the ledger.
    return id;
}

bool PurchaseOrders::start(const std::string& payCode, const std::string& orderId) {
    tide::SettingsStore* settings = store("start");
    if (!settings) return false;
    if (payCode.empty() || orderId.empty()) {
        TIDE_LOGE(kTag, "an order needs a pay code and an id (payCode=%s, orderId=%s)",
                  payCode.c_str(), orderId.c_str());
        return false;
    }
    std::vector<Order> orders = readLedger(*settings);
    // Closed orders count as well: finish and credit look an order up by id alone, so two entries
    // with one id would make the second unreachable.
    for (const Order& order : orders) {
        if (order.orderId == orderId) {
            TIDE_LOGE(kTag, "order id %s is taken already; not started", orderId.c_str());
            return false;
        }
    }
    Order order;
    order.orderId = orderId;
    order.payCode = payCode;
    order.time = tide::Engine::get().clock().now();
    orders.push_back(order);
    // The new order is pending, so trimming cannot drop it; only older closed ones go.
    trim(orders);
    const std::string text = ledgerText(orders);
    const int serial = settings->getIntegerForKey(StoredKeys::kPurchaseSerial, 0) + 1;
    // The order and the counter that made its id in one commit, before the
    // host hears of it.
    const bool stored = settings->commitBatch([&](tide::SettingsStore::Batch& batch) {
        batch.setStringForKey(StoredKeys::kPurchaseLedger, text);
        batch.setIntegerForKey(StoredKeys::kPurchaseSerial, serial);
        return true;
    });
    if (!stored) {
        TIDE_LOGE(kTag, "order %s could not be recorded; the purchase does not start",
                  orderId.c_str());
        return false;
    }
    TIDE_LOGI(kTag, "order %s recorded (payCode=%s)", orderId.c_str(), payCode.c_str());
    return true;
}

// Checks run from unknown id to wrong pay code to already paid or done, and each refusal returns
// before anything is changed. True means that the paid state was committed, not just set in the
// local list.
bool PurchaseOrders::finish(const std::string& payCode, const std::string& orderId) {
    tide::SettingsStore* settings = store("finish");
    if (!settings) return false;
    std::vector<Order> orders = readLedger(*settings);
    auto it = std::find_if(orders.begin(), orders.end(),
                           [&](const Order& order) { return order.orderId == orderId; });
    if (it == orders.end()) {
        TIDE_LOGW(kTag, "success for order %s, which was never started", orderId.c_str());
        return false;
    }
    if (it->payCode != payCode) {
        TIDE_LOGW(kTag, "success for order %s names pay code %s, the order was for %s",
                  orderId.c_str(), payCode.c_str(), it->payCode.c_str());
        return false;
    }
    if (it->state == State::Paid || it->state == State::Done) {
        TIDE_LOGW(kTag, "success for order %s, which is %s already (a replay)", orderId.c_str(),
                  stateName(it->state));
        return false;
    }
    // Only a warning: a Failed or Cancelled order goes on to Paid below like a pending one.
    if (it->state != State::Pending)
        TIDE_LOGW(kTag, "success for order %s after it was closed as %s", orderId.c_str(),
                  stateName(it->state));
    it->state = State::Paid;
    return storeLedger(*settings, std::move(orders), "finish");
}

std::optional<std::string> PurchaseOrders::finishOldest(const std::string& payCode,
                                                        bool cancelled) {
    tide::SettingsStore* settings = store("finishOldest");
    if (!settings) return std::nullopt;
    std::vector<Order> orders = readLedger(*settings);
    // The first match is the oldest. With two pending orders A and B of one pay code, the first
    // answer closes A and the next one B.
    auto it = std::find_if(orders.begin(), orders.end(), [&](const Order& order) {
        return order.payCode == payCode && order.state == State::Pending;
    });
    if (it == orders.end()) return std::nullopt;
    it->state = cancelled ? State::Cancelled : State::Failed;
    // Copied before the list is moved away below, since `it` points into that list.
    const std::string orderId = it->orderId;
    // Closed in memory even when the disk refused: the answer was heard.
    storeLedger(*settings, std::move(orders), "finishOldest");
    return orderId;
}

bool PurchaseOrders::credit(const std::string& payCode, const std::string& orderId,
                            const std::function<void(tide::SettingsStore::Batch& batch)>& write) {
    tide::SettingsStore* settings = store("credit");
    if (!settings) return false;
    std::vector<Order> orders = readLedger(*settings);
    auto it = std::find_if(orders.begin(), orders.end(),
                           [&](const Order& order) { return order.orderId == orderId; });
    // Only Done is refused among the states, so the caller decides whether an order that is not
    // Paid should be credited. The end() test must stay first, as the other two read through `it`;
    // the log below picks its reason in the same order.
    if (it == orders.end() || it->payCode != payCode || it->state == State::Done) {
        TIDE_LOGE(kTag, "order %s (payCode=%s) is not one to credit (%s); nothing credited",
                  orderId.c_str(), payCode.c_str(),
                  it == orders.end()       ? "unknown"
                  : it->payCode != payCode ? "another pay code"
                                           : "credited already");
        return false;
    }
    it->state = State::Done;
    trim(orders);
    const std::string text = ledgerText(orders);
    const bool stored = settings->commitBatch([&](tide::SettingsStore::Batch& batch) {
        // Whatever `write` adds shares the batch with the ledger text, so neither is stored
        // without the other. An empty function is allowed and leaves only the state change.
        if (write) write(batch);
        batch.setStringForKey(StoredKeys::kPurchaseLedger, text);
        return true;
    });
    if (!stored) {
        TIDE_LOGE(kTag, "order %s could not be credited yet; it stays %s", orderId.c_str(),
                  "open for the next start");
        return false;
    }
    // Counted only after the commit, so a refused write leaves the count alone. Rubies are not
    // counted here; they are reported through noteCreditedRubies.
    ++creditedCount_;
    TIDE_LOGI(kTag, "order %s credited", orderId.c_str());
    return true;
}

// Returns a fresh copy, so changing it does not change the ledger. Without an engine the result is
// empty, just as for an empty ledger; only the log tells the two apart.
std::vector<Order> PurchaseOrders::orders() const {
    tide::SettingsStore* settings = store("orders");
    return settings ? readLedger(*settings) : std::vector<Order>{};
}

std::optional<Order> PurchaseOrders::find(const std::string& orderId) const {
    // The temporary list lives until the loop ends, and the match is copied into the result before
    // it goes.
    for (Order& order : orders())
        if (order.orderId == orderId) return order;
    return std::nullopt;
}

// Narrower than isOpen: Paid orders are left out because their answer has already come. One
// Pending and one Paid order give 1.
size_t PurchaseOrders::openCount() const {
    const std::vector<Order> all = orders();
    return static_cast<size_t>(std::count_if(
        all.begin(), all.end(), [](const Order& order) { return order.state == State::Pending; }));
}

std::vector<Order> PurchaseOrders::paidOrders() const {
    std::vector<Order> paid;
    for (Order& order : orders())
        if (order.state == State::Paid) paid.push_back(std::move(order));
    return paid;
}
