// Reading a save only to list it: it works from a folder that cannot be written, never adds,
// moves or changes a file there, and a save that really cannot be read says why.
#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <functional>
#include <map>
#include <string>

#include "engine/log/Log.h"
#include "engine/store/KeyValueStore.h"
#include "tests/engine/store/StoreTestUtil.h"

namespace {

namespace fs = std::filesystem;
using eng::KeyValueStore;
using storetest::TempDir;

// Every file of a folder with its size and a hash of its bytes.
std::map<std::string, std::string> Snapshot(const fs::path& folder) {
    std::map<std::string, std::string> files;
    for (const auto& e : fs::directory_iterator(folder)) {
        if (!e.is_regular_file()) {
            files[e.path().filename().string()] = "folder";
            continue;
        }
        const std::string bytes = storetest::ReadFile(e.path().string());
        files[e.path().filename().string()] = std::to_string(bytes.size()) + " bytes, hash " +
                                              std::to_string(std::hash<std::string>{}(bytes));
    }
    return files;
}

// What a read-only open of `path` finds when the save's folder cannot be written: the open's
// outcome (0 opened, 1 no file, 2 failed), the listing, and each logged error, one per line.
// Runs in a child process: as root, who may write anywhere, it reads as the user nobody (the
// folder stays root's); otherwise the folder is made read-only while it reads.
std::string ListWithoutWriteAccess(const std::string& path) {
    const fs::path folder = fs::path(path).parent_path();
    const bool root = geteuid() == 0;
    const fs::perms before = fs::status(folder).permissions();
    fs::permissions(folder, root ? fs::perms(0755) : fs::perms(0555));
    int fds[2];
    if (pipe(fds) != 0) return "no pipe";
    const pid_t pid = fork();
    if (pid == 0) {
        close(fds[0]);
        if (root && (setgid(65534) != 0 || setuid(65534) != 0)) _exit(90);
        std::FILE* out = fdopen(fds[1], "w");
        eng::LogCapture cap;
        KeyValueStore s;
        s.Open(path, KeyValueStore::OpenMode::ReadOnly);
        std::fprintf(out, "outcome %d\n", static_cast<int>(s.LastOpenOutcome()));
        eng::PrintStore(s, out);
        for (const auto& r : cap.records())
            if (r.level == eng::LogLevel::Error) std::fprintf(out, "error %s\n", r.text.c_str());
        std::fclose(out);
        _exit(0);
    }
    close(fds[1]);
    std::string text;
    char buf[4096];
    for (ssize_t n; (n = read(fds[0], buf, sizeof buf)) > 0;) text.append(buf, n);
    close(fds[0]);
    int status = 0;
    waitpid(pid, &status, 0);
    fs::permissions(folder, before);
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0)
        return "reader failed with status " + std::to_string(status);
    return text;
}

void WriteSave(const std::string& path) {
    KeyValueStore s;
    ASSERT_TRUE(s.Open(path));
    s.SetInt("LaunchCount", 3);
    s.SetString("Coin", "12.5");
}

TEST(KeyValueStoreListing, ASaveInAFolderThatCannotBeWrittenIsListedAndLeftAsItWas) {
    TempDir dir;
    const std::string path = dir.File("save.db");
    WriteSave(path);
    const auto before = Snapshot(dir.Path());
    EXPECT_EQ(ListWithoutWriteAccess(path), "outcome 0\nCoin\ttext\t12.5\nLaunchCount\tint\t3\n");
    EXPECT_EQ(Snapshot(dir.Path()), before);
}

// A game that was killed leaves its last commits in the write-ahead log, beside the log's
// index. (The game runs in a process of its own: a forked reader would share its mapping of
// the index.)
TEST(KeyValueStoreListing, TheSaveOfAKilledGameShowsTheCommitsInItsLog) {
    TempDir dir;
    const std::string path = dir.File("save.db");
    const pid_t game = fork();
    if (game == 0) {
        eng::Log::SetConsoleEnabled(false);
        KeyValueStore s;
        if (!s.Open(path)) _exit(3);
        s.SetInt("LaunchCount", 1);
        if (!s.Flush()) _exit(4);    // into the write-ahead log, beside its index
        s.SetInt("LaunchCount", 2);  // not committed
        _exit(0);                    // killed: no close, no checkpoint
    }
    int status = 0;
    waitpid(game, &status, 0);
    ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;
    ASSERT_GT(fs::file_size(path + "-wal"), 0u);
    ASSERT_TRUE(fs::exists(path + "-shm"));
    const auto before = Snapshot(dir.Path());
    EXPECT_EQ(ListWithoutWriteAccess(path), "outcome 0\nLaunchCount\tint\t1\n");
    EXPECT_EQ(Snapshot(dir.Path()), before);
}

TEST(KeyValueStoreListing, ALogWithoutItsIndexIsReportedNotSkipped) {
    TempDir game;
    KeyValueStore s;
    ASSERT_TRUE(s.Open(game.File("save.db")));
    s.SetInt("LaunchCount", 1);
    ASSERT_TRUE(s.Flush());
    // A copy of the file and its log, as a backup tool might take it: the log holds the
    // only copy of LaunchCount, and there is no index beside it.
    TempDir copy;
    fs::copy_file(game.File("save.db"), copy.File("save.db"));
    fs::copy_file(game.File("save.db-wal"), copy.File("save.db-wal"));
    const auto before = Snapshot(copy.Path());
    const std::string seen = ListWithoutWriteAccess(copy.File("save.db"));
    EXPECT_EQ(seen.rfind("outcome 2\nerror ", 0), 0u) << seen;
    EXPECT_NE(seen.find("write-ahead log"), std::string::npos) << seen;
    EXPECT_NE(seen.find("the folder cannot be written"), std::string::npos) << seen;
    EXPECT_EQ(Snapshot(copy.Path()), before);
}

struct UnreadableCase {
    const char* label;
    void (*make)(const std::string& path);
    const char* outcome;  // the first line of the listing
    const char* error;    // fragment of the one logged error, or "" for none
};

class KeyValueStoreListingOf : public ::testing::TestWithParam<UnreadableCase> {};

TEST_P(KeyValueStoreListingOf, SaysWhatIsReallyWrong) {
    TempDir dir;
    const std::string path = dir.File("save.db");
    GetParam().make(path);
    const std::string seen = ListWithoutWriteAccess(path);
    EXPECT_EQ(seen.substr(0, seen.find('\n') + 1), GetParam().outcome) << seen;
    if (*GetParam().error) {
        EXPECT_NE(seen.find(std::string("error KeyValueStore: cannot read ") + path + " (" +
                            GetParam().error),
                  std::string::npos)
            << seen;
    } else {
        EXPECT_EQ(seen.find("error "), std::string::npos) << seen;
    }
    EXPECT_EQ(seen.find("error ", seen.find("error ") + 1), std::string::npos) << seen;
}

INSTANTIATE_TEST_SUITE_P(
    Cases, KeyValueStoreListingOf,
    ::testing::Values(
        UnreadableCase{"NothingSavedYet", [](const std::string&) {}, "outcome 1\n", ""},
        UnreadableCase{"EmptyFile", [](const std::string& p) { storetest::WriteFile(p, ""); },
                       "outcome 1\n", ""},
        UnreadableCase{"FolderInPlaceOfTheFile",
                       [](const std::string& p) { fs::create_directories(p); }, "outcome 2\n",
                       "it is a folder, not a save file"},
        UnreadableCase{"FileThatMayNotBeRead",
                       [](const std::string& p) {
                           WriteSave(p);
                           fs::permissions(p, fs::perms::none);
                       },
                       "outcome 2\n", "cannot open it for reading: Permission denied"}),
    [](const auto& info) { return std::string(info.param.label); });

// In the game's own read-write open, a folder where the file belongs is named as such.
TEST(KeyValueStoreListing, AFolderInPlaceOfTheSaveIsNamedWhenTheGameOpensIt) {
    TempDir dir;
    fs::create_directories(dir.Path() / "save.db");
    eng::LogCapture cap;
    KeyValueStore s;
    EXPECT_FALSE(s.Open(dir.File("save.db")));
    EXPECT_EQ(s.LastOpenOutcome(), KeyValueStore::OpenOutcome::Failed);
    EXPECT_EQ(cap.Count(eng::LogLevel::Error, "it is a folder, not a save file"), 1);
    EXPECT_TRUE(fs::is_directory(dir.Path() / "save.db"));
}

}  // namespace
