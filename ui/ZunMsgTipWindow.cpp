#include "ui/ZunMsgTipWindow.h"

#include "engine/anim/Animator.h"
#include "engine/core/Time.h"
#include "engine/routine/Waits.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "framework/CoDelegator.h"
#include "framework/Util.h"
#include "ui/WindowMgr.h"

void ZunMsgTipWindow::InitCtrl() {
    txtTitle = Util::GetChildControl<eng::Text>(transform(), "Root/imgBG/txtTitle");
    m_anim = Util::GetChildControl<eng::Animator>(transform(), "Root/imgBG");
    btnClose = Util::GetChildControl<eng::Button>(transform(), "Root/btnClose");
}

void ZunMsgTipWindow::ShowTip(std::string_view titleStr,
                              std::span<const eng::text::FormatArg> objs) {
    Util::SetText(txtTitle, titleStr, objs);
    WindowMgr::Instance().OpenWindow<ZunMsgTipWindow>();
}

void ZunMsgTipWindow::OnOpen() {
    if (m_anim) m_anim->Rebind();
    if (coDelay.valid()) {
        CoDelegator::StopCoroutineEx(coDelay);
        coDelay = {};
    }
}

void ZunMsgTipWindow::InitMsg() {
    if (btnClose) btnClose->onClick.Add(this, &ZunMsgTipWindow::OnCloseClick);
}

void ZunMsgTipWindow::ClearMsg() {
    if (btnClose) btnClose->onClick.Remove(this, &ZunMsgTipWindow::OnCloseClick);
}

void ZunMsgTipWindow::Update() {
    if (!hasOpen || coDelay.valid()) return;
    curTime += eng::Time::deltaTime();
    if (curTime < closeTime) return;
    curTime = 0;
    if (m_anim) m_anim->SetTrigger("Close");
    coDelay = CoDelegator::Coroutine(Delay(eng::Ref<ZunMsgTipWindow>(this)));
}

eng::Routine ZunMsgTipWindow::Delay(eng::Ref<ZunMsgTipWindow> self) {
    co_await eng::WaitForSeconds{kCloseAnimSeconds};
    ZunMsgTipWindow* tip = self.Get();
    if (!tip) co_return;
    // Forgotten before the close: the routine ends here, and nothing may stop it twice.
    tip->coDelay = {};
    WindowMgr::Instance().CloseWindow<ZunMsgTipWindow>();
}

void ZunMsgTipWindow::OnCloseClick() {
    if (!coDelay.valid()) curTime = closeTime;
}
