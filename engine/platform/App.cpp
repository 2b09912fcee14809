/*
 * Sets up the clock, time, random seed and scene, then repeats frames until a quit or a limit.
 * Each frame walks the phases in enum order; Phase does the app's own work for one, then
 * RunSystems calls the systems added to it. A platform event, a signal turned into an event, or a
 * reached limit all end in DeliverQuit, which acts once. On a fixed-step platform time advances by
 * step() and a FakeClock moves with it; otherwise measured time is used.
 */
#include "engine/platform/App.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <csignal>
#include <exception>
#include <thread>

#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "engine/log/Log.h"
#include "engine/platform/FramePacer.h"
#include "engine/platform/SystemClock.h"
#include "engine/platform/headless/HeadlessPlatform.h"
#include "engine/routine/RoutineScheduler.h"

namespace eng {
namespace {

App* g_app = nullptr;
// Set by the signal handler and read in the Input phase. A handler may interrupt any instruction,
// so it does nothing but write this flag.
volatile std::sig_atomic_t g_interrupted = 0;

void OnInterrupt(int) {
    g_interrupted = 1;
}

}  // namespace

App::App(AppConfig config, std::unique_ptr<Platform> platform)
    : config_(std::move(config)), platform_(std::move(platform)) {
    if (g_app) Log::Error("App: a second App was made while one exists; the newest is current");
    g_app = this;
    if (!platform_) platform_ = std::make_unique<HeadlessPlatform>();
    // Written as a negated test so that NaN is refused along with zero and negative speeds.
    if (!(config_.speed > 0)) {
        Log::Errorf("App: speed {} refused; running at 1", config_.speed);
        config_.speed = 1;
    }
    if (platform_->fixedStep()) {
        // A configured start is in seconds and is scaled to ticks; without one the fake clock
        // begins at the current system time.
        const int64_t start =
            config_.clockStart ? static_cast<int64_t>(*config_.clockStart * Clock::kTicksPerSecond)
                               : SystemClock::Instance().UnixTicks();
        fakeClock_ = std::make_unique<FakeClock>(start);
        Clock::SetInstance(fakeClock_.get());
    } else {
        Clock::SetInstance(nullptr);
    }
    Time::Reset();
    uint32_t seed;
    if (config_.seed) {
        seed = *config_.seed;
    } else {
        // The cast keeps the low 32 bits of the tick count. The seed is logged because it differs
        // from run to run.
        seed = static_cast<uint32_t>(std::chrono::steady_clock::now().time_since_epoch().count());
        Log::Infof("App: random seed {} (pass --seed {} to repeat this run)", seed, seed);
    }
    Random::Shared().InitState(seed);
    scene_ = std::make_unique<Scene>();
    Scene::SetInstance(scene_.get());
    for (auto& list : systems_) list.reserve(4);
    if (config_.stats) {
        stats_ = std::make_unique<FrameStats>();
        stats_->SetCurrent(true);
        statsLine_.reserve(256);
    }
}

// Routines stop before the scene goes, so none can resume on objects being destroyed. The scene
// instance is cleared only after the scene's destruction has run.
App::~App() {
    RoutineScheduler::Instance().StopEverything();
    scene_.reset();
    // Destruction callbacks may have started routines; they have nothing left to run on.
    RoutineScheduler::Instance().StopEverything();
    Scene::SetInstance(nullptr);
    if (fakeClock_) Clock::SetInstance(nullptr);
    // If a newer App has taken over as current, destroying this one leaves that pointer alone.
    if (g_app == this) g_app = nullptr;
}

App* App::Instance() {
    return g_app;
}

void App::AddSystem(FramePhase phase, FrameSystem* system) {
    // Count is one past the last phase and would index outside systems_.
    if (!system || phase >= FramePhase::Count) return;
    auto& list = systems_[static_cast<int>(phase)];
    // A system is held at most once per phase, but the same one may be added to several phases.
    if (std::find(list.begin(), list.end(), system) == list.end()) list.push_back(system);
}

void App::RemoveSystem(FrameSystem* system) {
    // Slots are cleared, not erased, so a phase that is walking its list keeps its place;
    // the holes are dropped after the frame.
    for (auto& list : systems_)
        for (auto& s : list)
            if (s == system) s = nullptr;
}

void App::RunSystems(FramePhase phase) {
    auto& list = systems_[static_cast<int>(phase)];
    // Walks by index and rereads the size, because a system may add another to this phase while it
    // runs. The push could move the list's storage, and the newcomer still runs in this same pass.
    for (size_t i = 0; i < list.size(); ++i) {
        FrameSystem* s = list[i];
        if (!s) continue;
        // Caught per system, so one that throws does not keep the later ones from running.
        try {
            s->RunPhase(phase);
        } catch (const std::exception& e) {
            Log::Errorf("App: a system threw '{}' in phase {}", e.what(), FramePhaseName(phase));
        } catch (...) {
            Log::Errorf("App: a system threw in phase {}", FramePhaseName(phase));
        }
    }
}

void App::DeliverQuit() {
    // Both the Input phase and the end of Run come here; the flag is set before the callbacks, so
    // a nested call returns at once.
    if (quitDelivered_) return;
    quitDelivered_ = true;
    // A phone always sends its app to the background before it ends it; a desktop window
    // closes or a signal arrives without that. Losing the focus first gives behaviours the
    // same last chance (to stamp the time the player left, for one).
    if (focused_) {
        focused_ = false;
        scene_->SendApplicationFocus(false);
    }
    scene_->SendApplicationQuit();
}

void App::Phase(FramePhase phase) {
    // The app's own step of each phase, then the plugged-in systems (see FrameSystem.h).
    try {
        switch (phase) {
            case FramePhase::Input:
                events_.Clear();
                platform_->Poll(events_);
                if (g_interrupted) {
                    // Reset first, so one signal makes one Quit event. It is pushed after the
                    // polled events, which are therefore handled before it.
                    g_interrupted = 0;
                    PlatformEvent quit;
                    quit.type = PlatformEventType::Quit;
                    events_.Push(quit);
                }
                break;
            case FramePhase::Time: {
                double dt;
                if (platform_->fixedStep()) {
                    dt = step();
                } else {
                    const double now = platform_->MonotonicSeconds();
                    // The first frame has no earlier reading to subtract, so it takes the nominal
                    // step.
                    dt = framesRun_ == 0 ? kHeadlessStep : now - lastMonotonic_;
                    lastMonotonic_ = now;
                }
                Time::Advance(dt);
                // Gets the same dt as Time, which keeps the two in step.
                if (fakeClock_) fakeClock_->Advance(dt);
                break;
            }
            case FramePhase::Start:
                scene_->RunStart();
                break;
            case FramePhase::Update:
                scene_->RunUpdate();
                break;
            case FramePhase::Routines:
                RoutineScheduler::Instance().ResumeFrame();
                break;
            case FramePhase::LateUpdate:
                scene_->RunLateUpdate();
                break;
            case FramePhase::EndOfFrameRoutines:
                RoutineScheduler::Instance().ResumeEndOfFrame();
                break;
            case FramePhase::Destroy:
                scene_->RunDestroy();
                break;
            default:
                break;
        }
    } catch (const std::exception& e) {
        Log::Errorf("App: phase {} threw '{}'", FramePhaseName(phase), e.what());
    } catch (...) {
        Log::Errorf("App: phase {} threw", FramePhaseName(phase));
    }
    // Outside the try block, so the systems run even when the app's own step threw.
    RunSystems(phase);
    if (phase == FramePhase::Input) {
        // Focus and quit reach behaviours after the input systems saw this frame's events,
        // in the order they happened. Events after a quit are not delivered.
        for (const PlatformEvent& e : events_.events()) {
            if (e.type == PlatformEventType::FocusGained ||
                e.type == PlatformEventType::FocusLost) {
                focused_ = e.type == PlatformEventType::FocusGained;
                scene_->SendApplicationFocus(focused_);
            } else if (e.type == PlatformEventType::Quit) {
                quitRequested_ = true;
                // The remaining phases of this frame still run after the quit callbacks; Run looks
                // at quitRequested_ only before starting another frame.
                DeliverQuit();
                break;
            }
        }
    }
}

void App::Frame() {
    using StatsClock = std::chrono::steady_clock;
    const auto start = stats_ ? StatsClock::now() : StatsClock::time_point{};
    for (int p = 0; p < static_cast<int>(FramePhase::Count); ++p) Phase(static_cast<FramePhase>(p));
    ++framesRun_;
    // All phases are done and no list is being walked, so the slots cleared by RemoveSystem can be
    // erased here.
    for (auto& list : systems_)
        list.erase(std::remove(list.begin(), list.end(), nullptr), list.end());
    if (stats_) {
        const auto seconds = [](StatsClock::time_point t) {
            return std::chrono::duration<double>(t.time_since_epoch()).count();
        };
        // A true result means statsLine_ is ready to log; the same string is passed in each frame,
        // so its reserved storage can be reused.
        if (stats_->AddFrame(seconds(start), seconds(StatsClock::now()), statsLine_)) {
            Log::Info(statsLine_);
            stats_->LineWritten();
        }
    }
}

bool App::LimitReached() const {
    if (config_.frames && framesRun_ >= *config_.frames) return true;
    // The small tolerance absorbs rounding: sixty steps of 1/60 may add up to a hair under 1,
    // which would otherwise cost an extra frame for a limit of 1 second.
    if (config_.seconds && Time::realtimeSinceStartup() >= *config_.seconds - 1e-9) return true;
    return false;
}

bool App::pacesToRealTime() const {
    // A fixed-step run with a frame or time limit is not slowed down and finishes as fast as it
    // can.
    return platform_->fixedStep() && !config_.frames && !config_.seconds;
}

int App::Run() {
    using Handler = void (*)(int);
    Handler oldInt = SIG_DFL, oldTerm = SIG_DFL;
    const bool catchSignals = platform_->fixedStep();
    if (catchSignals) {
        // A headless run stopped with Ctrl-C or a polite kill still gets its quit callbacks
        // (the game saves there).
        g_interrupted = 0;
        // std::signal returns the handler it replaces, kept here so that it can be put back after
        // the loop.
        oldInt = std::signal(SIGINT, OnInterrupt);
        oldTerm = std::signal(SIGTERM, OnInterrupt);
    }
    const bool paced = pacesToRealTime();
    using RealClock = std::chrono::steady_clock;
    const auto origin = RealClock::now();
    const auto seconds = [origin] {
        return std::chrono::duration<double>(RealClock::now() - origin).count();
    };
    // Deadlines 1/60 s apart, so each frame's own work is part of its slot (FramePacer.h).
    FramePacer pacer(kHeadlessStep);
    while (!quitRequested_ && !LimitReached()) {
        Frame();
        if (paced) {
            const double now = seconds();
            const double wake = pacer.AfterFrame(now, false);
            // A frame that has overrun its slot gets a wake time that is not ahead of now, and the
            // next one starts without sleeping.
            if (wake > now) std::this_thread::sleep_for(std::chrono::duration<double>(wake - now));
        }
    }
    // Needed when a limit ended the loop; after a Quit event this call does nothing.
    DeliverQuit();
    if (catchSignals) {
        std::signal(SIGINT, oldInt);
        std::signal(SIGTERM, oldTerm);
    }
    return 0;
}

}  // namespace eng
