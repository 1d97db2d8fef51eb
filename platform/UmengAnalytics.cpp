/*
 * Records the app's usage events (launch, pause, resume) through AnalyticsRecorder under one
 * service name. It keeps no state of its own, and the key is masked before it enters an event.
 */
#include "platform/UmengAnalytics.h"

#include <vector>

#include "engine/core/Engine.h"
#include "platform/AnalyticsRecorder.h"
#include "platform/HostConfig.h"

namespace {

// `withTime` is false for calls off the game's thread, which then never touch the engine; with
// true but no engine running, the event simply has no time.
void report(const char* call, std::vector<AnalyticsRecorder::Field> fields, bool withTime) {
    if (withTime) {
        if (tide::Engine* engine = tide::Engine::current())
            fields.insert(fields.begin(), {"time", engine->clock().now()});
    }
    AnalyticsRecorder::getInstance().record(UmengAnalytics::kService, call, fields);
}

}  // namespace

void UmengAnalytics::registerHost(const std::string& activityClass) {
    // Not on the game's thread: no engine clock to read.
    report("setJavaVM", {{"activity", activityClass}}, false);
}

void UmengAnalytics::startWithAppkey(const std::string& appKey, const std::string& channelId) {
    report("startWithAppkey", {{"appKey", maskKey(appKey)}, {"channelId", channelId}}, true);
}

void UmengAnalytics::start() {
    const HostConfig config = HostConfig::current();
    startWithAppkey(config.umengAppKey, config.channelId);
}

void UmengAnalytics::applicationDidEnterBackground() {
    report("onPause", {}, true);
}

void UmengAnalytics::applicationWillEnterForeground() {
    report("onResume", {}, true);
}

std::string UmengAnalytics::maskKey(const std::string& key) {
    if (key.empty()) return "";
    // Four characters or fewer would be the whole key, so nothing of it is shown. A longer key
    // such as "abcdef1234" becomes "…1234".
    if (key.size() <= 4) return "…";
    return "…" + key.substr(key.size() - 4);
}
