/*
 * Keeps one world's production lines in two views: a list that owns them in table order and a map
 * that finds one by product id. AddInfo fills both, and the other methods walk the list and ask
 * each line for its own state, so the group stores no totals that could go stale.
 */
#include "model/ProductionGroup.h"

#include <fmt/format.h>

#include "engine/log/Log.h"
#include "refdata/RefProduct.h"

void ProductionGroup::AddInfo(const RefProduct& refProduct, const std::vector<int>& stepLvList) {
    if (GetInfo(refProduct.ProductID)) {
        eng::Log::Warningf("ProductionGroup: product {} of world {} repeats in row {}; ignored",
                           refProduct.ProductID, worldID, refProduct.Index);
        return;
    }
    infoDic.push_back(std::make_unique<ProductionInfo>(*this, refProduct, stepLvList));
    // The map borrows the pointer; the line itself stays put on the heap when the list grows.
    byProductID_.emplace(refProduct.ProductID, infoDic.back().get());
}

ProductionInfo* ProductionGroup::GetInfo(int id) const {
    auto it = byProductID_.find(id);
    return it == byProductID_.end() ? nullptr : it->second;
}

std::string ProductionGroup::GetSaveKey(std::string_view key) const {
    return fmt::format("{}_{}", worldID, key);
}

std::vector<ProductionInfo*> ProductionGroup::GetUnlockList() const {
    std::vector<ProductionInfo*> out;
    GetUnlockList(out);
    return out;
}

void ProductionGroup::GetUnlockList(std::vector<ProductionInfo*>& out) const {
    out.clear();
    for (const auto& info : infoDic) {
        // Product 1 is listed even while locked, so a group holding it never gives an empty list.
        if (info->IsUnlock() || info->productID() == 1) out.push_back(info.get());
    }
}

void ProductionGroup::RefreshData() {
    for (const auto& info : infoDic) info->RefreshData();
}

double ProductionGroup::GetSecondIncome(int& pointCount) const {
    pointCount = 0;
    double income = 0;
    for (const auto& info : infoDic) {
        income += info->GetSecondIncome();
        // A locked line has model step -1 and so adds 0 points; an unlocked one at step 2 adds 3.
        pointCount += info->GetModelStep() + 1;
    }
    return income;
}

bool ProductionGroup::IsAllMax() const {
    for (const auto& info : infoDic) {
        if (!info->IsMax()) return false;
    }
    return true;
}
