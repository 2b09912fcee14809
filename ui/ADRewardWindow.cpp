/*
 * Shows one reward offer at a time and pays it out, either through an advertisement or, for
 * offline income, also on closing. OpenWindow stores the offer, Refresh draws it and gives it a
 * new serial, and OnADClick copies it so that SuccessAD pays what was on screen at the click, even
 * if another offer has replaced it. The serial and adPending_ together decide whether a finished
 * advertisement may still pay and whether it may close the window.
 */
#include "ui/ADRewardWindow.h"

#include <algorithm>
#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/log/Log.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "framework/AcNumMgr.h"
#include "framework/Util.h"
#include "model/ADRewardMgr.h"
#include "model/CurrencyMgr.h"
#include "scene/GainCoinCtrl.h"
#include "sdk/ZunSDKMgr.h"
#include "ui/WindowMgr.h"
#include "ui/ZunMsgTipWindow.h"

void ADRewardWindow::OpenWindow(ADRewardType _type, double _reward) {
    // Type and value are stored before anything is drawn, since Refresh reads only these fields.
    curRewardType = _type;
    curRewardValue = _reward;
    if (hasOpen) {
        // Already shown: the new offer replaces the old one on screen too, never only in the
        // fields the buttons pay from.
        Refresh();
        return;
    }
    WindowMgr::Instance().OpenWindow<ADRewardWindow>();
}

void ADRewardWindow::InitCtrl() {
    eng::Transform* tr = transform();
    btnClose = Util::GetChildControl<eng::Button>(tr, "Root/black/bg/btnClose");
    txtTitle = Util::GetChildControl<eng::Text>(tr, "Root/black/bg/Title");
    txtDesc = Util::GetChildControl<eng::Text>(tr, "Root/black/bg/bgList/listTitle");
    imgIcon = Util::GetChildControl<eng::Image>(tr, "Root/black/bg/bgList/icon");
    txtReward = Util::GetChildControl<eng::Text>(tr, "Root/black/bg/txtReward");
    imgReward = Util::GetChildControl<eng::Image>(tr, "Root/black/bg/txtReward/imgReward");
    btnAD = Util::GetChildControl<eng::Button>(tr, "Root/black/bg/btnAD");
    txtBtnDesc = Util::GetChildControl<eng::Text>(tr, "Root/black/bg/btnAD/Text");
    // A missing control is logged and the window carries on, so later code tests the buttons
    // before binding them.
    if (!btnClose || !txtTitle || !txtDesc || !imgIcon || !txtReward || !btnAD || !txtBtnDesc)
        eng::Log::Errorf("ADRewardWindow: the template lacks controls under Root/black/bg");
}

void ADRewardWindow::InitMsg() {
    if (btnClose) btnClose->onClick.Add(this, &ADRewardWindow::OnCloseClick);
    if (btnAD) btnAD->onClick.Add(this, &ADRewardWindow::OnADClick);
}

// Takes off the same object and method pairs that InitMsg added, so the buttons no longer call
// into this window.
void ADRewardWindow::ClearMsg() {
    if (btnClose) btnClose->onClick.Remove(this, &ADRewardWindow::OnCloseClick);
    if (btnAD) btnAD->onClick.Remove(this, &ADRewardWindow::OnADClick);
}

void ADRewardWindow::Refresh() {
    // Every redraw counts as a new offer, even with the same type and value. A copy taken at an
    // earlier click then no longer matches what is on screen.
    ++serial_;
    const bool coins =
        curRewardType == ADRewardType::FreeCoin || curRewardType == ADRewardType::Offline;
    // The description and the amount are switched on every redraw, because the same window serves
    // all offer types and would otherwise keep the last one's layout.
    if (txtDesc)
        Util::SetExpandActive(txtDesc->gameObject(), curRewardType == ADRewardType::SpeedBoost);
    if (txtReward) Util::SetExpandActive(txtReward->gameObject(), coins);
    // Titles and captions are bound to their keys, so an open offer follows a language change.
    switch (curRewardType) {
        case ADRewardType::FreeCoin:
        case ADRewardType::Offline: {
            const bool offline = curRewardType == ADRewardType::Offline;
            Util::SetText(txtTitle, offline ? "Offline Income" : "Free Cash", {});
            Util::SetSprite(imgIcon, "flyChest", "UI");
            Util::SetText(txtBtnDesc, offline ? "COLLECT x2" : "COLLECT", {});
            static std::string amount;
            // The buffer is shared between calls and the number is appended, so the old amount has
            // to go first.
            amount.clear();
            AcNumMgr::AppendACNum(amount, curRewardValue, false, 3);
            if (txtReward) txtReward->SetText(amount);
            break;
        }
        case ADRewardType::SpeedBoost: {
            Util::SetText(txtTitle, "Speed Boost", {});
            Util::SetSprite(imgIcon, "flySpeed", "UI");
            const eng::text::FormatArg mul[] = {ADRewardMgr::speedBoostMul};
            Util::SetText(txtBtnDesc, "Speed x{0}", mul);
            const ADRewardInfo* info = ADRewardMgr::Instance().GetInfo(curRewardType);
            // Seconds become minutes as a fraction: 90 gives 1.5. Without model info the text says
            // 0.
            const float minutes = info ? static_cast<float>(info->maxRewardTime) / 60.0f : 0.0f;
            const eng::text::FormatArg len[] = {minutes};
            Util::SetText(txtDesc, "Speed up for {0} min!", len);
            break;
        }
        case ADRewardType::IncomeBoost:
            break;  // bought on the main screen; the window keeps what it showed
    }
}

void ADRewardWindow::OnCloseClick() {
    // Only offline income is paid on closing; the other offers lapse when the player closes the
    // window.
    if (curRewardType == ADRewardType::Offline) {
        // The plain offline earnings; an advertisement still playing for this same offer
        // must not pay it a second time.
        if (adPending_ && adOffer_.serial == serial_) adPending_ = false;
        CollectCoin(1);
    }
    WindowMgr::Instance().CloseWindow<ADRewardWindow>();
}

void ADRewardWindow::OnADClick() {
    // Asked before the advertisement starts, so nobody watches one for a boost that cannot be
    // added. The window stays open and no offer is marked as pending.
    if (curRewardType == ADRewardType::IncomeBoost && !ADRewardMgr::Instance().CanUseBoost()) {
        ZunMsgTipWindow* tip = ZunMsgTipWindow::Instance();
        if (tip) tip->ShowTip("Already max time");
        return;
    }
    // The copy and the flag must both be set before ShowRewardAD: SuccessAD pays from the copy and
    // ignores a call that finds the flag off.
    adOffer_ = Offer{curRewardType, curRewardValue, serial_};
    adPending_ = true;
    ZunSDKMgr::Instance().ShowRewardAD(curRewardType, {this, &ADRewardWindow::SuccessAD});
}

void ADRewardWindow::SuccessAD() {
    if (!adPending_) return;  // already paid by closing
    // Cleared before paying, so a second success call for the same advertisement pays nothing.
    adPending_ = false;
    const Offer offer = adOffer_;
    switch (offer.type) {
        case ADRewardType::Offline:
            // Twice the value replaces the plain payment: an offer of 250 pays 500. The window is
            // then closed through WindowMgr and not OnCloseClick, which would add another 250.
            Pay(offer, 2);
            break;
        case ADRewardType::FreeCoin:
            Pay(offer, 1);
            break;
        default:
            // Boosts pay no coins; their model entry is put to use and the offer's value is
            // ignored.
            if (ADRewardInfo* info = ADRewardMgr::Instance().GetInfo(offer.type)) info->Use();
            break;
    }
    // A newer offer shown meanwhile stays for the player to answer.
    if (offer.serial == serial_) WindowMgr::Instance().CloseWindow<ADRewardWindow>();
}

void ADRewardWindow::CollectCoin(double mul) {
    Pay(Offer{curRewardType, curRewardValue, serial_}, mul);
}

int ADRewardWindow::BurstCount(double amount) {
    // The test is negated because comparisons with NaN are false, so NaN lands here along with
    // amounts below 1, and at least one coin flies.
    if (!(amount >= 1)) return 1;  // also NaN
    // The cap comes before the cast, since converting a double too large for an int is undefined.
    // Below the cap the fraction is dropped, so 2.9 gives 2.
    if (amount >= kMaxBurstCoins) return kMaxBurstCoins;
    return static_cast<int>(amount);
}

void ADRewardWindow::Pay(const Offer& offer, double mul) {
    const double amount = offer.value * mul;
    CurrencyMgr& coins = CurrencyMgr::Instance();
    // The balance is raised first and does not depend on the effect: without a GainCoinCtrl the
    // coins are still added, just with no burst.
    coins.SetCoin(coins.Coin() + amount);
    if (GainCoinCtrl* burst = GainCoinCtrl::Instance()) {
        burst->ShowFlyEffect(transform()->position(), CoinTarget(), BurstCount(amount), 0.75f,
                             "coin_02");
    }
}

eng::Vector3 ADRewardWindow::CoinTarget() const {
    // The main screen's coin icon, looked up by its path so that this window does not make
    // the main screen when it is not there.
    WindowMgr& mgr = WindowMgr::Instance();
    // HasEntry has to be asked before GetWindow. If the entry, the window or the icon is absent,
    // the target is this window's own position, so the burst starts and ends at the same point.
    if (mgr.HasEntry("MainWindow")) {
        if (BaseWindow* main = mgr.GetWindow("MainWindow")) {
            if (eng::Transform* icon = main->transform()->Find(kCoinIconPath))
                return icon->position();
        }
    }
    return transform()->position();
}
