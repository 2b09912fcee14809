#pragma once
// The heads-up display that stays open during play: the coin balance, the renovate, upgrade
// and income-boost buttons with their red-dot hints, the timers of running boosts, the bonus
// chest that flies in once a minute, the gear that opens the settings, and the main screen's
// tutorial hints (the finger on a button, the drag hint on entering the second world).
// Opened by the game-state switch into Main; refreshes itself from the models' messages.
//
// Child paths: "Root/bgCoin/txtCoin", "Root/bgCoin/imgCoin", "Root/Bottom/btnRenovate"
// (+ "/imgTip"), "Root/Bottom/btnUpgrade" (+ "/imgTip"), "Root/Bottom/btnBoost" (+
// "/BG/unable"), "Root/btnSetting", "FlyReward", "ADRewardTime", "Finger", "DragGuid".
#include <span>
#include <string>

#include "engine/core/Math.h"
#include "engine/core/Value.h"
#include "engine/tween/Tween.h"
#include "ui/BaseWindowWrapper.h"

namespace eng {
class Button;
class Image;
class Text;
class Transform;
}  // namespace eng

class ADRewardInfo;
class ADRewardTimePanel;
class FlyRewardProxy;

class MainWindow : public BaseWindowWrapper<MainWindow> {
    ENG_OBJECT(MainWindow, BaseWindowWrapper<MainWindow>)
public:
    // Windows opened from here, by the simple names of their classes.
    static constexpr const char* kUpgradeWindow = "UpgradeWindow";
    static constexpr const char* kRenovateWindow = "RenovateWindow";
    static constexpr const char* kSettingWindow = "SettingWindow";
    // The world whose entry shows the drag hint.
    static constexpr int kDragHintWorld = 101;

    void InitCtrl() override;
    void OnPreOpen() override;
    void OnOpen() override;
    void OnClose() override;
    void InitMsg() override;
    void ClearMsg() override;

    void OnRenovateClick();
    void OnUpgradeClick();
    void OnBoostClick();
    void OnSettingClick();
    // The income-boost advertisement was watched to the end.
    void SuccessAD();

    void WorldChange(std::span<const eng::Value> objs);
    void GoldChange(std::span<const eng::Value> objs);
    void UpgradeRefresh(std::span<const eng::Value> objs);
    void ProductionUpgrade(std::span<const eng::Value> objs);
    void ADRewardStateChange(std::span<const eng::Value> objs);
    void GuideChange(std::span<const eng::Value> objs);

    // The balance in the big-number form.
    void RefreshCash();
    // The upgrade red dot: some upgrade still for sale is affordable.
    void CheckUpgrade();
    // The renovate red dot: every line is at its maximum and a next world exists.
    void CheckRenovate();
    // The boost button's "unavailable" overlay: no more boost time can be bought now.
    void RefreshBoostProgress();
    // Which of the three buttons the tutorial lets the player see.
    void RefreshBtn();

    // The tutorial finger: on the renovate button in step 3, on the upgrade button in step 1
    // while a customer upgrade is affordable and the upgrade window is closed, else hidden.
    void CheckGuide();
    // The camera calls this on every frame of a real drag (installed while the screen is
    // open): the drag hint goes.
    void CheckDrag();

    // The coin icon, the target of the coin fly effects.
    eng::Image* imgCoin = nullptr;

    eng::Text* txtCoin = nullptr;
    eng::Button* btnRenovate = nullptr;
    eng::Image* imgRenovateTip = nullptr;
    eng::Button* btnUpgrade = nullptr;
    eng::Image* imgUpgradeTip = nullptr;
    eng::Button* btnBoost = nullptr;
    eng::Image* imgBoostUnable = nullptr;
    eng::Button* btnSetting = nullptr;
    ADRewardInfo* boostInfo = nullptr;
    float curFlyTime = 0;
    float maxFlyTime = 60;
    FlyRewardProxy* flyReward = nullptr;
    ADRewardTimePanel* rewardTimePanel = nullptr;
    eng::Transform* guideFingerTr = nullptr;
    eng::Transform* dragFingerTr = nullptr;
    float curCheckTime = 0;
    float maxCheckTime = 1;

protected:
    void Update() override;

private:
    static void ShowTip(eng::Image* tip, bool show);
    static void ShowButton(eng::Button* button, bool show);
    void PlaceFinger();
    void ShowDragHint();

    eng::Ref<eng::Transform> fingerTarget_;  // the button the finger points at
    eng::Tween dragSwayTW_;
    eng::Vector3 dragHome_{0.0f};
    bool hasDragHome_ = false;

    std::string coinText_;  // reused, so a balance change allocates nothing once grown
};
