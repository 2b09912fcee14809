/*
 * Drives the key-value store through its public calls and checks the result in two places: in
 * memory through the getters, and in the file through storetest helpers that do not see pending
 * changes. Writes collect in a pending batch that reaches the file through Flush, through a Tick
 * once the commit interval has passed, or when the store is destroyed. Time is only the number
 * handed to Tick, so the timing tests run without sleeping. The later tests open damaged, foreign,
 * locked and misplaced files and check whether the store moves the file aside, falls back to
 * memory or leaves everything alone. The last ones cover listing and the default path.
 */
#include "engine/store/KeyValueStore.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <limits>
#include <string>
#include <vector>

#include "engine/log/Log.h"
#include "tests/engine/store/StoreTestUtil.h"

namespace {

using eng::KeyValueStore;
using eng::StoreKind;
using storetest::OnDisk;
using storetest::TempDir;

// ---- kinds and defaults -------------------------------------------------------------------

TEST(KeyValueStore, ReadingWithAnotherKindGivesTheDefault) {
    // No file is opened, so this runs on memory alone. The text "7" could be parsed as a number
    // and 5 could widen to 5.0, yet both reads must give the default: kinds are not converted into
    // each other. The defaults differ from the stored values, so a wrong hit cannot pass for a
    // miss.
    KeyValueStore s;
    s.SetInt("i", 5);
    s.SetFloat("f", 2.5f);
    s.SetString("t", "7");
    EXPECT_EQ(s.GetInt("i", -1), 5);
    EXPECT_EQ(s.GetFloat("i", -1.5f), -1.5f);
    EXPECT_EQ(s.GetString("i", "d"), "d");
    EXPECT_EQ(s.GetFloat("f", -1.5f), 2.5f);
    EXPECT_EQ(s.GetInt("f", -1), -1);
    EXPECT_EQ(s.GetString("f", "d"), "d");
    EXPECT_EQ(s.GetString("t", "d"), "7");
    EXPECT_EQ(s.GetInt("t", -1), -1);
    EXPECT_EQ(s.GetFloat("t", -1.5f), -1.5f);
}

TEST(KeyValueStore, AbsentKeyGivesTheCallersDefault) {
    KeyValueStore s;
    EXPECT_EQ(s.GetInt("none"), 0);
    EXPECT_EQ(s.GetInt("none", 42), 42);
    EXPECT_EQ(s.GetFloat("none"), 0.0f);
    EXPECT_EQ(s.GetFloat("none", 0.25f), 0.25f);
    EXPECT_EQ(s.GetString("none"), "");
    EXPECT_EQ(s.GetString("none", "x"), "x");
    EXPECT_FALSE(s.HasKey("none"));
}

// A key holds one value of one kind, so a write of another kind drops the old value instead of
// keeping it beside the new one; three writes to "k" still count as one key. `kind` starts as Int
// so that GetKind has to fill it in for the check to pass.
TEST(KeyValueStore, WritingReplacesValueAndKind) {
    KeyValueStore s;
    s.SetInt("k", 1);
    s.SetString("k", "one");
    EXPECT_EQ(s.GetInt("k", -1), -1);
    EXPECT_EQ(s.GetString("k"), "one");
    StoreKind kind = StoreKind::Int;
    ASSERT_TRUE(s.GetKind("k", kind));
    EXPECT_EQ(kind, StoreKind::Text);
    s.SetFloat("k", 1.0f);
    EXPECT_EQ(s.GetString("k", "gone"), "gone");
    EXPECT_EQ(s.GetFloat("k"), 1.0f);
    EXPECT_EQ(s.Count(), 1u);
}

TEST(KeyValueStore, ExtremeValuesRoundTripThroughTheFile) {
    TempDir dir;
    const std::string path = dir.File("save.db");
    // The explicit length of 10 keeps the NUL inside the string; without it the constructor would
    // stop after "nul". The bytes after it are one three-byte UTF-8 character and a tab, so text
    // has to survive by length and not by terminator.
    const std::string text = std::string("nul\0inside", 10) + "\xE6\x88\x91 tab\t";
    {
        KeyValueStore s;
        ASSERT_TRUE(s.Open(path));
        s.SetInt("min", std::numeric_limits<std::int32_t>::min());
        s.SetInt("max", std::numeric_limits<std::int32_t>::max());
        s.SetFloat("tiny", std::numeric_limits<float>::denorm_min());
        s.SetFloat("third", 1.0f / 3.0f);
        s.SetString("text", text);
        s.SetString("empty", "");
        ASSERT_TRUE(s.Flush());
    }
    // The first store is gone by now, so these values can only come from the file. The floats are
    // compared exactly: a detour through a short decimal would alter 1/3, and flushing denormals
    // would turn the smallest one into 0.
    KeyValueStore s;
    ASSERT_TRUE(s.Open(path));
    EXPECT_EQ(s.GetInt("min"), std::numeric_limits<std::int32_t>::min());
    EXPECT_EQ(s.GetInt("max"), std::numeric_limits<std::int32_t>::max());
    EXPECT_EQ(s.GetFloat("tiny"), std::numeric_limits<float>::denorm_min());
    EXPECT_EQ(s.GetFloat("third"), 1.0f / 3.0f);
    EXPECT_EQ(s.GetString("text"), text);
    // HasKey together with the unused default "d" tells a stored empty string from an absent key.
    EXPECT_TRUE(s.HasKey("empty"));
    EXPECT_EQ(s.GetString("empty", "d"), "");
}

// ---- pending changes ----------------------------------------------------------------------

TEST(KeyValueStore, RewritingTheSameValueLeavesNothingToCommit) {
    KeyValueStore s;
    s.SetInt("i", 3);
    // NaN is not equal to itself, so a plain == test for "unchanged" would mark this key as
    // pending on each rewrite. The second write of the same NaN below must leave the count at 0.
    s.SetFloat("f", std::nanf(""));
    s.SetString("t", "abc");
    ASSERT_TRUE(s.Flush());
    ASSERT_EQ(s.PendingCount(), 0u);
    s.SetInt("i", 3);
    s.SetFloat("f", std::nanf(""));
    s.SetString("t", "abc");
    EXPECT_EQ(s.PendingCount(), 0u);
    s.SetInt("i", 4);
    s.SetInt("i", 5);
    s.SetFloat("f", -0.0f);
    s.SetString("t", "abd");
    // Pending changes are counted per key, not per write: "i" was set to 4 and then 5 but counts
    // once, which with "f" and "t" makes 3.
    EXPECT_EQ(s.PendingCount(), 3u);
    // The same number as another kind is a change.
    ASSERT_TRUE(s.Flush());
    s.SetFloat("i", 5.0f);
    EXPECT_EQ(s.PendingCount(), 1u);
}

TEST(KeyValueStore, WritesStayInMemoryUntilCommitted) {
    TempDir dir;
    const std::string path = dir.File("save.db");
    KeyValueStore s;
    ASSERT_TRUE(s.Open(path));
    s.Tick(10.0);
    s.SetInt("Coin", 12);
    EXPECT_EQ(s.GetInt("Coin"), 12);
    // OnDisk gives no value for a key without a row, and otherwise the kind's number, a colon and
    // the value: 0 stands before integers and 2 before text in these tests.
    EXPECT_FALSE(OnDisk(path, "Coin").has_value());
    ASSERT_TRUE(s.Flush());
    EXPECT_EQ(OnDisk(path, "Coin"), "0:12");
}

TEST(KeyValueStore, FlushMakesEveryEarlierWriteDurable) {
    TempDir dir;
    const std::string path = dir.File("save.db");
    {
        KeyValueStore s;
        ASSERT_TRUE(s.Open(path));
        s.SetInt("100_3_LV", 7);
        s.SetFloat("volume", 0.5f);
        s.SetString("Coin", "123456789.5");
        s.SetString("gone", "x");
        ASSERT_TRUE(s.Flush());
        EXPECT_TRUE(s.DeleteKey("gone"));
        s.SetInt("100_3_LV", 8);
        ASSERT_TRUE(s.Flush());
        EXPECT_EQ(s.PendingCount(), 0u);
    }
    KeyValueStore s;
    ASSERT_TRUE(s.Open(path));
    EXPECT_EQ(s.GetInt("100_3_LV"), 8);
    EXPECT_EQ(s.GetFloat("volume"), 0.5f);
    EXPECT_EQ(s.GetString("Coin"), "123456789.5");
    EXPECT_FALSE(s.HasKey("gone"));
    EXPECT_EQ(s.Count(), 3u);
}

TEST(KeyValueStore, DeleteAllEmptiesTheFileAtTheNextCommit) {
    TempDir dir;
    const std::string path = dir.File("save.db");
    KeyValueStore s;
    ASSERT_TRUE(s.Open(path));
    s.SetInt("a", 1);
    s.SetInt("b", 2);
    ASSERT_TRUE(s.Flush());
    s.DeleteAll();
    EXPECT_FALSE(s.HasKey("a"));
    EXPECT_EQ(s.Count(), 0u);
    // DeleteAll is one pending change however many keys it removes. The two old rows stay in the
    // file until the commit, which must clear the table before it inserts "c"; the other order
    // would wipe the new row too and leave 0 rows instead of 1.
    EXPECT_EQ(s.PendingCount(), 1u);
    s.SetInt("c", 3);
    EXPECT_EQ(storetest::RowsOnDisk(path), 2);
    ASSERT_TRUE(s.Flush());
    EXPECT_EQ(storetest::RowsOnDisk(path), 1);
    EXPECT_EQ(OnDisk(path, "c"), "0:3");
}

TEST(KeyValueStore, DeletedThenRewrittenKeyIsStored) {
    TempDir dir;
    const std::string path = dir.File("save.db");
    KeyValueStore s;
    ASSERT_TRUE(s.Open(path));
    s.SetInt("k", 1);
    ASSERT_TRUE(s.Flush());
    EXPECT_TRUE(s.DeleteKey("k"));
    EXPECT_FALSE(s.DeleteKey("k"));
    EXPECT_FALSE(s.HasKey("k"));
    // The value equals the one the file still holds while the delete is pending. The write must
    // nevertheless cancel that delete; if it were dropped as unchanged, the commit would remove
    // the row.
    s.SetInt("k", 1);
    EXPECT_TRUE(s.HasKey("k"));
    ASSERT_TRUE(s.Flush());
    EXPECT_EQ(OnDisk(path, "k"), "0:1");
}

// ---- periodic commit ----------------------------------------------------------------------

TEST(KeyValueStore, TickCommitsOnceChangesHaveWaitedTheInterval) {
    TempDir dir;
    const std::string path = dir.File("save.db");
    KeyValueStore s;
    ASSERT_TRUE(s.Open(path));
    // The times below are built on this default. "a" changes at 100, so the batch is due at 100 +
    // 3 = 103: the tick at 102.9 must not write it, the one at 103.0 must. If "b" restarted the
    // wait at 101, nothing would be written before 104.
    ASSERT_EQ(s.CommitInterval(), 3.0);
    s.Tick(100.0);
    s.SetInt("a", 1);
    s.Tick(101.0);
    s.SetInt("b", 2);  // joins the pending batch; does not restart its wait
    s.Tick(102.9);
    EXPECT_FALSE(OnDisk(path, "a").has_value());
    s.Tick(103.0);
    EXPECT_EQ(OnDisk(path, "a"), "0:1");
    EXPECT_EQ(OnDisk(path, "b"), "0:2");
    EXPECT_EQ(s.PendingCount(), 0u);

    // The next wait starts with the next change, not with the last commit.
    s.Tick(110.0);
    // Changed at 110, so due at 113. Counted from the commit at 103, the wait would have ended at
    // 106 and the tick at 112.5 would already have written the 5.
    s.SetInt("a", 5);
    s.Tick(112.5);
    EXPECT_EQ(OnDisk(path, "a"), "0:1");
    s.Tick(113.0);
    EXPECT_EQ(OnDisk(path, "a"), "0:5");
}

TEST(KeyValueStore, CommitIntervalIsASetting) {
    TempDir dir;
    const std::string path = dir.File("save.db");
    KeyValueStore s;
    ASSERT_TRUE(s.Open(path));
    s.SetCommitInterval(0.5);
    s.Tick(0.0);
    s.SetInt("a", 1);
    s.Tick(0.4);
    EXPECT_FALSE(OnDisk(path, "a").has_value());
    s.Tick(0.5);
    EXPECT_EQ(OnDisk(path, "a"), "0:1");
}

TEST(KeyValueStore, ChangeBeforeTheFirstTickWaitsFromThatTick) {
    TempDir dir;
    const std::string path = dir.File("save.db");
    KeyValueStore s;
    ASSERT_TRUE(s.Open(path));
    s.SetInt("a", 1);
    // The store has no time yet when "a" is set, so the first tick supplies the start: 50 + 3 =
    // 53. Counting from 0 instead would commit at once on this tick.
    s.Tick(50.0);
    s.Tick(52.0);
    EXPECT_FALSE(OnDisk(path, "a").has_value());
    s.Tick(53.0);
    EXPECT_EQ(OnDisk(path, "a"), "0:1");
}

TEST(KeyValueStore, FailedCommitKeepsChangesAndRetriesAfterAnInterval) {
    TempDir dir;
    const std::string path = dir.File("save.db");
    KeyValueStore s;
    ASSERT_TRUE(s.Open(path));
    s.Tick(0.0);
    s.SetInt("a", 1);

    // Another connection holds the write lock, so the commit cannot start.
    sqlite3* other = nullptr;
    ASSERT_EQ(sqlite3_open(path.c_str(), &other), SQLITE_OK);
    // BEGIN IMMEDIATE takes the write lock right away, without waiting for a first write, so the
    // store's commit at 3.0 meets a locked file.
    ASSERT_EQ(sqlite3_exec(other, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr), SQLITE_OK);
    {
        eng::LogCapture cap;
        s.Tick(3.0);
        EXPECT_EQ(cap.Count(eng::LogLevel::Error, "commit to"), 1);
        EXPECT_EQ(s.PendingCount(), 1u);
        s.Tick(3.1);  // no retry every frame
        EXPECT_EQ(cap.ErrorCount(), 1);
    }
    sqlite3_exec(other, "ROLLBACK", nullptr, nullptr, nullptr);
    sqlite3_close(other);
    // The lock is gone, but the next try is due one interval after the failed one, at 3.0 + 3.0 =
    // 6.0, so 5.9 still writes nothing. "a" stayed pending throughout and needs no second SetInt.
    s.Tick(5.9);
    EXPECT_FALSE(OnDisk(path, "a").has_value());
    s.Tick(6.0);
    EXPECT_EQ(OnDisk(path, "a"), "0:1");
    EXPECT_EQ(s.PendingCount(), 0u);
}

TEST(KeyValueStore, CommitThatFailsHalfwayWritesNothingOfItsBatch) {
    TempDir dir;
    const std::string path = dir.File("save.db");
    KeyValueStore s;
    ASSERT_TRUE(s.Open(path));
    s.SetInt("a", 1);
    ASSERT_TRUE(s.Flush());
    // From outside, make the file refuse one particular row.
    ASSERT_TRUE(
        storetest::RawExec(path,
                           "CREATE TRIGGER refuse BEFORE INSERT ON kv WHEN NEW.key = 'poison' "
                           "BEGIN SELECT RAISE(ABORT, 'refused'); END;"));
    // The refused key sorts between "a" and "z", so writing in key order, forwards or backwards,
    // stores one good row before the failure. RAISE(ABORT) undoes only its own statement and
    // leaves the transaction open, so the store has to roll back for "a" to read 1 again. All
    // three changes must stay pending.
    s.SetInt("a", 2);
    s.SetInt("poison", 1);
    s.SetInt("z", 3);
    eng::LogCapture cap;
    EXPECT_FALSE(s.Flush());
    EXPECT_EQ(cap.Count(eng::LogLevel::Error, "commit to"), 1);
    EXPECT_EQ(OnDisk(path, "a"), "0:1");
    EXPECT_FALSE(OnDisk(path, "z").has_value());
    EXPECT_EQ(s.PendingCount(), 3u);
}

TEST(KeyValueStore, DestructionCommitsPendingChanges) {
    TempDir dir;
    const std::string path = dir.File("save.db");
    {
        KeyValueStore s;
        ASSERT_TRUE(s.Open(path));
        // Neither Flush nor Tick follows; the closing brace destroys the store, and that alone
        // must commit.
        s.SetString("OfflineDate", "1766400000");
    }
    EXPECT_EQ(OnDisk(path, "OfflineDate"), "2:1766400000");
}

// ---- opening ------------------------------------------------------------------------------

TEST(KeyValueStore, OpenCreatesMissingFolders) {
    TempDir dir;
    const std::string path = (dir.Path() / "a" / "b" / "save.db").string();
    KeyValueStore s;
    ASSERT_TRUE(s.Open(path));
    EXPECT_TRUE(s.IsPersistent());
    EXPECT_EQ(s.Path(), path);
    s.SetInt("x", 1);
    ASSERT_TRUE(s.Flush());
    EXPECT_EQ(OnDisk(path, "x"), "0:1");
}

TEST(KeyValueStore, EmptyFileIsAFreshStore) {
    TempDir dir;
    const std::string path = dir.File("save.db");
    // SQLite takes a file of zero bytes as an empty database, so this must not go down the path
    // for bad files: no error is logged and nothing is loaded.
    storetest::WriteFile(path, "");
    eng::LogCapture cap;
    KeyValueStore s;
    ASSERT_TRUE(s.Open(path));
    EXPECT_EQ(cap.ErrorCount(), 0);
    EXPECT_EQ(s.Count(), 0u);
}

// One way for a file to be unusable. The label becomes part of the test's name, so it must be
// unique and made of letters, digits or underscores.
struct BadFileCase {
    const char* label;
    // Makes the bad file at the given path.
    void (*make)(const std::string& path);
};

// Fills 8192 bytes from a linear congruential generator with a fixed seed, so each run gets the
// same file. Unsigned overflow wraps by definition, and the shift takes bits 16 to 23 because the
// lowest bits of such a generator repeat after short cycles.
void MakeGarbage(const std::string& path) {
    std::string bytes;
    unsigned x = 12345;
    for (int i = 0; i < 8192; ++i) {
        x = x * 1103515245u + 12345u;
        bytes += static_cast<char>(x >> 16);
    }
    storetest::WriteFile(path, bytes);
}
void MakeText(const std::string& path) {
    storetest::WriteFile(path, "Coin=100\nGUIDE_ID=3\n");
}
void MakeTruncatedStore(const std::string& path) {
    {
        KeyValueStore s;
        s.Open(path);
        for (int i = 0; i < 2000; ++i) s.SetString("key" + std::to_string(i), std::string(50, 'v'));
    }
    // The store is closed by the scope above before its file is read, so the rows are in the main
    // file and not in a log beside it. Half of a file made of whole 4096-byte pages is a multiple
    // of 2048, so the extra 100 bytes put the cut inside a page.
    std::string bytes = storetest::ReadFile(path);
    storetest::WriteFile(path, bytes.substr(0, bytes.size() / 2 + 100));
}
void MakeDamagedStore(const std::string& path) {
    {
        KeyValueStore s;
        s.Open(path);
        for (int i = 0; i < 2000; ++i) s.SetString("key" + std::to_string(i), std::string(50, 'v'));
    }
    std::string bytes = storetest::ReadFile(path);
    // Overwrites up to 600 bytes from offset 12288 and leaves the start of the file, with SQLite's
    // header, intact. The file still looks like a database, so the damage shows only when its
    // content is examined. The size check keeps the loop inside a shorter file.
    for (std::size_t i = 4096 * 3; i < 4096 * 3 + 600 && i < bytes.size(); ++i) bytes[i] = '\x5a';
    storetest::WriteFile(path, bytes);
}
// The table has the name the store uses but other columns, so finding a table called kv is not
// enough to accept a file.
void MakeWrongSchema(const std::string& path) {
    storetest::RawExec(path,
                       "CREATE TABLE kv(name TEXT, amount INTEGER);"
                       "PRAGMA application_id=1162564179;PRAGMA user_version=1;");
}
// A healthy database of some other program: it must be moved aside whole, not given a kv table of
// its own.
void MakeForeignDatabase(const std::string& path) {
    storetest::RawExec(path,
                       "CREATE TABLE contacts(name TEXT, phone TEXT);"
                       "INSERT INTO contacts VALUES('a','b');");
}
// The store writes this file itself and its row is sound; only the version number is raised
// afterwards. The file must still be refused, and "a" must not be loaded from it.
void MakeFutureVersion(const std::string& path) {
    {
        KeyValueStore s;
        s.Open(path);
        s.SetInt("a", 1);
    }
    storetest::RawExec(path, "PRAGMA user_version=9;");
}

class KeyValueStoreBadFile : public ::testing::TestWithParam<BadFileCase> {};

TEST_P(KeyValueStoreBadFile, IsMovedAsideWithALoggedErrorAndAFreshStoreStarts) {
    TempDir dir;
    const std::string path = dir.File("save.db");
    GetParam().make(path);
    // Close anything the maker left open so the original bytes are on disk as they are.
    const std::string original = storetest::ReadFile(path);
    ASSERT_FALSE(original.empty());

    eng::LogCapture cap;
    KeyValueStore s;
    ASSERT_TRUE(s.Open(path));
    EXPECT_TRUE(s.IsPersistent());
    EXPECT_EQ(cap.Count(eng::LogLevel::Error, "is not a valid store"), 1);
    EXPECT_EQ(cap.Count(eng::LogLevel::Error, "moved aside to"), 1);
    EXPECT_EQ(s.Count(), 0u);

    // The bad file is kept beside the fresh one, byte for byte.
    int moved = 0;
    // Looks for names that begin with the prefix, since rfind from position 0 can match only
    // there. Names with "-wal" are left out so that a log moved along with the file is not taken
    // for a second copy.
    for (const auto& e : std::filesystem::directory_iterator(dir.Path())) {
        std::string name = e.path().filename().string();
        if (name.rfind("save.db.corrupt-", 0) == 0 && name.find("-wal") == std::string::npos) {
            ++moved;
            EXPECT_EQ(storetest::ReadFile(e.path().string()), original);
        }
    }
    EXPECT_EQ(moved, 1);

    s.SetInt("Coin", 5);
    ASSERT_TRUE(s.Flush());
    // Opened while `s` is still open: the fresh file must be valid on its own and must not be
    // moved aside again. The second capture starts empty, so the errors of the first open do not
    // count here.
    KeyValueStore again;
    eng::LogCapture cap2;
    ASSERT_TRUE(again.Open(path));
    EXPECT_EQ(cap2.ErrorCount(), 0);
    EXPECT_EQ(again.GetInt("Coin"), 5);
}

INSTANTIATE_TEST_SUITE_P(Cases, KeyValueStoreBadFile,
                         ::testing::Values(BadFileCase{"Garbage", MakeGarbage},
                                           BadFileCase{"Text", MakeText},
                                           BadFileCase{"Truncated", MakeTruncatedStore},
                                           BadFileCase{"Damaged", MakeDamagedStore},
                                           BadFileCase{"WrongSchema", MakeWrongSchema},
                                           BadFileCase{"Foreign", MakeForeignDatabase},
                                           BadFileCase{"FutureVersion", MakeFutureVersion}),
                         [](const auto& info) { return std::string(info.param.label); });

TEST(KeyValueStore, UnreadableRowsAreSkippedAndTheRestLoads) {
    TempDir dir;
    const std::string path = dir.File("save.db");
    {
        KeyValueStore s;
        ASSERT_TRUE(s.Open(path));
        s.SetInt("good", 1);
    }
    // Three rows that SQLite accepts but the store cannot use: text under the integer kind, a
    // number beyond 32 bits, and an unknown kind. 4294967296 is 2^32 and would become 0 if simply
    // cut to 32 bits, so the range must be checked. Each costs one warning, and the file stays in
    // place.
    ASSERT_TRUE(storetest::RawExec(path,
                                   "INSERT INTO kv VALUES('textAsInt', 0, 'abc');"
                                   "INSERT INTO kv VALUES('tooBig', 0, 4294967296);"
                                   "INSERT INTO kv VALUES('badKind', 7, 1);"));
    eng::LogCapture cap;
    KeyValueStore s;
    ASSERT_TRUE(s.Open(path));
    EXPECT_EQ(s.GetInt("good"), 1);
    EXPECT_FALSE(s.HasKey("textAsInt"));
    EXPECT_FALSE(s.HasKey("tooBig"));
    EXPECT_FALSE(s.HasKey("badKind"));
    EXPECT_EQ(cap.Count(eng::LogLevel::Warning, "skipping unreadable entry"), 3);
    EXPECT_EQ(cap.ErrorCount(), 0);
}

TEST(KeyValueStore, LockedFileIsNeverMovedAside) {
    TempDir dir;
    const std::string path = dir.File("save.db");
    {
        KeyValueStore s;
        ASSERT_TRUE(s.Open(path));
        s.SetInt("Coin", 9);
    }
    sqlite3* other = nullptr;
    ASSERT_EQ(sqlite3_open(path.c_str(), &other), SQLITE_OK);
    // In write-ahead-log mode BEGIN EXCLUSIVE alone still lets others read; the exclusive locking
    // mode is what keeps readers out as well. A busy file says nothing about its content, so the
    // store must give up on it without moving it, and the later open finds Coin still 9.
    ASSERT_EQ(sqlite3_exec(other, "PRAGMA locking_mode=EXCLUSIVE; BEGIN EXCLUSIVE;", nullptr,
                           nullptr, nullptr),
              SQLITE_OK);
    {
        eng::LogCapture cap;
        KeyValueStore s;
        EXPECT_FALSE(s.Open(path));
        EXPECT_FALSE(s.IsPersistent());
        EXPECT_EQ(cap.Count(eng::LogLevel::Error, "keeping the store in memory"), 1);
        EXPECT_EQ(cap.Count("moved aside"), 0);
    }
    sqlite3_exec(other, "COMMIT", nullptr, nullptr, nullptr);
    sqlite3_close(other);
    KeyValueStore s;
    ASSERT_TRUE(s.Open(path));
    EXPECT_EQ(s.GetInt("Coin"), 9);
}

// Here `make` chooses the path to open and may first put something in the way, whereas a bad-file
// case is handed a fixed path to fill.
struct BadLocationCase {
    const char* label;
    std::string (*make)(const TempDir& dir);
};

class KeyValueStoreBadLocation : public ::testing::TestWithParam<BadLocationCase> {};

TEST_P(KeyValueStoreBadLocation, FallsBackToMemoryWithALoggedError) {
    TempDir dir;
    const std::string path = GetParam().make(dir);
    eng::LogCapture cap;
    KeyValueStore s;
    EXPECT_FALSE(s.Open(path));
    EXPECT_FALSE(s.IsPersistent());
    EXPECT_EQ(cap.Count(eng::LogLevel::Error, "keeping the store in memory"), 1);
    // The game keeps running on the memory store.
    s.SetInt("Coin", 3);
    s.Tick(0.0);
    // Ten units exceed the default interval of 3.0, so a commit falls due. With no file behind the
    // store this must pass quietly, and Flush reports success: the error count stays at the one
    // from Open.
    s.Tick(10.0);
    EXPECT_EQ(s.GetInt("Coin"), 3);
    EXPECT_TRUE(s.Flush());
    EXPECT_EQ(cap.ErrorCount(), 1);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, KeyValueStoreBadLocation,
    ::testing::Values(BadLocationCase{"FolderIsAFile",
                                      [](const TempDir& d) {
                                          // A regular file stands where a folder is needed, so
                                          // creating "sub" fails even for root, which a folder
                                          // without write permission would not ensure.
                                          storetest::WriteFile(d.File("file"), "x");
                                          return d.File("file") + "/sub/save.db";
                                      }},
                      BadLocationCase{"PathIsAFolder",
                                      [](const TempDir& d) {
                                          std::filesystem::create_directories(d.Path() / "save.db");
                                          return d.File("save.db");
                                      }},
                      BadLocationCase{"EmptyPath", [](const TempDir&) { return std::string(); }}),
    [](const auto& info) { return std::string(info.param.label); });

TEST(KeyValueStore, ReadOnlyOpenNeverCreatesMovesOrWrites) {
    TempDir dir;
    const std::string missing = dir.File("missing/save.db");
    {
        KeyValueStore s;
        EXPECT_FALSE(s.Open(missing, KeyValueStore::OpenMode::ReadOnly));
        EXPECT_FALSE(std::filesystem::exists(dir.Path() / "missing"));
    }
    const std::string garbage = dir.File("garbage.db");
    MakeGarbage(garbage);
    {
        eng::LogCapture cap;
        KeyValueStore s;
        EXPECT_FALSE(s.Open(garbage, KeyValueStore::OpenMode::ReadOnly));
        EXPECT_EQ(cap.Count(eng::LogLevel::Error, "is not a valid store"), 1);
        EXPECT_TRUE(std::filesystem::exists(garbage));
    }
    const std::string path = dir.File("save.db");
    {
        KeyValueStore s;
        ASSERT_TRUE(s.Open(path));
        s.SetInt("a", 1);
    }
    KeyValueStore s;
    ASSERT_TRUE(s.Open(path, KeyValueStore::OpenMode::ReadOnly));
    EXPECT_EQ(s.GetInt("a"), 1);
    s.SetInt("a", 2);
    eng::LogCapture cap;
    // A store opened read-only takes the new value in memory but cannot commit it, so Flush
    // reports failure. A store that fell back to memory returns true instead.
    EXPECT_FALSE(s.Flush());
    EXPECT_EQ(OnDisk(path, "a"), "0:1");
}

TEST(KeyValueStore, ReadOnlyOpenSeesCommitsOfAStoreThatIsStillOpen) {
    TempDir dir;
    const std::string path = dir.File("save.db");
    KeyValueStore writer;
    ASSERT_TRUE(writer.Open(path));
    writer.SetInt("Coin", 1);
    ASSERT_TRUE(writer.Flush());
    writer.SetInt("Coin", 2);
    // The change to 2 came after a flush but before any tick, so its wait starts here and ends at
    // 3.0. The reader must then find 2: 1 would mean it missed the log, 3 would mean a pending
    // value had leaked out.
    writer.Tick(0.0);
    writer.Tick(3.0);          // committed into the write-ahead log, not yet into the main file
    writer.SetInt("Coin", 3);  // not committed
    eng::LogCapture cap;
    KeyValueStore reader;
    ASSERT_TRUE(reader.Open(path, KeyValueStore::OpenMode::ReadOnly));
    EXPECT_EQ(reader.GetInt("Coin"), 2);
    EXPECT_EQ(cap.ErrorCount(), 0);
}

// ---- listing ------------------------------------------------------------------------------

TEST(KeyValueStore, ForEachVisitsKeysInByteOrderWithKindAndValue) {
    // Keys go in as b, a, C and come out as C, a, b, because capitals have smaller byte values
    // than small letters. The deleted key must not be visited at all. The callback reads the value
    // field that matches the entry's kind.
    KeyValueStore s;
    s.SetString("b", "bee");
    s.SetInt("a", 1);
    s.SetFloat("C", 0.5f);
    s.SetInt("gone", 1);
    s.DeleteKey("gone");
    std::vector<std::string> seen;
    s.ForEach([&](const eng::StoreEntry& e) {
        std::string v = e.kind == StoreKind::Int     ? std::to_string(e.intValue)
                        : e.kind == StoreKind::Float ? std::to_string(e.floatValue)
                                                     : std::string(e.text);
        seen.push_back(std::string(e.key) + "=" + eng::StoreKindName(e.kind) + ":" + v);
    });
    EXPECT_EQ(seen, (std::vector<std::string>{"C=float:0.500000", "a=int:1", "b=text:bee"}));
}

TEST(KeyValueStore, PrintStoreWritesOneEscapedLinePerKey) {
    KeyValueStore s;
    s.SetInt("100_3_LV", -7);
    s.SetFloat("Volume", 0.1f);
    s.SetString("Coin", "1.5E+20");
    s.SetString("odd\tkey", "line1\nline2\\");
    char* buf = nullptr;
    std::size_t len = 0;
    std::FILE* out = open_memstream(&buf, &len);
    ASSERT_NE(out, nullptr);
    eng::PrintStore(s, out);
    // The stream sets `buf` and `len` reliably only on a flush or close, so the close must come
    // before they are read. The buffer then belongs to the caller and is freed once copied.
    std::fclose(out);
    std::string text(buf, len);
    std::free(buf);
    // Tabs, newlines and backslashes inside keys and values are escaped, so a raw tab still
    // separates fields and a raw newline still ends an entry. 0.1f prints as 0.1, not with the
    // extra digits it gains when widened to double.
    EXPECT_EQ(text,
              "100_3_LV\tint\t-7\n"
              "Coin\ttext\t1.5E+20\n"
              "Volume\tfloat\t0.1\n"
              "odd\\tkey\ttext\tline1\\nline2\\\\\n");
}

// ---- default location ---------------------------------------------------------------------

class EnvGuard {
public:
    // Remembers an environment variable so that the destructor can put it back, which keeps a
    // test's setenv calls from reaching later tests. The value is copied because a later setenv
    // may invalidate the pointer getenv returned.
    explicit EnvGuard(const char* name) : name_(name) {
        const char* v = std::getenv(name);
        had_ = v != nullptr;
        if (had_) value_ = v;
    }
    ~EnvGuard() {
        if (had_) {
            setenv(name_, value_.c_str(), 1);
        } else {
            unsetenv(name_);
        }
    }

private:
    // Only the pointer is kept, so the name must outlive the guard; the callers pass string
    // literals.
    const char* name_;
    // Tells an unset variable from one set to an empty string; without it, an unset one would come
    // back as empty.
    bool had_;
    std::string value_;
};

TEST(KeyValueStore, DefaultPathFollowsTheUserDataFolder) {
    EnvGuard xdg("XDG_DATA_HOME");
    EnvGuard home("HOME");
    setenv("HOME", "/home/player", 1);
    setenv("XDG_DATA_HOME", "/data/player", 1);
    EXPECT_EQ(KeyValueStore::DefaultPath("mygame"), "/data/player/mygame/save.db");
    // The XDG rules demand an absolute path, so a relative one is treated like an unset variable
    // and the path under HOME is used.
    setenv("XDG_DATA_HOME", "relative/ignored", 1);
    EXPECT_EQ(KeyValueStore::DefaultPath("mygame"), "/home/player/.local/share/mygame/save.db");
    unsetenv("XDG_DATA_HOME");
    EXPECT_EQ(KeyValueStore::DefaultPath("mygame"), "/home/player/.local/share/mygame/save.db");
    // An explicit folder replaces the whole location, the app's own subfolder included, so
    // "mygame" does not appear in the result.
    EXPECT_EQ(KeyValueStore::DefaultPath("mygame", "/tmp/run1"), "/tmp/run1/save.db");
}

TEST(KeyValueStore, DefaultPathRefusesAFolderNameThatLeavesTheDataFolder) {
    EnvGuard xdg("XDG_DATA_HOME");
    setenv("XDG_DATA_HOME", "/data", 1);
    // The names would climb out of the data folder, put the save straight into it, or nest it a
    // level deeper. Each is replaced by "app" with one logged error; the capture is made anew in
    // each round, so the count is per name.
    for (const char* bad : {"../escape", "..", "", "a/b"}) {
        eng::LogCapture cap;
        EXPECT_EQ(KeyValueStore::DefaultPath(bad), "/data/app/save.db") << bad;
        EXPECT_EQ(cap.ErrorCount(), 1) << bad;
    }
}

}  // namespace
