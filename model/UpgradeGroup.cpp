/*
 * Holds one world's upgrades and answers questions about them by walking the list on each call, so
 * a purchase shows in counts and factors at once. The customer and cashier counters are the
 * exception: AddInfo sets them from the loaded levels, and UpgradeInfo::Upgrade raises the current
 * ones afterwards.
 */
#include "model/UpgradeGroup.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>

#include <fmt/format.h>

#include "refdata/RefUpgrade.h"

void UpgradeGroup::AddInfo(const RefUpgrade& refUpgrade) {
    infoList.push_back(std::make_unique<UpgradeInfo>(*this, refUpgrade));
    // The level is loaded by the constructor, so purchases from earlier runs count here. All
    // counters start at 1: three customer rows with one bought give a maximum of 4 and a current
    // count of 2.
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

namespace {

constexpr int64_t kIntMin = std::numeric_limits<int>::min();
constexpr int64_t kIntMax = std::numeric_limits<int>::max();

// `profit` truncated toward zero, kept within the integer range; an amount that is not a
// number counts as 0. Only broken table amounts reach the limits.
int64_t TruncatedCount(float profit) {
    if (std::isnan(profit)) return 0;
    if (profit <= static_cast<float>(kIntMin)) return kIntMin;
    // As a float the upper limit rounds up to 2147483648, so the comparison includes equality to
    // keep that value out of the cast below.
    if (profit >= static_cast<float>(kIntMax)) return kIntMax;
    return static_cast<int64_t>(profit);
}

}  // namespace

int UpgradeGroup::GetUpgradeCount(UpgradeType type) const {
    int64_t count = 0;
    for (const auto& info : infoList) {
        if (info->IsUnlock() && info->refUpgrade.UpgradeType == type) {
            // Both terms lie within the int range, so the 64-bit sum cannot overflow before it is
            // clamped. Each amount is truncated on its own: 1.9 and 1.9 count as 2, not 3.
            count = std::clamp(count + TruncatedCount(info->refUpgrade.Profit), kIntMin, kIntMax);
        }
    }
    return static_cast<int>(count);
}

float UpgradeGroup::GetUpgradeProfit(UpgradeType type, int targetID) const {
    float profit = 1;
    for (const auto& info : infoList) {
        const RefUpgrade& row = info->refUpgrade;
        if (info->IsUnlock() && row.UpgradeType == type &&
            (row.TargetID == targetID || row.TargetID == 0)) {
            // Factors multiply rather than add: a bought row of 2 for this target and one of 1.5
            // for target 0 give 3. With nothing bought the result is the neutral 1.
            profit *= row.Profit;
        }
    }
    return profit;
}

int UpgradeGroup::CheckCanUpgrade() const {
    int count = 0;
    for (const auto& info : infoList) {
        // Each upgrade is weighed alone against the whole balance, so the count can exceed what
        // could be bought together.
        if (!info->IsMax() && info->CanUpgrade()) ++count;
    }
    return count;
}
