#include "platform/HostConfig.h"

#include <cstdlib>
#include <fstream>
#include <mutex>
#include <nlohmann/json.hpp>
#include <sstream>
#include <utility>

#include "engine/base/Log.h"

namespace {

constexpr const char* kTag = "HostConfig";
constexpr const char* kPathVariable = "ZORPIX_HOST_CONFIG";
// Far beyond any sensible configuration (it is one flat object).
constexpr int kMaxDepth = 32;

struct Field {
    const char* key;
    std::string HostConfig::*member;
};

const Field kFields[] = {
    {"umengAppKey", &HostConfig::umengAppKey},
    {"talkingGameAppId", &HostConfig::talkingGameAppId},
    {"channelId", &HostConfig::channelId},
    {"billingAppId", &HostConfig::billingAppId},
    {"billingAppKey", &HostConfig::billingAppKey},
    {"moreGameLink", &HostConfig::moreGameLink},
    {"switchPageFolder", &HostConfig::switchPageFolder},
    {"displayVersion", &HostConfig::displayVersion},
    {"packageName", &HostConfig::packageName},
};

bool isKnownKey(const std::string& key) {
    for (const Field& field : kFields)
        if (key == field.key) return true;
    return false;
}

// "line L, column C" of the byte at 1-based `offset` (the end for 0 or past it).
std::string position(const std::string& text, size_t offset) {
    if (offset == 0 || offset > text.size()) offset = text.size();
    size_t line = 1, column = 1;
    for (size_t i = 0; i + 1 < offset; ++i) {
        if (text[i] == '\n') {
            ++line;
            column = 1;
        } else {
            ++column;
        }
    }
    return "line " + std::to_string(line) + ", column " + std::to_string(column);
}

void setError(std::string* error, std::string text) {
    if (error) *error = std::move(text);
}

// The process's configuration, shared by the game thread and the host's
// threads (the phone's host asks for the analytics ids from its own thread).
struct Installed {
    std::mutex mutex;
    std::optional<HostConfig> config;
    bool lookedUp = false;
};

Installed& installed() {
    static Installed slot;
    return slot;
}

}  // namespace

std::optional<HostConfig> HostConfig::fromJson(const std::string& text, std::string* error) {
    nlohmann::json root;
    bool tooDeep = false;
    // Nothing in the file may end the process (the phone's host reaches this
    // from its native entry points): every library exception is caught here,
    // and nesting is bounded so no later walk of the tree can run too deep.
    const nlohmann::json::parser_callback_t limitDepth =
        [&tooDeep](int depth, nlohmann::json::parse_event_t, nlohmann::json&) {
            if (depth > kMaxDepth) tooDeep = true;
            return !tooDeep;
        };
    try {
        root = nlohmann::json::parse(text, limitDepth);
    } catch (const nlohmann::json::parse_error& e) {
        // Where, not what: the library's own message quotes the text around
        // the fault, which may be part of a key.
        setError(error, "not valid JSON at " + position(text, e.byte));
        return std::nullopt;
    } catch (const nlohmann::json::out_of_range&) {
        setError(error, "not valid JSON: a number is out of range");
        return std::nullopt;
    } catch (const nlohmann::json::exception&) {
        setError(error, "not valid JSON");
        return std::nullopt;
    }
    if (tooDeep) {
        setError(error,
                 "not valid JSON: nested deeper than " + std::to_string(kMaxDepth) + " levels");
        return std::nullopt;
    }
    if (!root.is_object()) {
        setError(error, "the configuration must be a JSON object");
        return std::nullopt;
    }
    HostConfig config;
    for (const Field& field : kFields) {
        auto it = root.find(field.key);
        if (it == root.end()) {
            setError(error, std::string("missing \"") + field.key + "\"");
            return std::nullopt;
        }
        if (!it->is_string()) {
            setError(error, std::string("\"") + field.key + "\" must be a text");
            return std::nullopt;
        }
        config.*field.member = it->get<std::string>();
    }
    // A misspelt key would silently leave its field at the file's other value.
    for (auto it = root.begin(); it != root.end(); ++it) {
        if (!it.key().empty() && it.key()[0] != '_' && !isKnownKey(it.key()))
            TIDE_LOGW(kTag, "unknown key \"%s\" ignored", it.key().c_str());
    }
    return config;
}

std::optional<HostConfig> HostConfig::loadFile(const std::string& path, std::string* error) {
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        setError(error, "cannot open " + path);
        return std::nullopt;
    }
    std::ostringstream text;
    text << in.rdbuf();
    if (in.bad()) {
        setError(error, "cannot read " + path);
        return std::nullopt;
    }
    std::string reason;
    auto config = fromJson(text.str(), &reason);
    if (!config) setError(error, path + ": " + reason);
    return config;
}

void HostConfig::install(HostConfig config) {
    Installed& slot = installed();
    std::lock_guard<std::mutex> lock(slot.mutex);
    slot.config = std::move(config);
    slot.lookedUp = true;
}

HostConfig HostConfig::current() {
    Installed& slot = installed();
    std::lock_guard<std::mutex> lock(slot.mutex);
    if (!slot.config && !slot.lookedUp) {
        slot.lookedUp = true;
        const char* path = std::getenv(kPathVariable);
        if (!path || !*path) {
            TIDE_LOGE(kTag, "no configuration installed and %s not set: identifiers are empty",
                      kPathVariable);
        } else {
            std::string error;
            slot.config = loadFile(path, &error);
            if (!slot.config) TIDE_LOGE(kTag, "%s; identifiers are empty", error.c_str());
        }
    }
    return slot.config.value_or(HostConfig{});
}

void HostConfig::resetInstalled() {
    Installed& slot = installed();
    std::lock_guard<std::mutex> lock(slot.mutex);
    slot.config.reset();
    slot.lookedUp = false;
}
