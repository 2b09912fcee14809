/*
 * FullFrame builds the world and owns the App; each call to its Frame() rewinds the drag script if
 * needed, stamps the timer and runs one App frame. Within that frame GameSide::Update feeds
 * tweens, animators, agents, trails and the coin label, HeadlessDrawing builds the draw lists in
 * the render phase, and PhaseTimer closes each phase. The input, event, picker, pointer and
 * navigation state is global, so only one FullFrame should exist at a time. The constructor and
 * destructor set that state up and clear it in a fixed order.
 */
#pragma once
// A whole game frame's worth of engine work through the real App, headless, for the frame
// benchmark and the frame allocation test: every engine system installed in its phase,
// 300 tweens (looping moves, scales, rotations, paths and values, plus pop-in sequences made
// every frame), 60 animators with events and transitions, 40 agents walking between the
// stations of a 30 x 30 floor, 20 particle systems and 5 trails, and a 200-element camera-
// space interface (coin bar, button bar, a scroll list of rows with icon, title, cost and buy
// button) dragged back and forth by a gesture script through the input phase. The render
// phase builds every draw list (scene, effects, interface) into a NullRenderer.
//
// A PhaseTimer at the end of every phase adds up the wall time of each phase, so a caller
// can report the cost per system.
#include <chrono>
#include <cstdio>
#include <memory>
#include <vector>

#include "engine/anim/AnimationSystem.h"
#include "engine/anim/Animator.h"
#include "engine/anim/ParticleSystem.h"
#include "engine/anim/TrailRenderer.h"
#include "engine/camera/Camera.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/input/Input.h"
#include "engine/input/PointerSystem.h"
#include "engine/input/ScriptedInput.h"
#include "engine/nav/NavMesh.h"
#include "engine/nav/NavMeshAgent.h"
#include "engine/nav/NavMeshBuildInput.h"
#include "engine/physics/ColliderPicker.h"
#include "engine/platform/App.h"
#include "engine/platform/EngineSystems.h"
#include "engine/platform/headless/HeadlessPlatform.h"
#include "engine/render/EffectDrawSource.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/NullRenderer.h"
#include "engine/render/SceneDrawSource.h"
#include "engine/render/UiDrawSource.h"
#include "engine/tween/TweenManager.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/ContentSizeFitter.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/GraphicRaycaster.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectMask2D.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Text.h"
#include "engine/ui/VerticalLayoutGroup.h"
#include "tests/engine/anim/MotionScene.h"
#include "tests/support/InterfaceScreen.h"

namespace fullframe {

using namespace eng;

// Adds up the time each phase of the frame takes (from the end of the previous phase).
class PhaseTimer final : public FrameSystem {
public:
    using Clock = std::chrono::steady_clock;
    // Relies on the phases being numbered from 0 with Count last. It sizes the array and bounds
    // the loop that registers the timer.
    static constexpr int kPhases = static_cast<int>(FramePhase::Count);

    // Must be called just before the App's frame, or the time spent between frames is charged to
    // the first phase.
    void BeginFrame() { last_ = Clock::now(); }
    // Charges everything since the previous stamp to this phase, so the timer has to run last in
    // it. With stamps at 0, 300 and 500 ns, the first phase gets 300 and the second 200.
    void RunPhase(FramePhase phase) override {
        const Clock::time_point now = Clock::now();
        nanos[static_cast<int>(phase)] +=
            std::chrono::duration_cast<std::chrono::nanoseconds>(now - last_).count();
        last_ = now;
    }
    // Clears only the totals; the starting stamp is renewed by the next BeginFrame().
    void Reset() {
        for (long long& n : nanos) n = 0;
    }
    // Sums over all frames since the last Reset(), so divide by the number of frames for an
    // average.
    long long nanos[kPhases] = {};

private:
    Clock::time_point last_;
};

// What the game's behaviours do each frame: pop-in sequences, animator parameters, agents
// sent to the next station when they arrive, trails following moving objects, a changing
// coin label.
class GameSide final : public Behaviour {
    ENG_OBJECT(GameSide, Behaviour)
public:
    // Must not be empty once Update runs, because the index is taken modulo its size.
    std::vector<Transform*> popTargets;
    std::vector<Animator*> animators;
    std::vector<NavMeshAgent*> agents;
    // Runs parallel to agents: entry i is the leg that agent i is on, so both lists must grow
    // together.
    std::vector<int> legs;
    std::vector<TrailRenderer*> trails;
    // Update uses coin without a null check and binds the counter into every pop-in, so both are
    // set before the first frame.
    Text* coin = nullptr;
    motion::EventCounter* counter = nullptr;

    // Even and odd legs are mirror images through the origin, so each new leg sends the agent
    // across the floor. Agent 0 goes between (13, 0, 13.5) and (-13, 0, -13.5); agent 39 between
    // (-10.4, 0, 1.8) and its mirror. All of them stay within the floor's 15 units either side of
    // the centre.
    static Vector3 Station(int agent, int leg) {
        const float side = (leg % 2 == 0) ? 1.0f : -1.0f;
        return {side * (13.0f - 0.6f * static_cast<float>(agent % 40)), 0.0f,
                side * (13.5f - 0.3f * static_cast<float>(agent))};
    }

protected:
    void Update() override {
        ++frame_;
        TweenManager& tweens = TweenManager::Instance();
        for (int i = 0; i < 2; ++i) {
            // Two neighbouring targets per frame. With eight targets, frame 1 takes 3 and 4, frame
            // 2 takes 6 and 7, frame 3 takes 1 and 2; since 3 and 8 share no factor, every target
            // comes up twice in eight frames.
            Transform* t = popTargets[static_cast<size_t>((frame_ * 3 + i) %
                                                          static_cast<int>(popTargets.size()))];
            // Has to come before the new tweens are made, or it would end those too.
            tweens.KillTweensOf(t);
            t->SetLocalScale(Vector3(0.0f));
            // Grows from zero to 1.1 in 0.25 s and settles at 1.0 in another 0.1 s. On completion
            // it calls the counter on the World object, whose total completedPopIns() reports.
            Sequence s = tweens.NewSequence();
            s.Append(tweens.Scale(t, 1.1f, 0.25f).SetEase(Ease::Linear))
                .Append(tweens.Scale(t, 1.0f, 0.1f).SetEase(Ease::Linear))
                .OnComplete(Delegate<void()>(counter, &motion::EventCounter::Done));
        }
        for (size_t i = 0; i < animators.size(); ++i) {
            Animator* a = animators[i];
            // The offset of 7 frames per animator spreads the changes out: animator 0 first
            // toggles "Walk" at frame 90, animator 1 at frame 83. Without it all sixty would start
            // a transition in the same frame.
            const int phase = frame_ + static_cast<int>(i) * 7;
            if (phase % 90 == 0) a->SetBool("Walk", !a->GetBool("Walk"));
            if (phase % 130 == 0) a->SetTrigger("Cut");
            a->SetFloat("WalkSpeed", 1.0f + static_cast<float>(i % 3) * 0.5f);
        }
        for (size_t i = 0; i < agents.size(); ++i) {
            NavMeshAgent* a = agents[i];
            // The leg is advanced before the station is looked up, so an agent arriving at leg 0's
            // station is sent to leg 1's.
            if (a->remainingDistance() <= 0.05f)
                a->SetDestination(Station(static_cast<int>(i), ++legs[i]));
        }
        for (size_t i = 0; i < trails.size(); ++i) {
            // Each trail runs one radian ahead of the one before it on the same ellipse, 3 wide
            // and 1 high from its centre. A step of 0.05 radians moves it roughly 0.05 to 0.15
            // units per frame.
            const float f = static_cast<float>(frame_) * 0.05f + static_cast<float>(i);
            trails[i]->transform()->SetPosition({std::cos(f) * 3, 1.0f + std::sin(f), 0});
        }
        // The text differs from the previous frame's each time, so the label always has new quads
        // to write: frame 1 gives "1.01K", frame 250 gives "3.50K". The longest result, "900.99K",
        // fits the buffer easily, and the member buffer means no string is built here.
        std::snprintf(buf_, sizeof buf_, "%d.%02dK", 1 + (frame_ / 100) % 900, frame_ % 100);
        coin->SetText(buf_);
    }

private:
    // Incremented at the start of Update, so the first frame works with 1.
    int frame_ = 0;
    char buf_[32] = {};
};

// The render phase without a GPU: every draw list is built and handed to a NullRenderer.
class HeadlessDrawing final : public FrameSystem {
public:
    // The draw sources are wired to each other here: effects_ uses the texture store of ui_, and
    // ui_ gets effects_ only in the body, once that member has been constructed.
    HeadlessDrawing() : scene_(renderer_), ui_(renderer_, nullptr), effects_(&ui_.textures()) {
        ui_.SetEffects(&effects_);
    }
    // The phase is ignored because this system is registered for Render only. The three
    // submissions must stay between BeginFrame and EndFrame.
    void RunPhase(FramePhase) override {
        const Viewport vp{1080, 1920};
        renderer_.BeginFrame(vp);
        scene_.Submit(renderer_, vp);
        effects_.Submit(renderer_, vp);
        const auto uiStart = std::chrono::steady_clock::now();
        ui_.Submit(renderer_, vp);
        uiNanos += std::chrono::duration_cast<std::chrono::nanoseconds>(
                       std::chrono::steady_clock::now() - uiStart)
                       .count();
        renderer_.EndFrame();
    }
    const UiDrawSource& ui() const { return ui_; }
    // Time spent in the interface's draw source (part of the render phase).
    long long uiNanos = 0;
    const EffectDrawSource& effects() const { return effects_; }

private:
    // Members are constructed in the order of declaration, so renderer_ has to precede the sources
    // that receive it, and ui_ has to precede effects_, which is given its textures.
    NullRenderer renderer_;
    SceneDrawSource scene_;
    UiDrawSource ui_;
    EffectDrawSource effects_;
};

// Owns the App, the navigation mesh, the script and the two extra systems, and keeps plain
// pointers to scene objects that are valid only while the App lives.
class FullFrame {
public:
    static constexpr int kTweens = 300;
    static constexpr int kAnimators = 60;
    static constexpr int kAgents = 40;
    static constexpr int kParticleSystems = 20;
    static constexpr int kTrails = 5;

    // `dragList`: a gesture script keeps dragging the interface's scroll list; without it the
    // interface only sees its coin label change, as on a screen nobody touches.
    explicit FullFrame(bool dragList = true) : dragList_(dragList) {
        // Clears global state left by an earlier test before the App and its systems start using
        // it.
        Input::Reset();
        EventSystem::Instance().Reset();
        ColliderPicker::Instance().Reset();
        AppConfig config;
        config.headless = true;
        config.seed = 7;
        app_ =
            std::make_unique<App>(config, std::make_unique<HeadlessPlatform>(Vector2{1080, 1920}));
        InstallEngineSystems(*app_);
        Scene& scene = app_->scene();

        NavMeshBuildInput floor;
        // The box is 0.2 thick and centred at y = -0.1, which puts its top at y = 0, the height of
        // the stations.
        floor.AddWalkableBox({0.0f, -0.1f, 0.0f}, {30.0f, 0.2f, 30.0f});
        // Lays out five columns (i % 5) and four rows (i / 5), with 6 units between columns and 7
        // between rows. For example i = 7 is column 2, row 1, at x = 0, z = -3.5.
        for (int i = 0; i < 20; ++i)
            floor.AddObstacle({-12.0f + 6.0f * static_cast<float>(i % 5), 0.5f,
                               -10.5f + 7.0f * static_cast<float>(i / 5)},
                              {2.0f, 1.0f, 1.5f});
        // The mesh is built and made current before Agents() gives out the first destinations.
        mesh_.Build(floor);
        NavMesh::SetInstance(&mesh_);

        GameObject* worldCam = scene.CreateGameObject("Main Camera");
        worldCam->transform()->SetPosition({0, 20, -16});
        worldCam->transform()->SetEulerAngles({50, 0, 0});
        worldCam->AddComponent<Camera>()->isMainCamera = true;

        GameObject* root = scene.CreateGameObject("World");
        // Motion, Agents and Interface all store into side_, so it has to exist before they are
        // called.
        side_ = root->AddComponent<GameSide>();
        side_->counter = root->AddComponent<motion::EventCounter>();
        Motion(scene, root);
        Agents(scene, root);
        Interface(scene);

        // The list is dragged back and forth, two seconds each way, for as long as it runs.
        script_.Drag({540, 700}, {540, 1300}, 120, PointerKind::Finger, 2);
        // Ends where the first drag began, so rewinding the script continues the movement without
        // a jump. Each drag covers 600 pixels in 120 steps, 5 pixels a step.
        script_.Drag({540, 1300}, {540, 700}, 120, PointerKind::Finger, 2);
        if (dragList_) PointerSystem::Instance().SetScript(&script_);

        // Added after the engine systems, and the timer after both, so that the timer's stamp also
        // covers the drawing in the render phase.
        app_->AddSystem(FramePhase::Render, &drawing_);
        for (int p = 0; p < PhaseTimer::kPhases; ++p)
            app_->AddSystem(static_cast<FramePhase>(p), &timer_);
    }
    // Takes the script and the two extra systems away from the App before shutting it down. The
    // App is reset explicitly because members are destroyed in reverse order of declaration: left
    // to that, the timer, drawing, script and mesh would be gone before it. The mesh stops being
    // current only after the App has gone, and the global input state is cleared last.
    ~FullFrame() {
        PointerSystem::Instance().SetScript(nullptr);
        app_->RemoveSystem(&timer_);
        app_->RemoveSystem(&drawing_);
        UninstallEngineSystems(*app_);
        app_.reset();
        NavMesh::SetInstance(nullptr);
        Input::Reset();
        EventSystem::Instance().Reset();
    }

    void Frame() {
        // Rewinding before the frame means a dragging world never runs a frame on a finished
        // script.
        if (dragList_ && script_.done()) script_.Rewind();
        timer_.BeginFrame();
        app_->Frame();
    }

    PhaseTimer& timer() { return timer_; }
    HeadlessDrawing& drawing() { return drawing_; }
    App& app() { return *app_; }
    int interfaceElements() const { return interfaceElements_; }
    const HeadlessDrawing& drawing() const { return drawing_; }
    ScrollRect* scroll() const { return scroll_; }
    const std::vector<NavMeshAgent*>& agents() const { return side_->agents; }
    int completedPopIns() const { return side_->counter->done; }

private:
    void Motion(Scene& scene, GameObject* root) {
        TweenManager& tweens = TweenManager::Instance();
        for (int i = 0; i < kTweens; ++i) {
            Transform* t = scene.CreateGameObject("t", root->transform())->transform();
            const float f = static_cast<float>(i);
            // Spreads the 300 tweens evenly, 60 of each kind. The moves last from 1 s to 3.95 s,
            // so their turning points do not all fall in the same frame.
            switch (i % 5) {
                case 0:
                    tweens.Move(t, {f * 0.01f, 1, 0}, 1.0f + 0.01f * f)
                        .SetLoops(-1, LoopType::Yoyo);
                    break;
                case 1:
                    tweens.Scale(t, 1.2f, 0.5f)
                        .SetLoops(-1, LoopType::Yoyo)
                        .SetEase(Ease::InOutSine);
                    break;
                case 2:
                    tweens.Rotate(t, Vector3(0, 180, 0), 2.0f).SetLoops(-1);
                    break;
                case 3: {
                    const Vector3 pts[] = {{1, 0, 0}, {2, 0, 3}, {0, 0, 5}, {-2, 0, 2}};
                    tweens.Path(t, pts, 4.0f, PathType::CatmullRom)
                        .SetLoops(-1, LoopType::Yoyo)
                        .SetLookAhead(0.01f);
                    break;
                }
                default:
                    // All 60 value tweens write to the same float, which is a member because they
                    // keep its address for as long as they loop.
                    tweens.FloatField(t, &sink_, 1.0f, 0.7f).SetLoops(-1, LoopType::Yoyo);
                    break;
            }
        }
        for (int i = 0; i < 8; ++i)
            side_->popTargets.push_back(
                scene.CreateGameObject("pop", root->transform())->transform());
        // Parsed once and shared by all the animators.
        controller_ = AnimatorController::Parse(motion::kController, "frame");
        for (int i = 0; i < kAnimators; ++i) {
            GameObject* w = scene.CreateGameObject("worker", root->transform());
            Transform* body = scene.CreateGameObject("body", w->transform())->transform();
            scene.CreateGameObject("armL", body);
            scene.CreateGameObject("armR", body);
            scene.CreateGameObject("knife", body);
            // Each worker has a counter of its own, apart from the one on the World object that
            // counts pop-ins.
            w->AddComponent<motion::EventCounter>();
            auto* a = w->AddComponent<Animator>();
            a->SetController(controller_);
            side_->animators.push_back(a);
        }
        for (int i = 0; i < kParticleSystems; ++i) {
            GameObject* go = scene.CreateGameObject("fx", root->transform());
            go->transform()->SetPosition({-10.0f + i, 1.0f, 0.0f});
            auto* ps = go->AddComponent<ParticleSystem>();
            ps->maxParticles = 64;
            // At the longest lifetime of 1.5 s this keeps at most about 45 particles alive, and
            // the burst adds 10, so the limit of 64 is not reached.
            ps->rateOverTime = 30.0f;
            ps->startLifetime = {0.5f, 1.5f};
            ps->startSpeed = {0.5f, 2.0f};
            ps->startSize = {0.2f, 0.4f};
            ps->gravityModifier = 0.2f;
            // Shape alternates by two and simulation space by three, so every pairing occurs: 0 is
            // a cone in world space, 1 a sphere in local space, 3 a sphere in world space.
            // Blending follows the shape, with the cones additive.
            ps->shape = i % 2 ? ParticleShape::Sphere : ParticleShape::Cone;
            ps->simulationSpace = i % 3 ? SimulationSpace::Local : SimulationSpace::World;
            ps->burstTimes = {0.0f};
            ps->burstCounts = {10};
            ps->duration = 2.0f;
            ps->additive = i % 2 == 0;
            // Gives each system its own sequence, the same on every run.
            ps->seed = i + 1;
        }
        for (int i = 0; i < kTrails; ++i) {
            auto* tr =
                scene.CreateGameObject("coin", root->transform())->AddComponent<TrailRenderer>();
            // At 60 frames a second, half a second of trail is 30 points if each frame adds one,
            // just under this limit.
            tr->maxPoints = 32;
            tr->time = 0.5f;
            tr->minVertexDistance = 0.05f;
            side_->trails.push_back(tr);
        }
    }

    void Agents(Scene& scene, GameObject* root) {
        for (int i = 0; i < kAgents; ++i) {
            GameObject* go = scene.CreateGameObject("Customer", root->transform());
            // Starts at the station of leg 1 and heads for that of leg 0, matching the 0 stored in
            // legs, so the first arrival sends the agent back to where it began.
            go->transform()->SetPosition(GameSide::Station(i, 1));
            go->AddComponent<MeshRenderer>()->SetMesh("capsule");
            auto* a = go->AddComponent<NavMeshAgent>();
            a->speed = 1.25f;
            a->SetDestination(GameSide::Station(i, 0));
            side_->agents.push_back(a);
            side_->legs.push_back(0);
        }
    }

    void Interface(Scene& scene) {
        GameObject* camGo = scene.CreateGameObject("UICamera");
        Camera* cam = camGo->AddComponent<Camera>();
        cam->orthographic = true;
        cam->orthographicSize = 5;
        cam->depth = 1;
        // The canvas object is created with a RectTransform from the start instead of having a
        // plain Transform replaced later.
        GameObject* canvasGo = scene.CreateGameObject("Canvas", std::make_unique<RectTransform>());
        auto* canvas = canvasGo->AddComponent<Canvas>();
        canvas->renderMode = RenderMode::ScreenSpaceCamera;
        canvas->worldCamera = cam;
        canvasGo->AddComponent<CanvasScaler>();
        canvasGo->AddComponent<GraphicRaycaster>();
        // Taken after the camera and canvas exist, so the difference counts only the objects that
        // InterfaceScreen adds.
        const int before = scene.objectCount();
        // This helper is local and gone when the function returns; only the pointers to the label
        // and the scroll list are kept.
        gg::test::InterfaceScreen screen(scene, canvasGo);
        side_->coin = screen.coin;
        scroll_ = screen.scroll;
        interfaceElements_ = scene.objectCount() - before;
    }
    std::unique_ptr<App> app_;
    NavMesh mesh_;
    std::shared_ptr<const AnimatorController> controller_;
    GameSide* side_ = nullptr;
    ScrollRect* scroll_ = nullptr;
    bool dragList_ = true;
    ScriptedInput script_;
    HeadlessDrawing drawing_;
    PhaseTimer timer_;
    int interfaceElements_ = 0;
    float sink_ = 0.0f;
};

}  // namespace fullframe
