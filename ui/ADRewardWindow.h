#pragma once
// The reward offer window: free coins or the speed boost from the flying bonus chest, and the
// offline earnings on return, claimed by watching a rewarded advertisement (the offline
// earnings also plainly, by closing). The caller passes the offer and, for coin offers, the
// amount; the window shows the matching title, icon, amount and caption.
//
// An offer that arrives while the window is open replaces the shown one at once (title,
// icon, amount and caption are refreshed), so what is shown is always what the buttons pay.
// An advertisement pays the offer it was started for: when a new offer has replaced that one
// while the ad played, the watched offer is paid and the new one stays open.
#include <cstdint>

#include "engine/core/Math.h"
#include "model/ADRewardType.h"
#include "scene/GainCoinCtrl.h"
#include "ui/BaseWindowWrapper.h"

namespace eng {
class Button;
class Image;
class Text;
}  // namespace eng

class ADRewardWindow : public BaseWindowWrapper<ADRewardWindow> {
    ENG_OBJECT(ADRewardWindow, BaseWindowWrapper<ADRewardWindow>)
public:
    // Where the coin burst flies to when no main screen is open to show the coin icon.
    static constexpr const char* kCoinIconPath = "Root/bgCoin/imgCoin";
    static constexpr int kMaxBurstCoins = GainCoinCtrl::kMostCoins;

    // Shows the offer of `_type` for `_reward` coins (coin offers).
    void OpenWindow(ADRewardType _type, double _reward = 0);

    void InitCtrl() override;
    void OnPreOpen() override { Refresh(); }
    void OnOpen() override {}
    void InitMsg() override;
    void ClearMsg() override;

    // Shows the texts and pictures of the current offer.
    void Refresh();
    void OnCloseClick();
    void OnADClick();
    // The advertisement was watched to the end.
    void SuccessAD();
    // Pays `curRewardValue` x `mul` coins of the offer and bursts coins to the coin icon.
    void CollectCoin(double mul);

    ADRewardType curRewardType = ADRewardType::FreeCoin;
    double curRewardValue = 0;

    eng::Button* btnClose = nullptr;
    eng::Text* txtTitle = nullptr;
    eng::Text* txtDesc = nullptr;
    eng::Image* imgIcon = nullptr;
    eng::Text* txtReward = nullptr;
    eng::Image* imgReward = nullptr;
    eng::Button* btnAD = nullptr;
    eng::Text* txtBtnDesc = nullptr;

    // Coins that a collection of `amount` bursts: the amount as a whole number in 1..15.
    static int BurstCount(double amount);

private:
    // One offer as the buttons pay it.
    struct Offer {
        ADRewardType type = ADRewardType::FreeCoin;
        double value = 0;
        uint32_t serial = 0;  // which showing of the window it belongs to
    };
    void Pay(const Offer& offer, double mul);
    eng::Vector3 CoinTarget() const;

    uint32_t serial_ = 0;  // counts offers shown
    Offer adOffer_;        // the offer whose advertisement is playing
    bool adPending_ = false;
};
