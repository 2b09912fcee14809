#include "model/UpgradeGroup.h"

#include <fmt/format.h>

#include "refdata/RefUpgrade.h"

void UpgradeGroup::AddInfo(const RefUpgrade& refUpgrade) {
    infoList.push_back(std::make_unique<UpgradeInfo>(*this, refUpgrade));
    const bool bought = infoList.back()->IsUnlock();
    if (refUpgrade.UpgradeType == UpgradeType::Customer) {
        maxCustomer += 1;
        if (bought) curCustomer += 1;
    } else if (refUpgrade.UpgradeType == UpgradeType::Cashier) {
        maxCashier += 1;
        if (bought) curCashier += 1;
    }
}

std::string UpgradeGroup::GetSaveKey(std::string_view key) const {
    return fmt::format("{}_{}", worldID, key);
}

std::vector<UpgradeInfo*> UpgradeGroup::GetCanUseList() const {
    std::vector<UpgradeInfo*> out;
    GetCanUseList(out);
    return out;
}

void UpgradeGroup::GetCanUseList(std::vector<UpgradeInfo*>& out) const {
    out.clear();
    for (const auto& info : infoList) {
        if (!info->IsMax()) out.push_back(info.get());
    }
}

int UpgradeGroup::GetUpgradeCount(UpgradeType type) const {
    int count = 0;
    for (const auto& info : infoList) {
        if (info->IsUnlock() && info->refUpgrade.UpgradeType == type) {
            count += static_cast<int>(info->refUpgrade.Profit);
        }
    }
    return count;
}

float UpgradeGroup::GetUpgradeProfit(UpgradeType type, int targetID) const {
    float profit = 1;
    for (const auto& info : infoList) {
        const RefUpgrade& row = info->refUpgrade;
        if (info->IsUnlock() && row.UpgradeType == type &&
            (row.TargetID == targetID || row.TargetID == 0)) {
            profit *= row.Profit;
        }
    }
    return profit;
}

int UpgradeGroup::CheckCanUpgrade() const {
    int count = 0;
    for (const auto& info : infoList) {
        if (!info->IsMax() && info->CanUpgrade()) ++count;
    }
    return count;
}
