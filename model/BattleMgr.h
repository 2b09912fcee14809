#pragma once
// The income loop: marks the moment the game proper starts (StartBattle), holds the play
// state and keeps the estimate of the current world's income per second, which the offline
// payout and the free-coin offer turn into coin amounts. The estimate is recomputed at the
// start and after every world change, production unlock or level and upgrade purchase.
#include <span>

#include "engine/core/Value.h"
#include "framework/Singleton.h"

enum class BattleState : int32_t {
    Wait = 0,
    Game = 1,
    Pause = 2,
    WaitRevive = 3,
    GameOver = 4,
};

class BattleMgr : public Singleton<BattleMgr> {
public:
    // InitMsg().
    void Init();
    // WorldChange, ProductionUnlock, ProductionUpgrade and UpgradeRefresh recompute the
    // estimate.
    void InitMsg();
    void ClearMsg();
    void Clear() { ClearMsg(); }

    // The game entered its main state: the tutorial hint, state Game, the estimate, then the
    // offline payout check (which needs the fresh estimate).
    void StartBattle();
    // secondIncome = the current world's estimate (0 without lines, upgrades or points).
    void CheckSecondIncome();

    // The estimate from the raw income of the unlocked lines (coins per second), the table
    // points they show and the summed customer and worker upgrades: a tenth of the income,
    // scaled down by points / (customers + 1) and points / (workers + 1) where those are
    // below 1 (single precision). 0 when there is no point.
    static double EstimateSecondIncome(double income, int pointCount, int customers, int workers);

    void WorldChange(std::span<const eng::Value> args);
    void ProductionRefresh(std::span<const eng::Value> args);
    void UpgradeRefresh(std::span<const eng::Value> args);

    BattleState state = BattleState::Wait;
    double secondIncome = 0;  // coins per second
};
