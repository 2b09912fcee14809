/*
 * Handles a single one-time upgrade: its save key, its price, and what follows a purchase. The
 * group supplies the world part of the key and keeps the counters that a purchase raises.
 */
#include "model/UpgradeInfo.h"

#include <fmt/format.h>

#include "framework/Send.h"
#include "model/GuideMgr.h"
#include "model/UpgradeGroup.h"
#include "refdata/RefUpgrade.h"
#include "sdk/ZunSDKMgr.h"

UpgradeInfo::UpgradeInfo(UpgradeGroup& group_, const RefUpgrade& refUpgrade_)
    : group(group_), refUpgrade(refUpgrade_) {
    maxLv = 1;
    InitData();
}

std::string UpgradeInfo::GetSaveKey(std::string_view key) const {
    return group.GetSaveKey(fmt::format("Upgrade_{}_{}", refUpgrade.Index, key));
}

double UpgradeInfo::GetUpgradeCost() const {
    return refUpgrade.Cost;
}

void UpgradeInfo::Upgrade(bool isFree) {
    BaseInfoData::Upgrade(isFree);
    // Cached gains and times are dropped first, so that listeners to the second message find lines
    // that recompute with the new upgrade.
    Send::SendMsg(SendType::ProductionRefreshData);
    Send::SendMsg(SendType::UpgradeRefresh);
    switch (refUpgrade.UpgradeType) {
        case UpgradeType::Customer:
            group.curCustomer += 1;
            GuideMgr::Instance().NextGuide(GuideType::UpgradeCustomer);
            break;
        case UpgradeType::Cashier:
            group.curCashier += 1;
            // The count is read after the increment; as it starts at 1, the first cashier bought
            // in a world is logged as 2.
            ZunSDKMgr::Instance().LogEvent(
                fmt::format("CashierUnlock_{}_{}", refUpgrade.WorldID, group.curCashier));
            break;
        default:
            break;
    }
}
