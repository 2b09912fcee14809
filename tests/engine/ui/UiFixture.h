#pragma once
// A small interface world for tests: a 1080 x 1920 screen, the interface camera (orthographic,
// size 5, at the origin looking along +z) and a camera-space root canvas at distance 100 with
// a 1080 x 1920 reference scaler and a hit tester. At that size one canvas unit is one screen
// pixel and the canvas centre is the screen centre, so a point (x, y) in canvas units is the
// screen point (540 + x, 960 + y). Frame() runs one frame of the pointer phase and the
// toolkit's tick with the given input events (interface first, then colliders).
#include <gtest/gtest.h>

#include <span>
#include <string_view>
#include <vector>

#include "engine/camera/Camera.h"
#include "engine/camera/Screen.h"
#include "engine/core/Scene.h"
#include "engine/input/Input.h"
#include "engine/input/ScriptedInput.h"
#include "engine/log/Log.h"
#include "engine/physics/ColliderPicker.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/GraphicRaycaster.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectMask2D.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiSystem.h"

namespace uitest {

using namespace eng;

class UiFixture : public ::testing::Test {
protected:
    void SetUp() override {
        Screen::SetSize(1080, 1920);
        Input::Reset();
        EventSystem::Instance().Reset();
        ColliderPicker::Instance().Reset();
        Scene::SetInstance(&scene);
        GameObject* camGo = scene.CreateGameObject("UICamera");
        uiCamera = camGo->AddComponent<Camera>();
        uiCamera->orthographic = true;
        uiCamera->orthographicSize = 5.0f;
        uiCamera->nearClipPlane = 0.3f;
        uiCamera->farClipPlane = 1000.0f;
        uiCamera->depth = 10;
        canvasGo = MakeCanvas("Canvas", RenderMode::ScreenSpaceCamera, uiCamera);
        canvas = canvasGo->GetComponent<Canvas>();
        UiSystem::UpdateCanvases();
    }
    void TearDown() override {
        Input::Reset();
        EventSystem::Instance().Reset();
        Scene::SetInstance(nullptr);
    }

    GameObject* MakeCanvas(std::string_view name, RenderMode mode, Camera* cam = nullptr) {
        GameObject* go = scene.CreateGameObject(name, std::make_unique<RectTransform>());
        auto* c = go->AddComponent<Canvas>();
        c->renderMode = mode;
        c->worldCamera = cam;
        c->planeDistance = 100.0f;
        go->AddComponent<CanvasScaler>();
        go->AddComponent<GraphicRaycaster>();
        return go;
    }

    // A rectangle object under `parent` (the root canvas by default), centred anchors.
    GameObject* MakeRect(std::string_view name, Vector2 pos, Vector2 size,
                         GameObject* parent = nullptr) {
        GameObject* go = scene.CreateGameObject(name, std::make_unique<RectTransform>(),
                                                (parent ? parent : canvasGo)->transform());
        auto* rt = Rt(go);
        rt->SetSizeDelta(size);
        rt->SetAnchoredPosition(pos);
        return go;
    }
    GameObject* MakeImage(std::string_view name, Vector2 pos, Vector2 size,
                          GameObject* parent = nullptr) {
        GameObject* go = MakeRect(name, pos, size, parent);
        go->AddComponent<Image>();
        return go;
    }
    static RectTransform* Rt(GameObject* go) { return go->transform()->As<RectTransform>(); }

    // Canvas units of the root canvas -> screen pixels (see the class comment).
    static Vector2 ScreenOf(Vector2 canvasPoint) {
        return {540 + canvasPoint.x, 960 + canvasPoint.y};
    }

    void Frame(std::span<const InputEvent> events = {}) {
        Input::BeginFrame(events);
        EventSystem::Instance().Process();
        ColliderPicker::Instance().Process();
        UiSystem::Tick(1.0f / 60.0f);
    }
    void Play(ScriptedInput& script) {
        std::vector<InputEvent> events;
        while (!script.done()) {
            events.clear();
            script.NextFrame(events);
            Frame(events);
        }
    }
    void Tap(Vector2 screen) {
        ScriptedInput s;
        s.Tap(screen);
        Play(s);
    }

    Scene scene;
    Camera* uiCamera = nullptr;
    GameObject* canvasGo = nullptr;
    Canvas* canvas = nullptr;
};

}  // namespace uitest
