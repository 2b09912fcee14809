#pragma once
// Owns the game's windows by name (the simple name of the window's class, also the suffix of
// its template "ui/Win_<name>"): creates each one once, hidden, under the canvas of its layer;
// opens and closes them; keeps the list of open windows, the list of open Tips windows (the
// camera ignores touches while it is not empty) and the pool of dimming masks.
// When the scene has no interface root yet, the first window made builds one from the UI part
// "UIRoot" (the interface camera and the four layer canvases).
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "engine/core/Ref.h"
#include "framework/Singleton.h"
#include "ui/BaseWindow.h"
#include "ui/MaskItemView.h"

namespace eng {
class Transform;
}

class UIRootTwoD;

class WindowMgr : public Singleton<WindowMgr> {
public:
    // Does nothing (the game never calls it).
    void Init();
    // Empties the window table, the open lists and the mask pool.
    void Clear();

    // Opens the window of class T. A class that is not a window (a template feature's screen
    // the game does not ship) has no template to open: nothing happens.
    template <class T>
    void OpenWindow() {
        if constexpr (std::is_base_of_v<BaseWindow, T>) {
            RegisterWindowClass(T::StaticType());
            OpenWindow(T::StaticType().name());
        }
    }
    // Closes the window of class T (nothing for a class that is not a window).
    template <class T>
    void CloseWindow() {
        if constexpr (std::is_base_of_v<BaseWindow, T>) {
            RegisterWindowClass(T::StaticType());
            CloseWindow(T::StaticType().name());
        }
    }

    void OpenWindow(std::string_view winName);
    void CloseWindow(std::string_view winName);
    // Closes every open window whose group equals `group`, in the order they were opened.
    void CloseGroupWindow(int group);
    // The window by name, created (hidden) on first request; null when it cannot be made,
    // and then for the rest of the run.
    BaseWindow* GetWindow(std::string_view name);
    // Creates a window from its template "ui/Win_<winName>"; null when it cannot be made.
    BaseWindow* InstantiateWin(std::string_view winName);
    // Puts a window under the canvas of its layer.
    void WinSetParent(BaseWindow* window);
    // Lends a free mask (making one when none is free) and puts it behind `winTR`.
    MaskItemView* GetMaskView(eng::Transform* winTR);

    // The back event (Escape, a phone's back button): closes the topmost open window that
    // closes on a tap on its empty area, unless a masked window that does not (the reward
    // offer) lies above it. The main screen and the windows that must be answered stay.
    // Returns the closed window's name, or empty.
    std::string_view CloseByBack();

    // Makes a window class known to templates (idempotent), with the framework's own parts.
    static void RegisterWindowClass(const eng::TypeInfo& type);
    // The framework's component types: WindowInfo, the interface root and its hit tester,
    // and the toolkit's.
    static void RegisterComponents();

    // Whether a Tips window is open: the camera's input blocker, asked every frame, e.g.
    //     CameraViewMgr::SetInputBlocker({&WindowMgr::Instance(), &WindowMgr::IsTipOpen});
    bool IsTipOpen() const { return !openTipList_.empty(); }

    const std::vector<std::string>& openList() const { return openList_; }
    const std::vector<std::string>& openTipList() const { return openTipList_; }
    const std::vector<std::unique_ptr<MaskItemView>>& maskItemViewList() const {
        return maskItemViewList_;
    }
    // Whether the table holds an entry for `name` (also a failed one).
    bool HasEntry(std::string_view name) const { return allList_.find(name) != allList_.end(); }

    // The scene's interface root, built from the UI part "UIRoot" when the scene has none
    // (windows do this themselves; other users of the layer canvases may ask first). Null
    // without a scene or when the part is missing (logged by the loader).
    UIRootTwoD* EnsureRoot();

private:
    // Whether `a` is drawn below `b` (a lower layer, or earlier in the same canvas).
    static bool DrawnBelow(BaseWindow* a, BaseWindow* b);
    static void Erase(std::vector<std::string>& list, std::string_view name);

    std::map<std::string, eng::Ref<BaseWindow>, std::less<>> allList_;
    std::vector<std::string> openList_;
    std::vector<std::unique_ptr<MaskItemView>> maskItemViewList_;
    std::vector<std::string> openTipList_;
    std::vector<std::string> groupCopy_;  // reused by CloseGroupWindow
};
