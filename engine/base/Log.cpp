#include "engine/base/Log.h"

#include <atomic>
#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <mutex>

namespace tide {
namespace {

// The log is shared by the main thread and the HTTP worker, so it is the one
// piece of engine state guarded by a mutex.
std::mutex& logMutex() {
    static std::mutex m;
    return m;
}

LogSink& sinkSlot() {
    static LogSink sink;
    return sink;
}

LogLevel initialLevel() {
    const char* env = std::getenv("ZORPIX_LOG");
    if (env && std::strcmp(env, "debug") == 0) return LogLevel::Debug;
    return LogLevel::Info;
}

std::atomic<LogLevel>& levelSlot() {
    static std::atomic<LogLevel> level{initialLevel()};
    return level;
}

// Read without the lock, so dropped lines cost no formatting.
std::atomic<bool>& hasSink() {
    static std::atomic<bool> set{false};
    return set;
}

const char* levelName(LogLevel level) {
    switch (level) {
        case LogLevel::Debug:
            return "D";
        case LogLevel::Info:
            return "I";
        case LogLevel::Warning:
            return "W";
        case LogLevel::Error:
            return "E";
    }
    return "?";
}

}  // namespace

void log(LogLevel level, const char* tag, const char* format, ...) {
    if (!hasSink().load(std::memory_order_relaxed) && level < levelSlot().load()) return;
    char buffer[2048];
    va_list args;
    va_start(args, format);
    std::vsnprintf(buffer, sizeof buffer, format, args);
    va_end(args);

    std::lock_guard<std::mutex> lock(logMutex());
    if (sinkSlot()) {
        sinkSlot()(level, tag, buffer);
        return;
    }
    if (level < levelSlot().load()) return;
    std::fprintf(stderr, "%s/%s: %s\n", levelName(level), tag, buffer);
}

LogSink setLogSink(LogSink sink) {
    std::lock_guard<std::mutex> lock(logMutex());
    LogSink previous = std::move(sinkSlot());
    sinkSlot() = std::move(sink);
    hasSink().store(static_cast<bool>(sinkSlot()));
    return previous;
}

void setLogLevel(LogLevel level) {
    levelSlot().store(level);
}

}  // namespace tide
