#pragma once
// The application loop: owns the scene, the platform, the wall clock and the frame phases.
// The game's main builds one, creates its start-up object, and runs it:
//     eng::AppConfig config;  ... config.Parse(argc, argv) ...
//     eng::App app(config);
//     app.scene().CreateGameObject("Launch")->AddComponent<Launch>();
//     return app.Run();
// Without a platform (headless), or with any fixed-step platform, every frame is
// 1/60 s x speed and the fake wall clock moves with it. With --frames or --seconds, frames
// run as fast as the machine allows (tests, simulations); without a limit the run is someone
// playing, so Run paces frames to real time (60 a second) instead of burning a core and
// racing the wall clock ahead. A window backend passes its own Platform; frames then follow real
// time and the backend paces them (in Poll or in a Render-phase system). With --stats it logs frame
// times, draw calls and heap allocations once a second (FrameStats.h). Only one App exists at a
// time; it installs its scene as Scene::Instance(), its clock as Clock::Instance(), resets Time and
// seeds Random::Shared().
#include <memory>
#include <vector>

#include "engine/core/Scene.h"
#include "engine/platform/AppConfig.h"
#include "engine/platform/FakeClock.h"
#include "engine/platform/FrameStats.h"
#include "engine/platform/FrameSystem.h"
#include "engine/platform/Platform.h"

namespace eng {

class App {
public:
    static constexpr double kHeadlessStep = 1.0 / 60.0;

    // `platform` null: a HeadlessPlatform.
    explicit App(AppConfig config, std::unique_ptr<Platform> platform = nullptr);
    // Stops every routine and destroys the scene.
    ~App();
    App(const App&) = delete;
    App& operator=(const App&) = delete;

    static App* Instance();

    const AppConfig& config() const { return config_; }
    Scene& scene() { return *scene_; }
    Platform& platform() { return *platform_; }
    // The fake wall clock of fixed-step runs, else null.
    FakeClock* fakeClock() { return fakeClock_.get(); }
    // This frame's platform events (input systems read them in the input phase).
    const PlatformEventQueue& events() const { return events_; }
    bool fixedStep() const { return platform_->fixedStep(); }
    double step() const { return kHeadlessStep * config_.speed; }

    // Adds `system` (not owned) to `phase`; adding it twice to one phase is ignored.
    void AddSystem(FramePhase phase, FrameSystem* system);
    // Takes `system` out of every phase (safe during a frame: it is not called again).
    void RemoveSystem(FrameSystem* system);

    // One frame through all phases.
    void Frame();
    // Frames until --frames or --seconds is reached or a quit arrives; then delivers
    // OnApplicationQuit (once) and returns the exit code (0).
    int Run();
    // Ends Run after the current frame; OnApplicationQuit follows.
    void RequestQuit() { quitRequested_ = true; }
    // Whether Run paces headless frames to real time (no --frames and no --seconds).
    bool pacesToRealTime() const;
    bool quitRequested() const { return quitRequested_; }
    // Delivers OnApplicationQuit to the scene's behaviours if that has not happened yet,
    // after OnApplicationFocus(false) when the app still has the focus.
    void DeliverQuit();
    int64_t framesRun() const { return framesRun_; }

private:
    void RunSystems(FramePhase phase);
    void Phase(FramePhase phase);
    bool LimitReached() const;

    AppConfig config_;
    std::unique_ptr<Platform> platform_;
    std::unique_ptr<FakeClock> fakeClock_;
    std::unique_ptr<Scene> scene_;
    std::unique_ptr<FrameStats> stats_;  // with --stats
    std::string statsLine_;
    PlatformEventQueue events_;
    std::vector<FrameSystem*> systems_[static_cast<int>(FramePhase::Count)];
    double lastMonotonic_ = 0;
    bool quitRequested_ = false;
    bool quitDelivered_ = false;
    bool focused_ = true;  // the last focus change delivered to behaviours
    int64_t framesRun_ = 0;
};

}  // namespace eng
