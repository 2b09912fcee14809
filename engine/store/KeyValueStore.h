#pragma once
// The persistent key-value store: a flat map from text keys to one typed value each, kept in
// memory and committed to a SQLite file in the background of play.
#include <cstdint>
#include <cstdio>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>

namespace eng {

// The three kinds a stored value can have. A key holds exactly one kind at a time.
enum class StoreKind : std::uint8_t { Int = 0, Float = 1, Text = 2 };

// "int", "float" or "text".
const char* StoreKindName(StoreKind kind);

// One key with its value, as handed to a ForEach visitor. The views are valid only during
// the visit.
struct StoreEntry {
    std::string_view key;
    StoreKind kind = StoreKind::Int;
    std::int32_t intValue = 0;  // set when kind == Int
    float floatValue = 0.0f;    // set when kind == Float
    std::string_view text;      // set when kind == Text
};

// Typed values per text key with an in-memory copy and a SQLite file behind it.
//
// Reads are served from memory. Writes update memory and mark the key dirty; they never touch
// the disk. `Flush()` writes every dirty key and every deletion in one transaction; `Tick()`,
// called once per frame, does the same by itself once keys have waited for the commit interval,
// so a killed process loses at most that interval of play. The file is kept in WAL mode, which
// means a commit either lands whole or not at all and a kill never corrupts it.
//
// Failure behaviour: nothing throws. A file that is not a valid store is moved aside (next to
// it, named "<file>.corrupt-<UTC time>") with a logged error and a fresh store starts; a
// location that cannot be opened or written logs an error and the store keeps running in
// memory only (`IsPersistent()` is then false). A failed commit logs, keeps the keys dirty and
// retries after the next interval.
//
// Steady state: once a key exists, writing it again allocates nothing (text values reuse
// their buffer, lookups by string_view never build a std::string). Main thread only.
class KeyValueStore {
public:
    // How often Tick commits on its own: seconds of unscaled time that the first pending
    // change may wait. Values <= 0 commit on every Tick that finds pending changes.
    static constexpr double kDefaultCommitIntervalSeconds = 3.0;

    enum class OpenMode {
        ReadWrite,  // create folders and file as needed, repair a bad file by moving it aside
        ReadOnly,   // never create, move or write anything; a bad or missing file reads empty
    };

    // What the last Open found: a file now backing the store, no file at all (nothing saved
    // yet: a missing file or folder, or an empty file), or a file or location that could not
    // be used (logged with the reason).
    enum class OpenOutcome { Opened, NoFile, Failed };

    // Starts as an empty in-memory store (what tests use); Open() attaches a file.
    KeyValueStore();
    // Commits pending changes and closes the file.
    ~KeyValueStore();
    KeyValueStore(const KeyValueStore&) = delete;
    KeyValueStore& operator=(const KeyValueStore&) = delete;

    // Closes any open file (committing first), then opens the store at `path` and loads every
    // key into memory. Returns true when the store is backed by the file; false when it fell
    // back to memory (logged). Keys held in memory before the call are replaced by the file's.
    //
    // Read-only, nothing beside the file is created either: a save whose folder cannot be
    // written is read as it lies on disk (its write-ahead log is read when one is there and
    // readable).
    bool Open(const std::string& path, OpenMode mode = OpenMode::ReadWrite);
    OpenOutcome LastOpenOutcome() const { return lastOpen_; }
    // Commits, detaches the file and keeps running in memory with the same keys.
    void Close();
    // Drops the file (committing first) and every key: an empty in-memory store.
    void ResetInMemory();

    bool IsPersistent() const;
    // The file path given to the last successful Open, or empty when in memory.
    const std::string& Path() const { return path_; }

    // Typed reads: the stored value, or `defaultValue` when the key is absent or holds
    // another kind.
    std::int32_t GetInt(std::string_view key, std::int32_t defaultValue = 0) const;
    float GetFloat(std::string_view key, float defaultValue = 0.0f) const;
    std::string GetString(std::string_view key, std::string_view defaultValue = {}) const;
    // Like GetString without a copy. The view stays valid until the key is next written,
    // deleted, or the store is cleared, reopened or destroyed.
    std::string_view GetStringView(std::string_view key, std::string_view defaultValue = {}) const;

    bool HasKey(std::string_view key) const;
    // The key's kind; returns false (and leaves `kind` alone) when the key is absent.
    bool GetKind(std::string_view key, StoreKind& kind) const;

    // Typed writes replace the key's value and kind. Writing the value a key already holds,
    // with the same kind, changes nothing and leaves nothing to commit.
    void SetInt(std::string_view key, std::int32_t value);
    void SetFloat(std::string_view key, float value);
    void SetString(std::string_view key, std::string_view value);

    // Removes one key; returns whether it existed.
    bool DeleteKey(std::string_view key);
    // Removes every key.
    void DeleteAll();

    // Commits every pending change in one transaction, synced to the device. Returns true
    // when nothing is left pending (also when in memory only, where there is nothing to
    // write); false when the commit failed (logged; the changes stay pending).
    bool Flush();
    // Call once per frame with the unscaled clock in seconds. Commits once the oldest pending
    // change has waited for the commit interval. Cheap when nothing is due.
    void Tick(double unscaledNowSeconds);

    void SetCommitInterval(double seconds) { commitInterval_ = seconds; }
    double CommitInterval() const { return commitInterval_; }

    // Number of keys held.
    std::size_t Count() const;
    // Number of writes and deletions waiting for a commit (a DeleteAll counts as one).
    std::size_t PendingCount() const;

    // Calls `visit(const StoreEntry&)` for every key in byte order of the keys. The visitor
    // must not modify the store.
    template <class F>
    void ForEach(F&& visit) const {
        ForEachImpl(
            [](void* ctx, const StoreEntry& e) {
                (*static_cast<std::remove_reference_t<F>*>(ctx))(e);
            },
            const_cast<void*>(static_cast<const void*>(&visit)));
    }

    // The default file of an application's store: "<dir>/save.db" where <dir> is
    // `saveDirOverride` when not empty, else "$XDG_DATA_HOME/<appFolder>" (or
    // "~/.local/share/<appFolder>" when XDG_DATA_HOME is unset or relative). `appFolder` must
    // be one plain folder name; anything else is logged and replaced by "app".
    static std::string DefaultPath(std::string_view appFolder,
                                   std::string_view saveDirOverride = {});

private:
    struct Impl;
    using Visitor = void (*)(void* ctx, const StoreEntry& entry);
    void ForEachImpl(Visitor visit, void* ctx) const;

    std::unique_ptr<Impl> impl_;
    std::string path_;
    OpenOutcome lastOpen_ = OpenOutcome::NoFile;
    double commitInterval_ = kDefaultCommitIntervalSeconds;
};

// Writes every key of `store` to `out`, one per line in key order:
// "key<TAB>int|float|text<TAB>value". Floats are written in their shortest exact form;
// in keys and texts a backslash, tab, newline and carriage return are written as "\\", "\t",
// "\n" and "\r" so that each entry stays on one line.
void PrintStore(const KeyValueStore& store, std::FILE* out);

}  // namespace eng
