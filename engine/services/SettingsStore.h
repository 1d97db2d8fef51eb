#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>

namespace tide {

// The player's progress: typed values under text keys, kept in one database
// file in the game's data folder.
//
// Reads are served from memory and never touch the disk, so they are cheap
// enough for every frame. A set changes memory at once and becomes durable at
// the next flush(): once flush() has returned true the value survives the
// process being killed and a power loss, and a flush is applied whole or not at
// all. A failed flush keeps the values in memory and pending, so a later flush
// retries them.
//
// Each value remembers the type it was written with. A read with another type
// converts between the number types (whole number, bool, double): a bool read
// gives value != 0, a whole-number read of a double truncates toward zero and
// saturates at the type's range (NaN gives the default), a double read of a
// bool gives 0 or 1. Texts and numbers never convert: reading a text key as a
// number, or a number key as a text, returns the read's default.
//
// One owner at a time: while a store is open on a file, a second open of the
// same file, from this process or another, is refused. The claim is released
// when the store is destroyed or its process dies, however it dies.
//
// Main thread only; no call may be made from another thread. Nothing throws.
class SettingsStore {
  public:
    // A group of writes committed together by commitBatch(): all of them become
    // durable and visible, or none does.
    class Batch {
      public:
        void setIntegerForKey(const std::string& key, int value);
        void setInteger64ForKey(const std::string& key, std::int64_t value);
        void setBoolForKey(const std::string& key, bool value);
        void setDoubleForKey(const std::string& key, double value);
        void setStringForKey(const std::string& key, const std::string& value);
        void removeValueForKey(const std::string& key);

        Batch(const Batch&) = delete;
        Batch& operator=(const Batch&) = delete;

      private:
        friend class SettingsStore;
        struct Changes;
        explicit Batch(Changes& changes) : changes_(changes) {}
        Changes& changes_;
    };

    // Opens (or creates) the store in the file at `path`; the folder must exist.
    // A lock file `path + ".lock"` beside it marks the owner and is left in place.
    // A file that is not a sound settings database (garbage, truncated, failed
    // integrity check, another schema) is renamed to
    // `path + ".corrupt-<YYYYmmdd-HHMMSS>"` (its journal beside it with "-wal"
    // added), logged, and the store starts empty.
    // Returns nullptr, with a reason in *error when given and in the log, only
    // when the store is already open elsewhere or the folder (or file) cannot be
    // used.
    static std::unique_ptr<SettingsStore> open(const std::string& path,
                                               std::string* error = nullptr);
    // A store without a file, for tests: same behaviour, flush always succeeds.
    static std::unique_ptr<SettingsStore> openInMemory();

    // Flushes what is still pending (a failure is logged), then releases the file.
    ~SettingsStore();
    SettingsStore(const SettingsStore&) = delete;
    SettingsStore& operator=(const SettingsStore&) = delete;

    // Reads: the stored value, or `defaultValue` when the key was never written
    // (or was removed, or holds a text/number where the other is asked for).
    int getIntegerForKey(const std::string& key, int defaultValue = 0) const;
    std::int64_t getInteger64ForKey(const std::string& key, std::int64_t defaultValue = 0) const;
    bool getBoolForKey(const std::string& key, bool defaultValue = false) const;
    double getDoubleForKey(const std::string& key, double defaultValue = 0.0) const;
    std::string getStringForKey(const std::string& key, const std::string& defaultValue = {}) const;
    // True when the key holds a value of any type.
    bool hasKey(const std::string& key) const;

    // Writes: visible to reads at once, durable after the next flush().
    void setIntegerForKey(const std::string& key, int value);
    void setInteger64ForKey(const std::string& key, std::int64_t value);
    void setBoolForKey(const std::string& key, bool value);
    void setDoubleForKey(const std::string& key, double value);
    void setStringForKey(const std::string& key, const std::string& value);
    void removeValueForKey(const std::string& key);

    // Makes every pending write durable in one commit. False (logged) when the
    // write failed; the values stay in memory and pending for the next flush.
    // True at once when nothing is pending.
    bool flush();

    // Runs `fill`, which records writes on the batch and returns true to commit
    // them or false to abandon them. On commit, the batch and every pending
    // write go to disk in one commit; only when that succeeds do the batch's
    // values appear in memory. Returns true when the batch was committed; false
    // when `fill` abandoned it or the commit failed (logged), and then nothing
    // of the batch is visible, now or after a restart. Reads inside `fill` see
    // the values from before the batch; `fill` must not call flush() or
    // commitBatch() on this store (refused with false).
    bool commitBatch(const std::function<bool(Batch&)>& fill);

    // The database file, or empty for an in-memory store.
    const std::string& path() const;
    // Keys written but not yet made durable.
    std::size_t pendingCount() const;

  private:
    struct Impl;
    explicit SettingsStore(std::unique_ptr<Impl> impl);
    std::unique_ptr<Impl> impl_;
};

}  // namespace tide
