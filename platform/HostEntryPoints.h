#pragma once

#include <functional>
#include <string>

// What the host activity can ask of the library: the native entry points of
// platform/jni/ call these, and so does the desktop host, so both go the same
// way. Callable from any thread: the identifier getters answer at once from
// HostConfig::current(); the exit and the purchase answers run on the game's
// thread (GameThreadQueue: at once when called there, otherwise in the next
// frame) and are logged and ignored while the game is not running.
class HostEntryPoints {
  public:
    // The shop's handlers for a purchase answer (GameGroup's orderSuccess,
    // orderFailed and orderCancel). Run on the game's thread, only for an
    // order that AndroidHelper::buyRuby started and that is still open.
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

    // The host's answers to a purchase. An answer for an order that is not
    // open (never started, or already answered) is logged and dropped.
    static void orderSuccess(const std::string& payCode, const std::string& orderId);
    static void orderFailed(const std::string& payCode, int resultCode, const std::string& message);
    static void orderCancel(const std::string& payCode);

    // Test hook: forgets the purchase handlers.
    static void resetForTests();

    HostEntryPoints() = delete;
};
