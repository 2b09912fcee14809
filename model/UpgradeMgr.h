#pragma once
// The upgrades of every world: one group per world id with an upgrade row, built once at
// start-up from the upgrade table in row order.
#include <map>
#include <memory>

#include "framework/Singleton.h"
#include "model/UpgradeGroup.h"

class UpgradeMgr : public Singleton<UpgradeMgr> {
public:
    // Builds every group from the table and the save (replacing groups built before).
    void Init();
    void InitDic();
    void InitMsg() {}
    void ClearMsg() {}
    void Clear() {}

    // The group of `worldID`, or null when the world has no upgrade rows.
    UpgradeGroup* GetGroup(int worldID);
    // The group of the current world, or null.
    UpgradeGroup* GetCurGroup();

    std::map<int, std::unique_ptr<UpgradeGroup>> groupDic;
};
