// A game killed in the middle of play keeps what it committed by itself: the executable
// commits the save store every few seconds of play, so a SIGKILL loses at most those seconds.
#include <gtest/gtest.h>

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <array>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>

#include "tests/support/TempSaveFolder.h"

namespace {

namespace fs = std::filesystem;

std::string Slurp(const fs::path& p) {
    std::ifstream in(p);
    std::stringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

std::string PrintSave(const fs::path& dir) {
    std::string cmd = std::string(GG_BINARY_DIR) + "/gravegrill --print-save --save-dir '" +
                      dir.string() + "' 2>/dev/null";
    std::string out;
    if (FILE* pipe = popen(cmd.c_str(), "r")) {
        std::array<char, 4096> buf;
        size_t n;
        while ((n = fread(buf.data(), 1, buf.size(), pipe)) > 0) out.append(buf.data(), n);
        pclose(pipe);
    }
    return out;
}

TEST(KilledRun, KillDuringPlayKeepsTheStoresOwnCommits) {
    gg::test::TempSaveFolder folder("gg-killed");
    const fs::path& dir = folder.Path();
    const std::string binary = std::string(GG_BINARY_DIR) + "/gravegrill";

    pid_t pid = fork();
    ASSERT_GE(pid, 0);
    if (pid == 0) {
        // Effectively endless: only the kill ends it, never a quit that would flush.
        std::freopen("/dev/null", "w", stderr);
        execl(binary.c_str(), binary.c_str(), "--headless", "--frames", "2000000000", "--save-dir",
              dir.c_str(), static_cast<char*>(nullptr));
        _exit(127);
    }
    // Wait until the game is past its start-up, then until its own commits have put the
    // counter on disk (read from outside, as the next run would), and kill it mid-play.
    const fs::path log = dir / "gravegrill.log";
    bool started = false;
    for (int i = 0; i < 600 && !started; ++i) {
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
        started = Slurp(log).find("RefDataMgr Init End!!!") != std::string::npos;
    }
    for (int i = 0; i < 300 && started; ++i) {
        if (PrintSave(dir).find("LaunchCount\tint\t1") != std::string::npos) break;
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
    }
    kill(pid, SIGKILL);
    int status = 0;
    waitpid(pid, &status, 0);
    ASSERT_TRUE(started) << Slurp(log);
    ASSERT_TRUE(WIFSIGNALED(status));

    const std::string listing = PrintSave(dir);
    EXPECT_NE(listing.find("LaunchCount\tint\t1"), std::string::npos) << listing;
}

}  // namespace
