/*
 * Answers the game's host calls with browser means. Each call first goes through
 * HostMethods::accepts, and the branches behind it compare only the method name. Text questions
 * are answered at once from the stored configuration. The exit and purchase requests queue a task
 * for the next frame, which shows a dialog and reports the outcome through HostEntryPoints, while
 * the page of more games opens within the call itself.
 */
#include "WebHostBridge.h"

#include <emscripten.h>

#include <utility>

#include "engine/base/Log.h"
#include "engine/services/HostSignature.h"
#include "platform/AndroidHelper.h"
#include "platform/GameThreadQueue.h"
#include "platform/HostEntryPoints.h"
#include "platform/HostMethods.h"

namespace {

constexpr const char* kTag = "WebHost";

// The page's confirm dialog; true for OK. The text goes to the page as a
// string argument, never as code.
bool pageConfirms(const std::string& text) {
    // clang-format off
    return EM_ASM_INT({ return window.confirm(UTF8ToString($0)) ? 1 : 0; }, text.c_str()) != 0;
    // clang-format on
}

}  // namespace

// The bridge keeps its own configuration object, so its answers do not depend on how long the
// caller's one lives.
WebHostBridge::WebHostBridge(HostConfig config) : config_(std::move(config)) {}

std::string WebHostBridge::callStaticString(const std::string& className, const std::string& method,
                                            const std::string& signature,
                                            const tide::HostArgs& args) {
    if (!HostMethods::accepts(kTag, tide::HostCallKind::String, className, method, signature, args))
        return "";
    if (method == "getVersionName") return config_.displayVersion;
    if (method == "getPackName") return config_.packageName;
    return "";
}

void WebHostBridge::callStaticVoid(const std::string& className, const std::string& method,
                                   const std::string& signature, const tide::HostArgs& args) {
    // This check has to stay ahead of the branches: the purchase branch reads args[0] and args[1]
    // as strings without testing their number or type itself.
    if (!HostMethods::accepts(kTag, tide::HostCallKind::Void, className, method, signature, args))
        return;
    if (method == "showExitGameDialog") {
        // The confirm dialog blocks the page's script until the player answers. Queued like this,
        // it opens only after the game's own call has returned.
        GameThreadQueue::getInstance().postNextFrame("showExitGameDialog", [] {
            if (pageConfirms("Leave zorpix?")) {
                HostEntryPoints::exitGame();
            } else {
                TIDE_LOGI(kTag, "the player stays");
            }
        });
    } else if (method == "showMoreGame") {
        // Needs no queued task, since nothing is reported back to the game.
        showMoreGame();
    } else if (method == "buyRuby") {
        // Both values are copied because the task runs in a later frame, when the caller's
        // argument list may be gone.
        const std::string payCode = std::get<std::string>(args[0].value);
        const std::string orderId = std::get<std::string>(args[1].value);
        // One task, one answer: exactly one of the callbacks.
        GameThreadQueue::getInstance().postNextFrame("buyRuby", [payCode, orderId] {
            const std::string question =
                "Test purchase " + payCode +
                " (no money is taken).\nOK approves it, Cancel cancels it.";
            if (pageConfirms(question)) {
                TIDE_LOGI(kTag, "billing stand-in: %s approved (no money taken)", orderId.c_str());
                HostEntryPoints::orderSuccess(payCode, orderId);
            } else {
                TIDE_LOGI(kTag, "billing stand-in: %s cancelled", orderId.c_str());
                // A cancel passes on the pay code alone; the order id appears only in the log line
                // above.
                HostEntryPoints::orderCancel(payCode);
            }
        });
    }
}

int64_t WebHostBridge::callStaticLong(const std::string& className, const std::string& method,
                                      const std::string& signature, const tide::HostArgs& args) {
    // The host has no method returning a number; this logs the refusal.
    HostMethods::accepts(kTag, tide::HostCallKind::Long, className, method, signature, args);
    return 0;
}

void WebHostBridge::showMoreGame() {
    const std::string& link = config_.moreGameLink;
    // Tested before the link's form, so a build without such a page logs plain information and not
    // an error.
    if (link.empty()) {
        TIDE_LOGI(kTag, "no page of more games is configured");
        return;
    }
    // window.open would take other schemes too, so only an http(s) address gets past this point.
    if (!HostMethods::isWebLink(link)) {
        TIDE_LOGE(kTag, "the more-games link is not an http(s) address, not opened: %s",
                  link.c_str());
        return;
    }
    TIDE_LOGI(kTag, "opening the page of more games in a new tab: %s", link.c_str());
    // noopener: the other page gets no handle on this one.
    // clang-format off
    EM_ASM({ window.open(UTF8ToString($0), '_blank', 'noopener'); }, link.c_str());
    // clang-format on
}
