#pragma once
// The persistent key-value store that holds all saved progress.
//
// - Keys are exact text: case and spaces matter ("Player Score" and
//   "PlayerScore" are different keys).
// - Each value has the type it was last written with: a 32-bit integer, a
//   float or a string. Reading a key as another type than it holds gives that
//   type's absent default (0, 0.0, ""), exactly as if the key were absent,
//   while exists() still reports the key.
// - Every write is its own committed SQLite transaction the moment it is
//   made; there is no save step. Reads are answered from memory, so per-frame
//   reads cost a hash lookup.
// - A store file that cannot be opened or fails its integrity check is
//   renamed aside with a timestamp, every value that could still be read is
//   carried into a fresh store, and the log says what happened. So is one
//   whose table lacks its unique key (every write would add a row).
// - A sound store this process may only read is read and kept in memory for
//   the launch; the log says progress cannot be saved.

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <variant>
#include <vector>

struct sqlite3;
struct sqlite3_stmt;

namespace eng {

class Log;

class KeyValueStore {
public:
    using Value = std::variant<std::int32_t, float, std::string>;

    // Opens or creates the store file. Never fails: a damaged file is set
    // aside, and if no file can be written at all the store keeps values in
    // memory for this launch only (and says so in the log).
    static std::unique_ptr<KeyValueStore> open(const std::string& path, Log& log);
    static std::unique_ptr<KeyValueStore> openInMemory(Log& log);
    ~KeyValueStore();
    KeyValueStore(const KeyValueStore&) = delete;
    KeyValueStore& operator=(const KeyValueStore&) = delete;

    bool exists(std::string_view key) const;
    std::int32_t getInt(std::string_view key) const;
    void setInt(std::string_view key, std::int32_t v);
    float getFloat(std::string_view key) const;
    void setFloat(std::string_view key, float v);
    std::string getString(std::string_view key) const;
    void setString(std::string_view key, std::string_view v);

    // Several values that only mean something together (a purchase: the
    // balance, the item and its points). They are written in one SQLite
    // transaction, and the values read back change only once it has
    // committed: a failed write, a store that cannot be written or a kill
    // part way leaves every one of them as it was, on disk and in memory.
    // False (and a log line) when nothing was written. A store kept in
    // memory only takes them all.
    struct Write {
        std::string key;
        Value value;
    };
    bool writeTogether(const std::vector<Write>& writes);

    const std::string& path() const { return path_; }
    bool persistent() const { return db_ != nullptr; }
    // Where a damaged file was moved this launch (empty if none).
    const std::string& setAsidePath() const { return setAside_; }
    std::size_t size() const { return values_.size(); }
    // Grows with every change to the values read back, however it was made:
    // a reader may keep a value until it moves (KeptInt).
    std::uint64_t writeCount() const { return writes_; }
    std::uint64_t failedWrites() const { return failedWrites_; }

    // The user's data directory: $XDG_DATA_HOME/tarmac-run, else
    // ~/.local/share/tarmac-run.
    static std::string defaultDirectory();

private:
    struct Hash {
        using is_transparent = void;
        std::size_t operator()(std::string_view s) const { return std::hash<std::string_view>{}(s); }
    };
    enum class Access { ReadWrite, ReadOnly, Immutable };
    KeyValueStore(Log& log, std::string path);
    bool openFile(std::string& error, Access access);
    bool loadAll(std::string& error);
    void closeDb();
    void write(std::string_view key, const Value& v);
    const Value* find(std::string_view key) const;

    Log& log_;
    std::string path_;
    std::string setAside_;
    sqlite3* db_ = nullptr;
    sqlite3_stmt* upsert_ = nullptr;
    std::unordered_map<std::string, Value, Hash, std::equal_to<>> values_;
    std::uint64_t writes_ = 0;
    std::uint64_t failedWrites_ = 0;
};

}  // namespace eng
