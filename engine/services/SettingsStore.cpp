#include "engine/services/SettingsStore.h"

#include <fcntl.h>
#include <sqlite3.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cmath>
#include <cstring>
#include <ctime>
#include <limits>
#include <map>
#include <optional>
#include <unordered_map>

#include "engine/base/Log.h"

namespace tide {
namespace {

constexpr const char* kTag = "SETTINGS";
// Marks the file as ours, so a database of some other program dropped in its
// place is kept aside instead of being read as progress.
constexpr int kApplicationId = 0x5A585354;
constexpr int kSchemaVersion = 1;

// Stored in the kind column; the numbers are part of the file format.
enum class Kind : int { Integer = 0, Bool = 1, Double = 2, Text = 3 };

struct Value {
    Kind kind = Kind::Integer;
    std::int64_t integer = 0;  // Integer and Bool
    double real = 0.0;         // Double
    std::string text;          // Text
};

Value integerValue(std::int64_t v) {
    Value value;
    value.integer = v;
    return value;
}

Value boolValue(bool v) {
    Value value;
    value.kind = Kind::Bool;
    value.integer = v ? 1 : 0;
    return value;
}

Value doubleValue(double v) {
    Value value;
    value.kind = Kind::Double;
    value.real = v;
    return value;
}

Value textValue(const std::string& v) {
    Value value;
    value.kind = Kind::Text;
    value.text = v;
    return value;
}

bool sameValue(const Value& a, const Value& b) {
    if (a.kind != b.kind) return false;
    switch (a.kind) {
        case Kind::Integer:
        case Kind::Bool:
            return a.integer == b.integer;
        // Bitwise, so that NaN equals itself and -0.0 is still written.
        case Kind::Double:
            return std::memcmp(&a.real, &b.real, sizeof a.real) == 0;
        case Kind::Text:
            return a.text == b.text;
    }
    return false;
}

std::optional<std::int64_t> asInteger(const Value& value) {
    switch (value.kind) {
        case Kind::Integer:
        case Kind::Bool:
            return value.integer;
        case Kind::Double: {
            const double d = value.real;
            if (std::isnan(d)) return std::nullopt;
            // 2^63 is exactly representable; anything at or past it saturates.
            if (d >= 9223372036854775808.0) return std::numeric_limits<std::int64_t>::max();
            if (d <= -9223372036854775808.0) return std::numeric_limits<std::int64_t>::min();
            return static_cast<std::int64_t>(d);
        }
        case Kind::Text:
            return std::nullopt;
    }
    return std::nullopt;
}

// A change waiting to be written: a value, or nullopt to remove the key.
// Ordered so that a commit writes keys in a fixed order.
using ChangeMap = std::map<std::string, std::optional<Value>>;

std::string folderOf(const std::string& path) {
    const auto slash = path.find_last_of('/');
    if (slash == std::string::npos) return ".";
    if (slash == 0) return "/";
    return path.substr(0, slash);
}

bool fileExists(const std::string& path) {
    struct stat st;
    return ::lstat(path.c_str(), &st) == 0;
}

// A new or renamed file is only durable once its folder entry is.
void syncFolder(const std::string& folder) {
    const int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0 || ::fsync(fd) != 0) {
        TIDE_LOGW(kTag, "cannot sync folder '%s': %s", folder.c_str(), std::strerror(errno));
    }
    if (fd >= 0) ::close(fd);
}

// Codes that say the file's content is bad, as opposed to the file being out
// of reach (permissions, missing folder, full disk), which must leave it alone.
bool meansCorrupt(int code) {
    const int primary = code & 0xff;
    return primary == SQLITE_CORRUPT || primary == SQLITE_NOTADB || primary == SQLITE_FORMAT ||
           code == SQLITE_IOERR_SHORT_READ;
}

enum class OpenOutcome { Ok, Corrupt, Unusable };

}  // namespace

struct SettingsStore::Batch::Changes {
    ChangeMap changes;
};

struct SettingsStore::Impl {
    std::string path;
    int lockFd = -1;
    sqlite3* db = nullptr;
    sqlite3_stmt* beginStmt = nullptr;
    sqlite3_stmt* commitStmt = nullptr;
    sqlite3_stmt* rollbackStmt = nullptr;
    sqlite3_stmt* upsertStmt = nullptr;
    sqlite3_stmt* removeStmt = nullptr;

    std::unordered_map<std::string, Value> values;
    ChangeMap pending;
    bool insideBatch = false;

    ~Impl() {
        closeDatabase();
        // Closing the descriptor releases the owner's lock.
        if (lockFd >= 0) ::close(lockFd);
    }

    const Value* find(const std::string& key) const {
        const auto it = values.find(key);
        return it == values.end() ? nullptr : &it->second;
    }

    void set(const std::string& key, Value value) {
        const auto it = values.find(key);
        // Memory already holds it, and so does the disk or the pending set: a
        // flush after every change then costs nothing when nothing changed.
        if (it != values.end() && sameValue(it->second, value)) return;
        pending[key] = value;
        values[key] = std::move(value);
    }

    void remove(const std::string& key) {
        if (values.erase(key) == 0 && pending.count(key) == 0) return;
        pending[key] = std::nullopt;
    }

    void apply(const ChangeMap& changes) {
        for (const auto& [key, change] : changes) {
            if (change) {
                values[key] = *change;
            } else {
                values.erase(key);
            }
        }
    }

    void closeDatabase() {
        for (sqlite3_stmt** stmt :
             {&beginStmt, &commitStmt, &rollbackStmt, &upsertStmt, &removeStmt}) {
            sqlite3_finalize(*stmt);
            *stmt = nullptr;
        }
        if (db && sqlite3_close(db) != SQLITE_OK) {
            TIDE_LOGE(kTag, "closing '%s' failed: %s", path.c_str(), sqlite3_errmsg(db));
        }
        db = nullptr;
    }

    // Records the database's latest error as the reason, and says whether it
    // means the file's content is bad.
    OpenOutcome failure(int code, const char* what, std::string& reason) {
        reason = std::string(what) + ": " + (db ? sqlite3_errmsg(db) : sqlite3_errstr(code)) +
                 " (code " + std::to_string(code) + ")";
        return meansCorrupt(code) ? OpenOutcome::Corrupt : OpenOutcome::Unusable;
    }

    // Runs a statement without parameters that returns at most one row and
    // hands back its first column as text.
    int querySingle(const char* sql, std::string* result) {
        sqlite3_stmt* stmt = nullptr;
        int rc = sqlite3_prepare_v2(db, sql, -1, &stmt, nullptr);
        if (rc != SQLITE_OK) return rc;
        rc = sqlite3_step(stmt);
        if (rc == SQLITE_ROW) {
            const unsigned char* text = sqlite3_column_text(stmt, 0);
            if (result) *result = text ? reinterpret_cast<const char*>(text) : "";
            rc = SQLITE_OK;
        } else if (rc == SQLITE_DONE) {
            if (result) result->clear();
            rc = SQLITE_OK;
        }
        sqlite3_finalize(stmt);
        return rc;
    }

    OpenOutcome openDatabase(std::string& reason) {
        int rc =
            sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
        if (rc != SQLITE_OK) return failure(rc, "cannot open the database", reason);
        sqlite3_extended_result_codes(db, 1);
        // Until the file has passed its checks, closing must not fold the
        // journal into it: a damaged file goes aside as it was found.
        sqlite3_db_config(db, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, nullptr);
        // SQLite falls back to reading when it may not write; progress that
        // cannot be saved must not look like a working store.
        if (sqlite3_db_readonly(db, "main") == 1) {
            reason = "the file is read-only";
            return OpenOutcome::Unusable;
        }

        // WAL with a sync at every commit: a commit that returned is on disk,
        // and a commit cut short by a kill or power loss is discarded whole.
        std::string mode;
        rc = querySingle("PRAGMA journal_mode=WAL", &mode);
        if (rc != SQLITE_OK) return failure(rc, "cannot read the database", reason);
        if (mode != "wal") {
            reason = "cannot switch the database to write-ahead logging (mode '" + mode + "')";
            return OpenOutcome::Unusable;
        }
        rc = querySingle("PRAGMA synchronous=FULL", nullptr);
        if (rc != SQLITE_OK) return failure(rc, "cannot set synchronous writes", reason);

        std::string verdict;
        rc = querySingle("PRAGMA integrity_check(1)", &verdict);
        if (rc != SQLITE_OK) return failure(rc, "integrity check failed", reason);
        if (verdict != "ok") {
            for (char& c : verdict) {
                if (c == '\n') c = ' ';
            }
            reason = "integrity check failed: " + verdict;
            return OpenOutcome::Corrupt;
        }

        std::string applicationId, version, tables;
        if ((rc = querySingle("PRAGMA application_id", &applicationId)) != SQLITE_OK ||
            (rc = querySingle("PRAGMA user_version", &version)) != SQLITE_OK ||
            (rc = querySingle("SELECT count(*) FROM sqlite_master", &tables)) != SQLITE_OK) {
            return failure(rc, "cannot read the schema", reason);
        }
        if (applicationId == "0" && version == "0" && tables == "0") {
            OpenOutcome created = createSchema(reason);
            if (created != OpenOutcome::Ok) return created;
        } else if (applicationId != std::to_string(kApplicationId) ||
                   version != std::to_string(kSchemaVersion)) {
            reason = "not a settings database of this game (application id " + applicationId +
                     ", version " + version + ")";
            return OpenOutcome::Corrupt;
        }

        OpenOutcome loaded = loadValues(reason);
        if (loaded != OpenOutcome::Ok) return loaded;
        sqlite3_db_config(db, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 0, nullptr);
        return prepareWrites(reason);
    }

    OpenOutcome createSchema(std::string& reason) {
        // Constant text only: no outside input goes into SQL here.
        static const std::string sql =
            "BEGIN IMMEDIATE;"
            "CREATE TABLE settings(key TEXT PRIMARY KEY NOT NULL, kind INTEGER NOT NULL, value)"
            " WITHOUT ROWID;"
            "PRAGMA application_id=" +
            std::to_string(kApplicationId) +
            ";PRAGMA user_version=" + std::to_string(kSchemaVersion) + ";COMMIT;";
        char* message = nullptr;
        const int rc = sqlite3_exec(db, sql.c_str(), nullptr, nullptr, &message);
        if (rc != SQLITE_OK) {
            reason = std::string("cannot create the settings table: ") +
                     (message ? message : sqlite3_errstr(rc));
            sqlite3_free(message);
            if (!sqlite3_get_autocommit(db))
                sqlite3_exec(db, "ROLLBACK", nullptr, nullptr, nullptr);
            return meansCorrupt(rc) ? OpenOutcome::Corrupt : OpenOutcome::Unusable;
        }
        syncFolder(folderOf(path));
        return OpenOutcome::Ok;
    }

    OpenOutcome loadValues(std::string& reason) {
        sqlite3_stmt* stmt = nullptr;
        int rc =
            sqlite3_prepare_v2(db, "SELECT key, kind, value FROM settings", -1, &stmt, nullptr);
        if (rc != SQLITE_OK) {
            // Our id and version but not our table: not a file we wrote.
            reason = std::string("unexpected schema: ") + sqlite3_errmsg(db);
            return OpenOutcome::Corrupt;
        }
        int skipped = 0;
        while ((rc = sqlite3_step(stmt)) == SQLITE_ROW) {
            std::optional<Value> value = readRow(stmt);
            if (!value) {
                ++skipped;
                continue;
            }
            const char* key = reinterpret_cast<const char*>(sqlite3_column_text(stmt, 0));
            values[std::string(key, sqlite3_column_bytes(stmt, 0))] = std::move(*value);
        }
        sqlite3_finalize(stmt);
        if (rc != SQLITE_DONE) {
            values.clear();
            return failure(rc, "cannot read the settings", reason);
        }
        if (skipped > 0) {
            TIDE_LOGW(kTag, "'%s': skipped %d malformed rows", path.c_str(), skipped);
        }
        return OpenOutcome::Ok;
    }

    // One row as a value, or nullopt when its kind and storage do not agree.
    static std::optional<Value> readRow(sqlite3_stmt* stmt) {
        if (sqlite3_column_type(stmt, 0) != SQLITE_TEXT) return std::nullopt;
        if (sqlite3_column_type(stmt, 1) != SQLITE_INTEGER) return std::nullopt;
        const int storage = sqlite3_column_type(stmt, 2);
        switch (sqlite3_column_int64(stmt, 1)) {
            case static_cast<int>(Kind::Integer):
                if (storage != SQLITE_INTEGER) return std::nullopt;
                return integerValue(sqlite3_column_int64(stmt, 2));
            case static_cast<int>(Kind::Bool):
                if (storage != SQLITE_INTEGER) return std::nullopt;
                return boolValue(sqlite3_column_int64(stmt, 2) != 0);
            case static_cast<int>(Kind::Double):
                // SQLite stores NaN as NULL.
                if (storage == SQLITE_NULL) return doubleValue(std::nan(""));
                if (storage != SQLITE_FLOAT) return std::nullopt;
                return doubleValue(sqlite3_column_double(stmt, 2));
            case static_cast<int>(Kind::Text): {
                if (storage != SQLITE_TEXT) return std::nullopt;
                const char* text = reinterpret_cast<const char*>(sqlite3_column_text(stmt, 2));
                return textValue(std::string(text, sqlite3_column_bytes(stmt, 2)));
            }
            default:
                return std::nullopt;
        }
    }

    OpenOutcome prepareWrites(std::string& reason) {
        const struct {
            sqlite3_stmt** stmt;
            const char* sql;
        } statements[] = {
            {&beginStmt, "BEGIN IMMEDIATE"},
            {&commitStmt, "COMMIT"},
            {&rollbackStmt, "ROLLBACK"},
            {&upsertStmt, "INSERT OR REPLACE INTO settings(key, kind, value) VALUES(?1, ?2, ?3)"},
            {&removeStmt, "DELETE FROM settings WHERE key = ?1"},
        };
        for (const auto& s : statements) {
            const int rc =
                sqlite3_prepare_v3(db, s.sql, -1, SQLITE_PREPARE_PERSISTENT, s.stmt, nullptr);
            if (rc != SQLITE_OK) return failure(rc, "cannot prepare the writes", reason);
        }
        return OpenOutcome::Ok;
    }

    static int run(sqlite3_stmt* stmt) {
        const int rc = sqlite3_step(stmt);
        sqlite3_reset(stmt);
        sqlite3_clear_bindings(stmt);
        return rc;
    }

    int writeOne(const std::string& key, const std::optional<Value>& change) {
        sqlite3_stmt* stmt = change ? upsertStmt : removeStmt;
        // The key and value outlive the step, so SQLite need not copy them.
        int rc = sqlite3_bind_text64(stmt, 1, key.data(), key.size(), SQLITE_STATIC, SQLITE_UTF8);
        if (rc == SQLITE_OK && change) {
            rc = sqlite3_bind_int(stmt, 2, static_cast<int>(change->kind));
            if (rc == SQLITE_OK) {
                switch (change->kind) {
                    case Kind::Integer:
                    case Kind::Bool:
                        rc = sqlite3_bind_int64(stmt, 3, change->integer);
                        break;
                    case Kind::Double:
                        rc = sqlite3_bind_double(stmt, 3, change->real);
                        break;
                    case Kind::Text:
                        rc = sqlite3_bind_text64(stmt, 3, change->text.data(), change->text.size(),
                                                 SQLITE_STATIC, SQLITE_UTF8);
                        break;
                }
            }
        }
        if (rc != SQLITE_OK) {
            sqlite3_clear_bindings(stmt);
            return rc;
        }
        return run(stmt);
    }

    // Writes every change in one transaction; on any failure nothing is kept.
    bool write(const ChangeMap& changes) {
        if (!db || changes.empty()) return true;
        int rc = run(beginStmt);
        const char* step = "begin";
        if (rc == SQLITE_DONE) {
            step = "write";
            for (const auto& [key, change] : changes) {
                rc = writeOne(key, change);
                if (rc != SQLITE_DONE) break;
            }
        }
        if (rc == SQLITE_DONE) {
            step = "commit";
            rc = run(commitStmt);
        }
        if (rc == SQLITE_DONE) return true;

        TIDE_LOGE(kTag, "saving %zu settings to '%s' failed at %s: %s (code %d); kept in memory",
                  changes.size(), path.c_str(), step, sqlite3_errmsg(db), rc);
        if (!sqlite3_get_autocommit(db)) run(rollbackStmt);
        return false;
    }
};

namespace {

// Claims the store for this instance: an exclusive flock on a lock file beside
// the database. The kernel drops the lock when its descriptor is closed or the
// process dies, so a killed game never locks out the next start. Each open()
// makes its own open file description, so a second store in the same process
// is refused as well.
int claimLock(const std::string& lockPath, bool* refused, std::string& reason) {
    const int fd = ::open(lockPath.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0644);
    if (fd < 0) {
        reason = "cannot create the lock file '" + lockPath + "': " + std::strerror(errno);
        return -1;
    }
    int rc;
    do {
        rc = ::flock(fd, LOCK_EX | LOCK_NB);
    } while (rc != 0 && errno == EINTR);
    if (rc != 0) {
        const int err = errno;
        ::close(fd);
        if (err == EWOULDBLOCK) {
            *refused = true;
            reason = "already open by another instance (is the game running twice?)";
        } else {
            reason = "cannot lock '" + lockPath + "': " + std::strerror(err);
        }
        return -1;
    }
    return fd;
}

// Moves a bad database (and its journal files) out of the way under a new
// name, so that the player's data can still be looked at and nothing of it is
// replayed into the fresh store. Returns the new name, or empty on failure.
std::string keepAside(const std::string& path, std::string& reason) {
    char stamp[32] = "unknown";
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    if (localtime_r(&now, &local)) std::strftime(stamp, sizeof stamp, "%Y%m%d-%H%M%S", &local);

    std::string target = path + ".corrupt-" + stamp;
    for (int n = 2; fileExists(target) || fileExists(target + "-wal"); ++n) {
        target = path + ".corrupt-" + stamp + "-" + std::to_string(n);
    }
    if (::rename(path.c_str(), target.c_str()) != 0) {
        reason = "cannot move it aside to '" + target + "': " + std::strerror(errno);
        return {};
    }
    for (const char* suffix : {"-wal", "-journal"}) {
        const std::string from = path + suffix;
        struct stat st;
        if (::lstat(from.c_str(), &st) != 0) continue;
        // An empty journal holds nothing; the check that just failed may have made it.
        if (st.st_size == 0 || ::rename(from.c_str(), (target + suffix).c_str()) != 0) {
            if (st.st_size != 0) {
                TIDE_LOGW(kTag, "cannot move '%s' aside: %s", from.c_str(), std::strerror(errno));
            }
            ::unlink(from.c_str());
        }
    }
    ::unlink((path + "-shm").c_str());
    syncFolder(folderOf(path));
    return target;
}

bool fail(const std::string& message, std::string* error) {
    TIDE_LOGE(kTag, "%s", message.c_str());
    if (error) *error = message;
    return false;
}

}  // namespace

// ---- Batch ----

void SettingsStore::Batch::setIntegerForKey(const std::string& key, int value) {
    changes_.changes[key] = integerValue(value);
}

void SettingsStore::Batch::setInteger64ForKey(const std::string& key, std::int64_t value) {
    changes_.changes[key] = integerValue(value);
}

void SettingsStore::Batch::setBoolForKey(const std::string& key, bool value) {
    changes_.changes[key] = boolValue(value);
}

void SettingsStore::Batch::setDoubleForKey(const std::string& key, double value) {
    changes_.changes[key] = doubleValue(value);
}

void SettingsStore::Batch::setStringForKey(const std::string& key, const std::string& value) {
    changes_.changes[key] = textValue(value);
}

void SettingsStore::Batch::removeValueForKey(const std::string& key) {
    changes_.changes[key] = std::nullopt;
}

// ---- Opening and closing ----

SettingsStore::SettingsStore(std::unique_ptr<Impl> impl) : impl_(std::move(impl)) {}

SettingsStore::~SettingsStore() {
    if (!impl_->pending.empty() && !flush()) {
        TIDE_LOGE(kTag, "%zu settings were not saved before closing '%s'", impl_->pending.size(),
                  impl_->path.c_str());
    }
}

std::unique_ptr<SettingsStore> SettingsStore::openInMemory() {
    return std::unique_ptr<SettingsStore>(new SettingsStore(std::make_unique<Impl>()));
}

std::unique_ptr<SettingsStore> SettingsStore::open(const std::string& path, std::string* error) {
    const std::string prefix = "settings store '" + path + "': ";
    if (path.empty()) {
        fail("settings store: no file name given", error);
        return nullptr;
    }
    const std::string folder = folderOf(path);
    struct stat st;
    const bool folderFound = ::stat(folder.c_str(), &st) == 0;
    if (!folderFound || !S_ISDIR(st.st_mode)) {
        fail(prefix + "folder '" + folder +
                 "' is not usable: " + (folderFound ? "not a folder" : std::strerror(errno)),
             error);
        return nullptr;
    }
    if (::stat(path.c_str(), &st) == 0 && !S_ISREG(st.st_mode)) {
        fail(prefix + "is not a regular file", error);
        return nullptr;
    }

    auto impl = std::make_unique<Impl>();
    impl->path = path;
    bool refused = false;
    std::string reason;
    // The lock comes first: a refused second instance must not touch the file.
    impl->lockFd = claimLock(path + ".lock", &refused, reason);
    if (impl->lockFd < 0) {
        fail(prefix + reason, error);
        return nullptr;
    }

    OpenOutcome outcome = impl->openDatabase(reason);
    if (outcome == OpenOutcome::Corrupt) {
        impl->closeDatabase();
        impl->values.clear();
        std::string moveReason;
        const std::string keptAs = keepAside(path, moveReason);
        if (keptAs.empty()) {
            fail(prefix + "unreadable (" + reason + ") and " + moveReason, error);
            return nullptr;
        }
        TIDE_LOGE(kTag, "settings file '%s' is unreadable (%s); kept as '%s', starting empty",
                  path.c_str(), reason.c_str(), keptAs.c_str());
        outcome = impl->openDatabase(reason);
    }
    if (outcome != OpenOutcome::Ok) {
        fail(prefix + reason, error);
        return nullptr;
    }
    return std::unique_ptr<SettingsStore>(new SettingsStore(std::move(impl)));
}

// ---- Reads ----

int SettingsStore::getIntegerForKey(const std::string& key, int defaultValue) const {
    const Value* value = impl_->find(key);
    if (!value) return defaultValue;
    const std::optional<std::int64_t> n = asInteger(*value);
    if (!n) return defaultValue;
    if (*n > std::numeric_limits<int>::max()) return std::numeric_limits<int>::max();
    if (*n < std::numeric_limits<int>::min()) return std::numeric_limits<int>::min();
    return static_cast<int>(*n);
}

std::int64_t SettingsStore::getInteger64ForKey(const std::string& key,
                                               std::int64_t defaultValue) const {
    const Value* value = impl_->find(key);
    if (!value) return defaultValue;
    return asInteger(*value).value_or(defaultValue);
}

bool SettingsStore::getBoolForKey(const std::string& key, bool defaultValue) const {
    const Value* value = impl_->find(key);
    if (!value) return defaultValue;
    if (value->kind == Kind::Double)
        return std::isnan(value->real) ? defaultValue : value->real != 0;
    return asInteger(*value).value_or(defaultValue ? 1 : 0) != 0;
}

double SettingsStore::getDoubleForKey(const std::string& key, double defaultValue) const {
    const Value* value = impl_->find(key);
    if (!value) return defaultValue;
    switch (value->kind) {
        case Kind::Integer:
        case Kind::Bool:
            return static_cast<double>(value->integer);
        case Kind::Double:
            return value->real;
        case Kind::Text:
            return defaultValue;
    }
    return defaultValue;
}

std::string SettingsStore::getStringForKey(const std::string& key,
                                           const std::string& defaultValue) const {
    const Value* value = impl_->find(key);
    if (!value || value->kind != Kind::Text) return defaultValue;
    return value->text;
}

bool SettingsStore::hasKey(const std::string& key) const {
    return impl_->find(key) != nullptr;
}

// ---- Writes ----

void SettingsStore::setIntegerForKey(const std::string& key, int value) {
    impl_->set(key, integerValue(value));
}

void SettingsStore::setInteger64ForKey(const std::string& key, std::int64_t value) {
    impl_->set(key, integerValue(value));
}

void SettingsStore::setBoolForKey(const std::string& key, bool value) {
    impl_->set(key, boolValue(value));
}

void SettingsStore::setDoubleForKey(const std::string& key, double value) {
    impl_->set(key, doubleValue(value));
}

void SettingsStore::setStringForKey(const std::string& key, const std::string& value) {
    impl_->set(key, textValue(value));
}

void SettingsStore::removeValueForKey(const std::string& key) {
    impl_->remove(key);
}

bool SettingsStore::flush() {
    if (impl_->insideBatch) {
        TIDE_LOGE(kTag, "flush() called while a batch is being filled; refused");
        return false;
    }
    if (!impl_->write(impl_->pending)) return false;
    impl_->pending.clear();
    return true;
}

bool SettingsStore::commitBatch(const std::function<bool(Batch&)>& fill) {
    if (impl_->insideBatch) {
        TIDE_LOGE(kTag, "commitBatch() called while a batch is being filled; refused");
        return false;
    }
    if (!fill) return false;
    Batch::Changes staged;
    Batch batch(staged);
    impl_->insideBatch = true;
    const bool keep = fill(batch);
    impl_->insideBatch = false;
    if (!keep) {
        TIDE_LOGD(kTag, "batch of %zu writes abandoned", staged.changes.size());
        return false;
    }

    // The pending writes ride along: memory already shows them, and this way
    // one commit leaves the disk equal to memory.
    ChangeMap all = impl_->pending;
    for (auto& [key, change] : staged.changes) all[key] = std::move(change);
    if (!impl_->write(all)) return false;
    impl_->apply(all);
    impl_->pending.clear();
    return true;
}

const std::string& SettingsStore::path() const {
    return impl_->path;
}

std::size_t SettingsStore::pendingCount() const {
    return impl_->pending.size();
}

}  // namespace tide
