/*
 * Runs a window through creation, opening and closing, with the animations chosen in its
 * WindowInfo. DoOpen and DoClose act only when hasOpen really changes; they prepare the window and
 * hand over to PlayOpenAnim or PlayCloseAnim, which reach OnOpen or OnClose either at once or when
 * the tween completes. Both directions share the one handle tweener_, so starting either animation
 * first stops the other. The mask is held until OnClose, so it stays up while a closing animation
 * plays.
 */
#include "ui/BaseWindow.h"

#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/log/Log.h"
#include "engine/tween/TweenManager.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "framework/LocalAssetMgr.h"
#include "framework/Util.h"
#include "ui/MaskItemView.h"
#include "ui/WindowInfo.h"
#include "ui/WindowMgr.h"

// AddClose comes first and already reads the settings through windowInfo(). The group is added
// when the template lacks one, so the alpha animations have something to fade.
void BaseWindow::Awake() {
    AddClose();
    InitCtrl();
    canvasGroup_ = Util::AddMissingComponent<eng::CanvasGroup>(gameObject());
}

// Callers use the result without a null check, so every path has to end with a settings object.
WindowInfo* BaseWindow::windowInfo() {
    if (WindowInfo* info = m_windowInfo.Get()) return info;
    WindowInfo* info = GetComponent<WindowInfo>();
    if (!info) {
        eng::Log::Warningf("Window {} has no WindowInfo; it takes the default settings",
                           windowName());
        info = gameObject()->AddComponent<WindowInfo>();
    }
    m_windowInfo = info;
    return info;
}

void BaseWindow::AddClose() {
    // The second test keeps a repeated call from adding another catcher.
    if (!windowInfo()->closeOnEmpty || emptyClose_.Get()) return;
    eng::GameObject* tpl = LocalAssetMgr::Instance().Load_UIPrefab("WindowClose");
    eng::Scene* scene = gameObject()->scene();
    if (!tpl || !scene) return;  // the loader has logged the missing part
    eng::GameObject* go = scene->Instantiate(tpl);
    if (!go) return;
    emptyClose_ = go;
    go->SetLayer(gameObject()->layer());
    go->SetName("EmptyClose");
    go->transform()->SetParent(transform(), false);
    // As first sibling the catcher lies beneath the window's own controls, which therefore keep
    // their taps.
    go->transform()->SetAsFirstSibling();
    if (auto* button = go->GetComponent<eng::Button>()) {
        // Drops listeners that came with the clone, so a tap on the empty area only closes this
        // window.
        button->onClick.Clear();
        button->onClick.Add(this, &BaseWindow::CloseWindow);
    } else {
        eng::Log::Errorf("WindowClose has no button: {} cannot be closed by its empty area",
                         windowName());
    }
}

void BaseWindow::CloseWindow() {
    WindowMgr::Instance().CloseWindow(windowName());
}

// Can run while the closing animation still plays, because DoClose clears hasOpen at its start.
// PlayOpenAnim then kills that animation, so its OnClose never hides the reopened window.
void BaseWindow::DoOpen() {
    if (hasOpen) return;
    hasOpen = true;
    ResetWindow();
    OnPreOpen();
    InitMsg();
    gameObject()->SetActive(true);
    PlayOpenAnim();
    AddMask();
}

void BaseWindow::DoClose(bool needPlay) {
    if (!hasOpen) return;
    hasOpen = false;
    // The handlers go before the animation starts, so the window's buttons no longer act while it
    // is still visible.
    ClearMsg();
    OnPreClose();
    if (needPlay)
        PlayCloseAnim();
    else
        OnClose();
}

// Undoes what the last closing left behind: a scale animation ends at scale 0 and a fade at alpha
// 0, and either would keep the window invisible if the opening animates something else.
void BaseWindow::ResetWindow() {
    WindowInfo* info = windowInfo();
    transform()->SetLocalPosition(
        info->openAnimType == OpenAnimType::Position ? info->openPos : eng::Vector3(0.0f));
    transform()->SetLocalScale(eng::Vector3(1.0f));
    if (eng::CanvasGroup* group = canvasGroup_.Get()) group->SetAlpha(1.0f);
}

void BaseWindow::PlayOpenAnim() {
    StopAnim();
    WindowInfo* info = windowInfo();
    eng::CanvasGroup* group = canvasGroup_.Get();
    const float t = info->animTime;
    switch (info->openAnimType) {
        case OpenAnimType::None:
            OnOpen();
            break;
        case OpenAnimType::Position:
            transform()->SetLocalPosition(info->defaultPos);
            tweener_ = eng::Tweens().LocalMove(transform(), info->openPos, t);
            break;
        case OpenAnimType::Scale:
            transform()->SetLocalScale(eng::Vector3(0.0f));
            tweener_ = eng::Tweens().Scale(transform(), 1.0f, t);
            break;
        case OpenAnimType::Alpha:
            if (group) {
                group->SetAlpha(0.0f);
                tweener_ = eng::Tweens().Fade(group, 1.0f, t);
            }
            break;
        case OpenAnimType::ScaleAndAlpha:
            if (group) group->SetAlpha(0.0f);
            transform()->SetLocalScale(eng::Vector3(0.0f));
            tweener_ = eng::Tweens().Scale(transform(), 1.0f, t);
            // Only the scale tween goes into tweener_ and reports the end; the fade has the same
            // duration and needs its own switch to unscaled time.
            if (group) eng::Tweens().Fade(group, 1.0f, t).SetUnscaledTime();
            break;
        case OpenAnimType::Custom:
            // No custom animation exists: the window counts as open at once and an error is
            // logged.
            OnOpen();
            eng::Log::Error("未实现");
            break;
    }
    if (tweener_) {
        // Unscaled time lets the animation finish even when the game's time scale is 0.
        tweener_.SetUnscaledTime().OnComplete({this, &BaseWindow::OpenAnimDone});
    } else if (info->openAnimType == OpenAnimType::Alpha) {
        OnOpen();  // no group-alpha control to fade (not reached: creation adds one)
    }
}

// Scale and alpha start from their present values, so a window closed halfway through opening
// shrinks or fades from where it is. Only the position type first jumps to openPos.
void BaseWindow::PlayCloseAnim() {
    StopAnim();
    WindowInfo* info = windowInfo();
    eng::CanvasGroup* group = canvasGroup_.Get();
    const float t = info->animTime;
    switch (info->closeAnimType) {
        case OpenAnimType::None:
            OnClose();
            break;
        case OpenAnimType::Position:
            transform()->SetLocalPosition(info->openPos);
            tweener_ = eng::Tweens().LocalMove(transform(), info->defaultPos, t);
            break;
        case OpenAnimType::Scale:
            tweener_ = eng::Tweens().Scale(transform(), 0.0f, t);
            break;
        case OpenAnimType::Alpha:
            if (group) tweener_ = eng::Tweens().Fade(group, 0.0f, t);
            break;
        case OpenAnimType::ScaleAndAlpha:
            tweener_ = eng::Tweens().Scale(transform(), 0.0f, t);
            if (group) eng::Tweens().Fade(group, 0.0f, t).SetUnscaledTime();
            break;
        case OpenAnimType::Custom:
            OnClose();
            eng::Log::Error("未实现");
            break;
    }
    if (tweener_) {
        tweener_.SetUnscaledTime().OnComplete({this, &BaseWindow::CloseAnimDone});
    } else if (info->closeAnimType == OpenAnimType::Alpha) {
        OnClose();  // no group-alpha control to fade (not reached: creation adds one)
    }
}

void BaseWindow::StopAnim() {
    tweener_.Kill();
    // An empty handle lets the play methods tell by testing tweener_ whether they have started a
    // new tween.
    tweener_ = eng::Tween();
    // The fade that runs beside a scale is not kept; it goes too, so an opening fade and a
    // closing fade never pull the same group both ways.
    if (eng::CanvasGroup* group = canvasGroup_.Get()) eng::Tweens().KillTweensOf(group);
}

// The finished tween is forgotten before the callback: a callback that starts the next
// animation (OnOpen closing the window) keeps that one in tweener, so a later opening stops it.
void BaseWindow::OpenAnimDone() {
    tweener_ = eng::Tween();
    OnOpen();
}

void BaseWindow::CloseAnimDone() {
    tweener_ = eng::Tween();
    OnClose();
}

void BaseWindow::OnClose() {
    ReleaseMask();
    gameObject()->SetActive(false);
}

void BaseWindow::AddMask() {
    if (!windowInfo()->mask) return;
    // A window reopened during its closing animation still holds its earlier mask, which must be
    // given back before another is taken.
    ReleaseMask();
    mask_ = WindowMgr::Instance().GetMaskView(transform());
}

void BaseWindow::ReleaseMask() {
    if (!mask_) return;
    mask_->ClearData();
    mask_ = nullptr;
}
