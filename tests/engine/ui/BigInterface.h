#pragma once
// A screen of about 200 interface elements as the game's main screen and upgrade window make
// them (a coin bar with a changing label, a button bar, and a scroll list of rows with icon,
// title, cost label and buy button), with a script that keeps dragging the list. Shared by
// the interface benchmark and the allocation test. One Frame() is what a game frame does for
// the interface: input, hit testing and dispatch, the toolkit's tick, a coin label change and
// the draw list. With a Motion other than DragAndLabel the list stays put (Label: only the
// coin label changes; Still: nothing changes, as on a screen nobody touches).
#include <cstdio>
#include <memory>
#include <vector>

#include "engine/camera/Camera.h"
#include "engine/camera/Screen.h"
#include "engine/core/Scene.h"
#include "engine/input/Input.h"
#include "engine/input/ScriptedInput.h"
#include "engine/physics/ColliderPicker.h"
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
#include "engine/ui/UiDrawList.h"
#include "engine/ui/UiSystem.h"
#include "engine/ui/VerticalLayoutGroup.h"
#include "tests/support/InterfaceScreen.h"

namespace uibench {

using namespace eng;

class BigInterface {
public:
    static constexpr int kRows = gg::test::InterfaceScreen::kRows;
    enum class Motion { DragAndLabel, Label, Still };

    explicit BigInterface(Motion motion = Motion::DragAndLabel) : motion_(motion) {
        Screen::SetSize(1080, 1920);
        Input::Reset();
        EventSystem::Instance().Reset();
        ColliderPicker::Instance().Reset();
        Scene::SetInstance(&scene_);
        GameObject* camGo = scene_.CreateGameObject("UICamera");
        Camera* cam = camGo->AddComponent<Camera>();
        cam->orthographic = true;
        cam->orthographicSize = 5;
        GameObject* canvasGo = scene_.CreateGameObject("Canvas", std::make_unique<RectTransform>());
        auto* canvas = canvasGo->AddComponent<Canvas>();
        canvas->renderMode = RenderMode::ScreenSpaceCamera;
        canvas->worldCamera = cam;
        canvasGo->AddComponent<CanvasScaler>();
        canvasGo->AddComponent<GraphicRaycaster>();
        root_ = canvasGo;
        coin_ = gg::test::InterfaceScreen(scene_, canvasGo).coin;

        // Back and forth over the list, two seconds each way, for as long as it runs.
        script_.Drag({540, 700}, {540, 1300}, 120, PointerKind::Finger, 2);
        script_.Drag({540, 1300}, {540, 700}, 120, PointerKind::Finger, 2);
        events_.reserve(16);
        list_.quads.reserve(1024);
    }
    ~BigInterface() {
        Scene::SetInstance(nullptr);
        Input::Reset();
        EventSystem::Instance().Reset();
    }

    int elementCount() const { return scene_.objectCount() - 1; }  // less the camera

    void Frame() {
        events_.clear();
        if (motion_ == Motion::DragAndLabel) {
            if (script_.done()) script_.Rewind();
            script_.NextFrame(events_);
        }
        Input::BeginFrame(events_);
        EventSystem::Instance().Process();
        ColliderPicker::Instance().Process();
        UiSystem::Tick(1.0f / 60.0f);
        // The coin balance changes every frame, as it does while customers pay.
        if (motion_ != Motion::Still) {
            std::snprintf(buf_, sizeof buf_, "%d.%02dK", 1 + (frame_ / 100) % 900, frame_ % 100);
            coin_->SetText(buf_);
        }
        ++frame_;
        UiSystem::BuildDrawList(list_, nullptr);
    }
    const UiDrawList& list() const { return list_; }

private:
    Motion motion_;
    Scene scene_;
    GameObject* root_ = nullptr;
    Text* coin_ = nullptr;
    ScriptedInput script_;
    std::vector<InputEvent> events_;
    UiDrawList list_;
    char buf_[32] = {};
    int frame_ = 0;
};

}  // namespace uibench
