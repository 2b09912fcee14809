#pragma once
// The production lines of one world, in the product table's row order, keyed by product id.
// Answers which lines customers may order, the world's raw income per second with the number
// of table points shown, and whether every line is at its maximum (the way to the next world).
// Lines are kept in table order for the walks, with an index by product id beside them, so
// building a world of n lines and finding one line stay linear and constant in time.
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "model/ProductionInfo.h"

class ProductionGroup {
public:
    explicit ProductionGroup(int worldID) : worldID(worldID) {}

    // Adds a line for the row unless its product id is present (logged). `refProduct` must
    // outlive the group; `stepLvList` is the world's level steps (not empty).
    void AddInfo(const RefProduct& refProduct, const std::vector<int>& stepLvList);
    // The line with product id `id`, or null.
    ProductionInfo* GetInfo(int id) const;
    // "<worldID>_" + key.
    std::string GetSaveKey(std::string_view key) const;
    // The unlocked lines in table order, plus the line with product id 1 whether unlocked or
    // not. The buffer form clears `out` first and allocates only when it has to grow.
    std::vector<ProductionInfo*> GetUnlockList() const;
    void GetUnlockList(std::vector<ProductionInfo*>& out) const;
    // Clears every line's cached gain and time.
    void RefreshData();
    // Sum of the lines' GetSecondIncome(); `pointCount` = the table points they show (model
    // step + 1 per unlocked line).
    double GetSecondIncome(int& pointCount) const;
    // Every line is at its maximum (true for an empty group).
    bool IsAllMax() const;

    int worldID;
    // The lines in table order; filled only through AddInfo, which keeps the index in step.
    std::vector<std::unique_ptr<ProductionInfo>> infoDic;

private:
    std::unordered_map<int, ProductionInfo*> byProductID_;
};
