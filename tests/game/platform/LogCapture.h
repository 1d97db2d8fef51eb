/*
 * Swaps itself in as the log sink when built and puts back the sink it found when destroyed, so a
 * test can search what was logged in between. The sink and the readers share `lines_` under
 * `mutex_`. Nested captures must end in reverse order, or an ended one's sink would be put back.
 */
#pragma once

#include <mutex>
#include <string>
#include <vector>

#include "engine/base/Log.h"

namespace zorpix::test {

// Collects the log's lines while it exists (from any thread).
class LogCapture {
  public:
    struct Line {
        tide::LogLevel level;
        std::string tag;
        std::string text;
    };

    LogCapture() {
        previous_ = tide::setLogSink(
            [this](tide::LogLevel level, const std::string& tag, const std::string& text) {
                std::lock_guard<std::mutex> lock(mutex_);
                lines_.push_back({level, tag, text});
            });
    }
    ~LogCapture() { tide::setLogSink(previous_); }

    std::vector<Line> lines() const {
        std::lock_guard<std::mutex> lock(mutex_);
        return lines_;
    }
    // Lines at `level` or above whose text contains `part`.
    size_t count(const std::string& part, tide::LogLevel level = tide::LogLevel::Debug) const {
        size_t n = 0;
        // `lines()` hands over a copy and has released the mutex by the time the search runs;
        // holding the lock here too would take a non-recursive mutex twice.
        for (const Line& line : lines())
            if (line.level >= level && line.text.find(part) != std::string::npos) ++n;
        return n;
    }
    bool contains(const std::string& part) const { return count(part) > 0; }
    size_t errors() const { return count("", tide::LogLevel::Error); }
    void clear() {
        std::lock_guard<std::mutex> lock(mutex_);
        lines_.clear();
    }

  private:
    mutable std::mutex mutex_;
    std::vector<Line> lines_;
    tide::LogSink previous_;
};

}  // namespace zorpix::test
