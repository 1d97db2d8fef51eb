#include "platform/AndroidHelper.h"

#include "engine/base/Log.h"
#include "engine/core/Engine.h"
#include "engine/services/HostBridge.h"
#include "platform/PurchaseOrders.h"

namespace {

constexpr const char* kTag = "AndroidHelper";
constexpr const char* kStringResult = "()Ljava/lang/String;";

// The host bridge of the running engine, or none when no engine exists yet
// (the call is then dropped, like a host without the method).
tide::HostBridge* hostBridge(const char* operation) {
    if (tide::Engine* engine = tide::Engine::current()) return &engine->host();
    TIDE_LOGW(kTag, "%s: no engine running, call dropped", operation);
    return nullptr;
}

}  // namespace

std::string AndroidHelper::getVersion() {
    tide::HostBridge* host = hostBridge("getVersion");
    std::string version =
        host ? host->callStaticString(kActivityClass, "getVersionName", kStringResult) : "";
    if (version.empty()) {
        TIDE_LOGD(kTag, "找不到getVersion");
    } else {
        TIDE_LOGD(kTag, "找到了getVersion and version is %s", version.c_str());
    }
    return version;
}

std::string AndroidHelper::getPackageName() {
    tide::HostBridge* host = hostBridge("getPackageName");
    return host ? host->callStaticString(kActivityClass, "getPackName", kStringResult) : "";
}

void AndroidHelper::showExitGameDialog() {
    if (tide::HostBridge* host = hostBridge("showExitGameDialog"))
        host->callStaticVoid(kActivityClass, "showExitGameDialog", "()V");
}

void AndroidHelper::showMoreGame() {
    if (tide::HostBridge* host = hostBridge("showMoreGame"))
        host->callStaticVoid(kActivityClass, "showMoreGame", "()V");
}

bool AndroidHelper::buyRuby(const std::string& payCode, const std::string& orderId) {
    tide::HostBridge* host = hostBridge("buyRuby");
    if (!host) return false;
    // Durable first: a host may answer from inside the call, and the game may
    // be killed while the host charges; either way the answer finds its order.
    if (!PurchaseOrders::getInstance().start(payCode, orderId)) return false;
    host->callStaticVoid(kActivityClass, "buyRuby", "(Ljava/lang/String;Ljava/lang/String;)V",
                         {payCode, orderId});
    return true;
}
