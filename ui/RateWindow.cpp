/*
 * Shows the rating prompt until one saved flag says it has been answered. The flag is read before
 * opening, and both buttons write it, so yes and no differ only in the call to ShowRate.
 */
#include "ui/RateWindow.h"

#include "engine/log/Log.h"
#include "engine/ui/Button.h"
#include "framework/LocalSave.h"
#include "framework/Util.h"

void RateWindow::OpenPrompt() {
    if (IsAnswered()) return;
    WindowMgr::Instance().OpenWindow<RateWindow>();
}

bool RateWindow::IsAnswered() {
    return LocalSave::GetBool(RATE_ANSWERED_KEY);
}

void RateWindow::ShowRate() {
    eng::Log::Info("Show Rate");
}

void RateWindow::InitCtrl() {
    btnYes = Util::GetChildControl<eng::Button>(transform(), "Root/black/bg/layout/btnYes");
    btnNo = Util::GetChildControl<eng::Button>(transform(), "Root/black/bg/layout/btnNo");
    if (!btnYes || !btnNo)
        eng::Log::Error("RateWindow: a button under Root/black/bg/layout is missing");
}

void RateWindow::InitMsg() {
    // Each listener added here is removed in ClearMsg with the same object and method; the two
    // lists must change together.
    if (btnYes) btnYes->onClick.Add(this, &RateWindow::OnYesClick);
    if (btnNo) btnNo->onClick.Add(this, &RateWindow::OnNoClick);
}

void RateWindow::ClearMsg() {
    if (btnYes) btnYes->onClick.Remove(this, &RateWindow::OnYesClick);
    if (btnNo) btnNo->onClick.Remove(this, &RateWindow::OnNoClick);
}

void RateWindow::OnYesClick() {
    // Saved before the dialog call and the close, so the answer is already stored when they run.
    Answer();
    ShowRate();
    WindowMgr::Instance().CloseWindow<RateWindow>();
}

void RateWindow::OnNoClick() {
    Answer();
    WindowMgr::Instance().CloseWindow<RateWindow>();
}

void RateWindow::Answer() {
    LocalSave::SetBool(RATE_ANSWERED_KEY, true);
}
