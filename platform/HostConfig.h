#pragma once

#include <optional>
#include <string>

// Every identifier and address the game hands to the host, the analytics
// services and the billing service. None of them is built into the code: the
// host supplies them from its configuration file (JSON, the same format on the
// desktop and the phone; see hosts/desktop/zorpix.sample.json).
struct HostConfig {
    std::string umengAppKey;       // Umeng application key
    std::string talkingGameAppId;  // TalkingData application id
    std::string channelId;         // distribution channel, also the payment type
    std::string billingAppId;      // the first part of every pay code
    std::string billingAppKey;     // never logged
    std::string moreGameLink;      // the publisher's page of more games; "" for none
    std::string switchPageFolder;  // where the switch page is fetched from; "" sends nothing
    std::string displayVersion;    // shown on the splash ("1.0.0")
    std::string packageName;       // the application's package name

    // Parses the configuration text. Every field above must be present as a
    // text (the links may be empty); keys starting with "_" are comments.
    // nullopt and a readable reason in `error` (when given) otherwise.
    static std::optional<HostConfig> fromJson(const std::string& text,
                                              std::string* error = nullptr);
    // Reads and parses the file at `path`; a missing or unreadable file is an
    // error like a malformed one.
    static std::optional<HostConfig> loadFile(const std::string& path,
                                              std::string* error = nullptr);

    // The configuration the running process uses. install() replaces it. When
    // none was installed, the first current() reads the file named by the
    // environment variable ZORPIX_HOST_CONFIG (how the phone's host points the
    // library at its file); failing that every field is empty, logged once.
    // Callable from any thread.
    static void install(HostConfig config);
    static HostConfig current();
    // Test hook: forgets the installed configuration and the failed look-up.
    static void resetInstalled();
};
