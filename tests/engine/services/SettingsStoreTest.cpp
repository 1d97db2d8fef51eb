/*
 * Checks a key/value settings store through its public calls and through the files it leaves on
 * disk. One group runs the same cases on a store in memory and on a file that is closed and
 * reopened between writing and reading. Others fork a child that meets a file size limit or dies
 * by SIGKILL, after which the parent opens the same path and compares. The damage tests alter the
 * main file, its "-wal" journal or its ".last-good" copy, then look at values, origin() and the
 * log. A store must be destroyed before its path is opened again, since a second open is refused
 * while the first lives.
 */
#include "engine/services/SettingsStore.h"

#include <gtest/gtest.h>
#include <poll.h>
#include <signal.h>
#include <sqlite3.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <limits>
#include <map>
#include <random>
#include <sstream>
#include <string>
#include <type_traits>
#include <variant>
#include <vector>

#include "engine/base/Log.h"
#include "support/LogCapture.h"
#include "support/TempFolder.h"

namespace {

namespace fs = std::filesystem;
using tide::SettingsStore;
using tide::test::LogCapture;
using tide::test::TempFolder;

// Binary mode keeps the bytes exactly as stored, so results can be compared with == and indexed by
// file offset. A file that cannot be opened gives an empty string, just like an empty file, which
// is why users of makeFilledStore check the size of what they got before damaging it.
std::string readBytes(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream out;
    out << in.rdbuf();
    return out.str();
}

// Truncating first matters when the new content is shorter: ten bytes of text written over a
// database of many pages must leave no old pages behind them. The file's permissions stay as they
// were, because the existing file is rewritten and not replaced.
void writeBytes(const std::string& path, const std::string& bytes) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << bytes;
}

// Runs `body` in a forked child, which leaves through _exit with body's result
// (no destructors, no gtest teardown in the child). Returns the exit code, or
// 128 + signal number when the child was killed.
int runInChild(const std::function<int()>& body) {
    // Empties the stdio buffers before the fork; the child would otherwise inherit a copy of any
    // pending text and could print it a second time.
    std::fflush(nullptr);
    const pid_t pid = ::fork();
    if (pid < 0) return -1;
    // The body's own locals, such as a store or a LogCapture, are destroyed when it returns,
    // before _exit runs, so a store opened inside still closes in the normal way. What _exit skips
    // are the objects of the outer frames that the child inherited. Only the low 8 bits of the
    // result reach the parent, so bodies return small codes, below 128 to stay apart from signals.
    if (pid == 0) ::_exit(body());
    int status = 0;
    // A signal can interrupt the wait before the child has ended, and status is not filled in
    // then, so the call is repeated.
    while (::waitpid(pid, &status, 0) < 0 && errno == EINTR) {
    }
    if (WIFEXITED(status)) return WEXITSTATUS(status);
    // SIGKILL is 9, so a child killed by it gives 137, which callers compare with 128 + SIGKILL.
    if (WIFSIGNALED(status)) return 128 + WTERMSIG(status);
    return -1;
}

// Reads exactly one 8-byte report from a child; false at end of file or when
// nothing came within the timeout.
bool readReport(int fd, std::int64_t* value, int timeoutMs) {
    // The report is gathered byte by byte straight into the caller's integer, because a read from
    // a pipe may return fewer than 8 bytes. On false the integer may be partly overwritten, so
    // callers use it only after true.
    char* out = reinterpret_cast<char*>(value);
    size_t got = 0;
    while (got < sizeof *value) {
        pollfd pfd{fd, POLLIN, 0};
        // The timeout starts anew for each poll, so it bounds the silence between pieces and not
        // the whole call. When the writing end is closed, poll returns at once and the read below
        // gives 0, so end of file does not wait for the timeout.
        const int ready = ::poll(&pfd, 1, timeoutMs);
        if (ready < 0 && errno == EINTR) continue;
        if (ready <= 0) return false;
        const ssize_t n = ::read(fd, out + got, sizeof *value - got);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return false;
        got += static_cast<size_t>(n);
    }
    return true;
}

// Limits the size of every file this process writes, so that the store's next
// large write fails as on a full disk. Only for forked children.
void limitFileSize(rlim_t bytes) {
    ::signal(SIGXFSZ, SIG_IGN);
    rlimit limit{};
    ::getrlimit(RLIMIT_FSIZE, &limit);
    // Lowers just the soft limit; the hard one stays, which lets liftFileSizeLimit raise it again
    // without privileges. SIGXFSZ is ignored above because its default action ends the process;
    // once ignored, a write past the limit fails with an error that the caller of write can
    // handle.
    limit.rlim_cur = bytes;
    ::setrlimit(RLIMIT_FSIZE, &limit);
}

// Raises the soft limit to the hard one, as far as an unprivileged process may go, and not to the
// value it had before limitFileSize. SIGXFSZ stays ignored, which does no harm in a child about to
// exit.
void liftFileSizeLimit() {
    rlimit limit{};
    ::getrlimit(RLIMIT_FSIZE, &limit);
    limit.rlim_cur = limit.rlim_max;
    ::setrlimit(RLIMIT_FSIZE, &limit);
}

// ---- Typed values and defaults, in memory and on disk ----

// Runs each case on an in-memory store and on a file store that is closed and
// reopened between writing and reading, so the file round trip is checked too.
class SettingsStoreRoundTrip : public ::testing::TestWithParam<bool> {
  protected:
    bool onDisk() const { return GetParam(); }

    void SetUp() override {
        store_ = onDisk() ? SettingsStore::open(folder_.file("settings.db"))
                          : SettingsStore::openInMemory();
        ASSERT_TRUE(store_);
    }

    // Closes and reopens the file store; an in-memory store stays as it is.
    void reopen() {
        if (!onDisk()) return;
        // The old store has to be gone before open is called. A plain assignment would run open
        // first, while the old owner still holds the path, and be refused.
        store_.reset();
        std::string error;
        store_ = SettingsStore::open(folder_.file("settings.db"), &error);
        ASSERT_TRUE(store_) << error;
    }

    // Declared before store_ so that it is destroyed after it: the store then closes its file
    // while the folder object still exists.
    TempFolder folder_;
    std::unique_ptr<SettingsStore> store_;
};

TEST_P(SettingsStoreRoundTrip, EveryTypeSurvivesAndMissingKeysGiveTheirDefault) {
    LogCapture log;
    // The explicit length keeps the zero byte and the "b" after it; built from the bare literal,
    // the string would end after "a".
    const std::string nul("a\0b", 3);
    // Keys come from outside: quotes and SQL in them must be plain text.
    const std::string sqlKey = "x'); DROP TABLE settings; --";

    store_->setIntegerForKey("gold", 2500);
    store_->setIntegerForKey("carrot", -1);
    store_->setIntegerForKey("intMin", std::numeric_limits<int>::min());
    // The largest 64-bit value fits neither an int nor, exactly, a double, so a store that passed
    // it through either type would give back another number.
    store_->setInteger64ForKey("big", std::numeric_limits<std::int64_t>::max());
    store_->setBoolForKey("NedSummon", true);
    store_->setBoolForKey("ReviveProp", false);
    // The half second is exact in a double, so the comparison below can be exact, while a float,
    // with 24 bits of precision, could not hold this number.
    store_->setDoubleForKey("second", 1718000000.5);
    store_->setDoubleForKey("negative", -0.25);
    store_->setDoubleForKey("infinite", std::numeric_limits<double>::infinity());
    store_->setDoubleForKey("nan", std::nan(""));
    store_->setStringForKey("FIRST_LAUNCH_TIME", "2024-6-1");
    store_->setStringForKey("empty", "");
    store_->setStringForKey("nul", nul);
    store_->setStringForKey("unicode", "胡萝卜 🥕");
    store_->setIntegerForKey(sqlKey, 7);
    store_->setStringForKey("", "empty key");
    store_->setIntegerForKey("removed", 1);
    // Saves "removed" first, so that the removal has to delete a value already stored and not
    // merely cancel a write that was still pending.
    ASSERT_TRUE(store_->flush());
    store_->removeValueForKey("removed");
    ASSERT_TRUE(store_->flush());
    EXPECT_EQ(store_->pendingCount(), 0u);
    reopen();

    EXPECT_EQ(store_->getIntegerForKey("gold", 0), 2500);
    // Defaults in these reads differ from the stored value wherever a fallback could pass for a
    // hit: 5 here against a stored -1, and true against a stored false for "ReviveProp".
    EXPECT_EQ(store_->getIntegerForKey("carrot", 5), -1);
    EXPECT_EQ(store_->getIntegerForKey("intMin", 0), std::numeric_limits<int>::min());
    EXPECT_EQ(store_->getInteger64ForKey("big", 0), std::numeric_limits<std::int64_t>::max());
    EXPECT_TRUE(store_->getBoolForKey("NedSummon", false));
    EXPECT_FALSE(store_->getBoolForKey("ReviveProp", true));
    EXPECT_EQ(store_->getDoubleForKey("second", 0), 1718000000.5);
    EXPECT_EQ(store_->getDoubleForKey("negative", 0), -0.25);
    EXPECT_EQ(store_->getDoubleForKey("infinite", 0), std::numeric_limits<double>::infinity());
    // NaN is unequal to itself, so an equality check would fail even after a perfect round trip.
    EXPECT_TRUE(std::isnan(store_->getDoubleForKey("nan", 0)));
    EXPECT_EQ(store_->getStringForKey("FIRST_LAUNCH_TIME", ""), "2024-6-1");
    // An empty text is a value and not the same as a missing key: hasKey must be true and the read
    // must give "" and not the default.
    EXPECT_TRUE(store_->hasKey("empty"));
    EXPECT_EQ(store_->getStringForKey("empty", "default"), "");
    EXPECT_EQ(store_->getStringForKey("nul", ""), nul);
    EXPECT_EQ(store_->getStringForKey("unicode", ""), "胡萝卜 🥕");
    EXPECT_EQ(store_->getIntegerForKey(sqlKey, 0), 7);
    EXPECT_EQ(store_->getStringForKey("", ""), "empty key");

    EXPECT_FALSE(store_->hasKey("removed"));
    EXPECT_EQ(store_->getIntegerForKey("removed", 42), 42);
    EXPECT_EQ(store_->getIntegerForKey("gamelevel", 1), 1);
    EXPECT_EQ(store_->getInteger64ForKey("never", -9), -9);
    EXPECT_TRUE(store_->getBoolForKey("never", true));
    EXPECT_EQ(store_->getDoubleForKey("never", 3.5), 3.5);
    EXPECT_EQ(store_->getStringForKey("LAST_LAUNCH_TIME", "none"), "none");
    EXPECT_FALSE(log.hasError()) << log.all();
}

TEST_P(SettingsStoreRoundTrip, OverwritingChangesTheTypeAndUnflushedWritesAreSavedOnClose) {
    store_->setIntegerForKey("key", 3);
    ASSERT_TRUE(store_->flush());
    // Replaces a number that is already stored with a text. After the reopen the old 3 must not
    // come back: the integer read below finds a text, does not convert it and gives its default,
    // -1.
    store_->setStringForKey("key", "three");
    store_->setIntegerForKey("late", 9);  // never flushed: closing must not lose it
    EXPECT_EQ(store_->getStringForKey("key", ""), "three");
    EXPECT_EQ(store_->getIntegerForKey("late", 0), 9);
    reopen();
    EXPECT_EQ(store_->getStringForKey("key", ""), "three");
    EXPECT_EQ(store_->getIntegerForKey("key", -1), -1);
    EXPECT_EQ(store_->getIntegerForKey("late", 0), 9);
}

TEST_P(SettingsStoreRoundTrip, CommittedBatchIsVisibleAtOnceAndAfterReopen) {
    store_->setIntegerForKey("RubyCount", 10);
    store_->setBoolForKey("order-1", false);
    ASSERT_TRUE(store_->flush());
    // Left unflushed on purpose. The successful commit must save it too, which the pending count
    // of 0 and the value 100 after reopening confirm.
    store_->setIntegerForKey("gold", 100);  // pending, rides along with the batch

    const bool committed = store_->commitBatch([&](SettingsStore::Batch& batch) {
        // The new count is worked out from a read through the store and not from the batch: 10 +
        // 60 = 70. The callback's return value is the last read compared with 10, so if the
        // batch's own 70 were already visible, it would return false and abandon the commit.
        batch.setIntegerForKey("RubyCount", store_->getIntegerForKey("RubyCount", 0) + 60);
        batch.setBoolForKey("order-1", true);
        batch.setStringForKey("order-1-id", "A1");
        // Reads inside the batch still see the values from before it.
        return store_->getIntegerForKey("RubyCount", 0) == 10;
    });
    ASSERT_TRUE(committed);
    EXPECT_EQ(store_->pendingCount(), 0u);
    EXPECT_EQ(store_->getIntegerForKey("RubyCount", 0), 70);
    reopen();
    EXPECT_EQ(store_->getIntegerForKey("RubyCount", 0), 70);
    EXPECT_TRUE(store_->getBoolForKey("order-1", false));
    EXPECT_EQ(store_->getStringForKey("order-1-id", ""), "A1");
    EXPECT_EQ(store_->getIntegerForKey("gold", 0), 100);
}

TEST_P(SettingsStoreRoundTrip, AbandonedBatchLeavesNothingBehind) {
    store_->setIntegerForKey("RubyCount", 10);
    ASSERT_TRUE(store_->flush());
    store_->setIntegerForKey("gold", 5);  // pending before the batch

    const bool committed = store_->commitBatch([&](SettingsStore::Batch& batch) {
        batch.setIntegerForKey("RubyCount", 70);
        batch.setBoolForKey("order-1", true);
        // The removal aims at a value that is itself still pending. After the callback returns
        // false, "gold" must read 5 and stay the one pending change; a count other than 1 would
        // mean that the batch leaked into the pending writes or dropped one of them.
        batch.removeValueForKey("gold");
        return false;  // e.g. the order turned out to be invalid halfway
    });
    EXPECT_FALSE(committed);
    EXPECT_EQ(store_->getIntegerForKey("RubyCount", 0), 10);
    EXPECT_FALSE(store_->hasKey("order-1"));
    EXPECT_EQ(store_->getIntegerForKey("gold", 0), 5);
    EXPECT_EQ(store_->pendingCount(), 1u);
    ASSERT_TRUE(store_->flush());
    reopen();
    EXPECT_EQ(store_->getIntegerForKey("RubyCount", 0), 10);
    EXPECT_FALSE(store_->hasKey("order-1"));
    EXPECT_EQ(store_->getIntegerForKey("gold", 0), 5);
}

TEST_P(SettingsStoreRoundTrip, FlushOrCommitFromInsideABatchIsRefused) {
    LogCapture log;
    // Both flags start as true so that only a refusal can turn them false. The inner batch returns
    // true, which would commit if it were allowed to run, so false there means that the call
    // itself was turned down. The outer batch must still commit, with "a" stored as 1.
    bool innerFlush = true, innerCommit = true;
    const bool committed = store_->commitBatch([&](SettingsStore::Batch& batch) {
        batch.setIntegerForKey("a", 1);
        innerFlush = store_->flush();
        innerCommit = store_->commitBatch([](SettingsStore::Batch&) { return true; });
        return true;
    });
    EXPECT_FALSE(innerFlush);
    EXPECT_FALSE(innerCommit);
    EXPECT_TRUE(committed);
    EXPECT_TRUE(log.hasError("batch"));
    reopen();
    EXPECT_EQ(store_->getIntegerForKey("a", 0), 1);
}

// The parameter is what onDisk() returns: false runs a test in memory, true on a file. The lambda
// turns it into the suffix of the test name, so a failure report tells which kind of store was
// used.
INSTANTIATE_TEST_SUITE_P(MemoryAndFile, SettingsStoreRoundTrip, ::testing::Values(false, true),
                         [](const auto& info) { return info.param ? "File" : "Memory"; });

// A value read with another type than it was written with.
TEST(SettingsStoreTest, ReadsConvertBetweenNumberTypesButNotTexts) {
    auto store = SettingsStore::openInMemory();
    store->setIntegerForKey("int5", 5);
    store->setIntegerForKey("int0", 0);
    // 2 to the power of 40 is 1099511627776: too large for an int, yet exact in a double, so the
    // table can ask for the upper int limit in one column and the exact number in another.
    store->setInteger64ForKey("huge", std::int64_t{1} << 40);
    store->setBoolForKey("true", true);
    store->setDoubleForKey("d2.7", 2.7);
    store->setDoubleForKey("d-2.7", -2.7);
    store->setDoubleForKey("d0.1", 0.1);
    store->setDoubleForKey("d1e30", 1e30);
    store->setDoubleForKey("nan", std::nan(""));
    store->setStringForKey("text", "12");

    // One stored value read through four getters. Each default is chosen to differ from a
    // plausible converted value, so a fallback can be told from a conversion: -7, -7.5 and "dflt"
    // appear in the table only where the default is expected.
    struct Case {
        const char* key;
        int asInt;           // read with default -7
        bool asBool;         // read with default true where it matters
        double asDouble;     // read with default -7.5
        std::string asText;  // read with default "dflt"
    };
    // Doubles read as int are cut toward zero, so 2.7 gives 2 and -2.7 gives -2, and numbers
    // beyond the int range stop at its limit. A bool read asks whether the number itself is
    // non-zero: 0.1 reads as true although its int form is 0. Numbers never turn into text, and
    // the text "12" never turns into a number.
    const Case cases[] = {
        {"int5", 5, true, 5.0, "dflt"},
        {"int0", 0, false, 0.0, "dflt"},
        {"huge", std::numeric_limits<int>::max(), true, 1099511627776.0, "dflt"},
        {"true", 1, true, 1.0, "dflt"},
        {"d2.7", 2, true, 2.7, "dflt"},
        {"d-2.7", -2, true, -2.7, "dflt"},
        {"d0.1", 0, true, 0.1, "dflt"},
        {"d1e30", std::numeric_limits<int>::max(), true, 1e30, "dflt"},
        {"text", -7, true, -7.5, "12"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.key);
        EXPECT_EQ(store->getIntegerForKey(c.key, -7), c.asInt);
        EXPECT_EQ(store->getBoolForKey(c.key, true), c.asBool);
        EXPECT_EQ(store->getDoubleForKey(c.key, -7.5), c.asDouble);
        EXPECT_EQ(store->getStringForKey(c.key, "dflt"), c.asText);
    }
    // The table read this key with default true and got true; with default false it must give
    // false. Together the two reads show that the default comes back and that "12" is not judged
    // as a number.
    EXPECT_FALSE(store->getBoolForKey("text", false));
    EXPECT_EQ(store->getInteger64ForKey("huge", 0), std::int64_t{1} << 40);
    EXPECT_EQ(store->getInteger64ForKey("d1e30", 0), std::numeric_limits<std::int64_t>::max());
    // NaN is kept out of the table because its double column compares with ==. It has no int or
    // bool form, so both reads give the default.
    EXPECT_EQ(store->getIntegerForKey("nan", -7), -7);
    EXPECT_FALSE(store->getBoolForKey("nan", false));
}

// ---- Failed writes ----

// A full disk is simulated in a child with a file size limit: real SQLite
// writes fail midway, as they would on a device.
TEST(SettingsStoreTest, FailedFlushKeepsValuesInMemoryForALaterRetry) {
    TempFolder folder;
    const std::string path = folder.file("settings.db");
    // 4 MiB, eight times the 512 KiB limit set below, so this value cannot fit into any file the
    // child writes while the limit holds.
    const std::string big(4 << 20, 'x');
    // A gtest check that failed in the child would be recorded in the child's memory alone, so the
    // body returns a different code for each check and the parent tests for 0. The code then names
    // the step that went wrong.
    const int code = runInChild([&] {
        LogCapture log;
        auto store = SettingsStore::open(path);
        if (!store) return 10;
        store->setIntegerForKey("gold", 1);
        if (!store->flush()) return 11;
        // Set only after the first flush, so the file already exists with gold = 1 and the failure
        // hits an update and not the creation of the store.
        limitFileSize(512 << 10);
        store->setStringForKey("big", big);
        store->setIntegerForKey("gold", 2);
        if (store->flush()) return 12;
        if (!log.hasError("saving")) return 13;
        if (store->getIntegerForKey("gold", 0) != 2 || store->getStringForKey("big") != big)
            return 14;
        // The value equals the one in memory, but the file still says 1. If the store dropped the
        // write as "no change", the later flush would leave the old value on disk. The expected
        // count of 2 is "big" and "gold".
        store->setIntegerForKey("gold", 2);  // unchanged, but it must stay pending
        if (store->pendingCount() != 2) return 15;
        liftFileSizeLimit();
        if (!store->flush()) return 16;
        return 0;
    });
    ASSERT_EQ(code, 0);
    // By now the child has exited, so the path is free and the values can only come from the file.
    auto store = SettingsStore::open(path);
    ASSERT_TRUE(store);
    EXPECT_EQ(store->getIntegerForKey("gold", 0), 2);
    EXPECT_EQ(store->getStringForKey("big"), big);
}

TEST(SettingsStoreTest, BatchThatFailsMidwayIsNotAppliedAtAll) {
    TempFolder folder;
    const std::string path = folder.file("settings.db");
    const int code = runInChild([&] {
        LogCapture log;
        auto store = SettingsStore::open(path);
        if (!store) return 10;
        store->setIntegerForKey("RubyCount", 10);
        if (!store->flush()) return 11;
        store->setIntegerForKey("gold", 5);  // pending: must survive the failed batch
        limitFileSize(512 << 10);
        const bool committed = store->commitBatch([](SettingsStore::Batch& batch) {
            // The oversized receipt stands between the credit and the order mark. A batch saved
            // piece by piece could keep the credit and lose the mark, and the same order could be
            // credited again; hence neither may show, in memory now or in the file later.
            batch.setIntegerForKey("RubyCount", 70);  // credit rubies
            batch.setStringForKey("receipt", std::string(4 << 20, 'r'));
            batch.setBoolForKey("order-1", true);  // order done
            return true;
        });
        if (committed) return 12;
        if (!log.hasError("saving")) return 13;
        if (store->getIntegerForKey("RubyCount", 0) != 10 || store->hasKey("order-1") ||
            store->hasKey("receipt"))
            return 14;
        // The failed batch would have carried this pending write along. It must be neither lost
        // nor taken as saved, so one change is still waiting for the flush below.
        if (store->getIntegerForKey("gold", 0) != 5 || store->pendingCount() != 1) return 15;
        liftFileSizeLimit();
        if (!store->flush()) return 16;
        return 0;
    });
    ASSERT_EQ(code, 0);
    LogCapture log;
    auto store = SettingsStore::open(path);
    ASSERT_TRUE(store);
    EXPECT_EQ(store->getIntegerForKey("RubyCount", 0), 10);
    EXPECT_FALSE(store->hasKey("order-1"));
    EXPECT_FALSE(store->hasKey("receipt"));
    EXPECT_EQ(store->getIntegerForKey("gold", 0), 5);
    EXPECT_FALSE(log.hasError()) << log.all();
}

// ---- Crash durability ----

// Writes a growing sequence of steps, each as a group of keys that must agree,
// and reports each step to the parent once its flush (or batch) returned.
int writeStepsUntilKilled(const std::string& path, int reportFd) {
    auto store = SettingsStore::open(path);
    if (!store) return 10;
    // Goes on from the step found in the file, so the sequence runs on through the rounds of kills
    // and the keys k1 to kN have no gaps.
    std::int64_t step = store->getInteger64ForKey("step", 0);
    for (int i = 0; i < 100000; ++i) {
        ++step;
        bool saved;
        // Even steps go through plain sets and a flush, odd ones through a batch, so both ways of
        // saving are hit by the kills. Step 7, for example, writes step = 7, mirror = -7, text =
        // "value 7", even = false, half = 3.5 and k7 = 7.
        if (step % 2 == 0) {
            store->setInteger64ForKey("step", step);
            store->setInteger64ForKey("mirror", -step);
            store->setStringForKey("text", "value " + std::to_string(step));
            store->setBoolForKey("even", true);
            store->setDoubleForKey("half", step / 2.0);
            store->setIntegerForKey("k" + std::to_string(step), static_cast<int>(step));
            saved = store->flush();
        } else {
            saved = store->commitBatch([step](SettingsStore::Batch& batch) {
                batch.setInteger64ForKey("step", step);
                batch.setInteger64ForKey("mirror", -step);
                batch.setStringForKey("text", "value " + std::to_string(step));
                batch.setBoolForKey("even", false);
                batch.setDoubleForKey("half", step / 2.0);
                batch.setIntegerForKey("k" + std::to_string(step), static_cast<int>(step));
                return true;
            });
        }
        if (!saved) return 11;
        // Reported only after the save has returned, so a number the parent has read stands for a
        // finished commit. Eight bytes are far below the size up to which a pipe write is atomic,
        // so a kill cannot leave half a report.
        if (::write(reportFd, &step, sizeof step) != sizeof step) return 12;
    }
    return 0;
}

TEST(SettingsStoreTest, EveryFlushedStepSurvivesSigkillAndNoStepIsHalfWritten) {
    TempFolder folder;
    const std::string path = folder.file("settings.db");
    // A fixed seed repeats the same waits and delays on each run, though the exact point of a kill
    // still depends on how the system schedules the child.
    std::mt19937 random(20240611);
    // Lives outside the loop because a kill may come before the child reports anything; the
    // highest step from earlier rounds must still be in the file then.
    std::int64_t reported = 0;
    constexpr int kKills = 30;

    for (int round = 0; round < kKills; ++round) {
        SCOPED_TRACE("round " + std::to_string(round));
        int fds[2];
        ASSERT_EQ(::pipe(fds), 0);
        std::fflush(nullptr);
        const pid_t pid = ::fork();
        ASSERT_GE(pid, 0);
        if (pid == 0) {
            ::close(fds[0]);
            ::_exit(writeStepsUntilKilled(path, fds[1]));
        }
        ::close(fds[1]);

        // Let the child get a few steps through, then kill it at a random point,
        // which is often in the middle of a commit.
        const int waitFor = static_cast<int>(random() % 5);
        // False means end of file or 5 seconds of silence. The kill below is sent anyway, and the
        // status check then tells whether the writer had already ended by itself.
        bool childAlive = true;
        for (int n = 0; n < waitFor && childAlive; ++n) {
            std::int64_t step;
            childAlive = readReport(fds[0], &step, 5000);
            if (childAlive) reported = step;
        }
        ::usleep(random() % 3000);
        ::kill(pid, SIGKILL);
        int status = 0;
        ::waitpid(pid, &status, 0);
        // Reports sent before the kill were all flushed.
        for (std::int64_t step; readReport(fds[0], &step, 1000);) reported = step;
        ::close(fds[0]);
        // A writer that gave up returns 10, 11 or 12 or runs out of steps, and none of these ends
        // by SIGKILL. Without this check, a store that could not be opened or saved might pass as
        // a crash.
        ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL)
            << "the writer stopped by itself, status " << status;

        LogCapture log;
        std::string error;
        auto store = SettingsStore::open(path, &error);
        ASSERT_TRUE(store) << error;
        ASSERT_FALSE(log.hasError()) << log.all();
        const std::int64_t step = store->getInteger64ForKey("step", 0);
        // The file may be ahead of the reports, since the kill can fall between the commit and the
        // write to the pipe: with 12 reported, finding 13 is fine and finding 11 is a lost step.
        ASSERT_GE(step, reported);
        ASSERT_EQ(store->getInteger64ForKey("mirror", 0), -step);
        // Step 0 means that nothing was committed before the kill, so the key is missing and the
        // read gives its default, "". The other defaults fit step 0 too: mirror 0, half 0 and even
        // true.
        ASSERT_EQ(store->getStringForKey("text", ""), step ? "value " + std::to_string(step) : "");
        ASSERT_EQ(store->getBoolForKey("even", true), step % 2 == 0);
        ASSERT_EQ(store->getDoubleForKey("half", 0), step / 2.0);
        // Gaps are counted and checked once, so a lost range of keys gives one failure and not one
        // for each key.
        int missing = 0;
        for (std::int64_t k = 1; k <= step; ++k) {
            if (store->getIntegerForKey("k" + std::to_string(k), -1) != k) ++missing;
        }
        ASSERT_EQ(missing, 0);
        // The key of the following step would be the trace of a commit that got only partly into
        // the file.
        ASSERT_FALSE(store->hasKey("k" + std::to_string(step + 1)));
    }
    // Guards the test itself: if no round had reported a step, the comparisons above would have
    // had little to prove.
    EXPECT_GT(reported, 0);
    EXPECT_TRUE(folder.namesStartingWith("settings.db.corrupt").empty());
}

// ---- Damaged files ----

// Writes a real store with enough rows to span many pages, then closes it.
std::string makeFilledStore(const std::string& path) {
    auto store = SettingsStore::open(path);
    if (!store) return {};
    // 300 texts of 200 bytes are 60000 bytes of values, more than 14 pages of 4096 bytes. The
    // letter runs through the alphabet, so key0 holds "a"s, key25 "z"s and key26 "a"s again.
    for (int i = 0; i < 300; ++i) {
        store->setStringForKey("key" + std::to_string(i), std::string(200, 'a' + i % 26));
    }
    store->flush();
    // Closes the store before the bytes are read, so they are those of a file left at rest and the
    // path is free for the caller to open.
    store.reset();
    return readBytes(path);
}

// GCC 12 at -O2 and up inlines the damage cases through std::function and
// takes the file's bytes for an empty short string, reporting writes past its
// end that cannot happen (a false -Wstringop-overflow); silenced for these
// cases only.
#if defined(__GNUC__) && !defined(__clang__)
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wstringop-overflow"
#endif

// SQLite keeps the integers of its file header with the highest byte first, whatever the machine.
// 0x12345678 becomes the bytes 12 34 56 78, and 99 becomes 00 00 00 63. The caller must see to it
// that four bytes exist from the offset on.
void putBigEndian(std::string& bytes, size_t offset, std::uint32_t value) {
    for (int i = 0; i < 4; ++i) bytes[offset + i] = static_cast<char>(value >> (24 - 8 * i));
}

TEST(SettingsStoreTest, DamagedFileIsKeptAsideAndTheStoreStartsEmpty) {
    struct Case {
        const char* name;
        std::function<std::string(std::string db)> damage;  // from a sound file's bytes
    };
    const Case cases[] = {
        {"garbage bytes",
         [](std::string db) {
             std::mt19937 random(7);
             for (char& c : db) c = static_cast<char>(random());
             return db;
         }},
        {"short text file", [](std::string) { return std::string("gold=2500\n"); }},
        {"truncated database", [](std::string db) { return db.substr(0, db.size() / 2); }},
        {"overwritten pages",
         [](std::string db) {
             // Starts at the second page, so the header on the first stays valid and the file
             // still looks like a database. The damage has to be found in the pages themselves,
             // where every third byte becomes 0xff.
             for (size_t i = 4096; i < db.size(); i += 3) db[i] = '\xff';
             return db;
         }},
        {"another program's database",
         [](std::string db) {
             // The file stays well formed in this case and the next; just one header number
             // differs. The store must judge whose file it is and which version it has, and not
             // merely whether SQLite can read it.
             putBigEndian(db, 68, 0x12345678);  // application id
             return db;
         }},
        {"newer schema version",
         [](std::string db) {
             putBigEndian(db, 60, 99);  // user version
             return db;
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TempFolder folder;
        const std::string path = folder.file("settings.db");
        const std::string sound = makeFilledStore(path);
        // The case that overwrites pages leaves the first 4096 bytes alone, so a file of one page
        // would pass through it unchanged.
        ASSERT_GT(sound.size(), 8u * 4096);
        const std::string damaged = c.damage(sound);
        // Without a last good copy to fall back to (the copy's own cases are
        // under SettingsStoreDamage).
        ASSERT_TRUE(fs::remove(path + ".last-good"));
        writeBytes(path, damaged);

        LogCapture log;
        std::string error;
        auto store = SettingsStore::open(path, &error);
        ASSERT_TRUE(store) << error;
        EXPECT_TRUE(log.hasError("kept as")) << log.all();
        EXPECT_FALSE(store->hasKey("key1"));
        const auto aside = folder.namesStartingWith("settings.db.corrupt-");
        ASSERT_EQ(aside.size(), 1u);
        // The file set aside must hold the damaged bytes exactly, with nothing repaired or cut
        // off, so that whatever can still be read from it is not lost.
        EXPECT_EQ(readBytes(folder.file(aside[0])), damaged);

        // The fresh store works and stays sound.
        store->setIntegerForKey("gold", 2500);
        ASSERT_TRUE(store->flush());
        store.reset();
        // A new capture started after the first open, whose error was expected, so that only the
        // reopening is judged here.
        LogCapture again;
        store = SettingsStore::open(path);
        ASSERT_TRUE(store);
        EXPECT_EQ(store->getIntegerForKey("gold", 0), 2500);
        EXPECT_FALSE(again.hasError()) << again.all();
    }
}

#if defined(__GNUC__) && !defined(__clang__)
#pragma GCC diagnostic pop
#endif

// A killed game leaves its journal (the latest commits) beside the file; when
// the file itself is then found damaged, the journal goes aside with it, so
// that neither is lost nor replayed into the fresh store.
TEST(SettingsStoreTest, JournalOfADamagedFileGoesAsideWithIt) {
    TempFolder folder;
    const std::string path = folder.file("settings.db");
    const std::string sound = makeFilledStore(path);
    ASSERT_FALSE(sound.empty());
    const int code = runInChild([&] {
        auto store = SettingsStore::open(path);
        if (!store) return 10;
        // The first commit after opening is a safe point, which empties the journal.
        store->setIntegerForKey("early", 1);
        if (!store->flush()) return 11;
        // These go into a second commit, which stays in the journal. The raise below ends the
        // child before the store's destructor can run, so the "-wal" file is left behind with
        // them.
        for (int i = 0; i < 50; ++i) store->setIntegerForKey("late" + std::to_string(i), i);
        if (!store->flush()) return 11;
        ::raise(SIGKILL);
        return 12;
    });
    ASSERT_EQ(code, 128 + SIGKILL);
    ASSERT_TRUE(fs::exists(path + "-wal"));
    // Same length as before, but no valid byte of the database left, header included, while the
    // journal beside it remains intact.
    writeBytes(path, std::string(sound.size(), '\x5a'));
    ASSERT_TRUE(fs::remove(path + ".last-good"));  // nothing to fall back to

    LogCapture log;
    auto store = SettingsStore::open(path);
    ASSERT_TRUE(store);
    EXPECT_TRUE(log.hasError("kept as"));
    EXPECT_FALSE(store->hasKey("key1"));
    const auto aside = folder.namesStartingWith("settings.db.corrupt-");
    ASSERT_EQ(aside.size(), 2u);  // the file and its journal
    store->setIntegerForKey("gold", 1);
    ASSERT_TRUE(store->flush());
    store.reset();
    LogCapture again;
    store = SettingsStore::open(path);
    ASSERT_TRUE(store);
    EXPECT_EQ(store->getIntegerForKey("gold", 0), 1);
    // "key1" was in the damaged file. If the old journal had been left in place and applied to the
    // fresh store, old content could turn up here.
    EXPECT_FALSE(store->hasKey("key1"));
    EXPECT_FALSE(again.hasError()) << again.all();
}

TEST(SettingsStoreTest, SecondDamagedFileDoesNotReplaceTheFirstOneKeptAside) {
    TempFolder folder;
    const std::string path = folder.file("settings.db");
    LogCapture log;
    for (int i = 0; i < 2; ++i) {
        // The number in the text makes the two contents differ. On the second pass this overwrites
        // the store that the first pass created at the same path.
        writeBytes(path, "not a database " + std::to_string(i) + std::string(5000, '#'));
        // The returned store is a temporary that closes at the end of this statement, so the path
        // is free for the next pass.
        ASSERT_TRUE(SettingsStore::open(path));
    }
    EXPECT_EQ(folder.namesStartingWith("settings.db.corrupt-").size(), 2u);
}

TEST(SettingsStoreTest, EmptyFileIsTakenAsANewStore) {
    TempFolder folder;
    const std::string path = folder.file("settings.db");
    // A file of no bytes is a valid empty database to SQLite, and there is nothing in it to set
    // aside. No last good copy exists in this new folder, unlike in the case of a file emptied
    // later, where the loss must be reported.
    writeBytes(path, "");
    LogCapture log;
    auto store = SettingsStore::open(path);
    ASSERT_TRUE(store);
    EXPECT_FALSE(log.hasError()) << log.all();
    EXPECT_TRUE(folder.namesStartingWith("settings.db.corrupt").empty());
}

// ---- One owner at a time ----

TEST(SettingsStoreTest, SecondOpenInTheSameProcessIsRefusedUntilTheFirstCloses) {
    TempFolder folder;
    const std::string path = folder.file("settings.db");
    auto first = SettingsStore::open(path);
    ASSERT_TRUE(first);
    first->setIntegerForKey("gold", 7);
    ASSERT_TRUE(first->flush());

    LogCapture log;
    std::string error;
    EXPECT_EQ(SettingsStore::open(path, &error), nullptr);
    // The caller must be able to tell this refusal from a broken file, so the words are checked
    // both in the returned error and in the log.
    EXPECT_NE(error.find("already open"), std::string::npos) << error;
    EXPECT_TRUE(log.hasError("already open"));

    // The refused open touched nothing: the owner keeps working.
    first->setIntegerForKey("gold", 8);
    ASSERT_TRUE(first->flush());
    first.reset();
    auto second = SettingsStore::open(path, &error);
    ASSERT_TRUE(second) << error;
    EXPECT_EQ(second->getIntegerForKey("gold", 0), 8);
}

TEST(SettingsStoreTest, OpenFromAnotherProcessIsRefusedWhileTheOwnerLives) {
    TempFolder folder;
    const std::string path = folder.file("settings.db");
    // Result codes: 20 is a refusal that says "already open", 21 a refusal for some other reason,
    // 22 an open whose flush failed, and 0 a value written and saved.
    auto tryOpenInChild = [&] {
        return runInChild([&] {
            std::string error;
            auto store = SettingsStore::open(path, &error);
            if (!store) return error.find("already open") != std::string::npos ? 20 : 21;
            store->setIntegerForKey("fromChild", 1);
            return store->flush() ? 0 : 22;
        });
    };

    auto owner = SettingsStore::open(path);
    ASSERT_TRUE(owner);
    {
        LogCapture quiet;
        EXPECT_EQ(tryOpenInChild(), 20);
    }
    // Each process must let go before the other opens: the owner closes here, the child closes at
    // its end, and only then does the parent open again to look for the child's value.
    owner.reset();
    EXPECT_EQ(tryOpenInChild(), 0);
    owner = SettingsStore::open(path);
    ASSERT_TRUE(owner);
    EXPECT_EQ(owner->getIntegerForKey("fromChild", 0), 1);
}

TEST(SettingsStoreTest, OwnerKilledWithSigkillLeavesNoStaleLock) {
    TempFolder folder;
    const std::string path = folder.file("settings.db");
    int fds[2];
    ASSERT_EQ(::pipe(fds), 0);
    std::fflush(nullptr);
    const pid_t pid = ::fork();
    ASSERT_GE(pid, 0);
    if (pid == 0) {
        ::close(fds[0]);
        auto store = SettingsStore::open(path);
        std::int64_t opened = store ? 1 : 0;
        if (::write(fds[1], &opened, sizeof opened) != sizeof opened) ::_exit(1);
        // Holds the store open without end, so the only way out for this child is the kill by the
        // parent.
        for (;;) ::pause();
    }
    ::close(fds[1]);
    std::int64_t opened = 0;
    // Waits until the child says it has the store. Trying to open earlier could succeed simply
    // because the child had not got there yet.
    const bool heard = readReport(fds[0], &opened, 5000);
    ::close(fds[0]);
    {
        LogCapture quiet;
        EXPECT_EQ(SettingsStore::open(path), nullptr);
    }
    ::kill(pid, SIGKILL);
    ::waitpid(pid, nullptr, 0);
    // Checked only after the kill and the wait, since an ASSERT that failed earlier would leave
    // the test with the paused child still running.
    ASSERT_TRUE(heard && opened == 1);

    std::string error;
    EXPECT_TRUE(SettingsStore::open(path, &error)) << error;
}

// ---- Unusable folders ----

TEST(SettingsStoreTest, UnusableFolderGivesNoStoreAndAClearError) {
    TempFolder folder;
    writeBytes(folder.file("plainfile"), "x");
    fs::create_directory(folder.file("adir"));
    struct Case {
        const char* name;
        std::string path;
        const char* expected;  // part of the error
    };
    // The last row has no path at all; the others fail on the parent folder or on the file itself.
    // Each expected text names the cause, so a general "cannot open" would not pass.
    const Case cases[] = {
        {"missing folder", folder.file("missing/settings.db"), "No such file or directory"},
        {"folder is a file", folder.file("plainfile/settings.db"), "not a folder"},
        {"database is a folder", folder.file("adir"), "not a regular file"},
        {"no name", "", "no file name"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        LogCapture log;
        std::string error;
        EXPECT_EQ(SettingsStore::open(c.path, &error), nullptr);
        EXPECT_NE(error.find(c.expected), std::string::npos) << error;
        EXPECT_TRUE(log.hasError(c.expected)) << log.all();
    }
}

TEST(SettingsStoreTest, ReadOnlyFolderOrFileGivesNoStoreAndAClearError) {
    TempFolder folder;
    const std::string readOnlyFolder = folder.file("readonly");
    const std::string openFolder = folder.file("open");
    ASSERT_TRUE(fs::create_directory(readOnlyFolder));
    ASSERT_TRUE(fs::create_directory(openFolder));
    const std::string readOnlyFile = openFolder + "/settings.db";
    {
        auto store = SettingsStore::open(readOnlyFile);
        ASSERT_TRUE(store);
        store->setIntegerForKey("gold", 1);
    }
    // The setup may have run as root and the child may run as another user. Without the old lock
    // file, the child makes its own in a folder open to all, so the read-only database is what
    // stops it.
    ASSERT_EQ(::unlink((readOnlyFile + ".lock").c_str()), 0);
    // Gives other users the right to pass through the parent folder; otherwise both cases would
    // fail there and not on the permission under test.
    ASSERT_EQ(::chmod(folder.path().c_str(), 0755), 0);
    ASSERT_EQ(::chmod(readOnlyFolder.c_str(), 0555), 0);
    ASSERT_EQ(::chmod(openFolder.c_str(), 0777), 0);
    ASSERT_EQ(::chmod(readOnlyFile.c_str(), 0444), 0);
    const std::string sound = readBytes(readOnlyFile);

    struct Case {
        std::string path;
        const char* expected;  // part of the error
    };
    const Case cases[] = {
        {readOnlyFolder + "/settings.db", "Permission denied"},
        {readOnlyFile, "read-only"},
    };
    // Permissions do not hold back root, so a root run tries as "nobody".
    const bool asRoot = ::geteuid() == 0;
    const int code = runInChild([&] {
        // The group goes first: once the user is no longer root, the process may not change its
        // group any more. 65534 is the usual number of "nobody".
        if (asRoot && (::setgid(65534) != 0 || ::setuid(65534) != 0)) return 30;
        int index = 0;
        for (const Case& c : cases) {
            // Raised before use so that the cases count from 1: 41 and 42 mean that a store was
            // opened, 51 and 52 that the error or the log did not name the path or the cause.
            ++index;
            LogCapture log;
            std::string error;
            if (SettingsStore::open(c.path, &error)) return 40 + index;
            if (error.find(c.path) == std::string::npos ||
                error.find(c.expected) == std::string::npos || !log.hasError(c.expected))
                return 50 + index;
        }
        return 0;
    });
    if (code == 30) GTEST_SKIP() << "cannot drop root privileges here";
    EXPECT_EQ(code, 0) << "41/51: read-only folder, 42/52: read-only file";
    // A refusal must leave no trace: no database begun in the read-only folder, the other file's
    // bytes unchanged, and that file not set aside as corrupt merely because it cannot be written.
    EXPECT_FALSE(fs::exists(readOnlyFolder + "/settings.db"));
    EXPECT_EQ(readBytes(readOnlyFile), sound);
    for (const auto& entry : fs::directory_iterator(openFolder)) {
        EXPECT_EQ(entry.path().filename().string().find("corrupt"), std::string::npos);
    }
    EXPECT_TRUE(fs::is_empty(readOnlyFolder));
}

// ---- Damage the store must survive ----

// A player's progress as the game keeps it: every kind of value.
struct ProfileEntry {
    // The type held by the variant decides which setter and getter are used, so one list can serve
    // for writing and for checking.
    std::string key;
    std::variant<int, bool, double, std::string> value;
};

// The texts are wrapped in std::string because a bare literal converts to bool, and under the
// older variant rules it would be stored as one. For the same reason of type, "second" is written
// with ".0". Keys must differ, since a repeated one would overwrite its first value and show up as
// a difference.
const std::vector<ProfileEntry>& storedProfile() {
    static const std::vector<ProfileEntry> entries = {
        {"gold", 31337},
        {"RubyCount", 77},
        {"exp", 420},
        {"gamelevel", 6},
        {"HistoryHighScore", 621972},
        {"carrot", 4},
        {"second", 1798000000.0},
        {"FIRST_LAUNCH_TIME", std::string("2026-12-1")},
        {"LAST_LAUNCH_TIME", std::string("2026-12-24")},
        {"MORE_GAME_CLICKED_TODAY", true},
        {"NedSummon", true},
        {"NedLEVEL", 3},
        {"NedSelect", true},
        {"ReviveProp", false},
        {"LOGIN_PRIZE_PAID_DAY", 5},
    };
    return entries;
}

void writeProfile(SettingsStore& store) {
    for (const ProfileEntry& entry : storedProfile()) {
        std::visit(
            [&](const auto& v) {
                using T = std::decay_t<decltype(v)>;
                // Compares exact types because a bool converts to int without a word, and the
                // value would then be stored as the wrong kind. Values are only set here; saving
                // is left to the caller's flush or to the closing of the store.
                if constexpr (std::is_same_v<T, int>) store.setIntegerForKey(entry.key, v);
                if constexpr (std::is_same_v<T, bool>) store.setBoolForKey(entry.key, v);
                if constexpr (std::is_same_v<T, double>) store.setDoubleForKey(entry.key, v);
                if constexpr (std::is_same_v<T, std::string>) store.setStringForKey(entry.key, v);
            },
            entry.value);
    }
}

// What the store holds under the entry's key, as text: "missing", or the
// value read with the entry's type.
std::string readBack(const SettingsStore& store, const ProfileEntry& entry) {
    // Asked first, because the getters would answer a missing key with their default, and
    // "ReviveProp", for one, is stored as false, which is that default.
    if (!store.hasKey(entry.key)) return "missing";
    return std::visit(
        [&](const auto& v) -> std::string {
            using T = std::decay_t<decltype(v)>;
            std::ostringstream out;
            if constexpr (std::is_same_v<T, int>) out << store.getIntegerForKey(entry.key, 0);
            if constexpr (std::is_same_v<T, bool>) out << store.getBoolForKey(entry.key, false);
            if constexpr (std::is_same_v<T, double>) out << store.getDoubleForKey(entry.key, 0);
            if constexpr (std::is_same_v<T, std::string>)
                out << '"' << store.getStringForKey(entry.key, "") << '"';
            return out.str();
        },
        entry.value);
}

// Must format values exactly as readBack does, as the two results are compared as text. A bool
// becomes 1 or 0, and a double has the stream's six significant digits on both sides, so
// 1798000000.0 gives 1.798e+09. Texts are quoted, so a stored text can never equal the bare word
// readBack uses for a missing key.
std::string written(const ProfileEntry& entry) {
    return std::visit(
        [](const auto& v) -> std::string {
            using T = std::decay_t<decltype(v)>;
            std::ostringstream out;
            if constexpr (std::is_same_v<T, std::string>)
                out << '"' << v << '"';
            else
                out << v;
            return out.str();
        },
        entry.value);
}

// Every profile value as written, or (when `missingAllowed`) missing; the
// differences, one per line, empty when there are none.
std::string profileDifferences(const SettingsStore& store, bool missingAllowed) {
    std::string differences;
    for (const ProfileEntry& entry : storedProfile()) {
        const std::string found = readBack(store, entry);
        // Even when gaps are allowed, a value that is present but different still counts, as in
        // "RubyCount: -48 instead of 77".
        if (found == written(entry) || (missingAllowed && found == "missing")) continue;
        differences += entry.key + ": " + found + " instead of " + written(entry) + "\n";
    }
    return differences;
}

// A closed store file holding the profile, as a game leaves it at exit.
void makeProfileStore(const std::string& path) {
    // The store closes at the end of this function, and callers depend on that: they change the
    // files or open the path right afterwards, and several expect a ".last-good" copy to be there.
    auto store = SettingsStore::open(path);
    ASSERT_TRUE(store);
    writeProfile(*store);
    ASSERT_TRUE(store->flush());
}

// Removes every file of the store but the lock, which the game leaves
// beside it as a matter of course.
void removeStoreFiles(const TempFolder& folder) {
    for (const auto& entry : fs::directory_iterator(folder.path())) {
        if (entry.path().filename() != "settings.db.lock") fs::remove_all(entry.path());
    }
}

TEST(SettingsStoreDamage, EmptiedOrDeletedFileFallsBackToItsLastGoodCopy) {
    struct Case {
        const char* name;
        std::function<void(const std::string& path)> damage;
    };
    // The copy is left untouched in these cases. Compared with
    // DamagedFileIsKeptAsideAndTheStoreStartsEmpty, which removes it first, the values must come
    // back here and not merely an empty store.
    const Case cases[] = {
        {"truncated to 0 bytes", [](const std::string& path) { fs::resize_file(path, 0); }},
        {"deleted", [](const std::string& path) { fs::remove(path); }},
        {"cut in half",
         [](const std::string& path) { fs::resize_file(path, fs::file_size(path) / 2); }},
        {"overwritten with garbage",
         [](const std::string& path) {
             writeBytes(path, std::string(fs::file_size(path), '\x5a'));
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TempFolder folder;
        const std::string path = folder.file("settings.db");
        makeProfileStore(path);
        c.damage(path);

        LogCapture log;
        std::string error;
        auto store = SettingsStore::open(path, &error);
        ASSERT_TRUE(store) << error;
        EXPECT_EQ(profileDifferences(*store, false), "");
        // A new store would give the default 10, so 77 can only come from the copy.
        EXPECT_EQ(store->getIntegerForKey("RubyCount", 10), 77);
        EXPECT_TRUE(log.hasError("last good copy")) << log.all();

        // The restored store is a sound one from now on.
        store->setIntegerForKey("RubyCount", 78);
        ASSERT_TRUE(store->flush());
        store.reset();
        LogCapture again;
        store = SettingsStore::open(path);
        ASSERT_TRUE(store);
        EXPECT_EQ(store->getIntegerForKey("RubyCount", 0), 78);
        EXPECT_FALSE(again.hasError()) << again.all();
    }
}

// Where the values lie in a store file: from the first byte of the profile's
// records to the end of their page.
std::pair<size_t, size_t> recordArea(const std::string& db) {
    constexpr size_t kPage = 4096;
    size_t first = db.size();
    for (const ProfileEntry& entry : storedProfile()) {
        // The search starts at the second page, past the first page with the file header. A key
        // that is not found is passed over, and the lowest offset of the others wins.
        const size_t at = db.find(entry.key, kPage);
        if (at != std::string::npos) first = std::min(first, at);
    }
    // No key found at all: the empty range makes the caller's size check fail, so the test cannot
    // run on bytes that hold no values.
    if (first == db.size()) return {0, 0};
    // A record's header comes a few bytes before its key.
    first -= std::min<size_t>(first % kPage, 8);
    // With the first key at 8000, the start moves back 8 bytes to 7992 and the end is (1 + 1) *
    // 4096 = 8192. A key just 3 bytes into its page moves back by 3, so the range never reaches
    // into the page before.
    return {first, std::min(db.size(), (first / kPage + 1) * kPage)};
}

// One byte changed among the stored records, in the main file alone (the last
// good copy then restores the profile) or with no copy left (a value may go
// missing): never a value other than the one written.
TEST(SettingsStoreDamage, SingleByteFlipsAreDetectedOrHarmless) {
    TempFolder folder;
    const std::string path = folder.file("settings.db");
    makeProfileStore(path);
    // File name to bytes for all that the closed store left. Each flip starts again from this
    // picture, so repairs or copies made by the previous open cannot help or harm the next.
    std::map<std::string, std::string> sound;
    for (const auto& entry : fs::directory_iterator(folder.path()))
        sound[entry.path().filename().string()] = readBytes(entry.path().string());
    const std::string db = sound.at("settings.db");
    const auto [begin, end] = recordArea(db);
    ASSERT_GT(end, begin + 200) << "the records were not found in the file";

    constexpr int kFlips = 80;
    std::mt19937 random(16);
    for (const bool withCopy : {true, false}) {
        int detected = 0;
        for (int i = 0; i < kFlips; ++i) {
            // Spreads the flips evenly: in an area of 800 bytes they lie 10 apart. The product
            // comes before the division, so the rounding does not add up over the steps.
            const size_t offset = begin + (end - begin) * i / kFlips;
            // Gives 1 to 255 and never 0, because XOR with 0 would leave the byte as it was and
            // test nothing.
            const char mask = static_cast<char>(1 + random() % 255);
            SCOPED_TRACE("offset " + std::to_string(offset) + (withCopy ? ", copy" : ", no copy"));
            removeStoreFiles(folder);
            for (const auto& [name, bytes] : sound) {
                const bool copy = name.find("last-good") != std::string::npos;
                // The main file is left out because its damaged version is written below, and the
                // copy is put back only in the first of the two runs.
                if (name != "settings.db" && (withCopy || !copy))
                    writeBytes(folder.file(name), bytes);
            }
            std::string damaged = db;
            damaged[offset] ^= mask;
            writeBytes(path, damaged);

            LogCapture log;
            std::string error;
            auto store = SettingsStore::open(path, &error);
            ASSERT_TRUE(store) << error;
            // With the copy present, nothing may be missing; without it, a value may be gone but
            // not changed. In both runs the open itself has to succeed.
            EXPECT_EQ(profileDifferences(*store, !withCopy), "") << log.all();
            EXPECT_GE(store->getIntegerForKey("RubyCount", 0), 0);
            if (log.hasError()) ++detected;
        }
        // A flip may land on a byte that no value depends on, so silence is allowed for some. More
        // than 40 of the 80 must be noticed, though, or the checks would not be working.
        EXPECT_GT(detected, kFlips / 2);
    }
}

// A journal lost while the game was not running takes with it only the
// commits made since the last safe point, never everything since the start.
TEST(SettingsStoreDamage, DeletedJournalLosesOnlyTheLatestCommits) {
    TempFolder folder;
    const std::string path = folder.file("settings.db");
    constexpr int kCommits = 40;
    const int code = runInChild([&] {
        auto store = SettingsStore::open(path);
        if (!store) return 10;
        for (int i = 1; i <= kCommits; ++i) {
            // The score moves in step with the commit count, so the two numbers show later whether
            // they came from the same commit.
            store->setIntegerForKey("HistoryHighScore", 457976 + i);
            store->setIntegerForKey("commits", i);
            if (!store->flush()) return 11;
        }
        ::raise(SIGKILL);
        return 12;
    });
    ASSERT_EQ(code, 128 + SIGKILL);
    ASSERT_TRUE(fs::exists(path + "-wal"));
    fs::remove(path + "-wal");

    LogCapture log;
    auto store = SettingsStore::open(path);
    ASSERT_TRUE(store);
    const int kept = store->getIntegerForKey("commits", 0);
    // At most 8 of the 40 commits may be lost, so the store has to fold its journal into the main
    // file at least that often while it runs. If 36 were kept, the score below must be 457976 + 36
    // = 458012.
    EXPECT_GE(kept, kCommits - 8) << "only " << kept << " of " << kCommits << " commits kept";
    EXPECT_EQ(store->getIntegerForKey("HistoryHighScore", 0), 457976 + kept);
}

// A file out of reach is left alone, with a message that says why.
TEST(SettingsStoreDamage, UnreachableFileOrJournalNamesTheCause) {
    struct Case {
        const char* name;
        std::function<void(const std::string& path)> block;
        const char* expected;  // part of the error
        bool permissions;      // root is not held back by permissions
    };
    // In the first two cases a folder sits where SQLite needs a file of its own. In the last one
    // the lock file and the parent folder are opened to all, so the mode of the database file is
    // the one obstacle, also for a child that has dropped root.
    const Case cases[] = {
        {"journal is a folder",
         [](const std::string& path) { fs::create_directory(path + "-wal"); }, "-wal' is a folder",
         false},
        {"shared memory file is a folder",
         [](const std::string& path) { fs::create_directory(path + "-shm"); }, "-shm' is a folder",
         false},
        {"no permissions on the file",
         [](const std::string& path) {
             ::chmod(path.c_str(), 0);
             ::chmod((path + ".lock").c_str(), 0666);
             ::chmod(fs::path(path).parent_path().c_str(), 0777);
         },
         "Permission denied", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TempFolder folder;
        const std::string path = folder.file("settings.db");
        makeProfileStore(path);
        c.block(path);
        const std::string before = readBytes(path);

        const bool dropRoot = c.permissions && ::geteuid() == 0;
        const int code = runInChild([&] {
            if (dropRoot && (::setgid(65534) != 0 || ::setuid(65534) != 0)) return 30;
            LogCapture log;
            std::string error;
            if (SettingsStore::open(path, &error)) return 40;
            if (error.find(path) == std::string::npos) return 41;
            if (error.find(c.expected) == std::string::npos) return 42;
            if (!log.hasError(c.expected)) return 43;
            return 0;
        });
        // Prints and goes on to the next case, because GTEST_SKIP would return from the whole
        // test.
        if (code == 30) {
            std::printf("skipped '%s': cannot drop root privileges here\n", c.name);
            continue;
        }
        EXPECT_EQ(code, 0) << "40: opened anyway, 41: path not named, 42/43: cause not named";
        ::chmod(path.c_str(), 0644);
        EXPECT_EQ(readBytes(path), before);
        EXPECT_TRUE(folder.namesStartingWith("settings.db.corrupt").empty());
    }
}

// Runs SQL on a store file that no store has open, as another program (or a
// damaged disk) might change it; "" or SQLite's message.
std::string changeFile(const std::string& path, const std::string& sql) {
    sqlite3* db = nullptr;
    std::string message;
    // Without the CREATE flag a missing file is an error; with it, a wrong path would quietly give
    // a new empty database. SQLite normally hands out a connection even when opening fails, so its
    // message can be read and the connection is closed below in both cases.
    if (sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READWRITE, nullptr) != SQLITE_OK) {
        message = sqlite3_errmsg(db);
    } else {
        char* error = nullptr;
        if (sqlite3_exec(db, sql.c_str(), nullptr, nullptr, &error) != SQLITE_OK)
            message = error ? error : "failed";
        // The message is SQLite's own memory and is freed after it has been copied; freeing null
        // does nothing, so success needs no separate path.
        sqlite3_free(error);
    }
    sqlite3_close(db);
    return message;
}

// What another program sees in the file: the first column of the first row.
std::string queryFile(const std::string& path, const std::string& sql) {
    sqlite3* db = nullptr;
    // Stays in place when the open, the SQL or the first row fails, and so differs from a NULL in
    // the column, which gives "NULL".
    std::string result = "(no answer)";
    sqlite3_stmt* stmt = nullptr;
    if (sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK &&
        sqlite3_prepare_v2(db, sql.c_str(), -1, &stmt, nullptr) == SQLITE_OK &&
        sqlite3_step(stmt) == SQLITE_ROW) {
        // SQLite turns numbers into text here, which is why callers compare with "77" or "2". The
        // pointer is good only until the statement is finalized, so the text is copied into result
        // before that.
        const unsigned char* text = sqlite3_column_text(stmt, 0);
        result = text ? reinterpret_cast<const char*>(text) : "NULL";
    }
    sqlite3_finalize(stmt);
    sqlite3_close(db);
    return result;
}

// A value changed behind the store's back never reads as progress: with a
// last good copy the profile comes back whole; without one, only the changed
// value goes missing.
TEST(SettingsStoreDamage, ValueChangedBehindTheStoresBackIsNeverRead) {
    struct Case {
        const char* name;
        const char* sql;
        const char* lostKey;  // the key that reads as missing without a copy, or ""
    };
    // Each statement leaves a valid database and makes one thing disagree: a value, its kind, its
    // checksum, its key, or the number of rows against the stored count. A deleted row has no
    // checksum left to fail, so only that count can give it away. When the count alone is wrong,
    // no value may be lost.
    const Case cases[] = {
        {"value changed", "UPDATE settings SET value = -48 WHERE key = 'RubyCount'", "RubyCount"},
        {"kind changed", "UPDATE settings SET kind = 1 WHERE key = 'gamelevel'", "gamelevel"},
        {"checksum changed", "UPDATE settings SET checksum = checksum + 1 WHERE key = 'gold'",
         "gold"},
        {"checksum removed", "UPDATE settings SET checksum = NULL WHERE key = 'exp'", "exp"},
        {"key changed", "UPDATE settings SET key = 'RubyCounu' WHERE key = 'RubyCount'",
         "RubyCount"},
        {"value removed", "DELETE FROM settings WHERE key = 'FIRST_LAUNCH_TIME'",
         "FIRST_LAUNCH_TIME"},
        {"count changed", "UPDATE summary SET value = value + 1 WHERE name = 'count'", ""},
    };
    for (const Case& c : cases) {
        for (const bool withCopy : {true, false}) {
            SCOPED_TRACE(std::string(c.name) + (withCopy ? ", copy" : ", no copy"));
            TempFolder folder;
            const std::string path = folder.file("settings.db");
            makeProfileStore(path);
            if (!withCopy) {
                ASSERT_TRUE(fs::remove(path + ".last-good"));
            }
            ASSERT_EQ(changeFile(path, c.sql), "");

            LogCapture log;
            auto store = SettingsStore::open(path);
            ASSERT_TRUE(store);
            EXPECT_TRUE(log.hasError("settings.db")) << log.all();
            // Holds with or without the copy: the changed number must not be read as the player's
            // rubies. With the copy the read gives 77, otherwise the default or the untouched
            // value.
            EXPECT_NE(store->getIntegerForKey("RubyCount", 0), -48);
            if (withCopy) {
                EXPECT_EQ(store->origin(), SettingsStore::Origin::Restored);
                EXPECT_EQ(profileDifferences(*store, false), "");
                continue;
            }
            EXPECT_EQ(store->origin(), SettingsStore::Origin::Repaired);
            EXPECT_EQ(profileDifferences(*store, true), "");
            for (const ProfileEntry& entry : storedProfile()) {
                // Exactly the named key is gone. For the changed count the name is "", which no
                // profile key equals, so all of them must be present.
                EXPECT_EQ(store->hasKey(entry.key), entry.key != c.lostKey) << entry.key;
            }
        }
    }
}

// A new install, a store that opens as it was left, one whose file is gone
// (its copy takes its place) and one whose file and copy are both gone.
TEST(SettingsStoreDamage, NewInstallIsToldApartFromALostStore) {
    using Origin = SettingsStore::Origin;
    TempFolder folder;
    const std::string path = folder.file("settings.db");
    struct Step {
        const char* name;
        std::function<void()> before;
        Origin origin;
        bool error;
        bool profile;    // the profile reads back whole
        bool copyAside;  // a damaged copy is kept for a look, not overwritten
    };
    // The steps share one folder and build on each other, so their order matters: "reopened" needs
    // the profile written at the end of "new install", and each deletion needs the files left by
    // the step before it.
    const Step steps[] = {
        {"new install", [] {}, Origin::Created, false, false, false},
        {"reopened", [] {}, Origin::Opened, false, true, false},
        {"file deleted", [&] { fs::remove(path); }, Origin::Restored, true, true, false},
        {"file and copy deleted",
         [&] {
             // The lock file stays behind here, and the result must be Lost. The last step removes
             // it as well, and the same empty folder then counts as a new install.
             fs::remove(path);
             fs::remove(path + ".last-good");
         },
         Origin::Lost, true, false, false},
        {"file deleted and copy damaged",
         [&] {
             fs::remove(path);
             writeBytes(path + ".last-good", std::string(8192, 'x'));
         },
         Origin::Lost, true, false, true},
        {"everything deleted",
         [&] {
             removeStoreFiles(folder);
             fs::remove(path + ".lock");
         },
         Origin::Created, false, false, false},
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(step.name);
        step.before();
        LogCapture log;
        auto store = SettingsStore::open(path);
        ASSERT_TRUE(store);
        EXPECT_EQ(store->origin(), step.origin) << SettingsStore::originName(store->origin());
        EXPECT_EQ(log.hasError(), step.error) << log.all();
        // Missing keys count as differences here, so an empty store has plenty of them, and the
        // comparison is true only when the whole profile is back.
        EXPECT_EQ(profileDifferences(*store, false) == "", step.profile);
        EXPECT_EQ(folder.namesStartingWith("settings.db.last-good.corrupt-").size(),
                  step.copyAside ? 1u : 0u);
        // Saved when the store closes at the end of this pass, without a flush, so that the next
        // step has a file and a copy to delete or damage.
        writeProfile(*store);
    }
}

// A file of the first format, whose values carry no checksums, is read as it
// stands once and from then on checked like any other.
TEST(SettingsStoreDamage, FirstFormatIsReadAndGivenChecksums) {
    TempFolder folder;
    const std::string path = folder.file("settings.db");
    {
        sqlite3* db = nullptr;
        ASSERT_EQ(sqlite3_open(path.c_str(), &db), SQLITE_OK);
        // Builds the file with plain SQLite because the store itself no longer writes this format:
        // version 1 and no checksum column. In the rows, kind 0 goes with integers, 1 with a bool,
        // 2 with a double and 3 with text. "broken" claims to be an integer but holds text.
        ASSERT_EQ(
            sqlite3_exec(db,
                         "PRAGMA journal_mode=WAL;"
                         "CREATE TABLE settings(key TEXT PRIMARY KEY NOT NULL,"
                         " kind INTEGER NOT NULL, value) WITHOUT ROWID;"
                         "PRAGMA application_id=1515737940; PRAGMA user_version=1;"
                         "INSERT INTO settings VALUES('gold', 0, 2500), ('NedSummon', 1, 1),"
                         " ('second', 2, 1798000000.5), ('FIRST_LAUNCH_TIME', 3, '2026-12-1'),"
                         " ('RubyCount', 0, 77), ('broken', 0, 'not a number');",
                         nullptr, nullptr, nullptr),
            SQLITE_OK);
        sqlite3_close(db);
    }
    // Used after the conversion and again after a value was changed. "RubyCount" is left out
    // because the second use expects it to be gone. The "broken" row must not appear either time,
    // and dropping it is not logged as an error.
    auto check = [&](SettingsStore& store) {
        EXPECT_EQ(store.getIntegerForKey("gold", 0), 2500);
        EXPECT_TRUE(store.getBoolForKey("NedSummon", false));
        EXPECT_EQ(store.getDoubleForKey("second", 0), 1798000000.5);
        EXPECT_EQ(store.getStringForKey("FIRST_LAUNCH_TIME", ""), "2026-12-1");
        EXPECT_FALSE(store.hasKey("broken"));
    };
    {
        LogCapture log;
        auto store = SettingsStore::open(path);
        ASSERT_TRUE(store);
        EXPECT_EQ(store->origin(), SettingsStore::Origin::Opened);
        EXPECT_FALSE(log.hasError()) << log.all();
        EXPECT_EQ(log.count("checksums", tide::LogLevel::Info, "SETTINGS"), 1u) << log.all();
        EXPECT_EQ(store->getIntegerForKey("RubyCount", 0), 77);
        check(*store);
    }
    // Asks the file itself and not the store: the version has moved on and no row is left without
    // a checksum, so the conversion was really saved.
    EXPECT_EQ(queryFile(path, "PRAGMA user_version"), "2");
    EXPECT_EQ(queryFile(path, "SELECT count(*) FROM settings WHERE checksum IS NULL"), "0");
    {
        LogCapture log;
        auto store = SettingsStore::open(path);
        ASSERT_TRUE(store);
        // The message about checksums belongs to the conversion, so its absence shows that the
        // second open did not convert again.
        EXPECT_EQ(log.count("checksums"), 0u) << log.all();
    }
    // Now checked: a changed value is caught.
    ASSERT_TRUE(fs::remove(path + ".last-good"));
    ASSERT_EQ(changeFile(path, "UPDATE settings SET value = -48 WHERE key = 'RubyCount'"), "");
    LogCapture log;
    auto store = SettingsStore::open(path);
    ASSERT_TRUE(store);
    EXPECT_FALSE(store->hasKey("RubyCount"));
    // The message must name the lost key, so that a log from a player's device tells which value
    // is gone.
    EXPECT_TRUE(log.hasError("'RubyCount'")) << log.all();
    check(*store);
}

// A safe point leaves nothing in the journal and the latest values in the copy.
TEST(SettingsStoreDamage, SafePointFoldsTheJournalInAndRefreshesTheCopy) {
    TempFolder folder;
    const std::string path = folder.file("settings.db");
    auto store = SettingsStore::open(path);
    ASSERT_TRUE(store);
    store->setIntegerForKey("HistoryHighScore", 1);
    ASSERT_TRUE(store->flush());
    store->setIntegerForKey("HistoryHighScore", 621972);
    ASSERT_TRUE(store->flush());
    // The first commit after opening was a safe point, so the copy holds 1; the second commit,
    // with 621972, lies in the journal only. The two checks here fix that starting state, without
    // which the checkpoint below would prove nothing.
    EXPECT_GT(fs::file_size(path + "-wal"), 0u);
    EXPECT_EQ(
        queryFile(path + ".last-good", "SELECT value FROM settings WHERE key = 'HistoryHighScore'"),
        "1");

    store->setIntegerForKey("gold", 5);  // pending: the safe point saves it first
    EXPECT_TRUE(store->checkpoint());
    EXPECT_EQ(store->pendingCount(), 0u);
    EXPECT_EQ(fs::file_size(path + "-wal"), 0u);
    EXPECT_EQ(
        queryFile(path + ".last-good", "SELECT value FROM settings WHERE key = 'HistoryHighScore'"),
        "621972");
    EXPECT_EQ(queryFile(path + ".last-good", "SELECT value FROM settings WHERE key = 'gold'"), "5");
    // The name under which a new copy could be left half made must not remain once the checkpoint
    // has succeeded.
    EXPECT_FALSE(fs::exists(path + ".last-good.tmp"));
    // A store in memory has no journal and no copy, and the call counts as done, so callers need
    // not ask which kind they have.
    EXPECT_TRUE(SettingsStore::openInMemory()->checkpoint());
}

// The copy is only ever replaced by one that passed its checks: a file
// damaged while the game runs leaves the last good copy as it was.
TEST(SettingsStoreDamage, CopyIsNeverReplacedByADamagedOne) {
    TempFolder folder;
    const std::string path = folder.file("settings.db");
    {
        auto store = SettingsStore::open(path);
        ASSERT_TRUE(store);
        writeProfile(*store);
        ASSERT_TRUE(store->checkpoint());
        // The store still has the file open here; the SQL runs over a second connection and
        // changes a row without touching its checksum.
        ASSERT_EQ(changeFile(path, "UPDATE settings SET value = -48 WHERE key = 'RubyCount'"), "");
        LogCapture log;
        store->setIntegerForKey("late", 1);
        EXPECT_FALSE(store->checkpoint());
        EXPECT_TRUE(log.hasError("damaged while in use")) << log.all();
        // The refused checkpoint must not disturb the running game: reads still give the value
        // held in memory and not the -48 now in the file.
        EXPECT_EQ(store->getIntegerForKey("RubyCount", 0), 77);
        LogCapture quiet;
        store.reset();  // the safe point at exit is refused as well
    }
    // Closing the store tried once more to refresh the copy. If that had gone through, the copy
    // would hold -48 and nothing would be left to restore from.
    EXPECT_EQ(queryFile(path + ".last-good", "SELECT value FROM settings WHERE key = 'RubyCount'"),
              "77");
    LogCapture log;
    auto store = SettingsStore::open(path);
    ASSERT_TRUE(store);
    EXPECT_EQ(store->origin(), SettingsStore::Origin::Restored);
    // "late" is not part of the profile, so this leaves open whether it came back; what counts is
    // that the profile did, whole.
    EXPECT_EQ(profileDifferences(*store, false), "");
}

}  // namespace
