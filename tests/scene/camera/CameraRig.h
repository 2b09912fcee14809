#pragma once
// A headless app on a 1080 x 1920 screen with the engine's systems and a world camera rig as a
// world template lays it out: "World/CameraView/Root/Camera" (the camera 10 up and 10 back,
// pitched 45 degrees down) with "CameraView/min" at (-5, 0, -3) and "CameraView/max" at
// (5, 0, 7), bound to CameraViewMgr. A frame system in the update phase drives the camera each
// frame, as the start-up behaviour does. So one screen pixel pans 10 / 1080 world units: a
// 108-pixel drag pans 1 unit and a 216-pixel drag 2 units.
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "engine/camera/Camera.h"
#include "engine/camera/Screen.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/core/Transform.h"
#include "engine/input/Input.h"
#include "engine/input/PointerSystem.h"
#include "engine/input/ScriptedInput.h"
#include "engine/physics/ColliderPicker.h"
#include "engine/platform/App.h"
#include "engine/platform/EngineSystems.h"
#include "engine/platform/PlatformEvents.h"
#include "engine/platform/headless/HeadlessPlatform.h"
#include "engine/tween/TweenManager.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/GraphicRaycaster.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "scene/CameraViewMgr.h"

namespace cameratest {

using eng::Vector2;
using eng::Vector3;

inline constexpr float kFov = 33.0f;  // every new world's field of view
inline const Vector3 kMin{-5, 0, -3};
inline const Vector3 kMax{5, 0, 7};
// Frames of 1/60 s that cover a zoom step (0.25 s) or a glide (0.5 s), with one frame to spare.
inline constexpr int kZoomFrames = 16;
inline constexpr int kGlideFrames = 31;

// Drives the camera in the update phase.
struct CameraDriver final : eng::FrameSystem {
    void RunPhase(eng::FramePhase) override {
        if (CameraViewMgr* cam = CameraViewMgr::Instance()) cam->OnUpdate();
    }
};

class CameraRig : public ::testing::Test {
protected:
    void SetUp() override {
        eng::Input::Reset();
        eng::EventSystem::Instance().Reset();
        eng::ColliderPicker::Instance().Reset();
        eng::AppConfig config;
        config.headless = true;
        config.seed = 1;
        auto platform = std::make_unique<eng::HeadlessPlatform>(Vector2{1080, 1920});
        headless = platform.get();
        app = std::make_unique<eng::App>(config, std::move(platform));
        eng::InstallEngineSystems(*app);
        app->AddSystem(eng::FramePhase::Update, &driver);
        eng::Screen::SetSize(1080, 1920);
        BuildRig();
        mgr = CameraViewMgr::Instance();
        ASSERT_NE(mgr, nullptr);
        Bind();
    }
    void TearDown() override {
        eng::PointerSystem::Instance().SetScript(nullptr);
        eng::Tweens().KillAll();
        app->RemoveSystem(&driver);
        eng::UninstallEngineSystems(*app);
        app.reset();
        eng::Input::Reset();
        eng::EventSystem::Instance().Reset();
    }

    void BuildRig() {
        eng::Scene& scene = app->scene();
        world = scene.CreateGameObject("World");
        eng::GameObject* view = scene.CreateGameObject("CameraView", world->transform());
        root = scene.CreateGameObject("Root", view->transform())->transform();
        eng::GameObject* camGo = scene.CreateGameObject("Camera", root);
        camGo->transform()->SetLocalPosition({0, 10, -10});
        camGo->transform()->SetLocalEulerAngles({45, 0, 0});
        camera = camGo->AddComponent<eng::Camera>();
        camera->isMainCamera = true;
        camera->fieldOfView = 60;  // the template's own value; binding sets 33
        scene.CreateGameObject("min", view->transform())->transform()->SetLocalPosition(kMin);
        scene.CreateGameObject("max", view->transform())->transform()->SetLocalPosition(kMax);
    }
    // What the world view does when it sets the world up.
    void Bind() {
        eng::Transform* rigRoot = world->transform()->Find("CameraView/Root");
        auto* cam = world->transform()
                        ->Find("CameraView/Root/Camera")
                        ->gameObject()
                        ->GetComponent<eng::Camera>();
        mgr->SetCamera(rigRoot, cam, world->transform()->Find("CameraView/min")->localPosition(),
                       world->transform()->Find("CameraView/max")->localPosition());
    }

    // An interface bar over the bottom 300 pixels of the screen (an overlay canvas with a hit
    // tester; overlay units are pixels, centred on the screen).
    void AddInterfaceBar() {
        eng::Scene& scene = app->scene();
        eng::GameObject* canvasGo =
            scene.CreateGameObject("Canvas", std::make_unique<eng::RectTransform>());
        canvasGo->AddComponent<eng::Canvas>();
        canvasGo->AddComponent<eng::GraphicRaycaster>();
        eng::GameObject* bar = scene.CreateGameObject("Bar", std::make_unique<eng::RectTransform>(),
                                                      canvasGo->transform());
        auto* rt = bar->transform()->As<eng::RectTransform>();
        rt->SetSizeDelta({1080, 300});
        rt->SetAnchoredPosition({0, -810});
        bar->AddComponent<eng::Image>();
    }

    void Frames(int n) {
        for (int i = 0; i < n; ++i) app->Frame();
    }
    // Plays `script` to its end, calling `each` after every frame.
    template <class F>
    void Play(eng::ScriptedInput& script, F&& each) {
        eng::PointerSystem::Instance().SetScript(&script);
        while (!script.done()) {
            app->Frame();
            each();
        }
        eng::PointerSystem::Instance().SetScript(nullptr);
    }
    void Play(eng::ScriptedInput& script) {
        Play(script, [] {});
    }
    // One frame with the wheel turned by `notches` (positive away from the user).
    void Wheel(float notches) {
        eng::PlatformEvent e;
        e.type = eng::PlatformEventType::Wheel;
        e.wheel = notches;
        headless->Enqueue(e);
        app->Frame();
    }
    void MoveMouse(Vector2 p) {
        eng::PlatformEvent e;
        e.type = eng::PlatformEventType::MouseMove;
        e.x = p.x;
        e.y = p.y;
        headless->Enqueue(e);
        app->Frame();
    }

    Vector3 RootPos() const { return root->localPosition(); }

    std::unique_ptr<eng::App> app;
    eng::HeadlessPlatform* headless = nullptr;
    CameraDriver driver;
    eng::GameObject* world = nullptr;
    eng::Transform* root = nullptr;
    eng::Camera* camera = nullptr;
    CameraViewMgr* mgr = nullptr;
};

inline void ExpectPos(const Vector3& actual, const Vector3& expected, float tol = 1e-4f) {
    EXPECT_NEAR(actual.x, expected.x, tol);
    EXPECT_NEAR(actual.y, expected.y, tol);
    EXPECT_NEAR(actual.z, expected.z, tol);
}

}  // namespace cameratest
