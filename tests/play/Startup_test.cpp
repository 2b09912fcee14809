// Whole-game runs of the built executable, the way a player starts it: a fresh save folder,
// a headless run of a fixed number of frames, a second run on the same folder, and the save
// listing tool.
#include <gtest/gtest.h>

#include <sys/wait.h>

#include <array>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>
#include <vector>

#include "tests/support/TempSaveFolder.h"

namespace {

namespace fs = std::filesystem;

struct RunResult {
    int exitCode = -1;
    std::string output;  // stdout and stderr together
};

RunResult RunGame(const std::string& args) {
    std::string cmd = std::string(GG_BINARY_DIR) + "/gravegrill " + args + " 2>&1";
    RunResult r;
    FILE* pipe = popen(cmd.c_str(), "r");
    if (!pipe) return r;
    std::array<char, 4096> buf;
    size_t n;
    while ((n = fread(buf.data(), 1, buf.size(), pipe)) > 0) r.output.append(buf.data(), n);
    int status = pclose(pipe);
    r.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return r;
}

class Startup : public ::testing::Test {
protected:
    std::string SaveDir() const { return "--save-dir " + folder_.Quoted(); }

    gg::test::TempSaveFolder folder_{"gg-play"};
    const fs::path dir_ = folder_.Path();
};

// Position of `text` in `out` at or after `from`, npos when absent.
size_t Find(const std::string& out, const std::string& text, size_t from = 0) {
    return out.find(text, from);
}

TEST_F(Startup, HeadlessRunLogsTheStartUpLinesInOrderAndExitsCleanly) {
    RunResult r = RunGame("--headless --frames 600 " + SaveDir());
    ASSERT_EQ(r.exitCode, 0) << r.output;
    const std::vector<std::string> lines = {" Launch Awake Begin......",
                                            " ZunFrameWork Version:0.2.7",
                                            "RefDataMgr Init Start!!!", "RefDataMgr Init End!!!"};
    size_t at = 0;
    for (const std::string& line : lines) {
        size_t pos = Find(r.output, line, at);
        ASSERT_NE(pos, std::string::npos) << "missing or out of order: \"" << line << "\"\n"
                                          << r.output;
        at = pos + line.size();
    }
}

TEST_F(Startup, SecondRunReadsWhatTheFirstRunSaved) {
    ASSERT_EQ(RunGame("--headless --frames 600 " + SaveDir()).exitCode, 0);
    ASSERT_EQ(RunGame("--headless --frames 600 " + SaveDir()).exitCode, 0);
    RunResult list = RunGame("--print-save " + SaveDir());
    ASSERT_EQ(list.exitCode, 0) << list.output;
    // The launch counter is read at start and written back one higher: two runs, two.
    std::istringstream in(list.output);
    std::string line;
    bool found = false;
    while (std::getline(in, line)) {
        if (line.rfind("LaunchCount", 0) != 0) continue;
        found = true;
        EXPECT_NE(line.find("int"), std::string::npos) << line;
        EXPECT_EQ(line.substr(line.find_last_of(" \t") + 1), "2") << line;
    }
    EXPECT_TRUE(found) << list.output;
}

TEST_F(Startup, PrintSaveOfAnEmptyFolderListsNothingAndSucceeds) {
    RunResult list = RunGame("--print-save " + SaveDir());
    EXPECT_EQ(list.exitCode, 0) << list.output;
    EXPECT_EQ(list.output.find("LaunchCount"), std::string::npos) << list.output;
}

// A listing that cannot read the save says so with its exit status (the reason is logged),
// and never repairs or moves the file: that is left to the game itself.
TEST_F(Startup, PrintSaveOfAFileThatIsNotAStoreFailsAndLeavesTheFileAlone) {
    const fs::path save = dir_ / "save.db";
    const std::string garbage(4096, '\x5a');
    { std::ofstream(save, std::ios::binary) << garbage; }
    RunResult list = RunGame("--print-save " + SaveDir());
    EXPECT_NE(list.exitCode, 0) << list.output;
    EXPECT_NE(list.output.find("not a valid store"), std::string::npos) << list.output;
    std::ifstream in(save, std::ios::binary);
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}), garbage);
    int files = 0;
    for ([[maybe_unused]] const auto& e : fs::directory_iterator(dir_)) ++files;
    EXPECT_EQ(files, 1);
}

// A save file full of garbage is moved aside and the game starts fresh; the error is in the
// game's log file too, where a player reporting lost progress finds it.
TEST_F(Startup, GarbageSaveIsMovedAsideLoggedInTheLogFileAndTheGameStartsFresh) {
    const fs::path save = dir_ / "save.db";
    const std::string garbage(4096, '\x5a');
    { std::ofstream(save, std::ios::binary) << garbage; }
    RunResult r = RunGame("--headless --frames 60 " + SaveDir());
    ASSERT_EQ(r.exitCode, 0) << r.output;

    int aside = 0;
    for (const auto& e : fs::directory_iterator(dir_)) {
        if (e.path().filename().string().rfind("save.db.corrupt-", 0) != 0) continue;
        ++aside;
        std::ifstream in(e.path(), std::ios::binary);
        EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}), garbage);
    }
    EXPECT_EQ(aside, 1);
    std::ifstream logFile(dir_ / "gravegrill.log");
    const std::string log(std::istreambuf_iterator<char>(logFile), {});
    EXPECT_NE(log.find("is not a valid store"), std::string::npos) << log;
    EXPECT_NE(log.find("moved aside"), std::string::npos) << log;

    RunResult list = RunGame("--print-save " + SaveDir());
    EXPECT_EQ(list.exitCode, 0) << list.output;
    EXPECT_NE(list.output.find("LaunchCount\tint\t1"), std::string::npos) << list.output;
}

}  // namespace
