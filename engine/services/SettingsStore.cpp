#include "engine/services/SettingsStore.h"

#include <fcntl.h>
#include <sqlite3.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>
#include <zlib.h>

#include <cerrno>
#include <cmath>
#include <cstring>
#include <ctime>
#include <limits>
#include <map>
#include <optional>
#include <unordered_map>
#include <vector>

#include "engine/base/Log.h"

namespace tide {
namespace {

constexpr const char* kTag = "SETTINGS";
// Marks the file as ours, so a database of some other program dropped in its
// place is kept aside instead of being read as progress.
constexpr int kApplicationId = 0x5A585354;
// 2: every value with its checksum, and a summary of them all.
constexpr int kSchemaVersion = 2;
// The first format: the same values without checksums.
constexpr int kUncheckedSchemaVersion = 1;
constexpr const char* kCopySuffix = ".last-good";
// The copy is written here and renamed over the old one once it has passed
// its checks, so a kill while writing it leaves the old copy whole.
constexpr const char* kCopyTempSuffix = ".last-good.tmp";
// Damaged keys named in one log line; the rest are counted.
constexpr size_t kKeysNamed = 5;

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

using ValueMap = std::unordered_map<std::string, Value>;

// A change waiting to be written: a value, or nullopt to remove the key.
// Ordered so that a commit writes keys in a fixed order.
using ChangeMap = std::map<std::string, std::optional<Value>>;

void appendLittleEndian(std::string& bytes, std::uint64_t v) {
    for (int i = 0; i < 8; ++i) bytes.push_back(static_cast<char>(v >> (8 * i)));
}

// The checksum stored beside a value: CRC-32 over its key, kind and value in
// a fixed byte order, so that it is the same on every device. Part of the
// file format.
std::uint32_t checksumOf(const std::string& key, const Value& value) {
    std::string bytes;
    bytes.reserve(26 + key.size() + value.text.size());
    bytes.push_back(static_cast<char>(value.kind));
    appendLittleEndian(bytes, key.size());
    bytes += key;
    switch (value.kind) {
        case Kind::Integer:
        case Kind::Bool:
            appendLittleEndian(bytes, static_cast<std::uint64_t>(value.integer));
            break;
        case Kind::Double: {
            // SQLite keeps neither a NaN's payload nor the sign of a zero.
            double real = value.real;
            if (std::isnan(real)) real = std::numeric_limits<double>::quiet_NaN();
            if (real == 0) real = 0;
            std::uint64_t bits = 0;
            std::memcpy(&bits, &real, sizeof bits);
            appendLittleEndian(bytes, bits);
            break;
        }
        case Kind::Text:
            appendLittleEndian(bytes, value.text.size());
            bytes += value.text;
            break;
    }
    return static_cast<std::uint32_t>(
        ::crc32_z(0, reinterpret_cast<const Bytef*>(bytes.data()), bytes.size()));
}

// The count of the stored values and the sum of their checksums: a value
// gone or added shows even when every value left passes its own check.
struct Summary {
    std::int64_t count = 0;
    std::uint64_t digest = 0;

    void add(const std::string& key, const Value& value) {
        ++count;
        digest += checksumOf(key, value);
    }
    void subtract(const std::string& key, const Value& value) {
        --count;
        digest -= checksumOf(key, value);
    }
    bool operator==(const Summary& other) const {
        return count == other.count && digest == other.digest;
    }
};

Summary summaryOf(const ValueMap& values) {
    Summary summary;
    for (const auto& [key, value] : values) summary.add(key, value);
    return summary;
}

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

// Bytes in the file; 0 when it is missing.
off_t sizeOf(const std::string& path) {
    struct stat st;
    return ::lstat(path.c_str(), &st) == 0 ? st.st_size : 0;
}

// A new or renamed file is only durable once its folder entry is.
void syncFolder(const std::string& folder) {
    const int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0 || ::fsync(fd) != 0) {
        TIDE_LOGW(kTag, "cannot sync folder '%s': %s", folder.c_str(), std::strerror(errno));
    }
    if (fd >= 0) ::close(fd);
}

// Makes the file's content durable; the reason on failure.
bool syncFile(const std::string& path, std::string& reason) {
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    const bool synced = fd >= 0 && ::fsync(fd) == 0;
    if (!synced) reason = "cannot sync '" + path + "': " + std::strerror(errno);
    if (fd >= 0) ::close(fd);
    return synced;
}

// Removes a database file that is no longer wanted and the journal files SQLite
// may have left beside it.
void removeDatabaseFiles(const std::string& path) {
    for (const char* suffix : {"", "-wal", "-shm", "-journal"}) ::unlink((path + suffix).c_str());
}

// Codes that say the file's content is bad, as opposed to the file being out
// of reach (permissions, missing folder, full disk), which must leave it alone.
bool meansCorrupt(int code) {
    const int primary = code & 0xff;
    return primary == SQLITE_CORRUPT || primary == SQLITE_NOTADB || primary == SQLITE_FORMAT ||
           code == SQLITE_IOERR_SHORT_READ;
}

// SQLite's message for the latest error on `db` (or for `code` without a
// connection), with the system's reason when there is one.
std::string describeError(sqlite3* db, int code) {
    std::string text = db ? sqlite3_errmsg(db) : sqlite3_errstr(code);
    text += " (code " + std::to_string(code);
    const int systemError = db ? sqlite3_system_errno(db) : 0;
    if (systemError != 0) text += std::string(": ") + std::strerror(systemError);
    return text + ")";
}

// Runs a statement without parameters that returns at most one row and hands
// back its first column as text.
int querySingle(sqlite3* db, const char* sql, std::string* result) {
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

// Runs constant SQL (no outside input goes into it); the reason on failure.
bool execute(sqlite3* db, const char* sql, std::string& reason) {
    char* message = nullptr;
    const int rc = sqlite3_exec(db, sql, nullptr, nullptr, &message);
    if (rc == SQLITE_OK) return true;
    reason = message ? message : sqlite3_errstr(rc);
    reason += " (code " + std::to_string(rc) + ")";
    sqlite3_free(message);
    return false;
}

enum class OpenOutcome { Ok, Empty, Corrupt, Unusable };

// What a database file holds, as its checks found it.
struct Contents {
    int version = 0;
    ValueMap values;  // the values that passed their checks
    // Keys of the values that failed them; unnamedDamage counts rows whose
    // key itself could not be read.
    std::vector<std::string> damaged;
    int unnamedDamage = 0;
    // The stored count and digest agree with the values found.
    bool summaryAgrees = true;

    bool sound() const { return damaged.empty() && unnamedDamage == 0 && summaryAgrees; }

    std::string describeDamage() const {
        std::string text;
        const size_t total = damaged.size() + static_cast<size_t>(unnamedDamage);
        if (total > 0) {
            text = std::to_string(total) + (total == 1 ? " value fails" : " values fail") +
                   " its check (";
            for (size_t i = 0; i < damaged.size() && i < kKeysNamed; ++i)
                text += (i ? ", '" : "'") + damaged[i] + "'";
            if (total > std::min(damaged.size(), kKeysNamed))
                text += damaged.empty() ? "..." : ", ...";
            text += ")";
        }
        // Values that fail their checks put the summary out as well.
        if (!summaryAgrees && total == 0) {
            if (!text.empty()) text += "; ";
            text += "the count or digest of the values does not match them";
        }
        return text;
    }
};

// One row as a value, or nullopt when its kind and storage do not agree.
// Columns: key, kind, value.
std::optional<Value> readRow(sqlite3_stmt* stmt) {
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

// Reads every value of a file that passed its structural checks, checking each
// against its checksum and all of them against the summary.
OpenOutcome loadValues(sqlite3* db, Contents& found, std::string& reason) {
    const bool checked = found.version == kSchemaVersion;
    sqlite3_stmt* stmt = nullptr;
    int rc = sqlite3_prepare_v2(db,
                                checked ? "SELECT key, kind, value, checksum FROM settings"
                                        : "SELECT key, kind, value FROM settings",
                                -1, &stmt, nullptr);
    if (rc != SQLITE_OK) {
        // Our id and version but not our table: not a file we wrote.
        reason = std::string("unexpected schema: ") + sqlite3_errmsg(db);
        return OpenOutcome::Corrupt;
    }
    std::int64_t rows = 0;
    int malformed = 0;
    while ((rc = sqlite3_step(stmt)) == SQLITE_ROW) {
        ++rows;
        if (sqlite3_column_type(stmt, 0) != SQLITE_TEXT) {
            ++found.unnamedDamage;
            continue;
        }
        const char* keyText = reinterpret_cast<const char*>(sqlite3_column_text(stmt, 0));
        std::string key(keyText, sqlite3_column_bytes(stmt, 0));
        std::optional<Value> value = readRow(stmt);
        const bool intact =
            value && (!checked || (sqlite3_column_type(stmt, 3) == SQLITE_INTEGER &&
                                   sqlite3_column_int64(stmt, 3) == checksumOf(key, *value)));
        if (intact) {
            found.values[std::move(key)] = std::move(*value);
        } else if (checked) {
            found.damaged.push_back(std::move(key));
        } else {
            ++malformed;
        }
    }
    sqlite3_finalize(stmt);
    if (rc != SQLITE_DONE) {
        reason = "cannot read the settings: " + describeError(db, rc);
        return meansCorrupt(rc) ? OpenOutcome::Corrupt : OpenOutcome::Unusable;
    }
    if (malformed > 0) TIDE_LOGW(kTag, "skipped %d malformed rows of the first format", malformed);
    if (!checked) return OpenOutcome::Ok;

    rc = sqlite3_prepare_v2(db, "SELECT name, value FROM summary", -1, &stmt, nullptr);
    if (rc != SQLITE_OK) {
        reason = std::string("unexpected schema: ") + sqlite3_errmsg(db);
        return OpenOutcome::Corrupt;
    }
    std::optional<std::int64_t> count, digest;
    while ((rc = sqlite3_step(stmt)) == SQLITE_ROW) {
        const char* name = reinterpret_cast<const char*>(sqlite3_column_text(stmt, 0));
        if (!name || sqlite3_column_type(stmt, 1) != SQLITE_INTEGER) continue;
        if (std::strcmp(name, "count") == 0) count = sqlite3_column_int64(stmt, 1);
        if (std::strcmp(name, "digest") == 0) digest = sqlite3_column_int64(stmt, 1);
    }
    sqlite3_finalize(stmt);
    if (rc != SQLITE_DONE) {
        reason = "cannot read the summary: " + describeError(db, rc);
        return meansCorrupt(rc) ? OpenOutcome::Corrupt : OpenOutcome::Unusable;
    }
    const Summary expected = summaryOf(found.values);
    found.summaryAgrees = count && digest && *count == rows && rows == expected.count &&
                          static_cast<std::uint64_t>(*digest) == expected.digest;
    return OpenOutcome::Ok;
}

// The structural checks and the values of an open database file. Empty for a
// database without tables (a new file).
OpenOutcome inspect(sqlite3* db, Contents& found, std::string& reason) {
    std::string verdict;
    int rc = querySingle(db, "PRAGMA integrity_check(1)", &verdict);
    if (rc != SQLITE_OK) {
        reason = "integrity check failed: " + describeError(db, rc);
        return meansCorrupt(rc) ? OpenOutcome::Corrupt : OpenOutcome::Unusable;
    }
    if (verdict != "ok") {
        for (char& c : verdict) {
            if (c == '\n') c = ' ';
        }
        reason = "integrity check failed: " + verdict;
        return OpenOutcome::Corrupt;
    }
    std::string applicationId, version, tables;
    if ((rc = querySingle(db, "PRAGMA application_id", &applicationId)) != SQLITE_OK ||
        (rc = querySingle(db, "PRAGMA user_version", &version)) != SQLITE_OK ||
        (rc = querySingle(db, "SELECT count(*) FROM sqlite_master", &tables)) != SQLITE_OK) {
        reason = "cannot read the schema: " + describeError(db, rc);
        return meansCorrupt(rc) ? OpenOutcome::Corrupt : OpenOutcome::Unusable;
    }
    if (applicationId == "0" && version == "0" && tables == "0") return OpenOutcome::Empty;
    if (applicationId != std::to_string(kApplicationId) ||
        (version != std::to_string(kSchemaVersion) &&
         version != std::to_string(kUncheckedSchemaVersion))) {
        reason = "not a settings database of this game (application id " + applicationId +
                 ", version " + version + ")";
        return OpenOutcome::Corrupt;
    }
    found.version =
        version == std::to_string(kSchemaVersion) ? kSchemaVersion : kUncheckedSchemaVersion;
    return loadValues(db, found, reason);
}

// The same values under the same keys.
bool sameValues(const ValueMap& a, const ValueMap& b) {
    if (a.size() != b.size()) return false;
    for (const auto& [key, value] : a) {
        const auto it = b.find(key);
        if (it == b.end() || !sameValue(value, it->second)) return false;
    }
    return true;
}

// Copies the whole of `from` into `to` with SQLite's online backup.
bool copyDatabase(sqlite3* from, sqlite3* to, std::string& reason) {
    sqlite3_backup* backup = sqlite3_backup_init(to, "main", from, "main");
    if (!backup) {
        reason = "cannot start the copy: " + describeError(to, sqlite3_errcode(to));
        return false;
    }
    const int stepped = sqlite3_backup_step(backup, -1);
    const int finished = sqlite3_backup_finish(backup);
    if (stepped != SQLITE_DONE || finished != SQLITE_OK) {
        reason =
            "copying failed: " + describeError(to, stepped != SQLITE_DONE ? stepped : finished);
        return false;
    }
    return true;
}

// Opens a database file on its own connection; nullptr (reason set) on failure.
sqlite3* openConnection(const std::string& path, int flags, std::string& reason) {
    sqlite3* db = nullptr;
    const int rc = sqlite3_open_v2(path.c_str(), &db, flags, nullptr);
    if (rc != SQLITE_OK) {
        reason = "cannot open '" + path + "': " + describeError(db, rc);
        sqlite3_close(db);
        return nullptr;
    }
    sqlite3_extended_result_codes(db, 1);
    return db;
}

// The last good copy, read and checked: true with its values when it is sound.
bool readCopy(const std::string& copyPath, Contents& found, std::string& reason) {
    if (!fileExists(copyPath)) {
        reason = "there is no last good copy";
        return false;
    }
    sqlite3* copy = openConnection(copyPath, SQLITE_OPEN_READONLY, reason);
    if (!copy) return false;
    const OpenOutcome outcome = inspect(copy, found, reason);
    sqlite3_close(copy);
    if (outcome == OpenOutcome::Empty) reason = "the last good copy is empty";
    if (outcome != OpenOutcome::Ok) return false;
    if (found.version != kSchemaVersion || !found.sound()) {
        reason = "the last good copy fails its check: " + found.describeDamage();
        return false;
    }
    return true;
}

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
    sqlite3_stmt* summaryStmt = nullptr;

    ValueMap values;
    ChangeMap pending;
    bool insideBatch = false;
    Origin origin = Origin::Memory;
    // Commits since the last safe point, and whether one came after open().
    int commitsSinceSafePoint = 0;
    bool committedSinceOpen = false;

    ~Impl() {
        closeDatabase();
        // Closing the descriptor releases the owner's lock.
        if (lockFd >= 0) ::close(lockFd);
    }

    std::string copyPath() const { return path + kCopySuffix; }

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
             {&beginStmt, &commitStmt, &rollbackStmt, &upsertStmt, &removeStmt, &summaryStmt}) {
            sqlite3_finalize(*stmt);
            *stmt = nullptr;
        }
        if (db && sqlite3_close(db) != SQLITE_OK) {
            TIDE_LOGE(kTag, "closing '%s' failed: %s", path.c_str(), sqlite3_errmsg(db));
        }
        db = nullptr;
    }

    OpenOutcome failure(int code, const char* what, std::string& reason) {
        reason = std::string(what) + ": " + describeError(db, code);
        return meansCorrupt(code) ? OpenOutcome::Corrupt : OpenOutcome::Unusable;
    }

    // Opens the main file and runs its checks; on Ok its values are in `found`
    // (see found.sound()) and a file of the first format has been given its
    // checksums. Empty leaves a file without tables open for createSchema().
    OpenOutcome openDatabase(Contents& found, std::string& reason) {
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
        rc = querySingle(db, "PRAGMA journal_mode=WAL", &mode);
        if (rc != SQLITE_OK) return failure(rc, "cannot read the database", reason);
        if (mode != "wal") {
            reason = "cannot switch the database to write-ahead logging (mode '" + mode + "')";
            return OpenOutcome::Unusable;
        }
        rc = querySingle(db, "PRAGMA synchronous=FULL", nullptr);
        if (rc != SQLITE_OK) return failure(rc, "cannot set synchronous writes", reason);

        const OpenOutcome outcome = inspect(db, found, reason);
        if (outcome != OpenOutcome::Ok || found.version == kSchemaVersion) return outcome;
        return addChecksums(found, reason);
    }

    // The schema of a new file; constant text only, no outside input.
    OpenOutcome createSchema(std::string& reason) {
        static const std::string sql =
            "BEGIN IMMEDIATE;"
            "CREATE TABLE settings(key TEXT PRIMARY KEY NOT NULL, kind INTEGER NOT NULL, value,"
            " checksum INTEGER) WITHOUT ROWID;"
            "CREATE TABLE summary(name TEXT PRIMARY KEY NOT NULL, value INTEGER NOT NULL)"
            " WITHOUT ROWID;"
            "INSERT INTO summary(name, value) VALUES('count', 0), ('digest', 0);"
            "PRAGMA application_id=" +
            std::to_string(kApplicationId) +
            ";PRAGMA user_version=" + std::to_string(kSchemaVersion) + ";COMMIT;";
        if (!execute(db, sql.c_str(), reason)) {
            reason = "cannot create the settings table: " + reason;
            if (!sqlite3_get_autocommit(db))
                sqlite3_exec(db, "ROLLBACK", nullptr, nullptr, nullptr);
            return OpenOutcome::Unusable;
        }
        syncFolder(folderOf(path));
        return OpenOutcome::Ok;
    }

    // A file of the first format: its values, read as they are, are given
    // their checksums and the summary in one commit.
    OpenOutcome addChecksums(Contents& found, std::string& reason) {
        // Constant text only; rows the first format could not read are not
        // carried over.
        int rc = sqlite3_exec(db,
                              "BEGIN IMMEDIATE;"
                              "ALTER TABLE settings ADD COLUMN checksum INTEGER;"
                              "CREATE TABLE summary(name TEXT PRIMARY KEY NOT NULL,"
                              " value INTEGER NOT NULL) WITHOUT ROWID;"
                              "DELETE FROM settings;",
                              nullptr, nullptr, nullptr);
        if (rc == SQLITE_OK && prepareWrites(reason) != OpenOutcome::Ok) rc = sqlite3_errcode(db);
        for (auto it = found.values.begin(); rc == SQLITE_OK && it != found.values.end(); ++it) {
            const int written = writeOne(it->first, it->second);
            if (written != SQLITE_DONE) rc = written;
        }
        if (rc == SQLITE_OK) {
            const int written = writeSummary(summaryOf(found.values));
            if (written != SQLITE_DONE) rc = written;
        }
        const std::string finish =
            "PRAGMA user_version=" + std::to_string(kSchemaVersion) + ";COMMIT;";
        if (rc == SQLITE_OK) rc = sqlite3_exec(db, finish.c_str(), nullptr, nullptr, nullptr);
        if (rc != SQLITE_OK) {
            reason = "cannot give the values of the first format their checksums: " +
                     describeError(db, rc);
            if (!sqlite3_get_autocommit(db))
                sqlite3_exec(db, "ROLLBACK", nullptr, nullptr, nullptr);
            // A file of the first format that already has the second's column
            // is damaged; a full disk is not.
            return meansCorrupt(rc) || (rc & 0xff) == SQLITE_ERROR ? OpenOutcome::Corrupt
                                                                   : OpenOutcome::Unusable;
        }
        found.version = kSchemaVersion;
        TIDE_LOGI(kTag, "'%s': gave %zu values of the first format their checksums", path.c_str(),
                  found.values.size());
        return OpenOutcome::Ok;
    }

    OpenOutcome prepareWrites(std::string& reason) {
        const struct {
            sqlite3_stmt** stmt;
            const char* sql;
        } statements[] = {
            {&beginStmt, "BEGIN IMMEDIATE"},
            {&commitStmt, "COMMIT"},
            {&rollbackStmt, "ROLLBACK"},
            {&upsertStmt,
             "INSERT OR REPLACE INTO settings(key, kind, value, checksum) VALUES(?1, ?2, ?3, ?4)"},
            {&removeStmt, "DELETE FROM settings WHERE key = ?1"},
            {&summaryStmt,
             "INSERT OR REPLACE INTO summary(name, value) VALUES('count', ?1), ('digest', ?2)"},
        };
        for (const auto& s : statements) {
            if (*s.stmt) continue;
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
            if (rc == SQLITE_OK) rc = sqlite3_bind_int64(stmt, 4, checksumOf(key, *change));
        }
        if (rc != SQLITE_OK) {
            sqlite3_clear_bindings(stmt);
            return rc;
        }
        return run(stmt);
    }

    int writeSummary(const Summary& summary) {
        int rc = sqlite3_bind_int64(summaryStmt, 1, summary.count);
        if (rc == SQLITE_OK)
            rc = sqlite3_bind_int64(summaryStmt, 2, static_cast<std::int64_t>(summary.digest));
        if (rc != SQLITE_OK) {
            sqlite3_clear_bindings(summaryStmt);
            return rc;
        }
        return run(summaryStmt);
    }

    // The summary of the values once `changes` are applied to memory (pending
    // writes are in memory already).
    Summary summaryAfter(const ChangeMap& changes) const {
        Summary summary = summaryOf(values);
        for (const auto& [key, change] : changes) {
            if (const Value* old = find(key)) summary.subtract(key, *old);
            if (change) summary.add(key, *change);
        }
        return summary;
    }

    // Writes every change and the new summary in one transaction; on any
    // failure nothing is kept. `summary` is the summary after the commit.
    bool write(const ChangeMap& changes, const Summary& summary) {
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
        if (rc == SQLITE_DONE) rc = writeSummary(summary);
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

    // After every commit that reached the disk and memory alike.
    void committed() {
        ++commitsSinceSafePoint;
        if (!committedSinceOpen || commitsSinceSafePoint >= kCommitsPerSafePoint) {
            committedSinceOpen = true;
            safePoint();
        }
    }

    // Folds the journal into the file and refreshes the last good copy; the
    // caller has flushed. False (logged) when either failed.
    bool safePoint() {
        if (!db) return true;
        commitsSinceSafePoint = 0;
        // The copy is checked against memory, which only matches the disk
        // when nothing is pending.
        if (!pending.empty()) return false;
        int logFrames = 0, copied = 0;
        const int rc =
            sqlite3_wal_checkpoint_v2(db, nullptr, SQLITE_CHECKPOINT_TRUNCATE, &logFrames, &copied);
        if (rc != SQLITE_OK) {
            TIDE_LOGW(kTag, "'%s': folding the journal in failed: %s", path.c_str(),
                      describeError(db, rc).c_str());
        }
        return refreshCopy() && rc == SQLITE_OK;
    }

    // Takes a new last good copy of the file: written under a temporary name,
    // read back and compared with memory, and only then renamed over the old
    // copy. Memory equals the disk here (nothing is pending).
    bool refreshCopy() {
        const std::string temp = path + kCopyTempSuffix;
        removeDatabaseFiles(temp);
        std::string reason;
        bool ok = false;
        if (sqlite3* copy =
                openConnection(temp, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, reason)) {
            std::string mode;
            Contents found;
            // Written unsynced and synced once below: a copy cut short is
            // thrown away whole, so its writes need no journal of their own.
            // It ends as one plain file, with no journal that could be lost
            // beside it.
            ok = querySingle(copy, "PRAGMA synchronous=OFF", nullptr) == SQLITE_OK &&
                 copyDatabase(db, copy, reason) &&
                 querySingle(copy, "PRAGMA journal_mode=DELETE", &mode) == SQLITE_OK &&
                 mode == "delete" && inspect(copy, found, reason) == OpenOutcome::Ok;
            if (ok && (found.version != kSchemaVersion || !found.sound() ||
                       !sameValues(found.values, values))) {
                ok = false;
                reason = found.sound() ? "the file does not hold what was saved"
                                       : "the file fails its check: " + found.describeDamage();
                TIDE_LOGE(kTag, "'%s' was damaged while in use (%s); its last good copy is kept",
                          path.c_str(), reason.c_str());
            } else if (!ok && reason.empty()) {
                reason = "cannot make the copy a single file (mode '" + mode + "')";
            }
            if (sqlite3_close(copy) != SQLITE_OK) ok = false;
        }
        if (ok && !syncFile(temp, reason)) ok = false;
        if (ok && ::rename(temp.c_str(), copyPath().c_str()) != 0) {
            ok = false;
            reason = std::string("cannot rename it: ") + std::strerror(errno);
        }
        if (!ok) {
            removeDatabaseFiles(temp);
            TIDE_LOGW(kTag, "the last good copy of '%s' was not refreshed: %s", path.c_str(),
                      reason.c_str());
            return false;
        }
        syncFolder(folderOf(path));
        return true;
    }

    // Puts the last good copy in the main file's place (which is gone).
    OpenOutcome restoreCopy(Contents& found, std::string& reason) {
        sqlite3* copy = openConnection(copyPath(), SQLITE_OPEN_READONLY, reason);
        if (!copy) return OpenOutcome::Unusable;
        sqlite3* target = openConnection(path, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, reason);
        const bool copied = target && copyDatabase(copy, target, reason);
        sqlite3_close(copy);
        if (target) sqlite3_close(target);
        if (!copied) return OpenOutcome::Unusable;
        syncFolder(folderOf(path));
        const OpenOutcome outcome = openDatabase(found, reason);
        if (outcome == OpenOutcome::Ok && !found.sound()) {
            reason = "the restored file fails its check: " + found.describeDamage();
            return OpenOutcome::Unusable;
        }
        return outcome == OpenOutcome::Ok ? outcome : OpenOutcome::Unusable;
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
// replayed into the fresh store. Empty files hold nothing and are removed.
// Returns the new name ("" when nothing was worth keeping), or nullopt on
// failure.
std::optional<std::string> keepAside(const std::string& path, std::string& reason) {
    char stamp[32] = "unknown";
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    if (localtime_r(&now, &local)) std::strftime(stamp, sizeof stamp, "%Y%m%d-%H%M%S", &local);

    std::string target = path + ".corrupt-" + stamp;
    for (int n = 2; fileExists(target) || fileExists(target + "-wal"); ++n) {
        target = path + ".corrupt-" + stamp + "-" + std::to_string(n);
    }
    std::string kept;
    for (const char* suffix : {"", "-wal", "-journal"}) {
        const std::string from = path + suffix;
        if (!fileExists(from)) continue;
        // An empty journal holds nothing; the check that just failed may have made it.
        if (sizeOf(from) == 0) {
            ::unlink(from.c_str());
            continue;
        }
        if (::rename(from.c_str(), (target + suffix).c_str()) != 0) {
            if (*suffix == '\0') {
                reason = "cannot move it aside to '" + target + "': " + std::strerror(errno);
                return std::nullopt;
            }
            TIDE_LOGW(kTag, "cannot move '%s' aside: %s", from.c_str(), std::strerror(errno));
            ::unlink(from.c_str());
            continue;
        }
        if (kept.empty()) kept = target + suffix;
    }
    ::unlink((path + "-shm").c_str());
    syncFolder(folderOf(path));
    return kept;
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
        return;
    }
    // The game's exit is a safe point.
    impl_->safePoint();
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
    // SQLite reports these only as a disk I/O error.
    for (const char* suffix : {"-wal", "-shm"}) {
        const std::string journal = path + suffix;
        if (::lstat(journal.c_str(), &st) == 0 && !S_ISREG(st.st_mode)) {
            fail(prefix + "its journal file '" + journal + "' is " +
                     (S_ISDIR(st.st_mode) ? "a folder" : "not a regular file") +
                     ", so nothing can be saved until it is moved away",
                 error);
            return nullptr;
        }
    }

    auto impl = std::make_unique<Impl>();
    impl->path = path;
    // A lock file or a copy beside the file: a store was kept here before, so
    // a missing or empty file is a loss, not a new install.
    const bool storeWasHere = fileExists(path + ".lock") || fileExists(impl->copyPath());
    bool refused = false;
    std::string reason;
    // The lock comes first: a refused second instance must not touch the file.
    impl->lockFd = claimLock(path + ".lock", &refused, reason);
    if (impl->lockFd < 0) {
        fail(prefix + reason, error);
        return nullptr;
    }
    // A copy cut short by a kill.
    removeDatabaseFiles(path + kCopyTempSuffix);

    const bool fileFound = fileExists(path);
    const bool holdsBytes = sizeOf(path) > 0 || sizeOf(path + "-wal") > 0;
    Contents found;
    OpenOutcome outcome = impl->openDatabase(found, reason);
    if (outcome == OpenOutcome::Unusable) {
        fail(prefix + reason, error);
        return nullptr;
    }
    if (outcome == OpenOutcome::Ok && found.sound()) {
        impl->values = std::move(found.values);
        impl->origin = Origin::Opened;
    } else if (outcome == OpenOutcome::Empty && !storeWasHere) {
        if ((outcome = impl->createSchema(reason)) != OpenOutcome::Ok) {
            fail(prefix + reason, error);
            return nullptr;
        }
        impl->origin = Origin::Created;
    } else {
        // Missing, empty, unreadable or with values that fail their checks:
        // the file goes aside and the last good copy takes its place.
        const bool damagedValues = outcome == OpenOutcome::Ok;
        const std::string problem = damagedValues ? "has damaged values: " + found.describeDamage()
                                    : outcome == OpenOutcome::Corrupt
                                        ? "is unreadable (" + reason + ")"
                                    : !fileFound ? std::string("is missing")
                                    : holdsBytes ? std::string("holds no settings")
                                                 : std::string("is empty");
        impl->closeDatabase();
        std::string aside;
        if (holdsBytes) {
            std::string moveReason;
            const std::optional<std::string> keptAs = keepAside(path, moveReason);
            if (!keptAs) {
                fail(prefix + problem + " and " + moveReason, error);
                return nullptr;
            }
            if (!keptAs->empty()) aside = "; kept as '" + *keptAs + "'";
        } else {
            removeDatabaseFiles(path);
        }

        Contents copy;
        std::string copyProblem;
        if (readCopy(impl->copyPath(), copy, copyProblem)) {
            Contents restored;
            if (impl->restoreCopy(restored, reason) != OpenOutcome::Ok) {
                fail(prefix + problem + aside +
                         ", and its last good copy could not take its place: " + reason,
                     error);
                return nullptr;
            }
            impl->values = std::move(restored.values);
            impl->origin = Origin::Restored;
            TIDE_LOGE(kTag, "settings file '%s' %s%s; restored its last good copy (%zu values)",
                      path.c_str(), problem.c_str(), aside.c_str(), impl->values.size());
        } else {
            // A copy that failed its check is kept for a look, not overwritten
            // by the next one.
            if (fileExists(impl->copyPath())) {
                std::string moveReason;
                const std::optional<std::string> copyKeptAs =
                    keepAside(impl->copyPath(), moveReason);
                if (copyKeptAs && !copyKeptAs->empty())
                    copyProblem += "; kept as '" + *copyKeptAs + "'";
            }
            Contents fresh;
            outcome = impl->openDatabase(fresh, reason);
            if (outcome == OpenOutcome::Empty) outcome = impl->createSchema(reason);
            if (outcome == OpenOutcome::Ok) outcome = impl->prepareWrites(reason);
            if (outcome != OpenOutcome::Ok || !fresh.values.empty()) {
                fail(prefix + problem + aside + ", and a new file cannot be started: " + reason,
                     error);
                return nullptr;
            }
            if (damagedValues) {
                // The values that passed their checks are the player's; the
                // others read as missing.
                ChangeMap kept;
                for (const auto& [key, value] : found.values) kept[key] = value;
                impl->values = std::move(found.values);
                if (!impl->write(kept, summaryOf(impl->values))) {
                    fail(prefix + problem + aside + ", and the values that passed cannot be saved",
                         error);
                    return nullptr;
                }
                impl->origin = Origin::Repaired;
                TIDE_LOGE(kTag,
                          "settings file '%s' %s%s; no last good copy could be used (%s), so "
                          "those read as missing and the other %zu values are kept",
                          path.c_str(), problem.c_str(), aside.c_str(), copyProblem.c_str(),
                          impl->values.size());
            } else {
                impl->origin = Origin::Lost;
                TIDE_LOGE(kTag,
                          "settings file '%s' %s%s; no last good copy could be used (%s), "
                          "starting empty",
                          path.c_str(), problem.c_str(), aside.c_str(), copyProblem.c_str());
            }
        }
    }
    if (impl->prepareWrites(reason) != OpenOutcome::Ok) {
        fail(prefix + reason, error);
        return nullptr;
    }
    // From here on closing may fold the journal into the file.
    sqlite3_db_config(impl->db, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 0, nullptr);
    // A file that passed its checks is the next last good copy.
    impl->safePoint();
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
    if (impl_->pending.empty()) return true;
    if (!impl_->write(impl_->pending, impl_->summaryAfter({}))) return false;
    impl_->pending.clear();
    impl_->committed();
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
    const Summary after = impl_->summaryAfter(staged.changes);
    ChangeMap all = impl_->pending;
    for (auto& [key, change] : staged.changes) all[key] = std::move(change);
    if (!impl_->write(all, after)) return false;
    impl_->apply(all);
    impl_->pending.clear();
    if (!all.empty()) impl_->committed();
    return true;
}

bool SettingsStore::checkpoint() {
    if (impl_->insideBatch) {
        TIDE_LOGE(kTag, "checkpoint() called while a batch is being filled; refused");
        return false;
    }
    return flush() && impl_->safePoint();
}

SettingsStore::Origin SettingsStore::origin() const {
    return impl_->origin;
}

const char* SettingsStore::originName(Origin origin) {
    switch (origin) {
        case Origin::Memory:
            return "in memory";
        case Origin::Created:
            return "created";
        case Origin::Opened:
            return "opened";
        case Origin::Restored:
            return "restored";
        case Origin::Repaired:
            return "repaired";
        case Origin::Lost:
            return "lost";
    }
    return "unknown";
}

const std::string& SettingsStore::path() const {
    return impl_->path;
}

std::size_t SettingsStore::pendingCount() const {
    return impl_->pending.size();
}

}  // namespace tide
