#pragma once

#include <cstddef>
#include <cstdint>
#include <deque>
#include <memory>
#include <string>
#include <utility>
#include <variant>
#include <vector>

// The stand-in for the two analytics services: every call the game makes to
// them becomes one event, a JSON object on one line
// ({"seq":1,"service":"talkingdata","call":"onBegin","mission":"Quiverlot"}).
// Events are kept in memory (the latest kMaxKept) and, once the host has named
// a data folder, appended to analytics.jsonl there; events recorded before
// that are written first, so nothing from the start is lost. A write that
// fails is logged once and never stops play.
//
// Process-wide (getInstance). Callable from any thread: the host's loader
// thread registers with the services while the game's thread reports.
class AnalyticsRecorder {
  public:
    using Value = std::variant<std::string, int64_t, double, bool>;
    using Field = std::pair<std::string, Value>;

    static constexpr const char* kFileName = "analytics.jsonl";
    static constexpr size_t kMaxKept = 10000;

    static AnalyticsRecorder& getInstance();

    // Starts writing to `folder`/analytics.jsonl (appending); "" goes back to
    // memory only. The folder must exist.
    void setDataFolder(const std::string& folder);
    std::string dataFolder() const;
    // The file events are appended to, "" while in memory only.
    std::string filePath() const;

    // Records one event. `fields` follow "seq", "service" and "call" in the line.
    void record(const std::string& service, const std::string& call,
                const std::vector<Field>& fields = {});

    // The kept events as JSON lines, oldest first.
    std::vector<std::string> lines() const;
    size_t recordedCount() const;

    // Test hook: forgets every event and the data folder.
    void reset();

  private:
    AnalyticsRecorder();
    ~AnalyticsRecorder();
    bool appendToFile(const std::string& line);

    struct Guard;
    std::unique_ptr<Guard> guard_;
    std::string dataFolder_;
    std::deque<std::string> kept_;
    // Events recorded while no folder was named, waiting to be written.
    std::vector<std::string> unwritten_;
    int64_t seq_ = 0;
    bool writeFailureLogged_ = false;
};
