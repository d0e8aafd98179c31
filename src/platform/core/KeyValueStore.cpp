/*
 * Keeps typed key-value pairs in memory and mirrors each write to an SQLite table. open() prepares
 * and checks the file, then loads its rows into values_; from then on reads are answered from
 * values_ alone, and write() updates values_ before the file. If the file cannot be used, open()
 * moves it aside and refills a fresh one with the rows still readable. Failing that, db_ is left
 * null and the store works in memory only.
 */
#include "platform/core/KeyValueStore.h"

#include "platform/core/Log.h"

#include <sqlite3.h>

#include <cerrno>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <system_error>
#include <vector>

namespace eng {

namespace fs = std::filesystem;

namespace {

constexpr const char* kSchema =
    "CREATE TABLE IF NOT EXISTS kv (key TEXT PRIMARY KEY NOT NULL, value) WITHOUT ROWID";
constexpr int kFormatVersion = 1;

bool exec(sqlite3* db, const char* sql, std::string& error) {
    char* msg = nullptr;
    if (sqlite3_exec(db, sql, nullptr, nullptr, &msg) != SQLITE_OK) {
        error = msg ? msg : sqlite3_errmsg(db);
        sqlite3_free(msg);
        return false;
    }
    return true;
}

std::string timestamp() {
    std::time_t now = std::time(nullptr);
    std::tm tm{};
    localtime_r(&now, &tm);
    char buf[32];
    std::strftime(buf, sizeof buf, "%Y%m%d-%H%M%S", &tm);
    return buf;
}

// One row of the kv table as a key and a typed value. False, with the
// reason, for a row the store cannot hold (an integer out of range, a blob).
bool readRow(sqlite3_stmt* st, std::string& key, KeyValueStore::Value& value, std::string& why) {
    const unsigned char* k = sqlite3_column_text(st, 0);
    if (!k) {
        why = "a row without a key";
        return false;
    }
    key = reinterpret_cast<const char*>(k);
    switch (sqlite3_column_type(st, 1)) {
        case SQLITE_INTEGER: {
            const sqlite3_int64 v = sqlite3_column_int64(st, 1);
            // The column holds 64 bits but Value only 32: 2147483648 is refused rather than
            // wrapped.
            if (v < INT32_MIN || v > INT32_MAX) {
                why = "value of \"" + key + "\" is out of the integer range";
                return false;
            }
            value = static_cast<std::int32_t>(v);
            return true;
        }
        case SQLITE_FLOAT:
            value = static_cast<float>(sqlite3_column_double(st, 1));
            return true;
        case SQLITE_TEXT: {
            const unsigned char* t = sqlite3_column_text(st, 1);
            value = std::string(t ? reinterpret_cast<const char*>(t) : "");
            return true;
        }
        default:
            why = "value of \"" + key + "\" has an unknown type";
            return false;
    }
}

// Reads whatever rows a (possibly damaged) store still gives up. Rows are read
// one by one so that a fault part way through keeps the rows before it.
std::vector<std::pair<std::string, KeyValueStore::Value>> salvage(const std::string& path) {
    std::vector<std::pair<std::string, KeyValueStore::Value>> rows;
    sqlite3* db = nullptr;
    if (sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READONLY, nullptr) != SQLITE_OK) {
        // A failed open can still hand back a handle, and closing a null one does nothing.
        sqlite3_close(db);
        return rows;
    }
    sqlite3_stmt* st = nullptr;
    if (sqlite3_prepare_v2(db, "SELECT key, value FROM kv", -1, &st, nullptr) == SQLITE_OK) {
        std::string key, why;
        KeyValueStore::Value v;
        // Unlike in loadAll, a step error is treated as the end of the table, and rejected rows
        // are dropped without a log line.
        while (sqlite3_step(st) == SQLITE_ROW)
            if (readRow(st, key, v, why)) rows.emplace_back(key, v);
    }
    sqlite3_finalize(st);
    sqlite3_close(db);
    return rows;
}

}  // namespace

std::string KeyValueStore::defaultDirectory() {
    // A variable set to nothing counts as unset. XDG_DATA_HOME=/data gives /data/tarmac-run.
    if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg && *xdg) return std::string(xdg) + "/tarmac-run";
    if (const char* home = std::getenv("HOME"); home && *home) return std::string(home) + "/.local/share/tarmac-run";
    return "tarmac-run-data";
}

KeyValueStore::KeyValueStore(Log& log, std::string path) : log_(log), path_(std::move(path)) {}

KeyValueStore::~KeyValueStore() { closeDb(); }

void KeyValueStore::closeDb() {
    // Statements go before the connection, since sqlite3_close refuses while one is still open.
    // Nulling both pointers makes a second call harmless and puts write() in memory-only mode.
    if (upsert_) sqlite3_finalize(upsert_);
    upsert_ = nullptr;
    if (db_) sqlite3_close(db_);
    db_ = nullptr;
}

std::unique_ptr<KeyValueStore> KeyValueStore::openInMemory(Log& log) {
    std::unique_ptr<KeyValueStore> s(new KeyValueStore(log, ":memory:"));
    std::string error;
    if (!s->openFile(error)) s->closeDb();
    return s;
}

std::unique_ptr<KeyValueStore> KeyValueStore::open(const std::string& path, Log& log) {
    std::unique_ptr<KeyValueStore> s(new KeyValueStore(log, path));
    std::error_code ec;
    const fs::path parent = fs::path(path).parent_path();
    if (!parent.empty()) fs::create_directories(parent, ec);

    std::string error;
    if (s->openFile(error) && s->loadAll(error)) return s;
    // A failed openFile can leave its handle open and a failed loadAll may leave some rows in
    // values_, so both are dropped before the rescue.
    s->closeDb();
    s->values_.clear();

    // The file is damaged or not a store at all. Keep what can be read, move
    // the file (and its journal files, which belong to it) aside, start afresh.
    auto rows = salvage(path);
    // The rescue has to come before the renames, because it reads from the original path.
    const std::string aside = path + ".damaged-" + timestamp();
    bool moved = true;
    for (const char* suffix : {"", "-wal", "-shm"}) {
        const fs::path from = path + suffix;
        if (!fs::exists(from, ec)) continue;
        fs::rename(from, aside + suffix, ec);
        // One failed rename is enough to give up on a fresh file and stay in memory.
        if (ec) moved = false;
    }
    if (moved) s->setAside_ = aside;

    std::string freshError;
    if (moved && s->openFile(freshError) && s->loadAll(freshError)) {
        for (auto& [k, v] : rows) s->write(k, v);
        log.line("store: " + path + " could not be read (" + error + "); moved it to " + aside +
                 " and started a fresh store with the " + std::to_string(rows.size()) +
                 " values that could still be read");
        return s;
    }
    s->closeDb();
    for (auto& [k, v] : rows) s->values_[k] = v;
    log.line("store: " + path + " could not be opened (" + error + (freshError.empty() ? "" : "; " + freshError) +
             "); progress is kept in memory only and will not be saved this launch");
    return s;
}

bool KeyValueStore::openFile(std::string& error) {
    // NOMUTEX drops SQLite's own lock on the connection, so the store must not be used by two
    // threads at once.
    const int flags = SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX;
    if (sqlite3_open_v2(path_.c_str(), &db_, flags, nullptr) != SQLITE_OK) {
        error = db_ ? sqlite3_errmsg(db_) : "out of memory";
        return false;
    }
    // Waits up to 2 seconds for another connection's lock instead of failing at once.
    sqlite3_busy_timeout(db_, 2000);
    // WAL with synchronous=NORMAL: a committed write survives the process
    // being killed; only a power cut may lose the last few.
    if (!exec(db_, "PRAGMA journal_mode=WAL", error)) return false;
    if (!exec(db_, "PRAGMA synchronous=NORMAL", error)) return false;
    {
        sqlite3_stmt* st = nullptr;
        if (sqlite3_prepare_v2(db_, "PRAGMA integrity_check", -1, &st, nullptr) != SQLITE_OK) {
            error = sqlite3_errmsg(db_);
            return false;
        }
        const int rc = sqlite3_step(st);
        // Copied before finalize, which frees the column text. A sound file yields the single row
        // "ok"; otherwise the first row names a problem.
        std::string result = rc == SQLITE_ROW && sqlite3_column_text(st, 0)
                                 ? reinterpret_cast<const char*>(sqlite3_column_text(st, 0))
                                 : sqlite3_errmsg(db_);
        sqlite3_finalize(st);
        if (result != "ok") {
            error = "integrity check: " + result;
            return false;
        }
    }
    // Must come before the upsert is prepared, since preparing it needs the table to exist.
    if (!exec(db_, kSchema, error)) return false;
    {
        sqlite3_stmt* st = nullptr;
        int version = 0;
        if (sqlite3_prepare_v2(db_, "PRAGMA user_version", -1, &st, nullptr) == SQLITE_OK &&
            sqlite3_step(st) == SQLITE_ROW)
            version = sqlite3_column_int(st, 0);
        sqlite3_finalize(st);
        // A new database reads 0 and is stamped 1; on later launches it reads 1 and takes neither
        // branch. A higher number fails the open, which sends open() to its rescue path.
        if (version == 0) {
            const std::string sql = "PRAGMA user_version=" + std::to_string(kFormatVersion);
            if (!exec(db_, sql.c_str(), error)) return false;
        } else if (version > kFormatVersion) {
            error = "written by a newer version of the game (format " + std::to_string(version) + ")";
            return false;
        }
    }
    // Compiled once and reused by every write. The key column is the primary key, so REPLACE
    // overwrites an existing row.
    if (sqlite3_prepare_v2(db_, "INSERT OR REPLACE INTO kv(key, value) VALUES(?1, ?2)", -1, &upsert_, nullptr) !=
        SQLITE_OK) {
        error = sqlite3_errmsg(db_);
        return false;
    }
    return true;
}

bool KeyValueStore::loadAll(std::string& error) {
    sqlite3_stmt* st = nullptr;
    if (sqlite3_prepare_v2(db_, "SELECT key, value FROM kv", -1, &st, nullptr) != SQLITE_OK) {
        error = sqlite3_errmsg(db_);
        return false;
    }
    int rc;
    std::string key, why;
    Value v;
    while ((rc = sqlite3_step(st)) == SQLITE_ROW) {
        if (readRow(st, key, v, why))
            values_[key] = v;
        else
            log_.line("store: " + why + "; ignored");
    }
    // Only SQLITE_DONE means the whole table was read; a row that readRow rejects is skipped
    // without failing the load.
    const bool ok = rc == SQLITE_DONE;
    if (!ok) error = sqlite3_errmsg(db_);
    sqlite3_finalize(st);
    return ok;
}

const KeyValueStore::Value* KeyValueStore::find(std::string_view key) const {
    auto it = values_.find(key);
    return it == values_.end() ? nullptr : &it->second;
}

bool KeyValueStore::exists(std::string_view key) const { return find(key) != nullptr; }

std::int32_t KeyValueStore::getInt(std::string_view key) const {
    const Value* v = find(key);
    // A missing key and a value of another type both give 0: after setFloat("x", 2), getInt("x")
    // returns 0.
    const auto* i = v ? std::get_if<std::int32_t>(v) : nullptr;
    return i ? *i : 0;
}

float KeyValueStore::getFloat(std::string_view key) const {
    const Value* v = find(key);
    const auto* f = v ? std::get_if<float>(v) : nullptr;
    return f ? *f : 0.0f;
}

std::string KeyValueStore::getString(std::string_view key) const {
    const Value* v = find(key);
    const auto* s = v ? std::get_if<std::string>(v) : nullptr;
    return s ? *s : std::string();
}

void KeyValueStore::setInt(std::string_view key, std::int32_t v) { write(key, Value(v)); }
void KeyValueStore::setFloat(std::string_view key, float v) { write(key, Value(v)); }
void KeyValueStore::setString(std::string_view key, std::string_view v) { write(key, Value(std::string(v))); }

void KeyValueStore::write(std::string_view key, const Value& v) {
    auto it = values_.find(key);
    if (it == values_.end())
        values_.emplace(std::string(key), v);
    else
        it->second = v;
    // Counts calls, including those that change nothing or are not saved to a file.
    ++writes_;
    if (!db_) return;
    sqlite3_reset(upsert_);
    // The length is passed because a string_view need not end in a null; TRANSIENT makes SQLite
    // take its own copy.
    sqlite3_bind_text(upsert_, 1, key.data(), static_cast<int>(key.size()), SQLITE_TRANSIENT);
    if (const auto* i = std::get_if<std::int32_t>(&v)) {
        sqlite3_bind_int(upsert_, 2, *i);
    } else if (const auto* f = std::get_if<float>(&v)) {
        // Float to double is exact, so the cast back in readRow restores the same value.
        sqlite3_bind_double(upsert_, 2, static_cast<double>(*f));
    } else {
        const auto& s = std::get<std::string>(v);
        sqlite3_bind_text(upsert_, 2, s.data(), static_cast<int>(s.size()), SQLITE_TRANSIENT);
    }
    // No transaction is open, so this one step also commits the write.
    const int rc = sqlite3_step(upsert_);
    sqlite3_reset(upsert_);
    if (rc != SQLITE_DONE) {
        // The new value stays in values_, so reads still return it for the rest of the session.
        ++failedWrites_;
        log_.line("store: could not save \"" + std::string(key) + "\": " + sqlite3_errmsg(db_));
    }
}

}  // namespace eng
