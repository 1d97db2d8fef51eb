#pragma once

#include <cstdio>
#include <set>
#include <string>

#include "engine/base/Log.h"

namespace tide::test {

// Keeps a test's output to what matters while it exists: warnings and errors
// go on to the sink it replaced (standard error when there was none), except
// warnings with one of `quietTags` (a fixture that leaves out pictures the test
// never looks at quiets "RESOURCE"); everything below a warning is dropped.
class QuietLog {
  public:
    explicit QuietLog(std::set<std::string> quietTags = {}) {
        previous_ =
            setLogSink([this, quiet = std::move(quietTags)](LogLevel level, const std::string& tag,
                                                            const std::string& text) {
                if (level < LogLevel::Warning) return;
                if (level == LogLevel::Warning && quiet.count(tag)) return;
                if (previous_) {
                    previous_(level, tag, text);
                } else {
                    std::fprintf(stderr, "[%s] %s\n", tag.c_str(), text.c_str());
                }
            });
    }
    ~QuietLog() { setLogSink(previous_); }
    QuietLog(const QuietLog&) = delete;
    QuietLog& operator=(const QuietLog&) = delete;

  private:
    LogSink previous_;
};

}  // namespace tide::test
