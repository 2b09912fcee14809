// One headless frame with every engine system installed runs them in the documented order:
// input, Start, the interface's pointer dispatch, Update, routines, tweens, navigation,
// animators and their events, LateUpdate, particles, end-of-frame routines. Probes in each
// system write to one log; a recorder at the end of every phase marks where each phase ends,
// so every entry can be placed in the phase it happened in.
#include <algorithm>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include <gtest/gtest.h>

#include "engine/anim/AnimationEventReceiver.h"
#include "engine/anim/Animator.h"
#include "engine/anim/AnimatorController.h"
#include "engine/anim/ParticleSystem.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/input/Input.h"
#include "engine/log/Log.h"
#include "engine/nav/NavMesh.h"
#include "engine/nav/NavMeshAgent.h"
#include "engine/nav/NavMeshBuildInput.h"
#include "engine/physics/ColliderPicker.h"
#include "engine/platform/App.h"
#include "engine/platform/EngineSystems.h"
#include "engine/platform/headless/HeadlessPlatform.h"
#include "engine/routine/RoutineHost.h"
#include "engine/routine/Waits.h"
#include "engine/tween/TweenManager.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/GraphicRaycaster.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"

namespace eng {
namespace {

std::vector<std::string> g_log;

// A clip whose only event falls in the second frame (1.5 steps of 1/60 s in).
constexpr const char* kController = R"({
    "parameters": [],
    "clips": [ { "name": "wave", "length": 1, "loop": true, "tracks": [],
                 "events": [ { "time": 0.025, "name": "Wave" } ] } ],
    "states": [ { "name": "Wave", "clip": "wave" } ],
    "transitions": [] })";

class Probe : public Behaviour, public IAnimationEventReceiver {
    ENG_OBJECT(Probe, Behaviour)
public:
    bool logStart = false;
    void Start() override {
        if (logStart) g_log.push_back("start");
    }
    void Update() override { g_log.push_back("update"); }
    void LateUpdate() override { g_log.push_back("late"); }
    void OnAnimationEvent(std::string_view) override { g_log.push_back("animation event"); }
    void OnClick() { g_log.push_back("click"); }
    void OnTweenDone() { g_log.push_back("tween complete"); }
    void Sink(float) {}
};

Routine Waiter() {
    co_await NextFrame{};  // frame 1
    co_await NextFrame{};  // frame 2
    g_log.push_back("routine");
    co_await EndOfFrame{};
    g_log.push_back("end of frame routine");
}

// At the end of every phase: samples what has no callback (the agent's position, the
// particles' clock, the pointer's release) and marks the phase's end.
class Recorder final : public FrameSystem {
public:
    NavMeshAgent* agent = nullptr;
    ParticleSystem* particles = nullptr;
    void RunPhase(FramePhase phase) override {
        const Vector3 p = agent->transform()->position();
        if (p != agentAt) g_log.push_back("agent moved");
        agentAt = p;
        if (particles->time() != particlesAt) g_log.push_back("particles advanced");
        particlesAt = particles->time();
        const bool up = Input::GetMouseButtonUp(0);
        if (up && !wasUp) g_log.push_back("pointer released");
        wasUp = up;
        g_log.push_back(std::string("|") + FramePhaseName(phase));
    }
    Vector3 agentAt{0.0f};
    float particlesAt = 0.0f;
    bool wasUp = false;
};

TEST(FramePhaseOrder, EverySystemRunsInItsPhaseInTheDocumentedOrder) {
    Input::Reset();
    EventSystem::Instance().Reset();
    ColliderPicker::Instance().Reset();
    AppConfig config;
    config.headless = true;
    auto platform = std::make_unique<HeadlessPlatform>(Vector2{1080, 1920});
    HeadlessPlatform* headless = platform.get();
    App app(config, std::move(platform));
    InstallEngineSystems(app);
    Scene& scene = app.scene();

    NavMeshBuildInput floor;
    floor.AddWalkableBox({0, -0.1f, 0}, {20, 0.2f, 20});
    NavMesh mesh;
    ASSERT_TRUE(mesh.Build(floor));
    NavMesh::SetInstance(&mesh);

    // A full-screen button on an overlay canvas.
    GameObject* canvasGo = scene.CreateGameObject("Canvas", std::make_unique<RectTransform>());
    canvasGo->AddComponent<Canvas>();
    canvasGo->AddComponent<GraphicRaycaster>();
    GameObject* buttonGo =
        scene.CreateGameObject("btn", std::make_unique<RectTransform>(), canvasGo->transform());
    buttonGo->transform()->As<RectTransform>()->SetSizeDelta({1080, 1920});
    buttonGo->AddComponent<Image>();
    auto* button = buttonGo->AddComponent<Button>();

    GameObject* probeGo = scene.CreateGameObject("probe");
    auto* probe = probeGo->AddComponent<Probe>();
    button->onClick.Add(probe, &Probe::OnClick);
    auto* animator = probeGo->AddComponent<Animator>();
    animator->SetController(AnimatorController::Parse(kController, "phases"));
    probeGo->AddComponent<RoutineHost>()->StartRoutine(Waiter());
    TweenManager::Instance()
        .Float(nullptr, Delegate<void(float)>(probe, &Probe::Sink), 1.0f, 1.5f / 60.0f)
        .OnComplete(Delegate<void()>(probe, &Probe::OnTweenDone));

    GameObject* walker = scene.CreateGameObject("walker");
    walker->transform()->SetPosition({-5, 0, 0});
    auto* agent = walker->AddComponent<NavMeshAgent>();
    ASSERT_TRUE(agent->SetDestination({5, 0, 0}));
    GameObject* fx = scene.CreateGameObject("fx");
    auto* particles = fx->AddComponent<ParticleSystem>();

    Recorder recorder;
    recorder.agent = agent;
    recorder.particles = particles;
    recorder.agentAt = walker->transform()->position();
    for (int p = 0; p < static_cast<int>(FramePhase::Count); ++p)
        app.AddSystem(static_cast<FramePhase>(p), &recorder);

    headless->Tap({540, 960});  // pressed in frame 1, released (a click) in frame 2
    app.Frame();
    // An object made between the frames starts in the second.
    scene.CreateGameObject("late comer")->AddComponent<Probe>()->logStart = true;
    g_log.clear();
    app.Frame();
    app.RemoveSystem(&recorder);

    // Each entry belongs to the phase whose end marker follows it.
    struct Placed {
        std::string what;
        std::string phase;
    };
    std::vector<Placed> placed;
    size_t pending = 0;
    std::vector<std::string> markers;
    for (size_t i = 0; i < g_log.size(); ++i) {
        if (g_log[i][0] != '|') continue;
        markers.push_back(g_log[i].substr(1));
        for (; pending < i; ++pending)
            if (g_log[pending][0] != '|') placed.push_back({g_log[pending], g_log[i].substr(1)});
        pending = i + 1;
    }
    // The phases themselves, in order, once each.
    std::vector<std::string> phases;
    for (int p = 0; p < static_cast<int>(FramePhase::Count); ++p)
        phases.push_back(FramePhaseName(static_cast<FramePhase>(p)));
    EXPECT_EQ(markers, phases);

    // What happened, in order, and in which phase (the behaviours' Update and LateUpdate
    // run for both probes).
    const std::vector<std::pair<std::string, FramePhase>> expected{
        {"pointer released", FramePhase::Input},
        {"start", FramePhase::Start},
        {"click", FramePhase::PointerDispatch},
        {"update", FramePhase::Update},
        {"update", FramePhase::Update},
        {"routine", FramePhase::Routines},
        {"tween complete", FramePhase::Tweens},
        {"agent moved", FramePhase::Navigation},
        {"animation event", FramePhase::Animation},
        {"late", FramePhase::LateUpdate},
        {"late", FramePhase::LateUpdate},
        {"particles advanced", FramePhase::Particles},
        {"end of frame routine", FramePhase::EndOfFrameRoutines},
    };
    ASSERT_EQ(placed.size(), expected.size()) << testing::PrintToString(g_log);
    for (size_t i = 0; i < expected.size(); ++i) {
        EXPECT_EQ(placed[i].what, expected[i].first) << "entry " << i;
        EXPECT_EQ(placed[i].phase, FramePhaseName(expected[i].second)) << placed[i].what;
    }
    NavMesh::SetInstance(nullptr);
    UninstallEngineSystems(app);
}

// The table names each engine system in the phases the header documents, in frame order.
TEST(EngineSystemTable, RowsFollowTheFrameOrder) {
    const std::vector<FramePhase> documented{FramePhase::Input,     FramePhase::PointerDispatch,
                                             FramePhase::Tweens,    FramePhase::Navigation,
                                             FramePhase::Animation, FramePhase::LateUpdate,
                                             FramePhase::Particles};
    std::vector<FramePhase> phases;
    for (const EngineSystemRow& row : EngineSystemTable()) {
        phases.push_back(row.phase);
        EXPECT_NE(row.system, nullptr) << FramePhaseName(row.phase);
    }
    EXPECT_EQ(phases, documented);
}

// The pointer state of an earlier test's scene is left behind: start afresh.
void ResetPointerState() {
    Input::Reset();
    EventSystem::Instance().Reset();
    ColliderPicker::Instance().Reset();
}

TEST(EngineSystemTable, UninstallTakesEverySystemOutOfTheFrame) {
    ResetPointerState();
    AppConfig config;
    config.headless = true;
    App app(config);
    InstallEngineSystems(app);
    GameObject* probeGo = app.scene().CreateGameObject("probe");
    auto* probe = probeGo->AddComponent<Probe>();
    auto* particles = app.scene().CreateGameObject("fx")->AddComponent<ParticleSystem>();
    g_log.clear();
    Tween timer = TweenManager::Instance().DelayedCall(
        2.5f / 60.0f, Delegate<void()>(probe, &Probe::OnTweenDone));
    app.Frame();
    const float particleTime = particles->time();
    EXPECT_GT(particleTime, 0.0f);
    UninstallEngineSystems(app);
    for (int i = 0; i < 5; ++i) app.Frame();
    EXPECT_TRUE(timer.IsActive());  // the tween phase no longer runs the main manager
    EXPECT_EQ(particles->time(), particleTime);
    EXPECT_EQ(std::count(g_log.begin(), g_log.end(), "tween complete"), 0);
    timer.Kill();
}

TEST(EngineSystemTable, InstallOptionsSizeTheMainTweenPool) {
    ResetPointerState();
    AppConfig config;
    config.headless = true;
    App app(config);
    EngineSystemsOptions options;
    options.tweens.capacity = 3000;
    InstallEngineSystems(app, options);
    EXPECT_GE(TweenManager::Instance().capacity(), 3000);
    LogCapture log;
    const int before = TweenManager::Instance().activeCount();
    for (int i = before; i < 3000; ++i) TweenManager::Instance().DelayedCall(1.0f, nullptr);
    EXPECT_EQ(log.Count("pool grew"), 0);
    TweenManager::Instance().KillAll();
    UninstallEngineSystems(app);
}

}  // namespace
}  // namespace eng
