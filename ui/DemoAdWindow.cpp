/*
 * Shows the demo provider's running ad as a window and passes the player's choice back to it.
 * Install registers Present, which the provider uses to open the overlay. From then on Update
 * polls the provider each frame, redraws through ShowState and closes the window once no ad is
 * showing. The window keeps no countdown of its own; shownSeconds_ only remembers what was last
 * written.
 */
#include "ui/DemoAdWindow.h"

#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "framework/Util.h"
#include "sdk/AdManager.h"
#include "sdk/DemoAdProvider.h"
#include "ui/WindowMgr.h"

namespace {
constexpr float kRaysDegreesPerSecond = 20;
}

// The hook is a static function, so no window has to exist when it is registered.
void DemoAdWindow::Install() {
    DemoAdProvider::SetScreen(&DemoAdWindow::Present);
}

void DemoAdWindow::Uninstall() {
    DemoAdProvider::SetScreen(nullptr);
}

void DemoAdWindow::Present() {
    WindowMgr::Instance().OpenWindow<DemoAdWindow>();
}

DemoAdProvider* DemoAdWindow::Provider() {
    // Asked without making the ad layer: the overlay only ever follows an ad that is shown.
    AdManager* ads = AdManager::HasInstance() ? AdManager::Instance() : nullptr;
    // The cast gives null for any other provider, so callers must handle null.
    return ads ? dynamic_cast<DemoAdProvider*>(ads->provider()) : nullptr;
}

void DemoAdWindow::InitCtrl() {
    eng::Transform* tr = transform();
    txtLabel = Util::GetChildControl<eng::Text>(tr, "Root/label/Text");
    txtTime = Util::GetChildControl<eng::Text>(tr, "Root/timer/txtTime");
    imgTimerFill = Util::GetChildControl<eng::Image>(tr, "Root/timer/fill");
    txtState = Util::GetChildControl<eng::Text>(tr, "Root/card/txtState");
    btnClose = Util::GetChildControl<eng::Button>(tr, "Root/btnClose");
    btnSkip = Util::GetChildControl<eng::Button>(tr, "Root/btnSkip");
    rays = tr->Find("Root/card/rays");
}

void DemoAdWindow::OnPreOpen() {
    // The count kept from an earlier opening could equal the new one, and ShowState would then
    // skip the texts and buttons.
    shownSeconds_ = -2;  // forces the first ShowState to write everything
    ShowState(Provider());
}

void DemoAdWindow::InitMsg() {
    if (btnClose) btnClose->onClick.Add(this, &DemoAdWindow::OnCloseClick);
    if (btnSkip) btnSkip->onClick.Add(this, &DemoAdWindow::OnSkipClick);
}

void DemoAdWindow::ClearMsg() {
    if (btnClose) btnClose->onClick.Remove(this, &DemoAdWindow::OnCloseClick);
    if (btnSkip) btnSkip->onClick.Remove(this, &DemoAdWindow::OnSkipClick);
}

// The provider is told first, then the window goes; without a provider the window still closes.
void DemoAdWindow::OnCloseClick() {
    if (DemoAdProvider* ad = Provider()) ad->Close();
    CloseWindow();
}

void DemoAdWindow::OnSkipClick() {
    if (DemoAdProvider* ad = Provider()) ad->CloseEarly();
    CloseWindow();
}

void DemoAdWindow::Update() {
    // hasOpen is already false during the closing animation, so the close request is not repeated
    // every frame.
    if (!hasOpen) return;
    DemoAdProvider* ad = Provider();
    if (!ad || ad->showing() == DemoAdProvider::Showing::None) {
        CloseWindow();
        return;
    }
    ShowState(ad);
    if (rays) {
        // The remainder keeps the angle below 360 however long the ad stays open: 350 plus half a
        // second's 10 degrees gives 0 again.
        raysAngle_ =
            std::fmod(raysAngle_ + kRaysDegreesPerSecond * eng::Time::unscaledDeltaTime(), 360.0f);
        rays->SetLocalEulerAngles({0, 0, raysAngle_});
    }
}

void DemoAdWindow::ShowState(DemoAdProvider* ad) {
    // A missing provider counts as finished, which leaves the player a close button.
    const bool done = !ad || ad->countdownDone();
    const float total = ad && ad->showing() == DemoAdProvider::Showing::Interstitial
                            ? DemoAdProvider::kInterstitialSeconds
                            : DemoAdProvider::kRewardedSeconds;
    const float left = ad ? ad->secondsLeft() : 0.0f;
    if (imgTimerFill) imgTimerFill->SetFillAmount(done ? 0.0f : left / total);
    // Rounding up shows 5 for 4.2 seconds left and holds 1 until the countdown is done; -1 stands
    // for done.
    const int seconds = done ? -1 : static_cast<int>(std::ceil(left));
    if (seconds == shownSeconds_) return;  // texts change once a second, not every frame
    const bool first = shownSeconds_ == -2;
    const bool wasDone = shownSeconds_ == -1;
    shownSeconds_ = seconds;
    // Close and skip are opposites, so exactly one of them is offered at a time.
    Util::SetExpandActive(btnClose ? btnClose->gameObject() : nullptr, done);
    Util::SetExpandActive(btnSkip ? btnSkip->gameObject() : nullptr, !done);
    // Hides the timer's parent object, so the number and the fill image beside it disappear
    // together.
    if (txtTime) Util::SetExpandActive(txtTime->transform()->parent()->gameObject(), !done);
    if (!done) {
        const eng::text::FormatArg arg[] = {seconds};
        Util::SetTextFormat(txtTime, "{0}", arg);
        // The sentence stays the same during a countdown, so it is written only at its start.
        if (first || wasDone) Util::SetText(txtState, "Your reward is on its way...", {});
    } else {
        const bool rewarded = ad && ad->showing() == DemoAdProvider::Showing::Rewarded;
        Util::SetText(
            txtState,
            rewarded ? "Reward earned! Close the ad to collect it." : "Thanks for watching!", {});
    }
}
