#pragma once
// One upgrade of a world: bought once (level 0 -> 1) for the row's Cost and then applied for
// good. Saved as the level under "<world>_Upgrade_<Index>_LV". Buying it tells the production
// lines to drop their cached gain and time (ProductionRefreshData), then everyone else that
// the upgrades changed (UpgradeRefresh), then counts a worker or customer; buying a customer
// upgrade advances the tutorial, buying a worker logs "CashierUnlock_<world>_<workers>".
#include <string>

#include "model/BaseInfoData.h"

class RefUpgrade;
class UpgradeGroup;

class UpgradeInfo : public BaseInfoData {
public:
    // Both must outlive the info. Loads the level.
    UpgradeInfo(UpgradeGroup& group, const RefUpgrade& refUpgrade);

    // "<world>_" + "Upgrade_<Index>_" + key.
    std::string GetSaveKey(std::string_view key) const override;
    // The row's Cost, bought or not.
    double GetUpgradeCost() const override;
    double GetCost() const override { return GetUpgradeCost(); }
    void Upgrade(bool isFree = false) override;

    UpgradeGroup& group;
    const RefUpgrade& refUpgrade;
};
