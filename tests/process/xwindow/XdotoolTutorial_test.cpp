// The real game in a real X window, played by real X events: a private Xvfb, the built game
// with a fresh save folder and --ui-map, and xdotool clicking and dragging at the places the
// map gives. It plays the tutorial's first two steps (unlock the first line, buy the first
// customer upgrade), ends the game by a signal and reads the save back with --print-save.
// Without Xvfb or xdotool (scripts/setup.sh installs both) the test is skipped.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <optional>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include <nlohmann/json.hpp>

namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;
using nlohmann::json;

const std::string kBinary = std::string(GG_BINARY_DIR) + "/gravegrill";

bool OnPath(const char* program) {
    const char* path = std::getenv("PATH");
    std::stringstream dirs(path ? path : "");
    for (std::string dir; std::getline(dirs, dir, ':');)
        if (!dir.empty() && ::access((fs::path(dir) / program).c_str(), X_OK) == 0) return true;
    return false;
}

// Starts `argv` with `env` added; its output goes to `outFd` (or is dropped with -1).
pid_t Spawn(const std::vector<std::string>& argv, const std::vector<std::string>& env, int outFd) {
    const pid_t pid = fork();
    if (pid != 0) return pid;
    const int sink = outFd >= 0 ? outFd : open("/dev/null", O_WRONLY);
    dup2(sink, 1);
    dup2(sink, 2);
    for (const std::string& e : env) putenv(const_cast<char*>(e.c_str()));
    std::vector<char*> args;
    for (const std::string& a : argv) args.push_back(const_cast<char*>(a.c_str()));
    args.push_back(nullptr);
    execvp(args[0], args.data());
    _exit(127);
}

struct Result {
    int code = -1;
    std::string output;
};

Result RunProgram(const std::vector<std::string>& argv, const std::vector<std::string>& env) {
    int fds[2];
    if (pipe(fds) != 0) return {};
    const pid_t pid = Spawn(argv, env, fds[1]);
    close(fds[1]);
    Result r;
    char buf[4096];
    for (ssize_t n; (n = read(fds[0], buf, sizeof buf)) > 0;) r.output.append(buf, n);
    close(fds[0]);
    int status = 0;
    waitpid(pid, &status, 0);
    if (WIFEXITED(status)) r.code = WEXITSTATUS(status);
    return r;
}

// Waits for `pid` at most `seconds`; the exit status, or nullopt when it is still running.
std::optional<int> WaitExit(pid_t pid, double seconds) {
    const auto end = Clock::now() + std::chrono::duration<double>(seconds);
    while (Clock::now() < end) {
        int status = 0;
        if (waitpid(pid, &status, WNOHANG) == pid) return status;
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    return std::nullopt;
}

void Pause(double seconds) {
    std::this_thread::sleep_for(std::chrono::duration<double>(seconds));
}

// The English title of the first customer upgrade of world 100, from the upgrade table (the
// language table's keys are the English texts).
std::string FirstCustomerUpgradeTitle() {
    std::ifstream in(std::string(GG_CONTENT_DIR) + "/refdata/upgrade.txt");
    for (std::string line; std::getline(in, line);) {
        std::vector<std::string> cells;
        std::stringstream row(line);
        for (std::string cell; std::getline(row, cell, '\t');) cells.push_back(cell);
        if (cells.size() > 3 && cells[2] == "100" && cells[3] == "Customer") return cells[1];
    }
    return {};
}

class XWindowPlay : public ::testing::Test {
protected:
    void SetUp() override {
        if (!OnPath("Xvfb") || !OnPath("xdotool"))
            GTEST_SKIP() << "Xvfb or xdotool is not installed (scripts/setup.sh installs both)";
        dir_ = fs::temp_directory_path() / ("gg_xwindow_" + std::to_string(::getpid()));
        fs::remove_all(dir_);
        fs::create_directories(dir_);
        map_ = dir_ / "map.json";
        StartServer();
    }
    void TearDown() override {
        if (game_ > 0) {
            kill(game_, SIGKILL);
            waitpid(game_, nullptr, 0);
        }
        if (server_ > 0) {
            kill(server_, SIGTERM);
            waitpid(server_, nullptr, 0);
        }
        if (!dir_.empty()) fs::remove_all(dir_);
    }

    // A server of our own: it picks a free display number and says which on a pipe.
    void StartServer() {
        int fds[2];
        ASSERT_EQ(pipe(fds), 0);
        server_ = fork();
        if (server_ == 0) {
            const int sink = open("/dev/null", O_WRONLY);
            dup2(sink, 1);
            dup2(sink, 2);
            close(fds[0]);
            const std::string fd = std::to_string(fds[1]);
            execlp("Xvfb", "Xvfb", "-displayfd", fd.c_str(), "-screen", "0", "1280x1024x24",
                   "-nolisten", "tcp", "-noreset", static_cast<char*>(nullptr));
            _exit(127);
        }
        close(fds[1]);
        std::string number;
        char c = 0;
        while (read(fds[0], &c, 1) == 1 && c != '\n') number += c;
        close(fds[0]);
        ASSERT_FALSE(number.empty()) << "Xvfb did not start";
        display_ = "DISPLAY=:" + number;
    }

    void StartGame() {
        const std::string log = (dir_ / "game.out").string();
        const int out = open(log.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        // The GL driver's worker threads can trip the leak checker's exit-time tracer.
        game_ = Spawn({kBinary, "--save-dir", (dir_ / "save").string(), "--ui-map", map_.string(),
                       "--lang", "en"},
                      {display_, "ASAN_OPTIONS=detect_leaks=0"}, out);
        close(out);
    }

    Result Xdo(const std::vector<std::string>& args) {
        std::vector<std::string> argv{"xdotool"};
        argv.insert(argv.end(), args.begin(), args.end());
        return RunProgram(argv, {display_});
    }

    // The map as written last. A rename replaces it whole, so every read must parse.
    json Map() {
        std::ifstream in(map_);
        if (!in) return json();
        std::stringstream text;
        text << in.rdbuf();
        json m = json::parse(text.str(), nullptr, false);
        EXPECT_FALSE(m.is_discarded()) << "the map is not valid JSON:\n" << text.str();
        return m.is_discarded() ? json() : m;
    }

    using Match = std::function<bool(const json& item)>;
    static std::optional<json> Find(const json& map, const Match& match) {
        if (!map.is_object() || !map.contains("items")) return std::nullopt;
        for (const json& item : map["items"])
            if (match(item)) return item;
        return std::nullopt;
    }
    // Polls the map until an item matches and its rectangle has stayed put for a moment
    // (panels and windows open with an animation).
    std::optional<json> WaitFor(const Match& match, double seconds) {
        const auto end = Clock::now() + std::chrono::duration<double>(seconds);
        std::optional<json> last;
        while (Clock::now() < end) {
            std::optional<json> now = Find(Map(), match);
            if (now && last && (*now)["rect"] == (*last)["rect"]) return now;
            last = now;
            Pause(0.4);
        }
        return std::nullopt;
    }
    bool WaitGone(const Match& match, double seconds) {
        const auto end = Clock::now() + std::chrono::duration<double>(seconds);
        while (Clock::now() < end) {
            if (!Find(Map(), match)) return true;
            Pause(0.2);
        }
        return false;
    }
    static Match PathEnds(const std::string& tail, const std::string& kind) {
        return [tail, kind](const json& item) {
            const std::string path = item["path"];
            return item["kind"] == kind && path.size() >= tail.size() &&
                   path.compare(path.size() - tail.size(), tail.size(), tail) == 0;
        };
    }

    static std::pair<int, int> Centre(const json& item) {
        const json& r = item["rect"];
        return {r[0].get<int>() + r[2].get<int>() / 2, r[1].get<int>() + r[3].get<int>() / 2};
    }
    void Click(const json& item) {
        const auto [x, y] = Centre(item);
        Xdo({"mousemove", "--window", window_, std::to_string(x), std::to_string(y)});
        Pause(0.1);
        Xdo({"click", "1"});
    }
    // A slow drag down by `dy` window units from the centre of `item`, so the scroll view sees
    // it move over many frames.
    void DragDown(const json& item, int dy) {
        const auto [x, y] = Centre(item);
        Xdo({"mousemove", "--window", window_, std::to_string(x), std::to_string(y)});
        Xdo({"mousedown", "1"});
        for (int step = 1; step <= 10; ++step) {
            Pause(0.05);
            Xdo({"mousemove", "--window", window_, std::to_string(x),
                 std::to_string(y + dy * step / 10)});
        }
        Pause(0.1);
        Xdo({"mouseup", "1"});
        Pause(0.6);
    }

    fs::path dir_;
    fs::path map_;
    std::string display_;
    std::string window_;
    pid_t server_ = -1;
    pid_t game_ = -1;
};

TEST_F(XWindowPlay, ClicksAtTheMappedPlacesPlayTheFirstTwoTutorialStepsIntoTheSave) {
    const std::string customerTitle = FirstCustomerUpgradeTitle();
    ASSERT_FALSE(customerTitle.empty());
    StartGame();
    // The first station of world 100 is listed once the game shows its restaurant.
    std::optional<json> station =
        WaitFor(PathEnds("/ProductionArea/Productions/Production_1", "station"), 120);
    ASSERT_TRUE(station) << "no station in the map";
    for (const auto end = Clock::now() + std::chrono::seconds(20);
         window_.empty() && Clock::now() < end; Pause(0.2)) {
        const Result found = Xdo({"search", "--pid", std::to_string(game_)});
        std::stringstream ids(found.output);
        ids >> window_;
    }
    ASSERT_FALSE(window_.empty()) << "the game's X window was not found";
    // The map's window is the one X reports clicks in: the same size, whatever SDL draws.
    const Result geometry = Xdo({"getwindowgeometry", "--shell", window_});
    const json map = Map();
    EXPECT_NE(geometry.output.find("WIDTH=" + std::to_string(map["window"][0].get<int>())),
              std::string::npos)
        << geometry.output;
    EXPECT_NE(geometry.output.find("HEIGHT=" + std::to_string(map["window"][1].get<int>())),
              std::string::npos)
        << geometry.output;

    // Step 0: the station's panel opens on a click, its unlock button unlocks the line; the
    // main screen's upgrade button shows from the next step on.
    const Match mainUpgrade = PathEnds("Win_MainWindow/Root/Bottom/btnUpgrade", "button");
    Click(*station);
    std::optional<json> unlock = WaitFor(PathEnds("/UnlockPanel/bg/btnUnlock", "button"), 20);
    ASSERT_TRUE(unlock) << "the station's panel did not open";
    Click(*unlock);
    ASSERT_TRUE(WaitFor(mainUpgrade, 20)) << "the first line was not unlocked";

    // The new table point's crate opens on a click, so the line cooks and earns.
    if (std::optional<json> crate =
            WaitFor([](const json& i) { return i["kind"] == "crate"; }, 5)) {
        Click(*crate);
        EXPECT_TRUE(WaitGone([](const json& i) { return i["kind"] == "crate"; }, 10));
    }

    // Step 1: the upgrade window, scrolled by dragging until the customer upgrade shows; its
    // buy button is clicked until the coins cover it and the list drops the row.
    const Match catcher = PathEnds("Win_UpgradeWindow/EmptyClose", "catcher");
    const Match customerRow = [&](const json& i) {
        return i["kind"] == "row" && i["text"] == customerTitle;
    };
    bool bought = false;
    for (const auto end = Clock::now() + std::chrono::seconds(240);
         !bought && Clock::now() < end;) {
        if (!Find(Map(), catcher)) {
            std::optional<json> open = WaitFor(mainUpgrade, 10);
            ASSERT_TRUE(open);
            Click(*open);
            ASSERT_TRUE(WaitFor(catcher, 10)) << "the upgrade window did not open";
        }
        std::optional<json> row = WaitFor(customerRow, 1.0);
        for (int drags = 0; !row && drags < 12; ++drags) {
            std::optional<json> anyRow =
                Find(Map(), [](const json& i) { return i["kind"] == "row"; });
            ASSERT_TRUE(anyRow) << "the upgrade list shows no rows";
            DragDown(*anyRow, 300);
            row = WaitFor(customerRow, 1.0);
        }
        ASSERT_TRUE(row) << "the customer upgrade never showed in the list";
        const std::string rowPath = (*row)["path"];
        std::optional<json> buy = Find(Map(), [&](const json& i) {
            const std::string path = i["path"];
            return i["kind"] == "button" && path.rfind(rowPath + "/", 0) == 0;
        });
        ASSERT_TRUE(buy) << "the row has no buy button in the map";
        Click(*buy);
        bought = WaitGone(customerRow, 3.0);
    }
    ASSERT_TRUE(bought) << "the customer upgrade was never bought";

    // A terminate signal ends the game the way closing it does, saving first.
    ASSERT_EQ(kill(game_, SIGTERM), 0);
    const std::optional<int> status = WaitExit(game_, 60);
    ASSERT_TRUE(status) << "the game did not end on SIGTERM";
    game_ = -1;
    EXPECT_TRUE(WIFEXITED(*status)) << "ended by signal " << WTERMSIG(*status);
    const Result save =
        RunProgram({kBinary, "--print-save", "--save-dir", (dir_ / "save").string()}, {});
    ASSERT_EQ(save.code, 0) << save.output;
    EXPECT_NE(save.output.find("GUIDE_ID\tint\t2"), std::string::npos) << save.output;
}

}  // namespace
