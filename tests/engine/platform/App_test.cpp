/*
 * Drives a headless App and checks the order of its phases, its time step and clocks, its ways of
 * ending, scripted input and command line parsing, and finally that whole runs repeat. Behaviours,
 * frame systems and a routine write into one shared log, so the order of entries is the order of
 * calls; a test that reads the log clears it first. Some tests step the app with Frame, while
 * those about limits and quitting use Run. An App sets process-wide state (the current clock, the
 * shared random generator), so runs to be compared are built one after another.
 */
#include <gmock/gmock.h>
#include <chrono>

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "engine/log/Log.h"
#include "engine/platform/App.h"
#include "engine/platform/SystemClock.h"
#include "engine/platform/headless/HeadlessPlatform.h"
#include "engine/routine/RoutineHost.h"
#include "engine/routine/Waits.h"

namespace {

using eng::App;
using eng::AppConfig;
using eng::FramePhase;
using testing::ElementsAre;

// A global outlives the App, so a quit delivered while the App is being destroyed would still be
// recorded and counted.
std::vector<std::string> g_log;

// Logs the phase it is handed rather than a name of its own, so one instance can be registered for
// many phases.
class Recorder : public eng::FrameSystem {
public:
    void RunPhase(FramePhase phase) override { g_log.push_back(eng::FramePhaseName(phase)); }
};

class Lifecycle : public eng::Behaviour {
    ENG_OBJECT(Lifecycle, eng::Behaviour)
protected:
    void Start() override { g_log.push_back("behaviour Start"); }
    void Update() override { g_log.push_back("behaviour Update"); }
    void LateUpdate() override { g_log.push_back("behaviour LateUpdate"); }
    void OnApplicationFocus(bool f) override { g_log.push_back(f ? "focus" : "unfocus"); }
    void OnApplicationQuit() override { g_log.push_back("quit"); }
};

// Logs nothing at the moment it is started, since it waits first. One pass of the loop spans two
// points of the same frame: the routine step and the end of the frame.
eng::Routine Marks(eng::RoutineHost*) {
    for (;;) {
        co_await eng::NextFrame{};
        g_log.push_back("routine");
        co_await eng::EndOfFrame{};
        g_log.push_back("end-of-frame routine");
    }
}

// The fixed seed makes runs repeatable. With 0 frames the limit stays unset, which means no limit,
// not a limit of zero.
AppConfig Headless(int64_t frames = 0) {
    AppConfig c;
    c.headless = true;
    c.seed = 7;
    if (frames) c.frames = frames;
    return c;
}

TEST(App, PhasesRunInFrameOrderWithTheAppsOwnStepFirst) {
    g_log.clear();
    App app(Headless());
    Recorder rec;
    // Looping up to Count registers the recorder for each phase, so a phase added to the enum
    // changes the expected log.
    for (int p = 0; p < static_cast<int>(FramePhase::Count); ++p)
        app.AddSystem(static_cast<FramePhase>(p), &rec);
    app.AddSystem(FramePhase::Update, &rec);  // a repeat is ignored
    auto* go = app.scene().CreateGameObject("b");
    go->AddComponent<Lifecycle>();
    auto* host = go->AddComponent<eng::RoutineHost>();
    host->StartRoutine(Marks(host));
    app.Frame();
    // ElementsAre wants exactly these entries. A behaviour or routine entry stands before the name
    // of its phase, which shows that the app's own work comes before the added systems; a single
    // "Update" shows that the second registration had no effect.
    EXPECT_THAT(g_log, ElementsAre("Input", "Time", "behaviour Start", "Start", "PointerDispatch",
                                   "behaviour Update", "Update", "routine", "Routines", "Tweens",
                                   "Navigation", "Animation", "behaviour LateUpdate", "LateUpdate",
                                   "Particles", "Render", "end-of-frame routine",
                                   "EndOfFrameRoutines", "Destroy"));
}

TEST(App, RemovedSystemIsNotCalledAgainEvenWithinTheFrame) {
    g_log.clear();
    App app(Headless());
    struct Remover : eng::FrameSystem {
        App* app;
        eng::FrameSystem* victim;
        // Removes the other system while the app is still going through the systems of this phase.
        void RunPhase(FramePhase) override { app->RemoveSystem(victim); }
    };
    Recorder rec;
    Remover remover;
    remover.app = &app;
    remover.victim = &rec;
    // The remover is added ahead of its victim: the empty log relies on systems of one phase being
    // called in the order they were added.
    app.AddSystem(FramePhase::Tweens, &remover);
    app.AddSystem(FramePhase::Tweens, &rec);
    // A second phase for the same system checks that one RemoveSystem call clears its
    // registrations in other phases too.
    app.AddSystem(FramePhase::Render, &rec);
    app.Frame();
    // Here the remover asks again for a system that is already gone, which must do nothing.
    app.Frame();
    EXPECT_TRUE(g_log.empty());
}

TEST(App, HeadlessStepIsOneSixtiethTimesSpeedAndTheFakeClockFollows) {
    AppConfig c = Headless();
    // A step is 4/60 s, about 0.067 s, well below the clamp of a third of a second, so 60 frames
    // give the full 4 s.
    c.speed = 4;
    c.clockStart = 1'700'000'000.0;
    App app(c);
    ASSERT_NE(app.fakeClock(), nullptr);
    EXPECT_EQ(&eng::Clock::Instance(), app.fakeClock());
    for (int i = 0; i < 60; ++i) app.Frame();
    EXPECT_EQ(eng::Time::frameCount(), 60);
    EXPECT_NEAR(eng::Time::deltaTime(), 4.0 / 60, 1e-6);
    EXPECT_NEAR(eng::Time::time(), 4.0, 1e-4);
    EXPECT_NEAR(eng::Time::realtimeSinceStartup(), 4.0, 1e-9);
    // Compared in whole ticks without tolerance: 60 steps of 1/15 s must land exactly on 4 s.
    EXPECT_EQ(eng::Clock::Instance().UnixTicks(),
              (1'700'000'000LL + 4) * eng::Clock::kTicksPerSecond);
}

TEST(App, FrameStepIsClampedToAThirdOfASecondButRealTimeIsNot) {
    AppConfig c = Headless();
    c.speed = 60;  // one-second frames
    // Starting at 0 lets UnixSeconds be read directly as elapsed time.
    c.clockStart = 0;
    App app(c);
    app.Frame();
    EXPECT_NEAR(eng::Time::deltaTime(), 1.0 / 3, 1e-6);
    EXPECT_NEAR(eng::Time::unscaledDeltaTime(), 1.0 / 3, 1e-6);
    EXPECT_NEAR(eng::Time::realtimeSinceStartup(), 1.0, 1e-9);
    EXPECT_NEAR(eng::Clock::Instance().UnixSeconds(), 1.0, 1e-9);
    // The scale applies after the clamp: the one-second step is cut to 1/3 and then halved to 1/6.
    // Scaling first would give 0.5, which the clamp would cut to 1/3. The totals become 1/3 + 1/6
    // = 0.5 scaled and 2/3 unscaled.
    eng::Time::SetTimeScale(0.5f);
    app.Frame();
    EXPECT_NEAR(eng::Time::deltaTime(), 1.0 / 6, 1e-6);
    EXPECT_NEAR(eng::Time::time(), 0.5, 1e-6);
    EXPECT_NEAR(eng::Time::unscaledTime(), 2.0 / 3, 1e-6);
}

TEST(App, RunStopsAtTheFrameOrSecondLimitAndDeliversQuitOnce) {
    g_log.clear();
    {
        // The inner scope destroys this App before the second count below, so a quit repeated by
        // its destruction would show up there.
        App app(Headless(10));
        app.scene().CreateGameObject("b")->AddComponent<Lifecycle>();
        EXPECT_EQ(app.Run(), 0);
        EXPECT_EQ(app.framesRun(), 10);
        EXPECT_EQ(std::count(g_log.begin(), g_log.end(), "quit"), 1);
        // Run has already delivered the quit, so this call must not reach the behaviour again.
        app.DeliverQuit();
    }
    EXPECT_EQ(std::count(g_log.begin(), g_log.end(), "quit"), 1);
    AppConfig c = Headless();
    // The limit counts sped-up time: a step at speed 2 is 1/30 s, so 2 s are reached after 60
    // frames instead of 120.
    c.seconds = 2.0;
    c.speed = 2;
    App app(c);
    app.Run();
    EXPECT_EQ(app.framesRun(), 60);  // 2 s of 1/30 s frames
}

// Quits the app from its Update once the given number of frames has run.
class QuitAfter : public eng::Behaviour {
    ENG_OBJECT(QuitAfter, eng::Behaviour)
public:
    int64_t frames = 0;

protected:
    void Update() override {
        // framesRun does not yet include the frame in progress, hence the + 1: with frames = 12
        // the request comes in the twelfth Update, when framesRun is 11. That frame is still
        // finished and counted.
        if (App::Instance()->framesRun() + 1 >= frames) App::Instance()->RequestQuit();
    }
};

TEST(App, AHeadlessRunWithoutALimitIsPacedToRealTimeAndOneWithALimitIsNot) {
    using Clock = std::chrono::steady_clock;
    {
        App app(Headless());
        EXPECT_TRUE(app.pacesToRealTime());
        // Without a frame or second limit, this behaviour is what makes Run return.
        app.scene().CreateGameObject("q")->AddComponent<QuitAfter>()->frames = 12;
        const auto start = Clock::now();
        app.Run();
        // 12 frames at 60 a second take at least the 11 frame gaps between them.
        EXPECT_GE(std::chrono::duration<double>(Clock::now() - start).count(), 11.0 / 60.0);
        EXPECT_EQ(app.framesRun(), 12);
    }
    {
        // Only the decision is checked, so the app is not run. Either limit alone is enough to
        // switch pacing off.
        App byFrames(Headless(600));
        EXPECT_FALSE(byFrames.pacesToRealTime());
    }
    AppConfig timed = Headless();
    timed.seconds = 1.0;
    App bySeconds(timed);
    EXPECT_FALSE(bySeconds.pacesToRealTime());
}

TEST(App, FocusChangesAndQuitReachBehavioursInOrder) {
    g_log.clear();
    auto platform = std::make_unique<eng::HeadlessPlatform>();
    // Taken before the move, because the App owns the platform from then on; the pointer is good
    // for as long as the App lives.
    eng::HeadlessPlatform* hp = platform.get();
    // The quit is expected long before 100 frames; the limit keeps Run from going on forever if it
    // does not arrive.
    App app(Headless(100), std::move(platform));
    app.scene().CreateGameObject("b")->AddComponent<Lifecycle>();
    app.Frame();
    // Drops what the first frame logged, so that only signals from the scripted events are
    // compared.
    g_log.clear();
    // The last argument is how many polls to let pass first. Both focus changes fall due in the
    // same poll and must keep the order in which they were scheduled.
    hp->Focus(false, 1);
    hp->Focus(true, 1);
    hp->Quit(3);
    app.Run();
    EXPECT_EQ(app.framesRun(), 1 + 4);  // the quit is due in the fourth poll of Run
    std::vector<std::string> signals;
    for (const auto& s : g_log)
        if (s == "focus" || s == "unfocus" || s == "quit") signals.push_back(s);
    // A quit while focused takes the focus away first, as a phone backgrounds an app it ends.
    EXPECT_THAT(signals, ElementsAre("unfocus", "focus", "unfocus", "quit"));
    EXPECT_TRUE(app.quitRequested());
}

TEST(App, ScriptedInputArrivesInTheFrameItIsDueIn) {
    auto platform = std::make_unique<eng::HeadlessPlatform>();
    eng::HeadlessPlatform* hp = platform.get();
    App app(Headless(), std::move(platform));
    // With true the tap arrives as touch events; the drag below leaves the flag out and arrives as
    // mouse events.
    hp->Tap({100, 200}, true);
    app.Frame();
    // An ASSERT because the next lines index the first event. The size of 1 also shows, one frame
    // later, that events of the previous frame have been dropped.
    ASSERT_EQ(app.events().Size(), 1u);
    EXPECT_EQ(app.events().events()[0].type, eng::PlatformEventType::TouchBegan);
    EXPECT_EQ(app.events().events()[0].x, 100);
    EXPECT_EQ(app.events().events()[0].y, 200);
    app.Frame();
    ASSERT_EQ(app.events().Size(), 1u);
    EXPECT_EQ(app.events().events()[0].type, eng::PlatformEventType::TouchEnded);
    app.Frame();
    EXPECT_TRUE(app.events().Empty());
    // Three steps over 30 units give moves to 10, 20 and 30, between a press at 0 and a release at
    // 30.
    hp->Drag({0, 0}, {0, 30}, 3);
    std::vector<float> ys;
    std::vector<eng::PlatformEventType> types;
    for (int i = 0; i < 5; ++i) {
        app.Frame();
        for (const auto& e : app.events().events()) {
            ys.push_back(e.y);
            types.push_back(e.type);
        }
    }
    EXPECT_THAT(ys, ElementsAre(0, 10, 20, 30, 30));
    EXPECT_EQ(types.front(), eng::PlatformEventType::MouseDown);
    EXPECT_EQ(types.back(), eng::PlatformEventType::MouseUp);
}

TEST(App, EventsAfterAQuitInTheSameFrameAreNotDelivered) {
    g_log.clear();
    auto platform = std::make_unique<eng::HeadlessPlatform>();
    eng::HeadlessPlatform* hp = platform.get();
    App app(Headless(), std::move(platform));
    app.scene().CreateGameObject("b")->AddComponent<Lifecycle>();
    // All three signals fall due in the same poll. The app has already lost focus when the quit
    // comes, so no second "unfocus" is added, and the focus scheduled after the quit is dropped.
    hp->Focus(false);
    hp->Quit();
    hp->Focus(true);
    // No limit is set, so it is the quit that ends Run, after the frame that received it.
    app.Run();
    EXPECT_EQ(app.framesRun(), 1);
    std::vector<std::string> signals;
    for (const auto& s : g_log)
        if (s == "focus" || s == "unfocus" || s == "quit") signals.push_back(s);
    EXPECT_THAT(signals, ElementsAre("unfocus", "quit"));
}

TEST(App, SeedMakesRandomRepeatable) {
    std::vector<int> first, second;
    {
        // Building an App seeds the shared generator again; without that, the second list would
        // continue the first one's sequence and differ.
        App app(Headless());
        for (int i = 0; i < 10; ++i) first.push_back(eng::Random::Shared().Range(0, 1000));
    }
    {
        App app(Headless());
        for (int i = 0; i < 10; ++i) second.push_back(eng::Random::Shared().Range(0, 1000));
    }
    EXPECT_EQ(first, second);
}

TEST(App, ABehaviourThatThrowsIsLoggedAndTheFrameGoesOn) {
    // Has to exist before the frames run in order to catch their messages.
    eng::LogCapture log;
    g_log.clear();
    App app(Headless());
    struct Thrower : eng::Behaviour {
        ENG_OBJECT(Thrower, eng::Behaviour)
    protected:
        void Update() override { throw std::runtime_error("bad update"); }
    };
    // Created ahead of the Lifecycle object, so that with updates in creation order an exception
    // that ended the walk would leave "behaviour Update" out of the log.
    app.scene().CreateGameObject("t")->AddComponent<Thrower>();
    app.scene().CreateGameObject("b")->AddComponent<Lifecycle>();
    app.Frame();
    app.Frame();
    // Two errors in two frames: a behaviour that has thrown is still updated in the next frame.
    EXPECT_EQ(log.Count(eng::LogLevel::Error, "bad update"), 2);
    EXPECT_EQ(std::count(g_log.begin(), g_log.end(), "behaviour Update"), 2);
}

// --- command line ---

AppConfig::ParseResult ParseArgs(AppConfig& c, std::vector<const char*> args) {
    args.insert(args.begin(), "gravegrill");
    return c.Parse(static_cast<int>(args.size()), args.data());
}

TEST(AppConfig, ParsesTheEngineFlags) {
    AppConfig c;
    auto r = ParseArgs(
        c, {"--headless", "--frames", "600", "--seconds", "2.5", "--speed", "3", "--seed", "42",
            "--save-dir", "/tmp/s", "--print-save", "--clock-start", "1700000000.5"});
    ASSERT_TRUE(r.ok) << r.message;
    EXPECT_TRUE(c.headless);
    EXPECT_EQ(c.frames, 600);
    EXPECT_EQ(c.seconds, 2.5);
    EXPECT_EQ(c.speed, 3);
    EXPECT_EQ(c.seed, 42u);
    EXPECT_EQ(c.saveDir, "/tmp/s");
    EXPECT_TRUE(c.printSave);
    EXPECT_EQ(c.clockStart, 1700000000.5);
    // An empty command line leaves frames and seed unset, so callers can tell "not given" from any
    // number, while speed has a real default of 1.
    AppConfig d;
    ASSERT_TRUE(ParseArgs(d, {}).ok);
    EXPECT_FALSE(d.headless);
    EXPECT_FALSE(d.frames.has_value());
    EXPECT_FALSE(d.seed.has_value());
    EXPECT_EQ(d.speed, 1);
}

TEST(AppConfig, BadArgumentsAreRefusedWithExitCodeTwo) {
    const std::vector<std::vector<const char*>> cases = {
        {"--speed", "0"}, {"--speed", "-1"}, {"--frames", "x"},   {"--frames", "-3"},
        {"--unknown"},    {"--seed"},        {"--seconds", "-1"},
    };
    for (const auto& args : cases) {
        AppConfig c;
        auto r = ParseArgs(c, args);
        EXPECT_FALSE(r.ok) << args[0];
        EXPECT_EQ(r.exitCode, 2) << args[0];
        EXPECT_FALSE(r.message.empty());
    }
    AppConfig c;
    auto help = ParseArgs(c, {"--help"});
    EXPECT_FALSE(help.ok);
    EXPECT_EQ(help.exitCode, 0);
    EXPECT_NE(help.message.find("--frames"), std::string::npos);
}

TEST(AppConfig, GameDeclaresExtraOptions) {
    AppConfig c;
    // The fields are filled by position: name, help text, whether it is a flag without a value,
    // then the default. Reordering the struct would silently change these rows.
    c.extras.push_back({"lang", "Language code", false, "en", false, "VALUE", nullptr, ""});
    c.extras.push_back({"ads", "demo or none", false, "demo", false, "VALUE", nullptr, ""});
    c.extras.push_back({"mute", "No sound", true, "", false, "VALUE", nullptr, ""});
    auto r = ParseArgs(c, {"--lang", "zh-TW", "--mute"});
    ASSERT_TRUE(r.ok) << r.message;
    EXPECT_EQ(c.Extra("lang"), "zh-TW");
    EXPECT_TRUE(c.ExtraGiven("lang"));
    EXPECT_EQ(c.Extra("ads"), "demo");  // the default stays
    EXPECT_FALSE(c.ExtraGiven("ads"));
    // A flag has no value of its own, so one that was given reads as "1".
    EXPECT_EQ(c.Extra("mute"), "1");
    // An undeclared name is no error here; it yields the caller's fallback.
    EXPECT_EQ(c.Extra("nope", "fallback"), "fallback");
}

// --- clocks ---

TEST(Clock, FakeClockMovesBothWaysAndKeepsSubTickSteps) {
    eng::FakeClock clock;
    clock.SetSeconds(1'700'000'000.5);
    // A tick is 100 ns, ten million to the second, so the half second adds 5,000,000 ticks.
    EXPECT_EQ(clock.UnixTicks(), 17'000'000'005'000'000LL);
    clock.Advance(-3600);
    EXPECT_EQ(clock.UnixSeconds(), 1'699'996'400.5);
    // 1/60 s is not a whole number of ticks; 60 steps must still add exactly one second.
    const int64_t before = clock.UnixTicks();
    // One step is 166,666.67 ticks. Cutting the fraction off each time would lose 40 ticks over
    // the 60 steps, so the clock has to carry the remainder along.
    for (int i = 0; i < 60; ++i) clock.Advance(1.0 / 60);
    EXPECT_EQ(clock.UnixTicks() - before, eng::Clock::kTicksPerSecond);
}

TEST(Clock, SystemClockIsUnixTime) {
    // 2024-01-01 < now < 2100-01-01
    const double now = eng::SystemClock::Instance().UnixSeconds();
    EXPECT_GT(now, 1704067200.0);
    EXPECT_LT(now, 4102444800.0);
    // A null instance brings back the system clock, whatever was installed before.
    eng::Clock::SetInstance(nullptr);
    EXPECT_EQ(&eng::Clock::Instance(), &eng::SystemClock::Instance());
}

TEST(Clock, HeadlessClockStartsAtRealNowByDefault) {
    const double before = eng::SystemClock::Instance().UnixSeconds();
    App app(Headless());
    // The margin of 5 s leaves room for a slow start of the App.
    EXPECT_NEAR(eng::Clock::Instance().UnixSeconds(), before, 5.0);
}

}  // namespace

namespace {

TEST(Clock, HeadlessClockStartsExactlyAtTheGivenTime) {
    // A half-second start must stay a tie for callers that round half to even.
    eng::AppConfig c;
    c.headless = true;
    c.seed = 1;
    c.clockStart = 1'700'000'001.5;
    eng::App app(c);
    // This count is above 2^53, where a double can no longer hold every whole number, so the check
    // is made on integers.
    EXPECT_EQ(eng::Clock::Instance().UnixTicks(), 17'000'000'015'000'000LL);
    EXPECT_EQ(eng::Clock::Instance().UnixSeconds(), 1'700'000'001.5);
}

}  // namespace

namespace {

// Wanders by random steps and spawns copies of itself on a routine's timer.
class Wanderer : public eng::Behaviour {
    ENG_OBJECT(Wanderer, eng::Behaviour)
protected:
    void Update() override {
        eng::Random& r = eng::Random::Shared();
        // Two random draws sit in one braced list, which C++ evaluates from left to right, so
        // their order is fixed. As function arguments they could be swapped, and the same seed
        // could give another path.
        transform()->Translate({r.Range(-1.0f, 1.0f) * eng::Time::deltaTime(), 0,
                                static_cast<float>(r.Range(-2, 3)) * eng::Time::deltaTime()});
    }
};

// The waits add up to between 1 and 5 s for ten copies. Each copy wanders too and draws from the
// same generator, so spawn times affect all later movement.
eng::Routine Spawner(eng::GameObject* original) {
    for (int i = 0; i < 10; ++i) {
        co_await eng::WaitForSeconds{eng::Random::Shared().Range(0.1f, 0.5f)};
        original->scene()->Instantiate(original);
    }
}

// Plays 300 frames, 5 s of game time, and folds the final positions into one number. Seed, frame
// limit and clock start are all fixed, so nothing is taken from the real time.
double PlayAndHash(uint32_t seed) {
    eng::AppConfig c;
    c.headless = true;
    c.seed = seed;
    c.frames = 300;
    c.clockStart = 0;
    App app(c);
    eng::GameObject* w = app.scene().CreateGameObject("w");
    w->AddComponent<Wanderer>();
    app.scene().CreateGameObject("host")->AddComponent<eng::RoutineHost>()->StartRoutine(
        Spawner(w));
    app.Run();
    double h = 0;
    for (int i = 0; i < app.scene().rootCount(); ++i) {
        const eng::Vector3 p = app.scene().GetRoot(i)->transform()->position();
        // Multiplying by 31 makes the order of the roots count as well as their positions. Height
        // is left out because the wanderers do not move in y.
        h = h * 31 + p.x * 1000 + p.z;
    }
    return h + app.scene().rootCount();
}

TEST(App, SameSeedGivesTheSameRunAndAnotherSeedAnotherOne) {
    const double a = PlayAndHash(11);
    // Exact equality is intended: the same draws in the same order give bit-identical sums, so
    // even a tiny drift should fail.
    EXPECT_EQ(a, PlayAndHash(11));
    EXPECT_NE(a, PlayAndHash(12));
}

}  // namespace
