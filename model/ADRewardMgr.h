#pragma once
// The rewarded boosts: free coins, timed income and speed doubling, doubled offline income.
// Created through Instance() and initialised by the start-up sequence; the rewarded-boosts work
// fills this in (timed boosts and their once-per-second state check).
#include "framework/Singleton.h"

class ADRewardMgr : public Singleton<ADRewardMgr> {
public:
    void Init();
    void OnUpdate();
};
