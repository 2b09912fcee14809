#pragma once
// The base behaviour of every window. A window is cloned once from its template and then only
// shown and hidden; this class fixes one lifecycle for all of them:
//   creation (Awake, once): the empty-area catcher when the window closes on its empty area,
//     InitCtrl (find the controls by child path), the group-alpha control;
//   opening (DoOpen): reset placement, OnPreOpen, InitMsg, show, the open animation (OnOpen
//     when it ends), the mask;
//   closing (DoClose): ClearMsg, OnPreClose, the close animation (OnClose when it ends, which
//     releases the mask and hides the window).
// Windows are opened and closed through WindowMgr, which keeps the open list; a window's own
// CloseWindow() goes through it too. Concrete windows derive from BaseWindowWrapper<T>.
#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "engine/tween/Tween.h"

namespace eng {
class CanvasGroup;
class GameObject;
}  // namespace eng

class MaskItemView;
class WindowInfo;

class BaseWindow : public eng::Behaviour {
    ENG_OBJECT(BaseWindow, eng::Behaviour)
public:
    // Set at the start of opening, cleared at the start of closing.
    bool hasOpen = false;

    // Find the window's controls by child path; called once at creation.
    virtual void InitCtrl() {}
    // A hook the framework never calls.
    virtual void DestroyUI() {}
    // Refresh contents before the window is shown.
    virtual void OnPreOpen() {}
    // The open animation has finished (or there was none).
    virtual void OnOpen() {}
    // Closing starts (after ClearMsg).
    virtual void OnPreClose() {}
    // The close animation has finished: releases the mask and hides the window. Overrides
    // call this first.
    virtual void OnClose();
    // Register message handlers and button listeners; called on every opening.
    virtual void InitMsg() {}
    // Remove them again; called on every closing.
    virtual void ClearMsg() {}
    // A hook the framework never calls.
    virtual void InitBtn() {}
    // Asks WindowMgr to close this window under the name of its class; the empty-area
    // catcher calls it.
    virtual void CloseWindow();

    void DoOpen();
    void DoClose(bool needPlay = true);
    void ResetWindow();
    void PlayOpenAnim();
    void PlayCloseAnim();
    void AddMask();
    void AddClose();

    // The settings behaviour on the window's own object, looked up once. A template without
    // one gets one with the default settings (logged), so a window always has settings.
    WindowInfo* windowInfo();
    // The name the window is known by: the simple name of its class.
    const char* windowName() const { return GetType().name(); }

    eng::GameObject* emptyClose() const { return emptyClose_.Get(); }
    MaskItemView* mask() const { return mask_; }
    eng::CanvasGroup* canvasGroup() const { return canvasGroup_.Get(); }
    const eng::Tween& tweener() const { return tweener_; }

protected:
    void Awake() override;

private:
    // Kills the running animation without its completion.
    void StopAnim();
    void OpenAnimDone();
    void CloseAnimDone();
    void ReleaseMask();

    eng::Ref<eng::GameObject> emptyClose_;
    MaskItemView* mask_ = nullptr;
    eng::Ref<WindowInfo> m_windowInfo;
    eng::Tween tweener_;
    eng::Ref<eng::CanvasGroup> canvasGroup_;
};
