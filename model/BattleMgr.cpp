/*
 * Keeps one estimate of income per second up to date by recomputing it from scratch instead of
 * adjusting it. StartBattle calculates it, and the handlers for world, production and upgrade
 * messages repeat that through CheckSecondIncome. That method collects income, points and upgrade
 * counts from the current groups, and EstimateSecondIncome does the arithmetic on plain numbers
 * without touching any state. The handlers are registered by InitMsg and removed by ClearMsg.
 */
#include "model/BattleMgr.h"

#include <algorithm>
#include <cstdint>

#include "framework/Send.h"
#include "model/GuideMgr.h"
#include "model/OfflineMgr.h"
#include "model/PlayerMgr.h"
#include "model/ProductionGroup.h"
#include "model/ProductionMgr.h"
#include "model/UpgradeGroup.h"
#include "model/UpgradeMgr.h"

void BattleMgr::Init() {
    InitMsg();
}

void BattleMgr::InitMsg() {
    Send::RegisterMsg(SendType::WorldChange,
                      BroadcastCallBack::From<&BattleMgr::WorldChange>(this));
    Send::RegisterMsg(SendType::ProductionUnlock,
                      BroadcastCallBack::From<&BattleMgr::ProductionRefresh>(this));
    Send::RegisterMsg(SendType::ProductionUpgrade,
                      BroadcastCallBack::From<&BattleMgr::ProductionRefresh>(this));
    Send::RegisterMsg(SendType::UpgradeRefresh,
                      BroadcastCallBack::From<&BattleMgr::UpgradeRefresh>(this));
}

// Mirrors InitMsg pair by pair: a message added there needs its removal here, or its registration
// outlives this call.
void BattleMgr::ClearMsg() {
    Send::UnregisterMsg(SendType::WorldChange,
                        BroadcastCallBack::From<&BattleMgr::WorldChange>(this));
    Send::UnregisterMsg(SendType::ProductionUnlock,
                        BroadcastCallBack::From<&BattleMgr::ProductionRefresh>(this));
    Send::UnregisterMsg(SendType::ProductionUpgrade,
                        BroadcastCallBack::From<&BattleMgr::ProductionRefresh>(this));
    Send::UnregisterMsg(SendType::UpgradeRefresh,
                        BroadcastCallBack::From<&BattleMgr::UpgradeRefresh>(this));
}

void BattleMgr::StartBattle() {
    PlayerMgr::Instance().StartBattle();
    GuideMgr::Instance().StartBattle();
    state = BattleState::Game;
    CheckSecondIncome();
    OfflineMgr::Instance().Init();
}

void BattleMgr::CheckSecondIncome() {
    // Cleared first, so either early return below leaves 0 and not the estimate of the previous
    // world.
    secondIncome = 0;
    ProductionGroup* g = ProductionMgr::Instance().GetCurGroup();
    if (!g) return;
    int pointCount = 0;
    const double income = g->GetSecondIncome(pointCount);
    UpgradeGroup* u = UpgradeMgr::Instance().GetCurGroup();
    if (!u) return;
    secondIncome =
        EstimateSecondIncome(income, pointCount, u->GetUpgradeCount(UpgradeType::Customer),
                             u->GetUpgradeCount(UpgradeType::Cashier));
}

namespace {

// clamp(points / (count + 1), 0, 1) in single precision. A count of -1 or less (only from
// negative table amounts) would divide by zero or below: the quotient's limit is used instead.
float PointShare(int pointCount, int count) {
    // Summed in 64 bits: the count may be the largest int (saturated from broken amounts).
    const int64_t divisor = static_cast<int64_t>(count) + 1;
    if (divisor == 0) return 1;  // points / +0 is +infinity, clamped to 1
    // 4 points and a count of 7 give 4 / 8 = 0.5; a count of 1 gives 2, clamped to 1. A divisor
    // below zero makes the share negative, clamped to 0.
    const float share = static_cast<float>(pointCount) / static_cast<float>(divisor);
    return std::clamp(share, 0.0f, 1.0f);
}

}  // namespace

double BattleMgr::EstimateSecondIncome(double income, int pointCount, int customers, int workers) {
    if (pointCount < 1) return 0;
    const float fc = PointShare(pointCount, customers);
    const float fw = PointShare(pointCount, workers);
    // With income 100, 4 points, 7 customers and 1 worker this is 100 * 0.5 * 1 / 10 = 5 coins per
    // second.
    return income * static_cast<double>(fc) * static_cast<double>(fw) / 10;
}

void BattleMgr::WorldChange(std::span<const eng::Value> /*args*/) {
    CheckSecondIncome();
}

void BattleMgr::ProductionRefresh(std::span<const eng::Value> /*args*/) {
    CheckSecondIncome();
}

void BattleMgr::UpgradeRefresh(std::span<const eng::Value> /*args*/) {
    CheckSecondIncome();
}
