// The game executable started headless on the real content: the table logs of start-up and
// the language it saves.
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>

namespace {

namespace fs = std::filesystem;

// Output (stdout and stderr) of a command and its exit status.
std::string RunCommand(const std::string& command, int& status) {
    std::string out;
    // The redirect is part of the command text, so the child's stderr joins its stdout in the one
    // pipe that popen reads. Failure messages can then show the whole run.
    FILE* p = popen((command + " 2>&1").c_str(), "r");
    if (!p) {
        status = -1;
        return out;
    }
    char buf[4096];
    size_t n;
    while ((n = fread(buf, 1, sizeof buf, p)) > 0) out.append(buf, n);
    // pclose returns the wait status rather than the bare exit code. Zero still means a normal
    // exit with code 0, which is all the tests compare against.
    status = pclose(p);
    return out;
}

int RowLines(const std::string& table) {
    std::ifstream in(std::string(GG_CONTENT_DIR) + "/refdata/" + table + ".txt");
    std::string line;
    int n = 0, rows = 0;
    while (std::getline(in, line)) {
        if (++n > 2 && line.find('\t') != std::string::npos) ++rows;
    }
    return rows;
}

class GameStartUp : public ::testing::Test {
protected:
    void SetUp() override {
        // The directory carries the test's name, so tests running at the same time don't share a
        // save.
        saveDir = fs::path(GG_BINARY_DIR) /
                  ("refdata_startup_" +
                   std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()));
        // A save left by an aborted run would bring its stored language along and spoil the
        // first-run tests, so it goes before the game starts.
        fs::remove_all(saveDir);
        fs::create_directories(saveDir);
    }
    void TearDown() override { fs::remove_all(saveDir); }
    std::string Game(const std::string& args, int& status) {
        // LC_ALL and LC_MESSAGES take precedence over LANG, so both are unset. With LANG=C the
        // machine's own locale can't influence the language chosen.
        return RunCommand("env -u LC_ALL -u LC_MESSAGES LANG=C " + std::string(GG_BINARY_DIR) +
                              "/gravegrill --save-dir " + saveDir.string() + " " + args,
                          status);
    }
    fs::path saveDir;
};

TEST_F(GameStartUp, HeadlessStartLogsEveryTableWithItsRowCountInOrder) {
    int status = 0;
    const std::string out = Game("--headless --frames 5", status);
    EXPECT_EQ(status, 0) << out;
    size_t at = out.find("LoadTable:<shop> start ...");
    EXPECT_NE(at, std::string::npos) << out;
    for (const char* table : {"shop", "language", "units", "world", "upgrade", "product"}) {
        const std::string end =
            "LoadTable:<" + std::string(table) + "> end !!! cnt:" + std::to_string(RowLines(table));
        // The search begins at the previous match, which is what checks the order: a table that
        // ended before its predecessor isn't found.
        const size_t pos = out.find(end, at == std::string::npos ? 0 : at);
        EXPECT_NE(pos, std::string::npos) << end << "\n" << out;
        if (pos != std::string::npos) at = pos;
    }
    EXPECT_NE(out.find("RefDataMgr Init End!!!"), std::string::npos) << out;
    EXPECT_EQ(out.find("表\""), std::string::npos) << out;
    EXPECT_EQ(out.find("ParseTable"), std::string::npos) << out;
}

TEST_F(GameStartUp, LangOptionIsSavedAndKeptOnTheNextRun) {
    int status = 0;
    std::string out = Game("--headless --frames 2 --lang zh_TW", status);
    ASSERT_EQ(status, 0) << out;
    out = Game("--headless --frames 2 --lang de", status);  // the first choice stays
    ASSERT_EQ(status, 0) << out;
    out = Game("--print-save", status);
    EXPECT_NE(out.find("CurLanguage\tint\t41"), std::string::npos) << out;
}

TEST_F(GameStartUp, FirstRunWithoutLanguageOfItsOwnSavesEnglish) {
    int status = 0;
    std::string out = Game("--headless --frames 2 --lang nl", status);
    ASSERT_EQ(status, 0) << out;
    out = Game("--print-save", status);
    EXPECT_NE(out.find("CurLanguage\tint\t10"), std::string::npos) << out;
}

}  // namespace
