#pragma once

#include <functional>
#include <string>

// What the host activity can ask of the library: the native entry points of
// platform/jni/ call these, and so does the desktop host, so both go the same
// way. Callable from any thread: the identifier getters answer at once from
// HostConfig::current(); the exit and the purchase answers run on the game's
// thread (GameThreadQueue: at once when called there, otherwise in the next
// frame). The exit is logged and ignored while the game is not running; a
// purchase answer is never dropped: one that comes before the game runs, or
// while the queue is full, waits for the game (the ledger decides then).
class HostEntryPoints {
  public:
    // The shop's handlers for a purchase answer (GameGroup's orderSuccess,
    // orderFailed and orderCancel, installed by GameGroup::installHostHandlers
    // when the application launches). Run on the game's thread, only for an
    // order of the ledger (PurchaseOrders) that can take the answer: a
    // success moves it to paid first, so a replay never reaches a handler.
    struct PurchaseHandlers {
        std::function<void(const std::string& payCode, const std::string& orderId)> success;
        std::function<void(const std::string& payCode, int resultCode, const std::string& message)>
            failed;
        std::function<void(const std::string& payCode)> cancel;
    };
    // Replaces the handlers; until they are set an accepted answer is logged
    // and goes no further. Game thread.
    static void setPurchaseHandlers(PurchaseHandlers handlers);

    // The player confirmed leaving: GameGroup::doExitGame on the game's thread.
    static void exitGame();

    // The configured identifiers ("" when there is no configuration).
    static std::string getTalkingGameAppId();
    static std::string getTalkingGameChannelId();
    static std::string getMMAppId();
    static std::string getMMAppKey();
    static std::string getMMMoreGameLink();

    // The host's answers to a purchase. An answer for an order that cannot
    // take it (never started, another pay code, already paid) is logged and
    // dropped.
    static void orderSuccess(const std::string& payCode, const std::string& orderId);
    static void orderFailed(const std::string& payCode, int resultCode, const std::string& message);
    static void orderCancel(const std::string& payCode);

    // Test hook: forgets the purchase handlers.
    static void resetForTests();

    HostEntryPoints() = delete;
};
