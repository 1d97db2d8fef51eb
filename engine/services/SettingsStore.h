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
// Damage is detected, never read as progress: every stored value carries a
// checksum and the file a count and digest of its values, so a changed byte
// shows as a value that fails its check. Beside the file the store keeps a
// last good copy, `path + ".last-good"`, taken at safe points (see
// checkpoint()) and put in place only once it has passed the same checks.
// A main file that is missing, empty, unreadable or holds a value that fails
// its check is replaced by that copy. Without a usable copy, a readable file
// keeps the values that passed (the others read as missing) and an unreadable
// one starts empty. Every such fall-back is logged as an error, and origin()
// tells how the store was found.
//
// Main thread only; no call may be made from another thread. Nothing throws.
class SettingsStore {
  public:
    // How open() found the file.
    enum class Origin {
        Memory,    // openInMemory(): no file
        Created,   // no file and no trace of an earlier store: a new install
        Opened,    // the file passed every check
        Restored,  // the file was missing, empty or damaged: its last good copy took its place
        Repaired,  // values that failed their checks were dropped, the rest kept; no usable copy
        Lost,      // an earlier store was here, but neither it nor a copy could be read: empty
    };
    // A safe point comes at least after this many commits, so that a journal
    // lost while the game is not running takes fewer commits with it.
    static constexpr int kCommitsPerSafePoint = 8;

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
    // integrity check, another schema, a value failing its checksum) is renamed
    // to `path + ".corrupt-<YYYYmmdd-HHMMSS>"` (its journal beside it with "-wal"
    // added), logged, and the store starts from the last good copy (see above).
    // A file of the first format, whose values carry no checksums, is read as
    // it is and given them. A file that passes its checks is made a safe point
    // at once: its journal folded in and its last good copy refreshed.
    // Returns nullptr, with a reason in *error when given and in the log, only
    // when the store is already open elsewhere or the folder, the file or its
    // journal cannot be used (the reason names which, and why).
    static std::unique_ptr<SettingsStore> open(const std::string& path,
                                               std::string* error = nullptr);
    // A store without a file, for tests: same behaviour, flush always succeeds.
    static std::unique_ptr<SettingsStore> openInMemory();

    // Flushes what is still pending and makes a safe point (a failure is
    // logged), then releases the file.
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

    // A safe point: flushes, folds the journal into the file and refreshes the
    // last good copy. Callers make one when the game goes to the background
    // (Engine::didEnterBackground) and the destructor makes one at exit; the
    // store itself makes one after the first commit following open() and after
    // every kCommitsPerSafePoint commits. False (logged) when the flush or the
    // checkpoint failed; a copy that fails its checks is never put in place.
    // Refused with false while a batch is being filled.
    bool checkpoint();

    // How open() found the file.
    Origin origin() const;
    // The name of `origin` for log lines ("restored", ...).
    static const char* originName(Origin origin);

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
