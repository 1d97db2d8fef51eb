#pragma once

#include <string>

// The game's calls to the usage analytics service (Umeng), recorded through
// AnalyticsRecorder. The application key is a credential of the service: it
// is handed over, never written out in full (events keep its last four
// characters to tell configurations apart).
class UmengAnalytics {
  public:
    static constexpr const char* kService = "umeng";

    // Library load: the service learns the Java VM and the host activity's
    // class. Any thread.
    static void registerHost(const std::string& activityClass);
    // Application start, with the configured key and channel. Game thread.
    static void startWithAppkey(const std::string& appKey, const std::string& channelId);
    // The same with the key and channel of HostConfig::current().
    static void start();
    // The application went to the background / came back. Game thread.
    static void applicationDidEnterBackground();
    static void applicationWillEnterForeground();

    // "…" and the last four characters of `key` ("" stays "").
    static std::string maskKey(const std::string& key);

    UmengAnalytics() = delete;
};
