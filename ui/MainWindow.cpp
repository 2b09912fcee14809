/*
 * Keeps the main screen up to date through small refresh methods that read the models afresh and
 * write one part of the interface. InitCtrl looks up the controls, OnPreOpen runs every refresh
 * once, and the handlers listed in InitMsg then repeat those that a message affects. Update does
 * the timed work: it keeps the finger on its button, rechecks the boost overlay and counts towards
 * the next flying reward. Controls that were not found stay null, and the methods skip them.
 */
#include "ui/MainWindow.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/tween/TweenManager.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "framework/AcNumMgr.h"
#include "framework/Send.h"
#include "framework/Util.h"
#include "model/ADRewardMgr.h"
#include "model/CurrencyMgr.h"
#include "model/GuideMgr.h"
#include "model/ProductionGroup.h"
#include "model/ProductionMgr.h"
#include "model/UpgradeGroup.h"
#include "model/UpgradeInfo.h"
#include "model/UpgradeMgr.h"
#include "model/WorldMgr.h"
#include "refdata/RefUpgrade.h"
#include "scene/CameraViewMgr.h"
#include "sdk/ZunSDKMgr.h"
#include "ui/ADRewardTimePanel.h"
#include "ui/FlyRewardProxy.h"
#include "ui/RenovateWindow.h"
#include "ui/SettingWindow.h"
#include "ui/UpgradeWindow.h"
#include "ui/WindowMgr.h"
#include "ui/ZunMsgTipWindow.h"

namespace {
// Where the tutorial finger sits relative to the button it points at, and its turn.
const eng::Vector3 kFingerOffset(0.0f, 1.0f, 0.0f);
const eng::Vector3 kFingerAngles(0.0f, 0.0f, 135.0f);
// The drag hint's finger: how far it sways (canvas units) and how long one way takes.
const eng::Vector3 kDragSway(120.0f, 0.0f, 0.0f);
constexpr float kDragSwayTime = 0.8f;

// The screen's fixed labels and their language keys; bound at creation so they follow a
// change of language.
struct LabelKey {
    const char* path;
    const char* key;
};
constexpr LabelKey kLabels[] = {{"Root/Bottom/btnRenovate/txt", "Renovate"},
                                {"Root/Bottom/btnUpgrade/txt", "Upgrade"},
                                {"Root/Bottom/btnBoost/BG/txt", "Income x2"},
                                {"DragGuid/txt", "Drag to look around"}};

// Matches the exact name in the list of open windows.
bool IsOpen(std::string_view winName) {
    const std::vector<std::string>& open = WindowMgr::Instance().openList();
    return std::find(open.begin(), open.end(), winName) != open.end();
}
}  // namespace

void MainWindow::InitCtrl() {
    eng::Transform* tr = transform();
    txtCoin = Util::GetChildControl<eng::Text>(tr, "Root/bgCoin/txtCoin");
    imgCoin = Util::GetChildControl<eng::Image>(tr, "Root/bgCoin/imgCoin");
    btnRenovate = Util::GetChildControl<eng::Button>(tr, "Root/Bottom/btnRenovate");
    imgRenovateTip = Util::GetChildControl<eng::Image>(tr, "Root/Bottom/btnRenovate/imgTip");
    btnUpgrade = Util::GetChildControl<eng::Button>(tr, "Root/Bottom/btnUpgrade");
    imgUpgradeTip = Util::GetChildControl<eng::Image>(tr, "Root/Bottom/btnUpgrade/imgTip");
    btnBoost = Util::GetChildControl<eng::Button>(tr, "Root/Bottom/btnBoost");
    imgBoostUnable = Util::GetChildControl<eng::Image>(tr, "Root/Bottom/btnBoost/BG/unable");
    btnSetting = Util::GetChildControl<eng::Button>(tr, "Root/btnSetting");
    // CheckUpgrade and CheckRenovate leave a dot untouched when there is no current group, so both
    // dots need this defined starting state.
    ShowTip(imgRenovateTip, false);
    ShowTip(imgUpgradeTip, false);
    for (const LabelKey& label : kLabels)
        Util::SetText(Util::GetChildControl<eng::Text>(tr, label.path), label.key, {});
    // The reward and the timer panel are optional: without the child the pointer stays null, and
    // each later use tests for that.
    if (eng::Transform* fly = tr->Find("FlyReward")) {
        flyReward = Util::AddMissingComponent<FlyRewardProxy>(fly->gameObject());
        flyReward->Init();
    }
    if (eng::Transform* panel = tr->Find("ADRewardTime")) {
        rewardTimePanel = Util::AddMissingComponent<ADRewardTimePanel>(panel->gameObject());
        rewardTimePanel->InitCtrl();
    }
    guideFingerTr = tr->Find("Finger");
    dragFingerTr = tr->Find("DragGuid");
    // Both hints start hidden; CheckGuide brings up the finger and ShowDragHint the drag hint.
    if (guideFingerTr) Util::SetExpandActive(guideFingerTr->gameObject(), false);
    if (dragFingerTr) Util::SetExpandActive(dragFingerTr->gameObject(), false);
}

void MainWindow::OnPreOpen() {
    if (rewardTimePanel) rewardTimePanel->OnPreOpen();
    RefreshCash();
    CheckUpgrade();
    CheckRenovate();
    // Has to be fetched before RefreshBoostProgress, which does nothing while boostInfo is null.
    boostInfo = ADRewardMgr::Instance().GetInfo(ADRewardType::IncomeBoost);
    RefreshBoostProgress();
    RefreshBtn();
    // The step may have moved on while the screen was closed (and deaf to GuideChange): a
    // finger left from an earlier step must not come back with it.
    CheckGuide();
}

void MainWindow::OnOpen() {
    if (rewardTimePanel) rewardTimePanel->OnOpen();
}

void MainWindow::OnClose() {
    BaseWindow::OnClose();
    if (flyReward) flyReward->Recycle(true);
}

void MainWindow::InitMsg() {
    // Each message and button listener added here is listed again in ClearMsg, so a new one
    // belongs in both methods.
    if (rewardTimePanel) rewardTimePanel->InitMsg();
    Send::RegisterMsg(SendType::WorldChange,
                      BroadcastCallBack::From<&MainWindow::WorldChange>(this));
    Send::RegisterMsg(SendType::GoldChange, BroadcastCallBack::From<&MainWindow::GoldChange>(this));
    Send::RegisterMsg(SendType::UpgradeRefresh,
                      BroadcastCallBack::From<&MainWindow::UpgradeRefresh>(this));
    Send::RegisterMsg(SendType::ProductionUpgrade,
                      BroadcastCallBack::From<&MainWindow::ProductionUpgrade>(this));
    Send::RegisterMsg(SendType::ADRewardStateChange,
                      BroadcastCallBack::From<&MainWindow::ADRewardStateChange>(this));
    Send::RegisterMsg(SendType::GuideChange,
                      BroadcastCallBack::From<&MainWindow::GuideChange>(this));
    if (btnRenovate) btnRenovate->onClick.Add(this, &MainWindow::OnRenovateClick);
    if (btnUpgrade) btnUpgrade->onClick.Add(this, &MainWindow::OnUpgradeClick);
    if (btnBoost) btnBoost->onClick.Add(this, &MainWindow::OnBoostClick);
    if (btnSetting) btnSetting->onClick.Add(this, &MainWindow::OnSettingClick);
    // The camera controller may not exist, hence the test; ClearMsg makes the same one.
    if (CameraViewMgr::HasInstance())
        CameraViewMgr::Instance()->SetDragHint({this, &MainWindow::CheckDrag});
}

void MainWindow::ClearMsg() {
    if (rewardTimePanel) rewardTimePanel->ClearMsg();
    Send::UnregisterMsg(SendType::WorldChange, BroadcastCallBack(this, &MainWindow::WorldChange));
    Send::UnregisterMsg(SendType::GoldChange, BroadcastCallBack(this, &MainWindow::GoldChange));
    Send::UnregisterMsg(SendType::UpgradeRefresh,
                        BroadcastCallBack(this, &MainWindow::UpgradeRefresh));
    Send::UnregisterMsg(SendType::ProductionUpgrade,
                        BroadcastCallBack(this, &MainWindow::ProductionUpgrade));
    Send::UnregisterMsg(SendType::ADRewardStateChange,
                        BroadcastCallBack(this, &MainWindow::ADRewardStateChange));
    Send::UnregisterMsg(SendType::GuideChange, BroadcastCallBack(this, &MainWindow::GuideChange));
    if (btnRenovate) btnRenovate->onClick.Remove(this, &MainWindow::OnRenovateClick);
    if (btnUpgrade) btnUpgrade->onClick.Remove(this, &MainWindow::OnUpgradeClick);
    if (btnBoost) btnBoost->onClick.Remove(this, &MainWindow::OnBoostClick);
    if (btnSetting) btnSetting->onClick.Remove(this, &MainWindow::OnSettingClick);
    // The empty callback replaces the one to this window, so the camera stops calling CheckDrag
    // once the messages are cleared.
    if (CameraViewMgr::HasInstance()) CameraViewMgr::Instance()->SetDragHint({});
}

void MainWindow::OnRenovateClick() {
    WindowMgr::Instance().OpenWindow<RenovateWindow>();
    GuideMgr::Instance().NextGuide(GuideType::NextWorld);
}

void MainWindow::OnUpgradeClick() {
    WindowMgr::Instance().OpenWindow<UpgradeWindow>();
    // Only the UpgradeCustomer step asks for a recheck. It comes after the open because this
    // screen's CheckGuide hides the finger when it finds the upgrade window in the open list.
    if (GuideMgr::Instance().GuideID() == static_cast<int>(GuideType::UpgradeCustomer))
        GuideMgr::Instance().CheckGuide();
}

void MainWindow::OnBoostClick() {
    if (!boostInfo) return;
    // Asks the model at the moment of the tap instead of trusting the overlay, which can be up to
    // a second behind. The boost itself is granted later, in SuccessAD.
    if (ADRewardMgr::Instance().CanUseBoost()) {
        ZunSDKMgr::Instance().ShowRewardAD(ADRewardType::IncomeBoost,
                                           AdCallback(this, &MainWindow::SuccessAD));
    } else if (ZunMsgTipWindow* tip = ZunMsgTipWindow::Instance()) {
        tip->ShowTip("Already max time");
    }
}

// The settings have no rule of their own on the main screen: the gear only opens them.
void MainWindow::OnSettingClick() {
    WindowMgr::Instance().OpenWindow<SettingWindow>();
}

void MainWindow::SuccessAD() {
    // Runs from the advertisement's callback, well after the tap, so boostInfo is tested again.
    if (boostInfo) boostInfo->Use();
}

void MainWindow::WorldChange(std::span<const eng::Value>) {
    // The hint is tied to entering world 101; a change to another world does not start it.
    if (WorldMgr::Instance().CurWorldID() == kDragHintWorld) ShowDragHint();
    RefreshCash();
    CheckUpgrade();
    CheckRenovate();
    if (flyReward) flyReward->Recycle(false);
}

void MainWindow::GoldChange(std::span<const eng::Value>) {
    // The balance decides what can be bought, so the upgrade dot is checked along with the text.
    // The renovate dot depends on levels and the world, not on coins, and is left alone.
    RefreshCash();
    CheckUpgrade();
}

void MainWindow::UpgradeRefresh(std::span<const eng::Value>) {
    CheckUpgrade();
}

void MainWindow::ProductionUpgrade(std::span<const eng::Value>) {
    CheckRenovate();
}

void MainWindow::ADRewardStateChange(std::span<const eng::Value>) {
    RefreshBoostProgress();
}

void MainWindow::GuideChange(std::span<const eng::Value>) {
    // The step decides both where the finger points and which buttons are visible, so both are
    // worked out again.
    CheckGuide();
    RefreshBtn();
}

void MainWindow::RefreshCash() {
    if (!txtCoin) return;
    // The number is appended to the buffer, so without this the previous balance would stay in
    // front of the new one.
    coinText_.clear();
    AcNumMgr::AppendACNum(coinText_, CurrencyMgr::Instance().Coin(), false, 3);
    txtCoin->SetText(coinText_);
}

void MainWindow::CheckUpgrade() {
    // CheckCanUpgrade returns a number: 0 hides the dot, anything above shows it. Without a
    // current group the dot keeps its last state.
    if (UpgradeGroup* group = UpgradeMgr::Instance().GetCurGroup())
        ShowTip(imgUpgradeTip, group->CheckCanUpgrade() > 0);
}

void MainWindow::CheckRenovate() {
    // In the last world the dot stays off even with every line at its maximum, since there is
    // nowhere to renovate to.
    if (ProductionGroup* group = ProductionMgr::Instance().GetCurGroup())
        ShowTip(imgRenovateTip, group->IsAllMax() && !WorldMgr::Instance().IsLastWorld());
}

void MainWindow::RefreshBoostProgress() {
    // The overlay is the opposite of CanUseBoost. Update repeats this call while the overlay is
    // visible.
    if (boostInfo && imgBoostUnable)
        Util::SetExpandActive(imgBoostUnable->gameObject(), !ADRewardMgr::Instance().CanUseBoost());
}

void MainWindow::RefreshBtn() {
    const GuideMgr& guide = GuideMgr::Instance();
    // The upgrade and renovate buttons each wait for their own tutorial step, while the boost
    // button is hidden as long as any tutorial is running.
    ShowButton(btnUpgrade, guide.PassGuide(GuideType::UpgradeCustomer));
    ShowButton(btnRenovate, guide.PassGuide(GuideType::NextWorld));
    ShowButton(btnBoost, !guide.InGuide());
}

void MainWindow::CheckGuide() {
    if (!guideFingerTr) return;
    // The target is worked out from the current step each time and nothing carries over from the
    // last call, so it can be called at any moment and as often as needed.
    const int step = GuideMgr::Instance().GuideID();
    eng::Button* target = nullptr;
    if (step == static_cast<int>(GuideType::NextWorld)) {
        target = btnRenovate;
    } else if (step == static_cast<int>(GuideType::UpgradeCustomer) && !IsOpen(kUpgradeWindow)) {
        if (UpgradeGroup* group = UpgradeMgr::Instance().GetCurGroup()) {
            // One affordable customer upgrade is enough, so the search stops at the first. If
            // there is none, target stays null and the finger is hidden.
            for (const auto& info : group->infoList) {
                if (info->refUpgrade.UpgradeType == UpgradeType::Customer && info->CanUpgrade()) {
                    target = btnUpgrade;
                    break;
                }
            }
        }
    }
    // Set even when there is no target, so PlaceFinger does not go on following the button of an
    // earlier step.
    fingerTarget_ = target ? target->transform() : nullptr;
    if (!target) {
        Util::SetExpandActive(guideFingerTr->gameObject(), false);
        return;
    }
    // PlaceFinger reads fingerTarget_, so it has to follow the assignment above. Moving and
    // turning the finger before showing it keeps it from flashing up at its old place.
    PlaceFinger();
    guideFingerTr->SetEulerAngles(kFingerAngles);
    Util::SetExpandActive(guideFingerTr->gameObject(), true);
}

void MainWindow::PlaceFinger() {
    eng::Transform* target = fingerTarget_.Get();
    // The reference may have become empty since CheckGuide stored it; the finger then stays where
    // it is.
    if (!target || !guideFingerTr) return;
    const eng::Vector3 at = target->position() + kFingerOffset;
    // Update calls this on every frame while the finger is visible, so the transform is written
    // only when the button has moved. A button at (2, -4, 0) puts the finger at (2, -3, 0).
    if (guideFingerTr->position() != at) guideFingerTr->SetPosition(at);
}

void MainWindow::ShowDragHint() {
    if (!dragFingerTr) return;
    Util::SetExpandActive(dragFingerTr->gameObject(), true);
    // The hint's finger sways sideways, the way the player should drag.
    eng::Transform* finger = dragFingerTr->Find("imgFinger");
    // A sway already running is left to go on, so entering the world again does not make the
    // finger jump.
    if (!finger || dragSwayTW_.IsActive()) return;
    // The rest position is read only once. CheckDrag can stop the sway anywhere, say 70 units out,
    // and reading the position again would make each new sway start from there and drift sideways.
    if (!hasDragHome_) {
        dragHome_ = finger->localPosition();
        hasDragHome_ = true;
    }
    finger->SetLocalPosition(dragHome_);
    // One way takes 0.8 seconds, so there and back takes 1.6. The loop count of -1 repeats it
    // without end until CheckDrag kills it.
    dragSwayTW_ = eng::Tweens()
                      .LocalMove(finger, dragHome_ + kDragSway, kDragSwayTime)
                      .SetEase(eng::Ease::InOutQuad)
                      .SetLoops(-1, eng::LoopType::Yoyo);
}

void MainWindow::CheckDrag() {
    // The camera can call this on many frames in a row; after the first the hint is inactive and
    // the call ends here.
    if (!dragFingerTr || !dragFingerTr->gameObject()->activeSelf()) return;
    Util::SetExpandActive(dragFingerTr->gameObject(), false);
    // The sway never finishes by itself, so hiding the object is not enough: the tween would keep
    // running.
    dragSwayTW_.Kill();
    dragSwayTW_ = eng::Tween();
}

void MainWindow::Update() {
    // A finger placed before the screen was first laid out (the tutorial can ask for it while
    // the game starts) follows its button to where the layout puts it.
    if (guideFingerTr && guideFingerTr->gameObject()->activeSelf()) PlaceFinger();
    const float dt = eng::Time::deltaTime();
    // Time counts only while the overlay is visible. With maxCheckTime at 1 the model is asked
    // about once a second, not every frame, whether the boost can be used again.
    if (imgBoostUnable && imgBoostUnable->gameObject()->activeSelf()) {
        curCheckTime += dt;
        if (curCheckTime >= maxCheckTime) {
            curCheckTime = 0;
            RefreshBoostProgress();
        }
    }
    // The count pauses, and is not reset, during the tutorial or while a reward is flying: a pause
    // at 40 seconds leaves 20 still to go. The time over the limit is dropped when the count
    // returns to 0.
    if (!GuideMgr::Instance().InGuide() && flyReward && !flyReward->inFly) {
        curFlyTime += dt;
        if (curFlyTime >= maxFlyTime) {
            curFlyTime = 0;
            flyReward->Show();
        }
    }
}

// Accepts null, so callers can pass a control that InitCtrl did not find.
void MainWindow::ShowTip(eng::Image* tip, bool show) {
    if (tip) Util::SetExpandActive(tip->gameObject(), show);
}

void MainWindow::ShowButton(eng::Button* button, bool show) {
    if (button) Util::SetExpandActive(button->gameObject(), show);
}
