#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <utility>
#include <variant>
#include <vector>

#include "engine/services/HostBridge.h"
#include "engine/services/HostSignature.h"

namespace tide {

// One call made on a RecordingHostBridge.
struct HostCall {
    HostCallKind kind = HostCallKind::Void;
    std::string className;
    std::string method;
    std::string signature;
    HostArgs args;
    // False when the signature was malformed or the arguments did not fit it:
    // such a call is logged and not answered, as the phone's bridge refuses it.
    bool accepted = true;
};

// An answer: a text for callStaticString, a number for callStaticLong; a void
// call has none (monostate).
using HostReply = std::variant<std::monostate, std::string, int64_t>;

// The host bridge for the desktop and for tests: records every call and
// answers from a table keyed by class and method (canned replies or handlers).
// A call with no answer behaves like a method the host does not have: empty
// text, 0, nothing done. Calls are checked against their signatures exactly
// as on the phone, so a mismatch shows up here first. Main thread only.
class RecordingHostBridge : public HostBridge {
  public:
    // The handler gets the call (a copy, safe to keep) and returns the answer.
    // It may call the bridge again and may replace or clear answers,
    // including its own.
    using Handler = std::function<HostReply(const HostCall&)>;

    std::string callStaticString(const std::string& className, const std::string& method,
                                 const std::string& signature, const HostArgs& args = {}) override;
    void callStaticVoid(const std::string& className, const std::string& method,
                        const std::string& signature, const HostArgs& args = {}) override;
    int64_t callStaticLong(const std::string& className, const std::string& method,
                           const std::string& signature, const HostArgs& args = {}) override;

    // Answers every later call to className.method with `reply`; replaces an
    // earlier reply or handler for it.
    void setReply(const std::string& className, const std::string& method, HostReply reply);
    // Runs `handler` for every later call to className.method; replaces an
    // earlier reply or handler for it.
    void setHandler(const std::string& className, const std::string& method, Handler handler);
    void clearAnswer(const std::string& className, const std::string& method);

    // Every call since construction or the last clearCalls, refused ones too.
    const std::vector<HostCall>& calls() const { return calls_; }
    void clearCalls() { calls_.clear(); }
    // Accepted calls to className.method among calls().
    size_t callCount(const std::string& className, const std::string& method) const;

  private:
    HostReply dispatch(HostCallKind kind, const std::string& className, const std::string& method,
                       const std::string& signature, const HostArgs& args);

    std::vector<HostCall> calls_;
    std::map<std::pair<std::string, std::string>, Handler> answers_;
};

}  // namespace tide
