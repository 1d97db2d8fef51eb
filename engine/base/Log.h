#pragma once

#include <functional>
#include <string>

namespace tide {

enum class LogLevel { Debug, Info, Warning, Error };

// The engine's printf-style log. Every line carries a level and a short tag
// ("SETTINGS", "HTTP", ...). Lines go to standard error unless a sink is set.
void log(LogLevel level, const char* tag, const char* format, ...)
    __attribute__((format(printf, 3, 4)));

// Replaces where lines go; an empty function restores standard error. Tests
// capture lines through this. Returns the previous sink.
using LogSink = std::function<void(LogLevel, const std::string& tag, const std::string& text)>;
LogSink setLogSink(LogSink sink);

// Lines below this level are dropped (default Info; ZORPIX_LOG=debug lowers it).
void setLogLevel(LogLevel level);

}  // namespace tide

#define TIDE_LOGD(tag, ...) ::tide::log(::tide::LogLevel::Debug, tag, __VA_ARGS__)
#define TIDE_LOGI(tag, ...) ::tide::log(::tide::LogLevel::Info, tag, __VA_ARGS__)
#define TIDE_LOGW(tag, ...) ::tide::log(::tide::LogLevel::Warning, tag, __VA_ARGS__)
#define TIDE_LOGE(tag, ...) ::tide::log(::tide::LogLevel::Error, tag, __VA_ARGS__)
