/*
 * Stands in for the host by logging calls and looking up answers in a table. The three typed entry
 * points share dispatch, which checks the call against its signature, stores it, and runs the
 * handler registered for the class and method. The entry points then unpack the reply, and fall
 * back to empty text or 0 when it is absent or of the wrong type. Canned replies are stored as
 * handlers too, so there is one lookup path.
 */
#include "engine/services/RecordingHostBridge.h"

#include "engine/base/Log.h"

namespace tide {
namespace {

constexpr const char* kTag = "HOST";

}  // namespace

HostReply RecordingHostBridge::dispatch(HostCallKind kind, const std::string& className,
                                        const std::string& method, const std::string& signature,
                                        const HostArgs& args) {
    HostCall call{kind, className, method, signature, args, true};
    std::string problem = checkHostCall(kind, signature, args);
    // An empty problem text means the check passed; the true given above is only a placeholder.
    call.accepted = problem.empty();
    // Stored before the handler runs, so calls the handler makes come later in the log.
    calls_.push_back(call);
    if (!call.accepted) {
        TIDE_LOGE(kTag, "refused %s.%s%s: %s", className.c_str(), method.c_str(), signature.c_str(),
                  problem.c_str());
        return {};
    }
    auto it = answers_.find({className, method});
    if (it == answers_.end()) {
        TIDE_LOGD(kTag, "no host answer for %s.%s", className.c_str(), method.c_str());
        return {};
    }
    // A copy, so that a handler that replaces its own answer keeps running.
    Handler handler = it->second;
    // The handler gets the local call, not the stored element: a nested call can grow calls_ and
    // move its elements.
    return handler(call);
}

std::string RecordingHostBridge::callStaticString(const std::string& className,
                                                  const std::string& method,
                                                  const std::string& signature,
                                                  const HostArgs& args) {
    HostReply reply = dispatch(HostCallKind::String, className, method, signature, args);
    if (auto* text = std::get_if<std::string>(&reply)) return *text;
    // No answer is silent; only a reply of the wrong type is warned about. A reply of 7 to a text
    // call logs a warning and gives "".
    if (!std::holds_alternative<std::monostate>(reply)) {
        TIDE_LOGW(kTag, "%s.%s answered a number where a text was asked", className.c_str(),
                  method.c_str());
    }
    return {};
}

void RecordingHostBridge::callStaticVoid(const std::string& className, const std::string& method,
                                         const std::string& signature, const HostArgs& args) {
    // The reply is dropped, but a handler still runs for its side effects.
    dispatch(HostCallKind::Void, className, method, signature, args);
}

int64_t RecordingHostBridge::callStaticLong(const std::string& className, const std::string& method,
                                            const std::string& signature, const HostArgs& args) {
    HostReply reply = dispatch(HostCallKind::Long, className, method, signature, args);
    if (auto* number = std::get_if<int64_t>(&reply)) return *number;
    if (!std::holds_alternative<std::monostate>(reply)) {
        TIDE_LOGW(kTag, "%s.%s answered a text where a number was asked", className.c_str(),
                  method.c_str());
    }
    return 0;
}

void RecordingHostBridge::setReply(const std::string& className, const std::string& method,
                                   HostReply reply) {
    answers_[{className, method}] = [reply](const HostCall&) { return reply; };
}

void RecordingHostBridge::setHandler(const std::string& className, const std::string& method,
                                     Handler handler) {
    // Calling an empty std::function throws, so an empty handler is taken as a request to remove
    // the answer.
    if (!handler) {
        clearAnswer(className, method);
        return;
    }
    answers_[{className, method}] = std::move(handler);
}

void RecordingHostBridge::clearAnswer(const std::string& className, const std::string& method) {
    answers_.erase({className, method});
}

size_t RecordingHostBridge::callCount(const std::string& className,
                                      const std::string& method) const {
    size_t count = 0;
    for (const HostCall& call : calls_) {
        // Refused calls are left out, while accepted calls that had no answer count.
        if (call.accepted && call.className == className && call.method == method) ++count;
    }
    return count;
}

}  // namespace tide
