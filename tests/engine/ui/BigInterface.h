#pragma once
// A screen of about 200 interface elements as the game's main screen and upgrade window make
// them (a coin bar with a changing label, a button bar, and a scroll list of rows with icon,
// title, cost label and buy button), with a script that keeps dragging the list. Shared by
// the interface benchmark and the allocation test. One Frame() is what a game frame does for
// the interface: input, hit testing and dispatch, the toolkit's tick, a coin label change and
// the draw list.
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

namespace uibench {

using namespace eng;

class BigInterface {
public:
    static constexpr int kRows = 37;  // 5 elements each, plus the bars: 200 elements

    BigInterface() {
        Screen::SetSize(1080, 1920);
        Input::Reset();
        EventSystem::current().Reset();
        ColliderPicker::current().Reset();
        Scene::SetActive(&scene_);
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

        GameObject* coinBar = Rect("bgCoin", root_, {0, 860}, {600, 120});
        coinBar->AddComponent<Image>();
        coin_ = Label(coinBar, "txtCoin", {0, 0}, {400, 100});
        GameObject* bottom = Rect("Bottom", root_, {0, -860}, {1080, 200});
        bottom->AddComponent<Image>();
        for (int i = 0; i < 3; ++i) {
            GameObject* b = Rect("btn", bottom, {-360.0f + i * 360, 0}, {300, 160});
            b->AddComponent<Image>();
            b->AddComponent<Button>();
            Label(b, "txt", {0, 0}, {280, 60});
            Rect("imgTip", b, {130, 60}, {40, 40})->AddComponent<Image>();
        }

        GameObject* window = Rect("Win_Upgrade", root_, {0, 0}, {1000, 1400});
        window->AddComponent<CanvasGroup>();
        window->AddComponent<Image>()->type = ImageType::Sliced;
        GameObject* scrollGo = Rect("Scroll", window, {0, -50}, {900, 1200});
        scrollGo->AddComponent<Image>();
        scrollGo->AddComponent<RectMask2D>();
        auto* scroll = scrollGo->AddComponent<ScrollRect>();
        GameObject* content = Rect("List", scrollGo, {0, 0}, {0, 0});
        auto* crt = content->transform()->As<RectTransform>();
        crt->SetAnchors({0, 1}, {1, 1});
        crt->SetPivot({0.5f, 1});
        crt->SetAnchoredPosition({0, 0});
        auto* layout = content->AddComponent<VerticalLayoutGroup>();
        layout->spacing = 12;
        layout->controlChildWidth = true;
        layout->childForceExpandWidth = true;
        content->AddComponent<ContentSizeFitter>()->verticalFit = FitMode::PreferredSize;
        scroll->content = crt;
        for (int i = 0; i < kRows; ++i) {
            GameObject* row = Rect("bgList", content, {0, 0}, {900, 180});
            row->AddComponent<Image>()->type = ImageType::Sliced;
            Rect("icon", row, {-360, 0}, {140, 140})->AddComponent<Image>();
            Label(row, "listTitle", {-40, 40}, {420, 60})->SetText("Faster grills");
            GameObject* buy = Rect("btnUpgrade", row, {300, 0}, {240, 120});
            buy->AddComponent<Image>()->type = ImageType::Filled;
            buy->AddComponent<Button>();
            Label(buy, "txtCoin", {0, 0}, {220, 80})->SetText("12.5K");
        }
        // Back and forth over the list, two seconds each way, for as long as it runs.
        script_.Drag({540, 700}, {540, 1300}, 120, PointerKind::Finger, 2);
        script_.Drag({540, 1300}, {540, 700}, 120, PointerKind::Finger, 2);
        events_.reserve(16);
        list_.quads.reserve(1024);
    }
    ~BigInterface() {
        Scene::SetActive(nullptr);
        Input::Reset();
        EventSystem::current().Reset();
    }

    int elementCount() const { return scene_.objectCount() - 1; }  // less the camera

    void Frame() {
        events_.clear();
        if (script_.done()) script_.Rewind();
        script_.NextFrame(events_);
        Input::BeginFrame(events_);
        EventSystem::current().Process();
        ColliderPicker::current().Process();
        UiSystem::Tick(1.0f / 60.0f);
        // The coin balance changes every frame, as it does while customers pay.
        std::snprintf(buf_, sizeof buf_, "%d.%02dK", 1 + (frame_ / 100) % 900, frame_ % 100);
        coin_->SetText(buf_);
        ++frame_;
        UiSystem::BuildDrawList(list_, nullptr);
    }
    const UiDrawList& list() const { return list_; }

private:
    GameObject* Rect(const char* name, GameObject* parent, Vector2 pos, Vector2 size) {
        GameObject* go = scene_.CreateGameObject(name, std::make_unique<RectTransform>(),
                                                 parent->transform());
        auto* rt = go->transform()->As<RectTransform>();
        rt->SetSizeDelta(size);
        rt->SetAnchoredPosition(pos);
        return go;
    }
    Text* Label(GameObject* parent, const char* name, Vector2 pos, Vector2 size) {
        auto* t = Rect(name, parent, pos, size)->AddComponent<Text>();
        t->fontSize = 40;
        t->alignment = TextAnchor::MiddleCenter;
        t->SetRaycastTarget(false);
        return t;
    }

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
