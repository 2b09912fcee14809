/*
 * Serves reads and writes from a hash map in memory and carries changes to a one-table SQLite file
 * in batches. Open inspects the file, sets it up and loads its rows into the map; from then on
 * getters look at the map alone. Setters and deletes alter the map and queue the touched nodes,
 * and Commit writes that queue in one transaction when Tick finds the interval over, or on Flush
 * or Close. Without a file the same calls work in memory. Neither the map nor the connection is
 * locked, so threads must not use one store at the same time.
 */
#include "engine/store/KeyValueStore.h"

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <filesystem>
#include <functional>
#include <limits>
#include <system_error>
#include <unordered_map>
#include <vector>

#include <fcntl.h>
#include <unistd.h>

#include <fmt/core.h>
#include <sqlite3.h>

#include "engine/log/Log.h"

namespace eng {
namespace {

namespace fs = std::filesystem;

// Marks a SQLite file as one of ours ('EKVS'), so a foreign database is never mistaken for a
// store and overwritten.
constexpr int kApplicationId = 0x454B5653;
// Inspect accepts this exact number. Raising it makes existing files Invalid, so a writable Open
// would move them aside unless an upgrade step is added first.
constexpr int kSchemaVersion = 1;
// Stands for "no time yet". NaN compares false with everything, itself included, so test it with
// std::isnan.
constexpr double kNever = std::numeric_limits<double>::quiet_NaN();

// Lets the map be searched with a string_view without building a std::string.
struct StringHash {
    using is_transparent = void;
    std::size_t operator()(std::string_view s) const noexcept {
        return std::hash<std::string_view>{}(s);
    }
};

// Compares representations, not values: storing the same NaN again counts as no change, while
// going from 0.0 to -0.0 counts as one. With == both would come out the other way.
bool SameBits(float a, float b) {
    return std::memcmp(&a, &b, sizeof(float)) == 0;
}

// Call it before anything else uses the connection, since SQLite keeps the message of the latest
// call only.
std::string SqliteMessage(sqlite3* db, int rc) {
    if (db) return fmt::format("{} (code {})", sqlite3_errmsg(db), rc);
    return fmt::format("{} (code {})", sqlite3_errstr(rc), rc);
}

// A statement prepared once and reused for every commit.
struct Statement {
    sqlite3_stmt* stmt = nullptr;
    // Finalizing null does nothing, so this is harmless after CloseDb has finalized the statement
    // and nulled the pointer.
    ~Statement() { sqlite3_finalize(stmt); }
    bool Prepare(sqlite3* db, const char* sql) {
        return sqlite3_prepare_v3(db, sql, -1, SQLITE_PREPARE_PERSISTENT, &stmt, nullptr) ==
               SQLITE_OK;
    }
    // Runs a statement without results; resets it for the next use.
    int Run() {
        int rc = sqlite3_step(stmt);
        sqlite3_reset(stmt);
        return rc == SQLITE_ROW ? SQLITE_DONE : rc;
    }
};

// Outcome of looking at an existing file before trusting it.
enum class Verdict { Valid, Fresh, Invalid, Unusable };

// Runs a one-row, one-column query and returns its text; `rc` receives the failure code.
std::string QueryText(sqlite3* db, const char* sql, int& rc) {
    // Stays null if preparing fails, which sqlite3_finalize accepts. No row and a NULL value both
    // give empty text with SQLITE_OK; Inspect relies on that for a database without tables.
    sqlite3_stmt* st = nullptr;
    rc = sqlite3_prepare_v2(db, sql, -1, &st, nullptr);
    std::string out;
    if (rc == SQLITE_OK) {
        rc = sqlite3_step(st);
        if (rc == SQLITE_ROW) {
            const unsigned char* t = sqlite3_column_text(st, 0);
            // The text is fetched before its byte count, because fetching it may convert the value
            // and change the length.
            if (t) out.assign(reinterpret_cast<const char*>(t), sqlite3_column_bytes(st, 0));
            rc = SQLITE_OK;
        } else if (rc == SQLITE_DONE) {
            rc = SQLITE_OK;
        }
    }
    sqlite3_finalize(st);
    return out;
}

bool IsCorruption(int rc) {
    // Extended codes keep the primary code in the low byte: 267 & 0xff is 11, SQLITE_CORRUPT.
    int primary = rc & 0xff;
    return primary == SQLITE_NOTADB || primary == SQLITE_CORRUPT || primary == SQLITE_FORMAT;
}

// Decides whether an opened file can serve as the store. Corruption and foreign content are
// `Invalid` (moved aside); trouble reaching the file (locked, I/O, permissions) is `Unusable`,
// because moving a healthy save aside for a passing lock would lose it.
Verdict Inspect(sqlite3* db, std::string& reason) {
    int rc = SQLITE_OK;
    // SQLite reads a file lazily, so a file that is no database usually passes the open call and
    // fails here, at the first real read.
    std::string check = QueryText(db, "PRAGMA quick_check", rc);
    if (rc != SQLITE_OK) {
        reason = SqliteMessage(db, rc);
        return IsCorruption(rc) ? Verdict::Invalid : Verdict::Unusable;
    }
    if (check != "ok") {
        reason = "integrity check failed: " + check;
        return Verdict::Invalid;
    }
    std::string appId = QueryText(db, "PRAGMA application_id", rc);
    if (rc != SQLITE_OK) {
        reason = SqliteMessage(db, rc);
        return IsCorruption(rc) ? Verdict::Invalid : Verdict::Unusable;
    }
    // Lists each schema object as "type:name". A WITHOUT ROWID table adds no separate index entry
    // for its primary key, so a store reads exactly "table:kv"; an added index, view or table
    // makes it Invalid.
    std::string objects =
        QueryText(db, "SELECT group_concat(type || ':' || name, ',') FROM sqlite_master", rc);
    if (rc != SQLITE_OK) {
        reason = SqliteMessage(db, rc);
        return IsCorruption(rc) ? Verdict::Invalid : Verdict::Unusable;
    }
    // A new or zero-length file has application id 0 and no objects. An empty database that
    // already carries our id is Fresh too, and Prepare completes it.
    if (objects.empty() && (appId == "0" || appId == std::to_string(kApplicationId))) {
        return Verdict::Fresh;
    }
    if (appId != std::to_string(kApplicationId)) {
        reason = "a database of another application (application id " + appId + ")";
        return Verdict::Invalid;
    }
    if (objects != "table:kv") {
        reason = "unexpected schema: " + objects;
        return Verdict::Invalid;
    }
    // The inner query fixes the declared order, so the joined text can be compared as a whole.
    std::string columns = QueryText(db,
                                    "SELECT group_concat(name, ',') FROM (SELECT name FROM "
                                    "pragma_table_info('kv') ORDER BY cid)",
                                    rc);
    if (rc != SQLITE_OK || columns != "key,kind,value") {
        reason = "unexpected columns of table kv: " + columns;
        return Verdict::Invalid;
    }
    std::string version = QueryText(db, "PRAGMA user_version", rc);
    if (rc != SQLITE_OK || version != std::to_string(kSchemaVersion)) {
        reason = "unknown store version " + version;
        return Verdict::Invalid;
    }
    return Verdict::Valid;
}

// Gives UTC as YYYYMMDD-HHMMSS: 15 characters and a terminator, well within the buffer.
std::string UtcStamp() {
    std::time_t now = std::time(nullptr);
    std::tm tm{};
    gmtime_r(&now, &tm);
    char buf[32];
    std::strftime(buf, sizeof buf, "%Y%m%d-%H%M%S", &tm);
    return buf;
}

// Renames the file (and its write-ahead log, which belongs to it) to a free
// "<path>.corrupt-<stamp>" name. Returns the new name, or empty when the rename failed.
std::string MoveAside(const std::string& path) {
    // A second move within the same second finds the name taken and gets "-2", then "-3" and so
    // on.
    std::string base = path + ".corrupt-" + UtcStamp();
    std::string aside = base;
    std::error_code ec;
    for (int n = 2; fs::exists(aside, ec) && n < 1000; ++n) aside = base + "-" + std::to_string(n);
    // The database goes first; if this rename fails, the companion files stay where they are,
    // still beside it.
    fs::rename(path, aside, ec);
    if (ec) return {};
    // A log left beside a fresh file could be replayed into it; it goes with its database.
    for (const char* suffix : {"-wal", "-journal"}) {
        // The suffix follows the new name too, so SQLite still finds the log when the moved file
        // is opened.
        if (fs::exists(path + suffix, ec)) fs::rename(path + suffix, aside + suffix, ec);
    }
    // The -shm file is only an index that SQLite rebuilds from the log, so it is deleted, not
    // kept.
    fs::remove(path + "-shm", ec);
    return aside;
}

// Why the file cannot be opened for reading ("permission denied"), or empty when it can.
std::string ReadableProblem(const std::string& path) {
    // Gives the system's own reason, which SQLite's open error lacks. Call it before this store's
    // connection is open: closing any descriptor of a file drops the POSIX locks the process holds
    // on it.
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) return std::string("cannot open it for reading: ") + std::strerror(errno);
    ::close(fd);
    return {};
}

// A "file:" URI for a read-only open; `immutable` reads the file as it lies, without locks
// or the write-ahead log's index. Characters a URI gives a meaning are escaped.
std::string FileUri(const std::string& path, bool immutable) {
    std::string abs = fs::absolute(path).lexically_normal().string();
    while (abs.size() > 1 && abs[0] == '/' && abs[1] == '/') abs.erase(0, 1);
    std::string uri = "file:";
    // For example, "/saves/50%?.db" becomes "file:/saves/50%25%3F.db", followed by the query part.
    for (char c : abs) {
        if (c == '%' || c == '?' || c == '#')
            uri += fmt::format("%{:02X}", static_cast<unsigned char>(c));
        else
            uri += c;
    }
    uri += immutable ? "?mode=ro&immutable=1" : "?mode=ro";
    return uri;
}

// Failures of a read-only connection that could not make or map the write-ahead log's index.
bool NeedsWalIndex(int extendedCode) {
    // An I/O error counts only with one of the shared-memory codes. An ordinary disk read error
    // must not lead Open to retry without locks.
    const int primary = extendedCode & 0xff;
    return primary == SQLITE_CANTOPEN || primary == SQLITE_READONLY ||
           (primary == SQLITE_IOERR &&
            (extendedCode == SQLITE_IOERR_SHMOPEN || extendedCode == SQLITE_IOERR_SHMSIZE ||
             extendedCode == SQLITE_IOERR_SHMMAP));
}

// Whether a write-ahead log with committed content may lie beside the file.
bool HasWalContent(const std::string& path) {
    // A missing log sets `ec` and counts as no content, as does one of zero length.
    std::error_code ec;
    const auto size = fs::file_size(path + "-wal", ec);
    return !ec && size > 0;
}

// Keeps a key or text within one field of one line in PrintStore. The backslash is doubled so that
// a real tab (\t) and a backslash followed by t (\\t) stay distinct.
void AppendEscaped(std::string& out, std::string_view s) {
    for (char c : s) {
        switch (c) {
            case '\\':
                out += "\\\\";
                break;
            case '\t':
                out += "\\t";
                break;
            case '\n':
                out += "\\n";
                break;
            case '\r':
                out += "\\r";
                break;
            default:
                out += c;
        }
    }
}

}  // namespace

// The switch has no default, so compilers can warn when a new kind is not handled; "?" answers a
// value outside the enum.
const char* StoreKindName(StoreKind kind) {
    switch (kind) {
        case StoreKind::Int:
            return "int";
        case StoreKind::Float:
            return "float";
        case StoreKind::Text:
            return "text";
    }
    return "?";
}

// The map is the current state and the database trails behind it. A node is in the `dirty` vector
// once exactly when its own `dirty` flag is set, and `present` equals the number of entries whose
// flag of that name is set. Code that changes one side of these pairs must change the other.
struct KeyValueStore::Impl {
    // `kind` tells which of the three values counts; `text` may hold an old string under another
    // kind.
    struct Entry {
        std::string text;  // kept when the kind changes, so its buffer is reused
        std::int32_t intValue = 0;
        float floatValue = 0.0f;
        StoreKind kind = StoreKind::Int;
        bool present = false;  // false: deleted, waiting for the commit that removes the row
        bool dirty = false;
    };
    using Map = std::unordered_map<std::string, Entry, StringHash, std::equal_to<>>;
    using Node = Map::value_type;

    Map map;
    std::vector<Node*> dirty;  // nodes of an unordered_map keep their address until erased
    bool clearAll = false;     // a DeleteAll waits to be committed
    // Not the same as map.size(), which also counts deleted entries that wait for a commit.
    std::size_t present = 0;
    double dirtySince = kNever;  // unscaled time when the oldest pending change was made
    // Time given to the latest Tick, used to date changes made between ticks. ClearMemory leaves
    // it alone, so it carries over to the next file.
    double lastTick = kNever;

    sqlite3* db = nullptr;
    bool readOnly = false;
    Statement upsert, remove, clear, begin, commit, rollback, syncFull, syncNormal;

    // Does not save. KeyValueStore's destructor calls Close first, which commits.
    ~Impl() { CloseDb(); }

    bool HasPending() const { return clearAll || !dirty.empty(); }

    // Must run before the new change is queued: it sets the time only while nothing is pending, so
    // later changes cannot push the commit back.
    void NotePending() {
        if (!HasPending()) dirtySince = lastTick;
    }

    // A node already queued is not queued again. Commit writes the state it finds, so a hundred
    // sets of one key between commits cost one row.
    void MarkDirty(Node& node) {
        if (node.second.dirty) return;
        NotePending();
        node.second.dirty = true;
        dirty.push_back(&node);
    }

    // Hides deleted entries, which are still in the map until their row is removed.
    const Entry* Find(std::string_view key) const {
        auto it = map.find(key);
        return it != map.end() && it->second.present ? &it->second : nullptr;
    }

    // A new entry starts as not present and does not count until Store fills it. A deleted entry
    // still in the map is reused, with its place in the queue.
    Node& Slot(std::string_view key) {
        auto it = map.find(key);
        if (it == map.end()) it = map.emplace(std::string(key), Entry{}).first;
        return *it;
    }

    void Store(Node& node, StoreKind kind, std::int32_t i, float f, std::string_view text) {
        Entry& e = node.second;
        // Storing an equal value queues nothing, so a caller may set the same value each frame
        // without causing disk writes. Deleted entries skip this test: deleting a key and setting
        // its old value again must still bring it back.
        if (e.present && e.kind == kind) {
            if (kind == StoreKind::Int && e.intValue == i) return;
            if (kind == StoreKind::Float && SameBits(e.floatValue, f)) return;
            if (kind == StoreKind::Text && e.text == text) return;
        }
        if (!e.present) ++present;
        e.present = true;
        e.kind = kind;
        e.intValue = i;
        e.floatValue = f;
        if (kind == StoreKind::Text) e.text.assign(text.data(), text.size());
        MarkDirty(node);
    }

    // Touches memory alone, not the file. The queue has to go together with the map, as it points
    // at the map's nodes.
    void ClearMemory() {
        map.clear();
        dirty.clear();
        clearAll = false;
        present = 0;
        dirtySince = kNever;
    }

    // Forgets pending work once it is on disk (or when there is no disk): rows deleted in
    // the commit leave the map.
    void SettlePending() {
        for (Node* node : dirty) {
            node->second.dirty = false;
            // Erases through an iterator because the key used for the search lives inside the node
            // being destroyed. The other queued pointers stay valid.
            if (!node->second.present) map.erase(map.find(node->first));
        }
        dirty.clear();
        clearAll = false;
        dirtySince = kNever;
    }

    // Statements are finalized first, since sqlite3_close refuses a connection that still has
    // some. The pointers are then nulled, so a second call does nothing.
    void CloseDb() {
        for (Statement* s :
             {&upsert, &remove, &clear, &begin, &commit, &rollback, &syncFull, &syncNormal}) {
            sqlite3_finalize(s->stmt);
            s->stmt = nullptr;
        }
        if (db) sqlite3_close(db);
        db = nullptr;
        readOnly = false;
    }

    // Writes pending changes in one transaction. `durable` syncs the log to the device;
    // the periodic commits skip that, since WAL already keeps them safe from a killed process.
    bool Commit(bool durable, const std::string& path) {
        if (!HasPending()) return true;
        // The changes stay visible in memory and stay queued; each attempt to write them reports
        // false.
        if (readOnly) {
            Log::Warningf("KeyValueStore: {} is open read-only; {} changes are not saved", path,
                          dirty.size() + (clearAll ? 1 : 0));
            return false;
        }
        // In memory there is nothing to write. Settling drops deleted entries from the map and
        // counts as success.
        if (!db) {
            SettlePending();
            return true;
        }
        // SQLite does not allow this setting to change inside a transaction, so it is raised
        // before BEGIN and lowered again after the commit or rollback.
        if (durable) syncFull.Run();
        // IMMEDIATE takes the write lock at once, so a lock held by another process shows here,
        // before any row is written.
        int rc = begin.Run();
        // Clearing comes before the rows because DeleteAll empties the queue, so whatever is
        // queued now was changed afterwards. DeleteAll followed by SetInt("a", 1) leaves the table
        // with just "a".
        if (rc == SQLITE_DONE && clearAll) rc = clear.Run();
        for (std::size_t i = 0; rc == SQLITE_DONE && i < dirty.size(); ++i) {
            const Node& node = *dirty[i];
            const Entry& e = node.second;
            sqlite3_stmt* st = e.present ? upsert.stmt : remove.stmt;
            // SQLITE_STATIC makes SQLite use the bytes in place. The node outlives the step, and
            // the bindings are cleared after it.
            sqlite3_bind_text(st, 1, node.first.data(), static_cast<int>(node.first.size()),
                              SQLITE_STATIC);
            if (e.present) {
                sqlite3_bind_int(st, 2, static_cast<int>(e.kind));
                switch (e.kind) {
                    case StoreKind::Int:
                        sqlite3_bind_int(st, 3, e.intValue);
                        break;
                    case StoreKind::Float:
                        // Each finite float is exact as a double, so the cast back in Load
                        // restores the same value.
                        sqlite3_bind_double(st, 3, e.floatValue);
                        break;
                    case StoreKind::Text:
                        sqlite3_bind_text(st, 3, e.text.data(), static_cast<int>(e.text.size()),
                                          SQLITE_STATIC);
                        break;
                }
            }
            rc = sqlite3_step(st);
            // Reset alone keeps the bindings; clearing them as well leaves no pointer into the map
            // behind in the statement.
            sqlite3_reset(st);
            sqlite3_clear_bindings(st);
        }
        if (rc == SQLITE_DONE) rc = commit.Run();
        if (rc != SQLITE_DONE) {
            // Taken before the rollback, which would replace the connection's message.
            std::string why = SqliteMessage(db, rc);
            // Autocommit is off only inside a transaction. It is on if BEGIN failed or if SQLite
            // has already rolled back by itself, and then a ROLLBACK would be an error.
            if (!sqlite3_get_autocommit(db)) rollback.Run();
            if (durable) syncNormal.Run();
            Log::Errorf("KeyValueStore: commit to {} failed ({}); {} changes stay pending", path,
                        why, dirty.size() + (clearAll ? 1 : 0));
            // The queue and flags are untouched, so the next attempt writes the same changes again
            // along with newer ones.
            return false;
        }
        if (durable) syncNormal.Run();
        SettlePending();
        return true;
    }

    bool Exec(const char* sql, std::string& why) {
        char* msg = nullptr;
        int rc = sqlite3_exec(db, sql, nullptr, nullptr, &msg);
        if (rc != SQLITE_OK) {
            // Copies the message before it is freed; SQLite allocates it, so sqlite3_free must
            // release it.
            why = fmt::format("{} (code {})", msg ? msg : sqlite3_errstr(rc), rc);
            sqlite3_free(msg);
            return false;
        }
        return true;
    }

    // Puts a fresh or valid file into service: WAL, schema, prepared statements.
    bool Prepare(std::string& why) {
        int rc = SQLITE_OK;
        std::string mode = QueryText(db, "PRAGMA journal_mode=WAL", rc);
        if (rc != SQLITE_OK) {
            why = SqliteMessage(db, rc);
            return false;
        }
        if (mode != "wal") {
            Log::Warningf("KeyValueStore: write-ahead log unavailable (journal mode {})", mode);
        }
        // With WAL, this level syncs at checkpoints and not at each commit. Commit returns to it
        // after a durable write.
        if (!Exec("PRAGMA synchronous=NORMAL", why)) return false;
        // One transaction covers the table, the id and the version, so an interruption cannot
        // leave a table without its marks. On a Valid file it changes nothing of substance.
        std::string schema = fmt::format(
            "BEGIN IMMEDIATE;"
            "CREATE TABLE IF NOT EXISTS kv(key TEXT PRIMARY KEY NOT NULL, kind INTEGER NOT "
            "NULL, value) WITHOUT ROWID;"
            "PRAGMA application_id={};PRAGMA user_version={};COMMIT;",
            kApplicationId, kSchemaVersion);
        if (!Exec(schema.c_str(), why)) {
            // The script stops at its first error, which may lie between BEGIN and COMMIT.
            if (!sqlite3_get_autocommit(db)) Exec("ROLLBACK", why);
            return false;
        }
        return PrepareStatements(why);
    }

    bool PrepareStatements(std::string& why) {
        // Needs the table to exist, so it runs after the schema. The chain stops at the first
        // failure, which keeps the error code read below the right one; statements prepared by
        // then are finalized in CloseDb.
        bool ok = upsert.Prepare(db,
                                 "INSERT INTO kv(key, kind, value) VALUES(?1, ?2, ?3) ON "
                                 "CONFLICT(key) DO UPDATE SET kind = excluded.kind, value = "
                                 "excluded.value") &&
                  remove.Prepare(db, "DELETE FROM kv WHERE key = ?1") &&
                  clear.Prepare(db, "DELETE FROM kv") && begin.Prepare(db, "BEGIN IMMEDIATE") &&
                  commit.Prepare(db, "COMMIT") && rollback.Prepare(db, "ROLLBACK") &&
                  syncFull.Prepare(db, "PRAGMA synchronous=FULL") &&
                  syncNormal.Prepare(db, "PRAGMA synchronous=NORMAL");
        if (!ok) why = SqliteMessage(db, sqlite3_errcode(db));
        return ok;
    }

    // Reads every row into memory. Rows that do not hold a value of their kind are skipped
    // with a warning; the rest of the save is still good.
    bool Load(const std::string& path, std::string& why) {
        sqlite3_stmt* st = nullptr;
        // If preparing fails, the loop is skipped and the code goes to the check at the end.
        int rc = sqlite3_prepare_v2(db, "SELECT key, kind, value FROM kv", -1, &st, nullptr);
        while (rc == SQLITE_OK || rc == SQLITE_ROW) {
            rc = sqlite3_step(st);
            if (rc != SQLITE_ROW) break;
            const char* k = reinterpret_cast<const char*>(sqlite3_column_text(st, 0));
            std::string_view key(k ? k : "", k ? sqlite3_column_bytes(st, 0) : 0);
            // Read as 64 bits so that a huge number is not cut down to a valid kind.
            long long kind = sqlite3_column_int64(st, 1);
            // Asked before the value is fetched, because the type is undefined once SQLite has
            // converted a column.
            int type = sqlite3_column_type(st, 2);
            bool ok = k != nullptr && sqlite3_column_type(st, 0) == SQLITE_TEXT;
            if (ok && kind == static_cast<int>(StoreKind::Int) && type == SQLITE_INTEGER) {
                // SQLite integers have 64 bits: 3000000000 is above 2147483647, so such a row is
                // skipped, not wrapped.
                long long v = sqlite3_column_int64(st, 2);
                ok = v >= std::numeric_limits<std::int32_t>::min() &&
                     v <= std::numeric_limits<std::int32_t>::max();
                if (ok) Store(Slot(key), StoreKind::Int, static_cast<std::int32_t>(v), 0, {});
            } else if (ok && kind == static_cast<int>(StoreKind::Float) &&
                       (type == SQLITE_FLOAT || type == SQLITE_INTEGER)) {
                // A number stored as INTEGER is taken as well and converted to a float.
                Store(Slot(key), StoreKind::Float, 0,
                      static_cast<float>(sqlite3_column_double(st, 2)), {});
            } else if (ok && kind == static_cast<int>(StoreKind::Text) && type == SQLITE_TEXT) {
                const char* t = reinterpret_cast<const char*>(sqlite3_column_text(st, 2));
                Store(Slot(key), StoreKind::Text, 0, 0,
                      std::string_view(t, sqlite3_column_bytes(st, 2)));
            } else {
                ok = false;
            }
            if (!ok) {
                Log::Warningf("KeyValueStore: skipping unreadable entry \"{}\" (kind {}) in {}",
                              key, kind, path);
            }
        }
        sqlite3_finalize(st);
        // What was just read is on disk already.
        for (Node* node : dirty) node->second.dirty = false;
        dirty.clear();
        dirtySince = kNever;
        // Anything but SQLITE_DONE means the scan broke off. Open then clears the memory, so half
        // a save is not presented as a whole one.
        if (rc != SQLITE_DONE) {
            why = SqliteMessage(db, rc);
            return false;
        }
        return true;
    }
};

// The store works at once, in memory, before any Open.
KeyValueStore::KeyValueStore() : impl_(std::make_unique<Impl>()) {}

KeyValueStore::~KeyValueStore() {
    Close();
}

// Also true for a file opened read-only: it tells that a file stands behind the store, not that
// changes can be written.
bool KeyValueStore::IsPersistent() const {
    return impl_->db != nullptr;
}

// Entries stay readable in memory afterwards; ResetInMemory is what empties them. A second call
// finds no connection and does no harm.
void KeyValueStore::Close() {
    if (impl_->db) {
        // Comes before CloseDb because it needs the prepared statements. A failure is logged in
        // Commit and does not stop the closing.
        impl_->Commit(true, path_);
        impl_->CloseDb();
    }
    // Without a file, pending changes have nowhere to go; in memory they are simply current.
    impl_->SettlePending();
    path_.clear();
}

void KeyValueStore::ResetInMemory() {
    // Closing first gives the old file its pending changes before the memory is emptied.
    Close();
    impl_->ClearMemory();
}

bool KeyValueStore::Open(const std::string& path, OpenMode mode) {
    // The previous store is saved and closed even if the new path then turns out to be unusable.
    ResetInMemory();
    Impl& s = *impl_;
    const bool readOnly = mode == OpenMode::ReadOnly;
    // Set in advance for the return below that reports an invalid read-only file without setting
    // an outcome.
    lastOpen_ = OpenOutcome::Failed;
    // Common way out after a failure: drops the connection and any rows read so far, leaving an
    // empty store that works in memory.
    auto fallBack = [&](const std::string& why) {
        s.CloseDb();
        s.ClearMemory();
        lastOpen_ = OpenOutcome::Failed;
        if (readOnly) {
            Log::Errorf("KeyValueStore: cannot read {} ({})", path, why);
        } else {
            Log::Errorf(
                "KeyValueStore: cannot use {} ({}); keeping the store in memory, progress will "
                "not be saved",
                path, why);
        }
        return false;
    };
    if (path.empty()) return fallBack("no path given");

    std::error_code ec;
    fs::path file(path);
    // A missing file may also set `ec`, so the check below tells it from a real failure by the
    // file type.
    const fs::file_status status = fs::status(file, ec);
    if (ec && status.type() != fs::file_type::not_found)
        return fallBack("cannot look at it: " + ec.message());
    if (status.type() == fs::file_type::directory)
        return fallBack("it is a folder, not a save file");
    if (fs::exists(status) && status.type() != fs::file_type::regular)
        return fallBack("it is not a regular file");
    if (readOnly) {
        // SQLite takes a zero-length file for an empty database, so it is reported as nothing
        // saved and not as an error.
        if (!fs::exists(status) || fs::file_size(file, ec) == 0) {
            Log::Infof("KeyValueStore: nothing saved at {} yet", path);
            lastOpen_ = OpenOutcome::NoFile;
            return false;
        }
        if (std::string why = ReadableProblem(path); !why.empty()) return fallBack(why);
    } else if (file.has_parent_path()) {
        // An existing folder is no error; `ec` alone decides.
        fs::create_directories(file.parent_path(), ec);
        if (ec) return fallBack("cannot create its folder: " + ec.message());
    }

    bool immutable = false;
    // Runs at most twice. A read-only open may repeat once with `immutable` set, and a writable
    // one once after moving a bad file aside.
    for (int attempt = 0;; ++attempt) {
        int rc =
            readOnly
                ? sqlite3_open_v2(FileUri(path, immutable).c_str(), &s.db,
                                  SQLITE_OPEN_READONLY | SQLITE_OPEN_URI | SQLITE_OPEN_NOMUTEX,
                                  nullptr)
                : sqlite3_open_v2(path.c_str(), &s.db,
                                  SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX,
                                  nullptr);
        // SQLite usually hands out a connection even when opening fails; it supplies the message
        // here and is closed in fallBack.
        if (rc != SQLITE_OK) return fallBack(SqliteMessage(s.db, rc));
        // Calls now return extended codes, which is why IsCorruption masks its argument.
        sqlite3_extended_result_codes(s.db, 1);
        // Waits up to 200 ms for another process's lock. Past that, Inspect reports Unusable, or a
        // commit fails and its changes stay pending.
        sqlite3_busy_timeout(s.db, 200);
        std::string why;
        Verdict verdict = Inspect(s.db, why);
        // The error code has to be read while the connection is still open. The test for log
        // content matters because an immutable open ignores the log and would show an older state.
        if (verdict == Verdict::Unusable && readOnly && !immutable &&
            NeedsWalIndex(sqlite3_extended_errcode(s.db)) && !HasWalContent(path)) {
            // Reading a WAL file wants its index (the -shm file) beside it, which a read-only
            // folder cannot hold. With no log waiting, the file itself is the whole save and
            // is read as it lies, without that index.
            s.CloseDb();
            immutable = true;
            continue;
        }
        if (verdict == Verdict::Unusable) {
            if (readOnly && NeedsWalIndex(sqlite3_extended_errcode(s.db)) && HasWalContent(path)) {
                return fallBack(
                    "its write-ahead log " + path +
                    "-wal holds changes that can only be read with an index file beside it, and "
                    "the folder cannot be written (" +
                    why + ")");
            }
            return fallBack(why);
        }
        if (verdict == Verdict::Invalid) {
            // Closed before the rename, so that SQLite has let go of the file and its companions.
            s.CloseDb();
            if (readOnly) {
                Log::Errorf("KeyValueStore: {} is not a valid store ({})", path, why);
                return false;
            }
            // Tried on the first pass only. If the file that replaced the moved one is invalid
            // too, the empty name leads to fallBack and the loop ends.
            std::string aside = attempt == 0 ? MoveAside(path) : std::string();
            if (aside.empty())
                return fallBack("not a valid store (" + why + ") and cannot be moved aside");
            Log::Errorf(
                "KeyValueStore: {} is not a valid store ({}); moved aside to {}, starting a fresh "
                "store",
                path, why, aside);
            continue;
        }
        // Such a database has no kv table, so Load would fail on it; a read-only open may not
        // create one.
        if (verdict == Verdict::Fresh && readOnly) {
            s.CloseDb();
            Log::Infof("KeyValueStore: nothing saved at {} yet", path);
            lastOpen_ = OpenOutcome::NoFile;
            return false;
        }
        // Serves Fresh and Valid files alike, and must precede Load, which needs the table.
        if (!readOnly && !s.Prepare(why)) return fallBack(why);
        if (!s.Load(path, why)) return fallBack(why);
        // Set last, once the rows are in; CloseDb turns it off again.
        s.readOnly = readOnly;
        path_ = path;
        lastOpen_ = OpenOutcome::Opened;
        Log::Infof("KeyValueStore: opened {}{} with {} keys", path, readOnly ? " read-only" : "",
                   s.present);
        return true;
    }
}

// Kinds are not converted: a key stored as a float gives the default here, just like a missing
// key.
std::int32_t KeyValueStore::GetInt(std::string_view key, std::int32_t defaultValue) const {
    const Impl::Entry* e = impl_->Find(key);
    return e && e->kind == StoreKind::Int ? e->intValue : defaultValue;
}

float KeyValueStore::GetFloat(std::string_view key, float defaultValue) const {
    const Impl::Entry* e = impl_->Find(key);
    return e && e->kind == StoreKind::Float ? e->floatValue : defaultValue;
}

// Returns a copy, which stays good whatever happens to the store later.
std::string KeyValueStore::GetString(std::string_view key, std::string_view defaultValue) const {
    return std::string(GetStringView(key, defaultValue));
}

// The view points into the entry, or at the caller's own default. Use it before the next change to
// the store, which may rewrite or free the text.
std::string_view KeyValueStore::GetStringView(std::string_view key,
                                              std::string_view defaultValue) const {
    const Impl::Entry* e = impl_->Find(key);
    return e && e->kind == StoreKind::Text ? std::string_view(e->text) : defaultValue;
}

bool KeyValueStore::HasKey(std::string_view key) const {
    return impl_->Find(key) != nullptr;
}

// `kind` keeps its value when the key is missing.
bool KeyValueStore::GetKind(std::string_view key, StoreKind& kind) const {
    const Impl::Entry* e = impl_->Find(key);
    if (e) kind = e->kind;
    return e != nullptr;
}

void KeyValueStore::SetInt(std::string_view key, std::int32_t value) {
    impl_->Store(impl_->Slot(key), StoreKind::Int, value, 0, {});
}

void KeyValueStore::SetFloat(std::string_view key, float value) {
    impl_->Store(impl_->Slot(key), StoreKind::Float, 0, value, {});
}

// An empty value is stored like any other, and HasKey then reports the key.
void KeyValueStore::SetString(std::string_view key, std::string_view value) {
    impl_->Store(impl_->Slot(key), StoreKind::Text, 0, 0, value);
}

// The entry is marked, not erased, since Commit needs its key to delete the row. If the key never
// reached the file, that deletion matches nothing. A second delete returns false.
bool KeyValueStore::DeleteKey(std::string_view key) {
    auto it = impl_->map.find(key);
    if (it == impl_->map.end() || !it->second.present) return false;
    it->second.present = false;
    --impl_->present;
    impl_->MarkDirty(*it);
    return true;
}

void KeyValueStore::DeleteAll() {
    Impl& s = *impl_;
    // Saved before ClearMemory wipes them. An older waiting change keeps its start time, so
    // repeated calls cannot put off the commit.
    bool hadPending = s.HasPending();
    double since = s.dirtySince;
    s.ClearMemory();
    // Queued changes were dropped with the map, as the clearing makes them pointless. A store
    // without a file has no rows to remove, so nothing becomes pending.
    if (s.db || s.readOnly) {
        s.clearAll = true;
        s.dirtySince = hadPending ? since : s.lastTick;
    }
}

// On false the changes are still pending, and a later Flush or Close tries again.
bool KeyValueStore::Flush() {
    return impl_->Commit(true, path_);
}

void KeyValueStore::Tick(double unscaledNowSeconds) {
    Impl& s = *impl_;
    // Recorded even with nothing pending, because the next change takes this as its start time.
    s.lastTick = unscaledNowSeconds;
    if (!s.HasPending() || s.readOnly) return;
    // A change made before the first tick, or a clock that went back, starts its wait now.
    if (std::isnan(s.dirtySince) || unscaledNowSeconds < s.dirtySince) {
        s.dirtySince = unscaledNowSeconds;
    }
    // Counts from the oldest pending change. With an interval of 5, changes at 10 and 14 are both
    // written by the first tick at 15 or later.
    if (unscaledNowSeconds - s.dirtySince < commitInterval_) return;
    // A failed commit waits a whole interval before trying again instead of retrying per frame.
    if (!s.Commit(false, path_)) s.dirtySince = unscaledNowSeconds;
}

std::size_t KeyValueStore::Count() const {
    return impl_->present;
}

// DeleteAll counts as one however many rows it removes: followed by two new keys, it gives 3.
std::size_t KeyValueStore::PendingCount() const {
    return impl_->dirty.size() + (impl_->clearAll ? 1 : 0);
}

// Visits entries in byte order of their keys, so the result does not depend on hashing. The list
// holds pointers into the map, so `visit` must not cause nodes to be erased, as DeleteAll does, or
// a commit after a delete.
void KeyValueStore::ForEachImpl(Visitor visit, void* ctx) const {
    std::vector<const Impl::Node*> nodes;
    nodes.reserve(impl_->present);
    for (const Impl::Node& node : impl_->map) {
        if (node.second.present) nodes.push_back(&node);
    }
    std::sort(nodes.begin(), nodes.end(),
              [](const Impl::Node* a, const Impl::Node* b) { return a->first < b->first; });
    for (const Impl::Node* node : nodes) {
        const Impl::Entry& e = node->second;
        // Only the field that matches the kind is filled; the others keep their defaults.
        StoreEntry out;
        out.key = node->first;
        out.kind = e.kind;
        if (e.kind == StoreKind::Int) out.intValue = e.intValue;
        if (e.kind == StoreKind::Float) out.floatValue = e.floatValue;
        if (e.kind == StoreKind::Text) out.text = e.text;
        visit(ctx, out);
    }
}

// Works out a path and creates nothing; Open makes the folders. An override wins outright, and
// `appFolder` then plays no part.
std::string KeyValueStore::DefaultPath(std::string_view appFolder,
                                       std::string_view saveDirOverride) {
    if (!saveDirOverride.empty()) return (fs::path(saveDirOverride) / "save.db").string();
    std::string folder(appFolder);
    // A separator or a dot name could lead out of the data folder, so the name must be a single
    // plain component.
    if (folder.empty() || folder == "." || folder == ".." ||
        folder.find_first_of("/\\") != std::string::npos) {
        Log::Errorf("KeyValueStore: \"{}\" is not a plain folder name; using \"app\"", folder);
        folder = "app";
    }
    fs::path base;
    const char* xdg = std::getenv("XDG_DATA_HOME");
    const char* home = std::getenv("HOME");
    // A relative XDG_DATA_HOME is ignored in favour of HOME. With HOME at /home/user and the
    // folder "game", the result is /home/user/.local/share/game/save.db.
    if (xdg && xdg[0] == '/') {
        base = xdg;
    } else if (home && home[0] != '\0') {
        base = fs::path(home) / ".local" / "share";
    } else {
        Log::Warning(
            "KeyValueStore: neither XDG_DATA_HOME nor HOME is set; saving in the working folder");
        base = ".";
    }
    return (base / folder / "save.db").string();
}

// Writes one line per entry, with key, kind and value separated by tabs, in the key order of
// ForEach. An integer 3 under "lives" gives "lives", "int" and "3".
void PrintStore(const KeyValueStore& store, std::FILE* out) {
    std::string line;
    store.ForEach([&](const StoreEntry& e) {
        line.clear();
        AppendEscaped(line, e.key);
        line += '\t';
        line += StoreKindName(e.kind);
        line += '\t';
        switch (e.kind) {
            case StoreKind::Int:
                line += fmt::format("{}", e.intValue);
                break;
            case StoreKind::Float:
                // fmt prints the shortest digits that read back as the same float, so 0.1f appears
                // as 0.1.
                line += fmt::format("{}", e.floatValue);
                break;
            case StoreKind::Text:
                AppendEscaped(line, e.text);
                break;
        }
        line += '\n';
        // Written by length, so a zero byte in a key or text does not cut the line short.
        std::fwrite(line.data(), 1, line.size(), out);
    });
}

}  // namespace eng
