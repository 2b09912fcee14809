#pragma once
// The rewarded boosts. Holds the two timed boosts (income and speed; the free coins and the
// doubled offline payout are one-off and handled by the windows that offer them), drives
// their once-per-second state check from the start-up behaviour's frame, and answers the
// factor other parts multiply by: 2 while a boost runs, else 1.
#include <memory>
#include <vector>

#include "framework/Singleton.h"
#include "model/ADRewardInfo.h"
#include "model/ADRewardType.h"

class ADRewardMgr : public Singleton<ADRewardMgr> {
public:
    // The income boost stacks up to this many advertisements' worth of time.
    static constexpr int MaxBoostCount = 12;
    static constexpr float incomeBoostMul = 2;
    static constexpr float speedBoostMul = 2;

    // The income boost (300 s, no cool-down), then the speed boost (180 s, no cool-down).
    void Init();
    // Adds a boost unless its type is present.
    void AddRewardInfo(ADRewardType type, int max, int coolDown);
    void InitMsg() {}
    void ClearMsg() {}
    void Clear() {}

    // Every frame: each boost's state check (nothing before Init).
    void OnUpdate();
    // The same with an explicit frame time in seconds (tests and tools).
    void OnUpdate(float deltaTime);

    // The boost of `type`, or null (always null for FreeCoin and Offline).
    ADRewardInfo* GetInfo(ADRewardType type);
    // 2 for IncomeBoost / SpeedBoost while that boost is InUse, 1 in every other case.
    float GetMul(ADRewardType type);
    // Whether one more income-boost advertisement is allowed: fewer than 11 whole 300-s
    // blocks remain.
    bool CanUseBoost();
    // Remaining income-boost time over the full stack (3600 s); negative when not running.
    float GetMaxBoostProgress();

private:
    // Few entries, looked up every frame: a small vector beats a map.
    std::vector<std::unique_ptr<ADRewardInfo>> infoList_;
};
