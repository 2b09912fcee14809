// The built game as a new user meets it from a terminal: refused arguments, a screenshot that
// cannot be written, a closed terminal and a save listed from a folder that cannot be written.
#include <gtest/gtest.h>

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <thread>
#include <vector>

namespace {

namespace fs = std::filesystem;

const std::string kBinary = std::string(GG_BINARY_DIR) + "/gravegrill";

struct Exit {
    int code = -1;       // the exit status, or -1 when ended by a signal
    int signal = 0;      // the signal that ended it
    std::string output;  // stdout and stderr together
};

// Who runs the game: the user of the test, or one who may not write folders of the test
// (as root, who writes anywhere, that is the user nobody).
enum class As { Me, SomeoneElse };

pid_t Start(const std::vector<std::string>& args, int outFd, As as) {
    const pid_t pid = fork();
    if (pid != 0) return pid;
    dup2(outFd, 1);
    dup2(outFd, 2);
    if (as == As::SomeoneElse && geteuid() == 0 && (setgid(65534) != 0 || setuid(65534) != 0))
        _exit(90);
    std::vector<char*> argv{const_cast<char*>(kBinary.c_str())};
    for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    execv(kBinary.c_str(), argv.data());
    _exit(127);
}

Exit Finish(pid_t pid, int readFd) {
    Exit e;
    char buf[4096];
    for (ssize_t n; (n = read(readFd, buf, sizeof buf)) > 0;) e.output.append(buf, n);
    close(readFd);
    int status = 0;
    waitpid(pid, &status, 0);
    if (WIFEXITED(status)) e.code = WEXITSTATUS(status);
    if (WIFSIGNALED(status)) e.signal = WTERMSIG(status);
    return e;
}

Exit RunGame(const std::vector<std::string>& args, As as = As::Me) {
    int fds[2];
    if (pipe(fds) != 0) return {};
    const pid_t pid = Start(args, fds[1], as);
    close(fds[1]);
    return Finish(pid, fds[0]);
}

std::string Slurp(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

class GameProcess : public ::testing::Test {
protected:
    void SetUp() override {
        const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
        dir_ = fs::temp_directory_path() /
               (std::string("gg_process_") + info->name() + "_" + std::to_string(::getpid()));
        fs::remove_all(dir_);
        fs::create_directories(dir_);
        fs::permissions(dir_, fs::perms(0755));
    }
    void TearDown() override { fs::remove_all(dir_); }

    // Makes `folder` one the other user cannot write: it stays the test user's and, when that
    // is not root, loses its write bits.
    static void DenyWriting(const fs::path& folder) {
        fs::permissions(folder, geteuid() == 0 ? fs::perms(0755) : fs::perms(0555));
    }

    fs::path dir_;
};

struct RefusedCase {
    std::vector<std::string> args;
    std::string line;
};

TEST_F(GameProcess, ARefusedArgumentIsOneLineOnTheErrorStreamAndExitCodeTwo) {
    const std::vector<RefusedCase> cases = {
        {{"--frames", "abc"},
         "--frames: expected a whole number of frames (0 or more), got 'abc'; see --help\n"},
        {{"--speed", "0"}, "--speed: expected a number greater than 0, got '0'; see --help\n"},
        {{"--seconds", "-1"},
         "--seconds: expected a number of seconds (0 or more), got '-1'; see --help\n"},
        {{"--bogus"}, "unknown option '--bogus'; see --help\n"},
        {{"--lang"}, "--lang: expected CODE, got nothing; see --help\n"},
        {{"--headless", "--screenshot", (fs::temp_directory_path() / "x.png").string()},
         "--screenshot: a --headless run draws nothing; leave out one of the two; see "
         "--help\n"},
    };
    for (const RefusedCase& c : cases) {
        std::vector<std::string> args = c.args;
        args.insert(args.end(), {"--save-dir", dir_.string()});
        const Exit e = RunGame(args);
        EXPECT_EQ(e.code, 2) << c.args[0];
        EXPECT_EQ(e.output, c.line);
    }
    EXPECT_TRUE(fs::is_empty(dir_)) << "a refused run touched the save folder";
    const Exit help = RunGame({"--help"});
    EXPECT_EQ(help.code, 0);
    EXPECT_EQ(help.output.rfind("Gravegrill\nUsage: gravegrill [options]\n", 0), 0u) << help.output;
}

TEST_F(GameProcess, AnUnknownLanguageIsSaidInOneLineAndTheGameRunsInItsDefault) {
    const Exit e =
        RunGame({"--headless", "--frames", "30", "--lang", "zz", "--save-dir", dir_.string()});
    ASSERT_EQ(e.code, 0) << e.output;
    size_t lines = 0;
    for (size_t at = e.output.find("--lang: 'zz'"); at != std::string::npos;
         at = e.output.find("--lang: 'zz'", at + 1))
        ++lines;
    EXPECT_EQ(lines, 1u) << e.output;
    const Exit list = RunGame({"--print-save", "--save-dir", dir_.string()});
    EXPECT_NE(list.output.find("CurLanguage\tint\t10\n"), std::string::npos) << list.output;
}

struct ShotCase {
    const char* label;
    std::string (*target)(const fs::path& dir);  // the screenshot path, made ready
    As as;
    const char* reason;
};

TEST_F(GameProcess, AScreenshotThatCannotBeWrittenFailsBeforeTheGameStarts) {
    const ShotCase cases[] = {
        {"missing folder", [](const fs::path& d) { return (d / "no" / "shot.png").string(); },
         As::Me, "its folder"},
        {"folder is a file",
         [](const fs::path& d) {
             std::ofstream(d / "file") << "x";
             return (d / "file" / "shot.png").string();
         },
         As::Me, "its folder"},
        {"path is a folder",
         [](const fs::path& d) {
             fs::create_directories(d / "shot.png");
             return (d / "shot.png").string();
         },
         As::Me, "it is a folder"},
        {"read-only folder",
         [](const fs::path& d) {
             fs::create_directories(d / "ro");
             DenyWriting(d / "ro");
             return (d / "ro" / "shot.png").string();
         },
         As::SomeoneElse, "cannot be written"},
    };
    for (const ShotCase& c : cases) {
        const fs::path saves = dir_ / (std::string("saves ") + c.label);
        const std::string shot = c.target(dir_);
        const Exit e = RunGame({"--screenshot", shot, "--save-dir", saves.string()}, c.as);
        EXPECT_NE(e.code, 0) << c.label << "\n" << e.output;
        EXPECT_EQ(e.output.rfind("--screenshot: cannot write " + shot + ": ", 0), 0u)
            << c.label << "\n"
            << e.output;
        EXPECT_NE(e.output.find(c.reason), std::string::npos) << c.label << "\n" << e.output;
        EXPECT_FALSE(fs::exists(saves)) << c.label << ": the game started";
    }
}

// A picture that fails at the moment of writing (here: a file that may not be overwritten)
// is a failed run too, and the old file stays as it was.
TEST_F(GameProcess, AScreenshotThatFailsToWriteFailsTheRun) {
    const fs::path folder = dir_ / "shots";
    fs::create_directories(folder);
    fs::permissions(folder, fs::perms::all);  // the other user may create files here
    const fs::path shot = folder / "shot.png";
    std::ofstream(shot) << "an older picture";
    fs::permissions(shot, fs::perms(0444));
    const Exit e = RunGame(
        {"--screenshot", shot.string(), "--frames", "3", "--save-dir", (folder / "saves").string()},
        geteuid() == 0 ? As::SomeoneElse : As::Me);
    if (e.output.find("no window or offscreen renderer") != std::string::npos)
        GTEST_SKIP() << "no offscreen rendering on this machine";
    EXPECT_EQ(e.code, 1) << e.output;
    EXPECT_NE(e.output.find("--screenshot: " + shot.string() + " was not written"),
              std::string::npos)
        << e.output;
    EXPECT_EQ(Slurp(shot), "an older picture");
}

// A closed terminal sends SIGHUP; the game quits the way Ctrl-C makes it quit and saves what
// it had not committed yet.
TEST_F(GameProcess, AHangUpSavesLikeAnInterrupt) {
    for (int sig : {SIGHUP, SIGINT}) {
        const fs::path saves = dir_ / std::to_string(sig);
        int fds[2];
        ASSERT_EQ(pipe(fds), 0);
        // Real time, no limit: only the signal ends it; the store's own commit waits 3 s.
        const pid_t pid = Start({"--headless", "--save-dir", saves.string()}, fds[1], As::Me);
        close(fds[1]);
        bool started = false;
        for (int i = 0; i < 400 && !started; ++i) {
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
            started =
                Slurp(saves / "gravegrill.log").find("RefDataMgr Init End!!!") != std::string::npos;
        }
        kill(pid, sig);
        const Exit e = Finish(pid, fds[0]);
        ASSERT_TRUE(started) << e.output;
        EXPECT_EQ(e.signal, 0) << "ended by signal " << e.signal;
        EXPECT_EQ(e.code, 0) << e.output;
        const Exit list = RunGame({"--print-save", "--save-dir", saves.string()});
        EXPECT_NE(list.output.find("LaunchCount\tint\t1\n"), std::string::npos) << sig << "\n"
                                                                                << list.output;
    }
}

TEST_F(GameProcess, ASaveInAFolderThatCannotBeWrittenIsListed) {
    ASSERT_EQ(RunGame({"--headless", "--frames", "30", "--save-dir", dir_.string()}).code, 0);
    DenyWriting(dir_);
    std::vector<std::string> before;
    for (const auto& f : fs::directory_iterator(dir_)) before.push_back(f.path().string());
    const Exit list = RunGame({"--print-save", "--save-dir", dir_.string()}, As::SomeoneElse);
    EXPECT_EQ(list.code, 0) << list.output;
    EXPECT_NE(list.output.find("LaunchCount\tint\t1\n"), std::string::npos) << list.output;
    std::vector<std::string> after;
    for (const auto& f : fs::directory_iterator(dir_)) after.push_back(f.path().string());
    EXPECT_EQ(after, before);
    fs::permissions(dir_, fs::perms(0755));
}

TEST_F(GameProcess, AFolderInPlaceOfTheSaveIsNamedByTheListing) {
    fs::create_directories(dir_ / "save.db");
    const Exit list = RunGame({"--print-save", "--save-dir", dir_.string()});
    EXPECT_EQ(list.code, 1) << list.output;
    EXPECT_NE(list.output.find("it is a folder, not a save file"), std::string::npos)
        << list.output;
    EXPECT_TRUE(fs::is_directory(dir_ / "save.db"));
}

}  // namespace
