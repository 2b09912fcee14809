/*
 * Claims the single interface root when it wakes, looks up the four layer canvases among its
 * children, and then serves them by window type. SortWindow goes through LayerCanvas, so a canvas
 * that Awake did not find makes it leave the window under its present parent. Update reads the
 * frame's platform events and passes the back events on to the window manager.
 */
#include "ui/UIRootTwoD.h"

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/log/Log.h"
#include "engine/platform/App.h"
#include "engine/platform/PlatformEvents.h"
#include "ui/WindowMgr.h"

void UIRootTwoD::Awake() {
    // A second root leaves before the lookups below, so instance_ still names the first.
    if (UIRootTwoD* other = instance_.Get(); other && other != this) {
        eng::Log::Info(" UIRoot2D Already Awaked !!! ");
        eng::Destroy(gameObject());
        return;
    }
    instance_ = this;
    normalCanvas = transform()->Find("NormalPanel");
    modalCanvas = transform()->Find("ModalPanel");
    tipCanvas = transform()->Find("TipsPanel");
    systemCanvas = transform()->Find("SystemPanel");
    if (!normalCanvas || !modalCanvas || !tipCanvas || !systemCanvas)
        eng::Log::Errorf(
            "UIRootTwoD '{}' lacks a layer canvas: windows of that layer stay unparented", name());
}

eng::Transform* UIRootTwoD::LayerCanvas(WindowType winType) const {
    switch (winType) {
        case WindowType::Normal:
            return normalCanvas;
        case WindowType::Modal:
            return modalCanvas;
        case WindowType::Tips:
            return tipCanvas;
        case WindowType::System:
            return systemCanvas;
    }
    return nullptr;
}

void UIRootTwoD::SortWindow(eng::Transform* winTransform, WindowType winType) {
    eng::Transform* canvas = LayerCanvas(winType);
    if (winTransform && canvas) winTransform->SetParent(canvas, false);
}

void UIRootTwoD::Update() {
    eng::App* app = eng::App::Instance();
    if (!app) return;
    // Two back events in one frame make two calls, so they can close two windows.
    for (const eng::PlatformEvent& e : app->events().events())
        if (e.type == eng::PlatformEventType::Back) WindowMgr::Instance().CloseByBack();
}
