/*
 * Owns the timed boosts and answers questions about them by looking up their type in a short list.
 * Init must fill the list first; until then lookups give null, and the queries fall back to factor
 * 1, boost allowed and progress 0. OnUpdate passes the frame time to each boost, and GetMul reads
 * the stored state without asking the clock.
 */
#include "model/ADRewardMgr.h"

#include "engine/core/Time.h"
#include "framework/TimeMgr.h"

void ADRewardMgr::Init() {
    AddRewardInfo(ADRewardType::IncomeBoost, 300, 0);
    AddRewardInfo(ADRewardType::SpeedBoost, 180, 0);
}

void ADRewardMgr::AddRewardInfo(ADRewardType type, int max, int coolDown) {
    if (GetInfo(type)) return;
    infoList_.push_back(std::make_unique<ADRewardInfo>(type, max, coolDown));
}

void ADRewardMgr::OnUpdate() {
    OnUpdate(eng::Time::deltaTime());
}

void ADRewardMgr::OnUpdate(float deltaTime) {
    for (auto& info : infoList_) info->OnUpdate(deltaTime);
}

ADRewardInfo* ADRewardMgr::GetInfo(ADRewardType type) {
    for (auto& info : infoList_) {
        if (info->type == type) return info.get();
    }
    return nullptr;
}

float ADRewardMgr::GetMul(ADRewardType type) {
    ADRewardInfo* info = GetInfo(type);
    if (!info || info->state != ADRewardState::InUse) return 1;
    if (type == ADRewardType::SpeedBoost) return speedBoostMul;
    if (type == ADRewardType::IncomeBoost) return incomeBoostMul;
    return 1;
}

bool ADRewardMgr::CanUseBoost() {
    ADRewardInfo* info = GetInfo(ADRewardType::IncomeBoost);
    // Without the boost there is nothing to stack against.
    if (!info || info->maxRewardTime <= 0) return true;
    // Whole lengths left: 3300 / 300 = 11 refuses, 3299 / 300 = 10 allows, and 300 s more then
    // make 3599, within the 3600 limit. An unset end gives a negative count and allows.
    const int64_t count = TimeMgr::SecondsBetween(TimeMgr::GetTimeStamp(true), info->RewardTime()) /
                          info->maxRewardTime;
    return count < MaxBoostCount - 1;
}

float ADRewardMgr::GetMaxBoostProgress() {
    ADRewardInfo* info = GetInfo(ADRewardType::IncomeBoost);
    if (!info || info->maxRewardTime <= 0) return 0;
    return static_cast<float>(
               TimeMgr::SecondsBetween(TimeMgr::GetTimeStamp(true), info->RewardTime())) /
           static_cast<float>(info->LongestRemaining());
}
