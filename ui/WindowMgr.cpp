#include "ui/WindowMgr.h"

#include <algorithm>

#include "engine/anim/Animator.h"
#include "engine/anim/TrailRenderer.h"
#include "engine/core/ComponentRegistry.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/core/Transform.h"
#include "engine/log/Log.h"
#include "engine/ui/UiComponents.h"
#include "framework/LocalAssetMgr.h"
#include "ui/FingerGuideProxy.h"
#include "ui/MaskItemView.h"
#include "ui/UIRootTwoD.h"
#include "ui/WindowInfo.h"
#include "ui/ZunGraphicRaycaster.h"

void WindowMgr::Init() {}

void WindowMgr::Clear() {
    allList_.clear();
    openList_.clear();
    maskItemViewList_.clear();
    // A Tips window left in this list would keep the camera from taking touches for good.
    openTipList_.clear();
}

void WindowMgr::RegisterComponents() {
    eng::RegisterUiComponents();
    eng::ComponentRegistry::Register<WindowInfo>();
    eng::ComponentRegistry::Register<UIRootTwoD>();
    eng::ComponentRegistry::Register<ZunGraphicRaycaster>();
    // The tip's pop-up animation and the finger's trail, also where no animation system runs.
    eng::ComponentRegistry::Register<eng::Animator>();
    eng::ComponentRegistry::Register<eng::TrailRenderer>();
    eng::ComponentRegistry::Register<FingerGuideProxy>();
}

void WindowMgr::RegisterWindowClass(const eng::TypeInfo& type) {
    RegisterComponents();
    if (!eng::ComponentRegistry::Find(type.name())) eng::ComponentRegistry::Register(type);
}

UIRootTwoD* WindowMgr::EnsureRoot() {
    if (UIRootTwoD* root = UIRootTwoD::Instance()) return root;
    eng::Scene* scene = eng::Scene::Instance();
    if (!scene) return nullptr;
    RegisterComponents();
    eng::GameObject* tpl = LocalAssetMgr::Instance().Load_UIPrefab("UIRoot");
    if (!tpl) return nullptr;  // logged by the loader; windows then stay where they are made
    eng::GameObject* root = scene->Instantiate(tpl);
    if (root) root->SetName("UIRoot");
    return UIRootTwoD::Instance();
}

BaseWindow* WindowMgr::GetWindow(std::string_view name) {
    if (auto it = allList_.find(name); it != allList_.end()) return it->second.Get();
    // Without a scene (model and state tests) there is nowhere to make a window: none, and
    // no entry, so a scene made later still gets it.
    if (!eng::Scene::Instance()) return nullptr;
    BaseWindow* window = InstantiateWin(name);
    allList_.emplace(std::string(name), window);
    return window;
}

BaseWindow* WindowMgr::InstantiateWin(std::string_view winName) {
    RegisterComponents();
    EnsureRoot();
    eng::GameObject* tpl = LocalAssetMgr::Instance().Load_UI(winName);
    eng::Scene* scene = eng::Scene::Instance();
    if (!tpl || !scene) {
        eng::Log::Errorf("无法获得窗口{}资源！", winName);
        return nullptr;
    }
    eng::GameObject* go = scene->Instantiate(tpl);
    if (!go) {
        eng::Log::Errorf("无法获得窗口{}资源！", winName);
        return nullptr;
    }
    std::string goName = "Win_";
    goName.append(winName);
    go->SetName(goName);
    go->SetActive(false);
    BaseWindow* window = go->GetComponent<BaseWindow>();
    if (!window) {
        eng::Log::Errorf("预制上没有挂对应的脚本:{}", winName);
        eng::Destroy(go);
        return nullptr;
    }
    WinSetParent(window);
    return window;
}

void WindowMgr::WinSetParent(BaseWindow* window) {
    if (!window) return;
    if (UIRootTwoD* root = UIRootTwoD::Instance())
        root->SortWindow(window->transform(), window->windowInfo()->windowType);
}

void WindowMgr::OpenWindow(std::string_view winName) {
    if (!eng::Scene::Instance()) return;  // nothing to show windows in
    BaseWindow* window = GetWindow(winName);
    if (!window) {
        eng::Log::Errorf("open window fail window is null {}", winName);
        return;
    }
    if (window->hasOpen) return;
    WindowInfo* info = window->windowInfo();
    if (info->group != 0) CloseGroupWindow(info->group);
    openList_.emplace_back(winName);
    window->transform()->SetAsLastSibling();
    window->DoOpen();
    // A window may close again inside its own opening (OnOpen runs there without an
    // animation); a Tips entry left for it would block the camera for the rest of the run.
    if (info->windowType == WindowType::Tips && window->hasOpen) openTipList_.emplace_back(winName);
}

void WindowMgr::CloseWindow(std::string_view winName) {
    if (!eng::Scene::Instance()) return;
    BaseWindow* window = GetWindow(winName);
    if (!window) {
        eng::Log::Errorf("open window fail window is null {}", winName);
        return;
    }
    if (!window->hasOpen) return;
    Erase(openList_, winName);
    window->DoClose(true);
    if (window->windowInfo()->windowType == WindowType::Tips) Erase(openTipList_, winName);
}

void WindowMgr::CloseGroupWindow(int group) {
    // A copy: the windows leave openList while the walk goes on. The copy's buffer is kept,
    // and a nested call (a window closing another group from its OnPreClose) gets its own.
    std::vector<std::string> copy;
    copy.swap(groupCopy_);
    copy.assign(openList_.begin(), openList_.end());
    for (const std::string& name : copy) {
        auto it = allList_.find(name);
        if (it == allList_.end()) continue;
        BaseWindow* window = it->second.Get();
        if (window && window->windowInfo()->group == group) window->CloseWindow();
    }
    copy.clear();
    if (copy.capacity() > groupCopy_.capacity()) copy.swap(groupCopy_);
}

MaskItemView* WindowMgr::GetMaskView(eng::Transform* winTR) {
    MaskItemView* view = nullptr;
    for (const auto& m : maskItemViewList_) {
        if (m->State == UIMaskState::None && m->ItemGO()) {
            view = m.get();
            break;
        }
    }
    if (!view) {
        eng::GameObject* tpl = LocalAssetMgr::Instance().Load_UIPrefab("WindowMask");
        eng::Scene* scene = eng::Scene::Instance();
        if (!tpl || !scene) return nullptr;  // the loader has logged the missing part
        maskItemViewList_.push_back(std::make_unique<MaskItemView>(scene->Instantiate(tpl)));
        view = maskItemViewList_.back().get();
    }
    view->SetData(winTR);
    return view;
}

std::string_view WindowMgr::CloseByBack() {
    // Walk the open windows from the top of the drawing order down (the higher layer first,
    // then the later child of its canvas). The first one that closes on its empty area is
    // closed; a masked window that does not stops the walk, as its mask stops taps from
    // reaching the windows below it. Unmasked windows that stay (the main screen, a passing
    // tip) are looked past.
    BaseWindow* above = nullptr;  // the last window visited
    for (;;) {
        BaseWindow* next = nullptr;
        for (const std::string& name : openList_) {
            auto it = allList_.find(name);
            BaseWindow* w = it == allList_.end() ? nullptr : it->second.Get();
            if (!w || !w->hasOpen) continue;
            if (above && !DrawnBelow(w, above)) continue;
            if (!next || DrawnBelow(next, w)) next = w;
        }
        if (!next) return {};
        WindowInfo* info = next->windowInfo();
        if (info->closeOnEmpty) {
            next->CloseWindow();
            return next->windowName();
        }
        if (info->mask) return {};
        above = next;
    }
}

bool WindowMgr::DrawnBelow(BaseWindow* a, BaseWindow* b) {
    const int layerA = static_cast<int>(a->windowInfo()->windowType);
    const int layerB = static_cast<int>(b->windowInfo()->windowType);
    if (layerA != layerB) return layerA < layerB;
    return a->transform()->GetSiblingIndex() < b->transform()->GetSiblingIndex();
}

void WindowMgr::Erase(std::vector<std::string>& list, std::string_view name) {
    auto it = std::find(list.begin(), list.end(), name);
    if (it != list.end()) list.erase(it);
}
