// The log file beside the save: each run starts a fresh file and keeps the previous run's as
// "<file>.1", and one run's file stops growing at its size limit, so the file in the player's
// data folder stays bounded however long the game is installed or however much a fault logs.
#include "engine/log/Log.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

namespace {

namespace fs = std::filesystem;

std::string Slurp(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    std::stringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

int Occurrences(const std::string& text, const std::string& part) {
    int n = 0;
    for (size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) ++n;
    return n;
}

class LogFile : public ::testing::Test {
protected:
    void SetUp() override {
        dir = fs::temp_directory_path() / ("gg_logfile_" + std::to_string(::getpid()));
        fs::remove_all(dir);
        fs::create_directories(dir);
        file = dir / "game.log";
        eng::Log::SetConsoleEnabled(false);
    }
    void TearDown() override {
        eng::Log::SetFile({});
        eng::Log::SetConsoleEnabled(true);
        fs::remove_all(dir);
    }
    fs::path dir;
    fs::path file;
};

TEST_F(LogFile, EachRunStartsAFreshFileAndKeepsThePreviousRunBesideIt) {
    ASSERT_TRUE(eng::Log::SetFile(file.string()));
    eng::Log::Info("first run");
    eng::Log::SetFile({});
    ASSERT_TRUE(eng::Log::SetFile(file.string()));
    eng::Log::Info("second run");
    eng::Log::SetFile({});
    ASSERT_TRUE(eng::Log::SetFile(file.string()));
    eng::Log::Info("third run");
    eng::Log::SetFile({});

    const std::string current = Slurp(file);
    const std::string previous = Slurp(dir / "game.log.1");
    EXPECT_EQ(current, "[info] third run\n");
    EXPECT_EQ(previous, "[info] second run\n");
    // Only one earlier run is kept.
    EXPECT_EQ(Slurp(file).find("first run"), std::string::npos);
    EXPECT_FALSE(fs::exists(dir / "game.log.2"));
}

TEST_F(LogFile, FileStopsGrowingAtItsLimitWithOneNoteAndTheSinksStillSeeEverything) {
    constexpr size_t kLimit = 1000;
    ASSERT_TRUE(eng::Log::SetFile(file.string(), kLimit));
    eng::LogCapture cap;
    const std::string line(50, 'x');
    for (int i = 0; i < 500; ++i) eng::Log::Error(line);

    const std::string text = Slurp(file);
    EXPECT_LE(text.size(), kLimit);
    EXPECT_GT(text.size(), kLimit / 2);  // it was filled, not left empty
    EXPECT_EQ(Occurrences(text, "log file full"), 1) << text;
    EXPECT_EQ(cap.Count(eng::LogLevel::Error, line), 500);
}

}  // namespace
