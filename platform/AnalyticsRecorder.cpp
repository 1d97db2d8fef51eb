/*
 * Turns each reported call into one JSON line and routes it: always to kept_, and either to the
 * file or, with no folder named, to unwritten_, which setDataFolder later drains. The public
 * methods on an instance each lock guard_'s mutex, while appendToFile relies on its caller holding
 * it, as a std::mutex can't be locked twice by one thread.
 */
#include "platform/AnalyticsRecorder.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <mutex>
#include <nlohmann/json.hpp>

#include "engine/base/Log.h"

namespace {
constexpr const char* kTag = "Analytics";
}

struct AnalyticsRecorder::Guard {
    mutable std::mutex mutex;
};

AnalyticsRecorder::AnalyticsRecorder() : guard_(std::make_unique<Guard>()) {}

// Defined here, where Guard is complete; unique_ptr can't delete an incomplete type.
AnalyticsRecorder::~AnalyticsRecorder() = default;

AnalyticsRecorder& AnalyticsRecorder::getInstance() {
    // Leaked on purpose: the host's threads may still report while statics go away.
    static AnalyticsRecorder* instance = new AnalyticsRecorder;
    return *instance;
}

void AnalyticsRecorder::setDataFolder(const std::string& folder) {
    std::lock_guard<std::mutex> lock(guard_->mutex);
    dataFolder_ = folder;
    writeFailureLogged_ = false;
    if (dataFolder_.empty()) return;
    std::vector<std::string> waiting;
    // Emptied before the writing, so naming another folder later doesn't write these lines again,
    // even those that failed.
    waiting.swap(unwritten_);
    for (const std::string& line : waiting) appendToFile(line);
}

std::string AnalyticsRecorder::dataFolder() const {
    std::lock_guard<std::mutex> lock(guard_->mutex);
    return dataFolder_;
}

std::string AnalyticsRecorder::filePath() const {
    std::lock_guard<std::mutex> lock(guard_->mutex);
    if (dataFolder_.empty()) return "";
    return (std::filesystem::path(dataFolder_) / kFileName).string();
}

bool AnalyticsRecorder::appendToFile(const std::string& line) {
    const std::string path = (std::filesystem::path(dataFolder_) / kFileName).string();
    std::FILE* file = std::fopen(path.c_str(), "ab");
    bool ok = file != nullptr;
    // Taken at once, before a later call can change errno.
    int error = errno;
    if (file) {
        ok = std::fputs(line.c_str(), file) >= 0 && std::fputc('\n', file) != EOF;
        if (!ok) error = errno;
        // fclose writes out what is still buffered, so a full disk may show only here; an earlier
        // error is kept.
        if (std::fclose(file) != 0 && ok) {
            ok = false;
            error = errno;
        }
    }
    if (!ok && !writeFailureLogged_) {
        // Once per folder: a full disk would otherwise log every event.
        writeFailureLogged_ = true;
        TIDE_LOGE(kTag, "cannot write %s (%s); events stay in memory only", path.c_str(),
                  std::strerror(error));
    }
    return ok;
}

void AnalyticsRecorder::record(const std::string& service, const std::string& call,
                               const std::vector<Field>& fields) {
    std::lock_guard<std::mutex> lock(guard_->mutex);
    nlohmann::ordered_json event;
    event["seq"] = ++seq_;
    event["service"] = service;
    event["call"] = call;
    for (const Field& field : fields) {
        // A field named seq, service or call would overwrite the value set above.
        std::visit([&](const auto& value) { event[field.first] = value; }, field.second);
    }
    // Replacement instead of an exception for text that is not UTF-8.
    std::string line = event.dump(-1, ' ', false, nlohmann::ordered_json::error_handler_t::replace);
    TIDE_LOGD(kTag, "%s", line.c_str());

    if (dataFolder_.empty()) {
        // Once full, this list keeps the oldest events and kept_ the newest: after 10001 events
        // without a folder it holds 1 to 10000 and kept_ 2 to 10001.
        if (unwritten_.size() < kMaxKept) unwritten_.push_back(line);
    } else {
        appendToFile(line);
    }
    kept_.push_back(std::move(line));
    if (kept_.size() > kMaxKept) kept_.pop_front();
}

std::vector<std::string> AnalyticsRecorder::lines() const {
    std::lock_guard<std::mutex> lock(guard_->mutex);
    return {kept_.begin(), kept_.end()};
}

size_t AnalyticsRecorder::recordedCount() const {
    std::lock_guard<std::mutex> lock(guard_->mutex);
    // Counts every event since the last reset, also those already dropped from kept_.
    return static_cast<size_t>(seq_);
}

void AnalyticsRecorder::reset() {
    std::lock_guard<std::mutex> lock(guard_->mutex);
    dataFolder_.clear();
    kept_.clear();
    unwritten_.clear();
    seq_ = 0;
    writeFailureLogged_ = false;
}
