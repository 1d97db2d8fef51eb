#pragma once

#include <cstddef>
#include <mutex>
#include <string>
#include <vector>

#include "engine/base/Log.h"

namespace tide::test {

// Collects the log's lines at `from` and above while it exists, instead of
// printing them; the sink it replaced is put back when it goes. Lines may
// come from any thread (an HTTP worker, a mixer). Captures do not nest across
// threads: make and drop one on the test's own thread.
class LogCapture {
  public:
    struct Line {
        LogLevel level;
        std::string tag;
        std::string text;
    };

    explicit LogCapture(LogLevel from = LogLevel::Debug) {
        previous_ = setLogSink(
            [this, from](LogLevel level, const std::string& tag, const std::string& text) {
                if (level < from) return;
                std::lock_guard<std::mutex> lock(mutex_);
                lines_.push_back({level, tag, text});
            });
    }
    ~LogCapture() { setLogSink(previous_); }
    LogCapture(const LogCapture&) = delete;
    LogCapture& operator=(const LogCapture&) = delete;

    std::vector<Line> lines() const {
        std::lock_guard<std::mutex> lock(mutex_);
        return lines_;
    }
    // Lines at `level` or above whose text contains `part`, of any tag or of
    // `tag` alone.
    size_t count(const std::string& part, LogLevel level = LogLevel::Debug,
                 const std::string& tag = "") const {
        size_t n = 0;
        for (const Line& line : lines())
            if (line.level >= level && (tag.empty() || line.tag == tag) &&
                line.text.find(part) != std::string::npos)
                ++n;
        return n;
    }
    bool contains(const std::string& part) const { return count(part) > 0; }
    size_t errors() const { return count("", LogLevel::Error); }
    bool hasError(const std::string& part = "") const { return count(part, LogLevel::Error) > 0; }
    // Every line as "TAG: text", one a line: for a failure message.
    std::string all() const {
        std::string text;
        for (const Line& line : lines()) text += line.tag + ": " + line.text + "\n";
        return text;
    }
    size_t size() const {
        std::lock_guard<std::mutex> lock(mutex_);
        return lines_.size();
    }
    bool empty() const { return size() == 0; }
    void clear() {
        std::lock_guard<std::mutex> lock(mutex_);
        lines_.clear();
    }

  private:
    mutable std::mutex mutex_;
    std::vector<Line> lines_;
    LogSink previous_;
};

}  // namespace tide::test
