// A writer process is killed with SIGKILL in the middle of play, several times over on the
// same file. After each kill the file must open cleanly, hold exactly the state of some frame
// (every change up to the last commit, nothing of a later frame), and that frame must be at
// most one commit interval older than the kill.
#include "engine/store/KeyValueStore.h"

#include <gtest/gtest.h>

#include <signal.h>
#include <sys/mman.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <map>
#include <random>
#include <string>
#include <thread>

#include "engine/log/Log.h"
#include "tests/engine/store/StoreTestUtil.h"

namespace {

using eng::KeyValueStore;

constexpr double kInterval = 0.2;  // seconds between the writer's own commits

long long MonotonicMs() {
    timespec ts{};
    clock_gettime(CLOCK_MONOTONIC, &ts);
    return ts.tv_sec * 1000LL + ts.tv_nsec / 1000000;
}

// What one frame of the writer changes, applied either to the real store or to the model
// the parent rebuilds. Each frame touches many keys of all three kinds, so a commit that
// landed in part would show.
std::string Key(char prefix, int n) {
    std::string k(1, prefix);
    k += std::to_string(n);
    return k;
}

template <class Sink>
void PlayFrame(int frame, Sink&& sink) {
    for (int j = 0; j < 40; ++j) sink.Int(Key('i', (frame * 37 + j * 13) % 997), frame);
    std::string text = Key('#', frame);
    text.append(static_cast<std::size_t>(frame % 30), 'x');
    sink.Text(Key('t', frame % 50), text);
    sink.Float(Key('f', frame % 10), static_cast<float>(frame) * 0.5f);
    if (frame % 7 == 0) sink.Delete(Key('i', (frame * 11) % 997));
    sink.Int("frame", frame);
}

struct StoreSink {
    KeyValueStore& s;
    void Int(const std::string& k, int v) { s.SetInt(k, v); }
    void Float(const std::string& k, float v) { s.SetFloat(k, v); }
    void Text(const std::string& k, const std::string& v) { s.SetString(k, v); }
    void Delete(const std::string& k) { s.DeleteKey(k); }
};

struct ModelSink {
    std::map<std::string, std::string> m;
    void Int(const std::string& k, int v) { m[k] = "int:" + std::to_string(v); }
    void Float(const std::string& k, float v) { m[k] = "float:" + std::to_string(v); }
    void Text(const std::string& k, const std::string& v) { m[k] = "text:" + v; }
    void Delete(const std::string& k) { m.erase(k); }
};

std::map<std::string, std::string> Snapshot(const KeyValueStore& s) {
    std::map<std::string, std::string> m;
    s.ForEach([&](const eng::StoreEntry& e) {
        if (e.key == "ms") return;
        std::string v;
        switch (e.kind) {
            case eng::StoreKind::Int:
                v = "int:" + std::to_string(e.intValue);
                break;
            case eng::StoreKind::Float:
                v = "float:" + std::to_string(e.floatValue);
                break;
            case eng::StoreKind::Text:
                v = "text:" + std::string(e.text);
                break;
        }
        m[std::string(e.key)] = v;
    });
    return m;
}

// What the writer has played so far, in memory shared with the parent, so the loss can be
// measured on the writer's own clock however late the kill lands.
struct Progress {
    std::atomic<int> frame{0};
    std::atomic<long long> ms{0};
};

// The writer: continues from whatever the file holds, plays frames of about 2 ms and ticks
// the store with the real clock until it is killed. "ms" records when the frame was played.
[[noreturn]] void RunWriter(const std::string& path, long long baseMs, int readyFd,
                            Progress* progress) {
    eng::Log::SetConsoleEnabled(false);
    KeyValueStore s;
    s.SetCommitInterval(kInterval);
    if (!s.Open(path)) _exit(3);
    int frame = s.GetInt("frame", 0);
    char ready = 'r';
    if (write(readyFd, &ready, 1) != 1) _exit(4);
    close(readyFd);
    auto start = std::chrono::steady_clock::now();
    for (;;) {
        ++frame;
        PlayFrame(frame, StoreSink{s});
        const long long ms = MonotonicMs() - baseMs;
        s.SetInt("ms", static_cast<int>(ms));
        s.Tick(std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
        progress->ms.store(ms);
        progress->frame.store(frame);
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
}

TEST(KeyValueStoreKill, KilledWriterLeavesEveryCommitAndLosesAtMostTheInterval) {
    storetest::TempDir dir;
    const std::string path = dir.File("save.db");
    const long long baseMs = MonotonicMs();
    std::mt19937 rng(7);
    void* shared =
        mmap(nullptr, sizeof(Progress), PROT_READ | PROT_WRITE, MAP_SHARED | MAP_ANONYMOUS, -1, 0);
    ASSERT_NE(shared, MAP_FAILED);
    Progress* progress = new (shared) Progress();
    int lastFrame = 0;
    for (int round = 0; round < 3; ++round) {
        int fds[2];
        ASSERT_EQ(pipe(fds), 0);
        pid_t pid = fork();
        ASSERT_GE(pid, 0);
        if (pid == 0) {
            close(fds[0]);
            RunWriter(path, baseMs, fds[1], progress);
        }
        close(fds[1]);
        char ready = 0;
        ASSERT_EQ(read(fds[0], &ready, 1), 1) << "writer failed to open the store";
        close(fds[0]);
        // Kill at a different point of the commit cycle each round.
        std::this_thread::sleep_for(std::chrono::milliseconds(450 + rng() % 300));
        ASSERT_EQ(kill(pid, SIGKILL), 0);
        int status = 0;
        ASSERT_EQ(waitpid(pid, &status, 0), pid);
        ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL) << "writer ended early";

        eng::LogCapture cap;
        KeyValueStore s;
        ASSERT_TRUE(s.Open(path));
        EXPECT_EQ(cap.ErrorCount(), 0);
        EXPECT_EQ(cap.Count("skipping"), 0);

        const int frame = s.GetInt("frame", 0);
        ASSERT_GT(frame, lastFrame) << "round " << round << " committed nothing";
        ModelSink model;
        for (int f = 1; f <= frame; ++f) PlayFrame(f, model);
        EXPECT_EQ(Snapshot(s), model.m) << "round " << round << " frame " << frame;

        // Played but not committed: at most one interval, plus the frame that made the first
        // uncommitted change and the commit itself, plus room for a busy machine.
        const int played = progress->frame.load();
        ASSERT_GE(played, frame);
        const long long lostMs = progress->ms.load() - s.GetInt("ms", -1);
        EXPECT_GE(lostMs, 0);
        EXPECT_LE(lostMs, static_cast<long long>(kInterval * 1000) + 250)
            << "round " << round << " lost " << lostMs << " ms (" << played - frame << " frames)";
        lastFrame = frame;
    }
    munmap(shared, sizeof(Progress));
}

}  // namespace
