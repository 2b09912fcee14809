#include "ui/WorldMaskWindow.h"

#include "engine/anim/Animator.h"
#include "engine/log/Log.h"
#include "engine/routine/Waits.h"
#include "framework/CoDelegator.h"
#include "framework/ToolMgr.h"
#include "framework/Util.h"

void WorldMaskWindow::OpenWindow(Action _action) {
    if (hasOpen) {
        eng::Log::Warning("WorldMaskWindow: a transition is already running; the call is ignored");
        return;
    }
    action = _action;
    WindowMgr::Instance().OpenWindow<WorldMaskWindow>();
}

void WorldMaskWindow::InitCtrl() {
    animFarmMask = Util::GetChildControl<eng::Animator>(transform(), "Root/worldMask");
    animMaskTime = ToolMgr::GetAnimatorClipTime(animFarmMask, "worldMaskUI_appear");
}

void WorldMaskWindow::OnPreOpen() {
    if (animFarmMask) animFarmMask->Rebind();
}

void WorldMaskWindow::OnOpen() {
    // A routine of an earlier opening that was cut short by a close must not run on into
    // this one.
    CoDelegator::StopCoroutineEx(coDelayShowMask);
    coDelayShowMask = CoDelegator::Coroutine(DelayShowMask());
}

eng::Routine WorldMaskWindow::DelayShowMask() {
    co_await eng::EndOfFrame{};
    if (animFarmMask) animFarmMask->SetTrigger("Close");
    co_await eng::WaitForSeconds{animMaskTime};
    if (Action run = action) {
        action = Action();
        run();
    }
    if (animFarmMask) animFarmMask->SetTrigger("Open");
    co_await eng::WaitForSeconds{animMaskTime};
    // The routine ends here by itself; only its handle is let go.
    coDelayShowMask = eng::RoutineHandle();
    WindowMgr::Instance().CloseWindow<WorldMaskWindow>();
}
