#include "platform/HostMethods.h"

#include "engine/base/Log.h"
#include "platform/AndroidHelper.h"

namespace HostMethods {
namespace {

struct HostMethod {
    const char* name;
    const char* signature;
};
// Must list what AndroidHelper sends, spelt the same, or its call is refused.
constexpr HostMethod kMethods[] = {
    {"getVersionName", "()Ljava/lang/String;"},
    {"getPackName", "()Ljava/lang/String;"},
    {"showExitGameDialog", "()V"},
    {"showMoreGame", "()V"},
    {"buyRuby", "(Ljava/lang/String;Ljava/lang/String;)V"},
};

}  // namespace

bool accepts(const char* tag, tide::HostCallKind kind, const std::string& className,
             const std::string& method, const std::string& signature, const tide::HostArgs& args) {
    if (className != AndroidHelper::kActivityClass) {
        TIDE_LOGE(tag, "no host class %s", className.c_str());
        return false;
    }
    bool known = false;
    // One row must match both: showMoreGame with the signature of getPackName is refused.
    for (const HostMethod& m : kMethods)
        known = known || (method == m.name && signature == m.signature);
    if (!known) {
        TIDE_LOGE(tag, "the host has no method %s%s", method.c_str(), signature.c_str());
        return false;
    }
    const std::string problem = tide::checkHostCall(kind, signature, args);
    if (!problem.empty()) {
        TIDE_LOGE(tag, "refused %s%s: %s", method.c_str(), signature.c_str(), problem.c_str());
        return false;
    }
    return true;
}

bool isWebLink(const std::string& link) {
    return link.rfind("https://", 0) == 0 || link.rfind("http://", 0) == 0;
}

}  // namespace HostMethods
