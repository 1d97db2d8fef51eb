#pragma once

#include <string>
#include <vector>

#include "engine/base/Log.h"

namespace tide::test {

// Collects the log's warnings and errors, as "TAG: text", while it exists;
// the sink it replaced is put back when it goes. Not thread-safe: for tests
// that log from the test's own thread.
class WarningLog {
  public:
    WarningLog() {
        previous_ =
            setLogSink([this](LogLevel level, const std::string& tag, const std::string& text) {
                if (level >= LogLevel::Warning) lines_.push_back(tag + ": " + text);
            });
    }
    ~WarningLog() { setLogSink(previous_); }
    WarningLog(const WarningLog&) = delete;
    WarningLog& operator=(const WarningLog&) = delete;

    const std::vector<std::string>& lines() const { return lines_; }
    bool empty() const { return lines_.empty(); }
    size_t size() const { return lines_.size(); }
    void clear() { lines_.clear(); }

  private:
    std::vector<std::string> lines_;
    LogSink previous_;
};

}  // namespace tide::test
