#pragma once

#include <string>
#include <vector>

#include "support/LogCapture.h"

namespace tide::test {

// The log's warnings and errors while it exists, as "TAG: text"; the sink it
// replaced is put back when it goes.
class WarningLog {
  public:
    std::vector<std::string> lines() const {
        std::vector<std::string> out;
        for (const LogCapture::Line& line : capture_.lines())
            out.push_back(line.tag + ": " + line.text);
        return out;
    }
    bool empty() const { return capture_.empty(); }
    size_t size() const { return capture_.size(); }
    void clear() { capture_.clear(); }

  private:
    LogCapture capture_{LogLevel::Warning};
};

}  // namespace tide::test
