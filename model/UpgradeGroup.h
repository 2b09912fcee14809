#pragma once
// The upgrades of one world, in the table's row order, and the questions the game asks about
// them: how many extra workers or customers the world has, which factor applies to speed or
// profit, which upgrades are still for sale and how many of those the balance covers.
#include <memory>
#include <string>
#include <vector>

#include "model/UpgradeInfo.h"
#include "refdata/UpgradeType.h"

class UpgradeGroup {
public:
    explicit UpgradeGroup(int worldID) : worldID(worldID) {}

    // Appends an upgrade for the row (loading its level) and counts customer and worker rows,
    // bought and not. Every row is added, even one whose index repeats. `refUpgrade` must
    // outlive the group.
    void AddInfo(const RefUpgrade& refUpgrade);
    // "<worldID>_" + key.
    std::string GetSaveKey(std::string_view key) const;

    // The upgrades not yet bought, in list order.
    std::vector<UpgradeInfo*> GetCanUseList() const;
    // The same into a caller's buffer (cleared first), for callers that refresh often.
    void GetCanUseList(std::vector<UpgradeInfo*>& out) const;
    // Sum over the bought upgrades of `type` of each Profit truncated toward zero (kept
    // within the int range; an amount that is not a number counts 0).
    int GetUpgradeCount(UpgradeType type) const;
    // 1 multiplied by the Profit of every bought upgrade of `type` whose TargetID is
    // `targetID` or 0 (with the default 0 only the all-lines rows count).
    float GetUpgradeProfit(UpgradeType type, int targetID = 0) const;
    // Number of upgrades not yet bought that the balance covers.
    int CheckCanUpgrade() const;

    int worldID;
    std::vector<std::unique_ptr<UpgradeInfo>> infoList;
    int maxCashier = 1;
    int maxCustomer = 1;
    int curCashier = 1;
    int curCustomer = 1;
};
