/*
 * Runs coroutine routines in a headless App, one Frame() at a time, and checks when they resume,
 * how their waits count and how stopping them frees their frames. Routines and marker components
 * append to one shared log, whose order shows the phase in which a step ran. Each test gets a
 * fresh App with one active object carrying a RoutineHost. A started routine runs at once up to
 * its first suspension; the test then advances frames and inspects the log, the handle and a count
 * of live locals. Frame numbers in the log count from the App's start, not the routine's.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "engine/core/Time.h"
#include "engine/log/Log.h"
#include "engine/platform/App.h"
#include "engine/routine/RoutineHost.h"
#include "engine/routine/RoutineScheduler.h"
#include "engine/routine/Waits.h"

namespace {

using eng::Routine;
using eng::RoutineHandle;
using testing::ElementsAre;

// Global because the coroutines are free functions that cannot reach the fixture; the fixture
// constructor empties it for each test.
std::vector<std::string> g_log;

void Note(const std::string& s) {
    g_log.push_back(s);
}

// Counts live instances, to see frames (and their locals) destroyed.
struct Alive {
    int* n;
    explicit Alive(int* c) : n(c) { ++*n; }
    ~Alive() { --*n; }
};

// Notes every phase it sees, to place routine steps within a frame.
class PhaseMark : public eng::Behaviour {
    ENG_OBJECT(PhaseMark, eng::Behaviour)
protected:
    void Update() override { Note("Update"); }
    void LateUpdate() override { Note("LateUpdate"); }
};

class RoutineTest : public testing::Test {
protected:
    // app is the first member, so it is built before the body uses its scene. Config is static
    // because it is called before any member exists.
    RoutineTest() : app(Config()) {
        g_log.clear();
        hostObject = app.scene().CreateGameObject("host");
        host = hostObject->AddComponent<eng::RoutineHost>();
    }
    static eng::AppConfig Config() {
        eng::AppConfig c;
        c.headless = true;
        c.seed = 1;
        return c;
    }
    // Frames until the routine ended; the count of frames run, or -1 past `limit`.
    int FramesUntilEnded(RoutineHandle h, int limit = 1000) {
        for (int i = 0; i < limit; ++i) {
            // Tested before each frame, so a handle that has already ended gives 0. Frames run
            // before this call are not counted.
            if (!h.running()) return i;
            app.Frame();
        }
        return -1;
    }
    eng::App app;
    eng::GameObject* hostObject;
    eng::RoutineHost* host;
};

// Suspends once per pass, so n resumes are needed to reach the end: Steps(2) notes step 0 when
// started, step 1 on the first resume and "done" on the second.
Routine Steps(int n) {
    for (int i = 0; i < n; ++i) {
        Note("step " + std::to_string(i) + " frame " + std::to_string(eng::Time::frameCount()));
        co_await eng::NextFrame{};
    }
    Note("done");
}

TEST_F(RoutineTest, FirstStepRunsAtOnceThenOneStepPerFrameAfterUpdate) {
    hostObject->AddComponent<PhaseMark>();
    RoutineHandle h = host->StartRoutine(Steps(2));
    EXPECT_THAT(g_log, ElementsAre("step 0 frame 0"));
    EXPECT_TRUE(h.running());
    app.Frame();
    EXPECT_THAT(g_log, ElementsAre("step 0 frame 0", "Update", "step 1 frame 1", "LateUpdate"));
    app.Frame();
    EXPECT_EQ(g_log[g_log.size() - 2], "done");
    EXPECT_FALSE(h.running());
}

TEST_F(RoutineTest, NextFrameAwaitedDuringUpdateResumesInTheNextFrame) {
    auto* mark = hostObject->AddComponent<PhaseMark>();
    (void)mark;
    app.Frame();
    g_log.clear();
    // The routine's NextFrame is awaited in frame 2's Update, so frame 2's routine phase
    // must not resume it.
    RoutineHandle h;
    // The test body only runs between frames, so starting a routine in the middle of Update takes
    // a component of its own.
    struct Starter : eng::Behaviour {
        ENG_OBJECT(Starter, eng::Behaviour)
    public:
        eng::RoutineHost* host = nullptr;
        RoutineHandle* out = nullptr;
        bool once = false;

    protected:
        void Update() override {
            if (once) return;
            once = true;
            *out = host->StartRoutine(Steps(1));
        }
    };
    auto* s = app.scene().CreateGameObject("s")->AddComponent<Starter>();
    s->host = host;
    s->out = &h;
    app.Frame();  // frame 2: Starter starts and updates, and starts the routine in Update
    app.Frame();
    // "done" must follow the second Update. A resume already in frame 2 would put it between "step
    // 0 frame 2" and the first LateUpdate.
    EXPECT_THAT(g_log, ElementsAre("Update", "step 0 frame 2", "LateUpdate", "Update", "done",
                                   "LateUpdate"));
}

// The coroutine frame keeps only the label pointer, so the text must outlive the wait; the string
// literals passed here do.
Routine Seconds(float s, const char* label) {
    co_await eng::WaitForSeconds{s};
    Note(std::string(label) + " at frame " + std::to_string(eng::Time::frameCount()));
}
Routine Realtime(float s, const char* label) {
    co_await eng::WaitForSecondsRealtime{s};
    Note(std::string(label) + " at frame " + std::to_string(eng::Time::frameCount()));
}

TEST_F(RoutineTest, WaitForSecondsCountsGameTimeAndFollowsTimeScale) {
    // 1/60 s frames: 0.51 s is first reached in frame 31 (30/60 = 0.5 is short).
    EXPECT_EQ(FramesUntilEnded(host->StartRoutine(Seconds(0.51f, "a"))), 31);
    eng::Time::SetTimeScale(0.5f);
    const int64_t start = eng::Time::frameCount();
    // At scale 0.5 a frame adds 1/120 s of game time: 61/120 is about 0.508 and still short,
    // 62/120 is about 0.517 and reaches 0.51. The realtime wait ignores the scale and takes 31
    // frames again.
    RoutineHandle slow = host->StartRoutine(Seconds(0.51f, "slow"));
    RoutineHandle real = host->StartRoutine(Realtime(0.51f, "real"));
    EXPECT_EQ(FramesUntilEnded(real), 31);
    // The line above already ran 31 frames, and they counted for this routine too.
    EXPECT_EQ(FramesUntilEnded(slow), 62 - 31);  // half speed: 62 frames in all
    EXPECT_EQ(eng::Time::frameCount() - start, 62);
    eng::Time::SetTimeScale(0);
    // 0.01 s is less than one unscaled frame, so only the stopped game clock can keep this routine
    // waiting for 100 frames.
    RoutineHandle frozen = host->StartRoutine(Seconds(0.01f, "frozen"));
    for (int i = 0; i < 100; ++i) app.Frame();
    EXPECT_TRUE(frozen.running());
}

// A wait that is over before it begins still suspends until the next frame, and a negative length
// behaves like zero.
TEST_F(RoutineTest, ZeroSecondsStillWaitsOneFrame) {
    RoutineHandle h = host->StartRoutine(Seconds(0, "zero"));
    EXPECT_TRUE(h.running());
    EXPECT_EQ(FramesUntilEnded(h), 1);
    RoutineHandle n = host->StartRoutine(Seconds(-5, "negative"));
    EXPECT_EQ(FramesUntilEnded(n), 1);
}

// The second wait begins while the end-of-frame phase is running and must carry over to the next
// frame, not resume again in the same phase.
Routine AtEndOfFrame() {
    co_await eng::EndOfFrame{};
    Note("end of frame " + std::to_string(eng::Time::frameCount()));
    co_await eng::EndOfFrame{};
    Note("end of frame " + std::to_string(eng::Time::frameCount()));
}

TEST_F(RoutineTest, EndOfFrameResumesAfterLateUpdateOfTheSameFrame) {
    hostObject->AddComponent<PhaseMark>();
    struct Starter : eng::Behaviour {
        ENG_OBJECT(Starter, eng::Behaviour)
    public:
        eng::RoutineHost* host = nullptr;

    protected:
        void Update() override {
            // Starting in frame 2 leaves frame 1 as a plain reference for the phase order.
            if (eng::Time::frameCount() == 2) host->StartRoutine(AtEndOfFrame());
        }
    };
    app.scene().CreateGameObject("s")->AddComponent<Starter>()->host = host;
    app.Frame();
    app.Frame();
    app.Frame();
    EXPECT_THAT(g_log, ElementsAre("Update", "LateUpdate", "Update", "LateUpdate", "end of frame 2",
                                   "Update", "LateUpdate", "end of frame 3"));
}

Routine Child(int* alive, const char* name, int frames) {
    Alive a(alive);
    Note(std::string(name) + " begins");
    for (int i = 0; i < frames; ++i) co_await eng::NextFrame{};
    Note(std::string(name) + " ends");
}

// Holds its own Alive across both awaits, so the counter stands at 2 while a child is suspended:
// one for each nested frame.
Routine Parent(int* alive) {
    Alive a(alive);
    Note("parent begins");
    co_await Child(alive, "child", 2);
    Note("parent after child, frame " + std::to_string(eng::Time::frameCount()));
    co_await Child(alive, "instant", 0);
    Note("parent ends");
}

TEST_F(RoutineTest, AwaitingARoutineRunsItNestedAndContinuesWhenItReturns) {
    int alive = 0;
    RoutineHandle h = host->StartRoutine(Parent(&alive));
    EXPECT_THAT(g_log, ElementsAre("parent begins", "child begins"));
    EXPECT_EQ(alive, 2);
    // The child's second wait ends in frame 2 and the parent goes on within that same frame. The
    // child with 0 frames never suspends, so the parent also ends there.
    app.Frame();
    app.Frame();
    EXPECT_THAT(g_log, ElementsAre("parent begins", "child begins", "child ends",
                                   "parent after child, frame 2", "instant begins", "instant ends",
                                   "parent ends"));
    EXPECT_FALSE(h.running());
    EXPECT_EQ(alive, 0);
}

Routine Joiner(RoutineHandle other) {
    Note("joiner waits");
    co_await other;
    Note("joiner goes on at frame " + std::to_string(eng::Time::frameCount()));
}

TEST_F(RoutineTest, AwaitingAHandleWaitsUntilThatRoutineEnded) {
    int alive = 0;
    RoutineHandle worker = host->StartRoutine(Child(&alive, "worker", 3));
    RoutineHandle joiner = host->StartRoutine(Joiner(worker));
    // The joiner resumes in the very frame in which the worker ends, so joining costs no extra
    // frame.
    EXPECT_EQ(FramesUntilEnded(joiner), 3);
    EXPECT_THAT(g_log, ElementsAre("worker begins", "joiner waits", "worker ends",
                                   "joiner goes on at frame 3"));
    g_log.clear();
    // An ended (or never valid) handle does not suspend at all.
    RoutineHandle again = host->StartRoutine(Joiner(worker));
    EXPECT_FALSE(again.running());
    EXPECT_THAT(g_log, ElementsAre("joiner waits", "joiner goes on at frame 3"));
}

TEST_F(RoutineTest, StoppedRoutineNeverStepsAgainAndItsFramesAreFreed) {
    int alive = 0;
    RoutineHandle h = host->StartRoutine(Parent(&alive));
    EXPECT_EQ(alive, 2);
    host->StopRoutine(h);
    EXPECT_FALSE(h.running());
    EXPECT_EQ(alive, 0);  // the nested child's frame went with its parent
    for (int i = 0; i < 5; ++i) app.Frame();
    EXPECT_THAT(g_log, ElementsAre("parent begins", "child begins"));
    host->StopRoutine(h);  // stopping an ended routine does nothing
    host->StopRoutine(RoutineHandle{});
    EXPECT_EQ(eng::RoutineScheduler::Instance().runningCount(), 0);
}

Routine StopsItself(eng::RoutineHost* host, RoutineHandle* self, int* alive) {
    Alive a(alive);
    // Needed before self is read: the body up to here runs inside StartRoutine, before the caller
    // has assigned the returned handle to the variable self points at.
    co_await eng::NextFrame{};
    host->StopRoutine(*self);
    Note("still runs to the next suspension");
    co_await eng::NextFrame{};
    Note("never");
}

TEST_F(RoutineTest, RoutineStoppingItselfEndsAtItsNextSuspension) {
    int alive = 0;
    RoutineHandle h;
    h = host->StartRoutine(StopsItself(host, &h, &alive));
    app.Frame();
    EXPECT_FALSE(h.running());
    EXPECT_EQ(alive, 0);
    app.Frame();
    EXPECT_THAT(g_log, ElementsAre("still runs to the next suspension"));
}

TEST_F(RoutineTest, RoutinesStopWhenTheHostIsDestroyedOrItsObjectDeactivated) {
    int alive = 0;
    // 100 waits are far more than the frames run here, so the routine can only end by being
    // stopped.
    RoutineHandle a = host->StartRoutine(Child(&alive, "a", 100));
    host->SetEnabled(false);  // disabling the host alone keeps its routines
    app.Frame();
    EXPECT_TRUE(a.running());
    host->SetEnabled(true);
    hostObject->SetActive(false);
    EXPECT_FALSE(a.running());
    EXPECT_EQ(alive, 0);

    hostObject->SetActive(true);
    RoutineHandle b = host->StartRoutine(Child(&alive, "b", 100));
    app.scene().Destroy(hostObject);
    EXPECT_TRUE(b.running());  // destruction waits for the end of the frame
    app.Frame();
    EXPECT_FALSE(b.running());
    EXPECT_EQ(alive, 0);
}

// Started directly on the scheduler with a plain PhaseMark as owner, so no host stops the routine
// when the owner dies. Its frame therefore outlives DestroyImmediate (alive is still 1) and goes
// when the scheduler next comes to resume it.
TEST_F(RoutineTest, OwnerlessRoutinesOfADestroyedBehaviourStopAtTheirNextResume) {
    int alive = 0;
    auto* owner = app.scene().CreateGameObject("owner")->AddComponent<PhaseMark>();
    RoutineHandle h = eng::RoutineScheduler::Instance().Start(owner, Child(&alive, "c", 100));
    app.scene().DestroyImmediate(owner->gameObject());
    EXPECT_EQ(alive, 1);
    app.Frame();
    EXPECT_FALSE(h.running());
    EXPECT_EQ(alive, 0);
}

TEST_F(RoutineTest, StartingOnAnInactiveHostIsRefused) {
    eng::LogCapture log;
    hostObject->SetActive(false);
    int alive = 0;
    RoutineHandle h = host->StartRoutine(Child(&alive, "x", 1));
    EXPECT_FALSE(h.valid());
    EXPECT_EQ(alive, 0);
    EXPECT_TRUE(g_log.empty());
    EXPECT_EQ(log.Count(eng::LogLevel::Error, "inactive"), 1);
}

TEST_F(RoutineTest, HostStopsOnlyItsOwnRoutinesAndByTag) {
    int alive = 0;
    auto* other = app.scene().CreateGameObject("other")->AddComponent<eng::RoutineHost>();
    // Both hosts use the same tag, to show that stopping by tag stays within one host.
    RoutineHandle mine = host->StartRoutine(Child(&alive, "mine", 100), "fade");
    RoutineHandle theirs = other->StartRoutine(Child(&alive, "theirs", 100), "fade");
    RoutineHandle untagged = host->StartRoutine(Child(&alive, "untagged", 100));
    host->StopRoutine(theirs);
    EXPECT_TRUE(theirs.running());
    host->StopRoutines("fade");
    EXPECT_FALSE(mine.running());
    EXPECT_TRUE(theirs.running());
    EXPECT_TRUE(untagged.running());
    host->StopAllRoutines();
    EXPECT_FALSE(untagged.running());
    EXPECT_TRUE(theirs.running());
}

// Suspends first so that the exception is raised on a resume inside app.Frame() and not inside
// StartRoutine.
Routine Throws() {
    co_await eng::NextFrame{};
    throw std::runtime_error("broken step");
}

TEST_F(RoutineTest, AThrowingStepIsLoggedAndEndsItsRoutine) {
    eng::LogCapture log;
    RoutineHandle h = host->StartRoutine(Throws());
    app.Frame();
    EXPECT_FALSE(h.running());
    EXPECT_EQ(log.Count(eng::LogLevel::Error, "broken step"), 1);
}

TEST_F(RoutineTest, StartStopChurnReusesPooledFrames) {
    int alive = 0;
    auto churn = [&] {
        // Odd routines are stopped at once while the 25 even ones pile up. Those need two frames
        // to end, so the five frames below drain the batch before the next one.
        for (int i = 0; i < 50; ++i) {
            RoutineHandle h = host->StartRoutine(Parent(&alive));
            if (i % 2) host->StopRoutine(h);
        }
        for (int i = 0; i < 5; ++i) app.Frame();
    };
    churn();
    // The first batch brings the pool to its peak need. Later batches repeat the same pattern, so
    // a higher count would mean that freed frames were not reused.
    const uint64_t heap = eng::FramePool::heapAllocations();
    for (int round = 0; round < 5; ++round) churn();
    EXPECT_EQ(eng::FramePool::heapAllocations(), heap);
    EXPECT_EQ(alive, 0);
}

}  // namespace
