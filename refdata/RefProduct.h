#pragma once
// One grill line of the product table "refdata/product": the world it belongs to, its number
// within that world, its name key and icon, the levels at which its station changes model,
// its time per product and the factors of its price and pay curves.
// Rows are read once at start-up into cacheMap (in table order) and never changed.
#include <string>
#include <string_view>
#include <vector>

#include "refdata/RefBase.h"
#include "refdata/RefMap.h"

class RefProduct : public RefBase {
public:
    static constexpr std::string_view kClassName = "RefProduct";

    int Index = 0;                   // unique row key
    int WorldID = 0;                 // the RefWorld this line belongs to
    int ProductID = 0;               // the line's number within its world
    std::string Name;                // language key of the line's name
    std::string IconStr;             // sprite name in the atlas "UI"
    std::string ModelStep;           // comma-separated levels at which the station's model changes
    float ProductTime = 0;           // seconds per product at base speed
    float GrindRate = 0;             // price factor (unlock 5 x, upgrade 3 x CostMul^(level-1) x)
    double BaseCost = 0;             // coins per product at level 1
    float CostMul = 0;               // growth of the upgrade price per level
    float GainMul = 0;               // growth of the pay per level
    std::vector<int> modelStepList;  // the parsable pieces of ModelStep, in order

    static RefMap<int, RefProduct> cacheMap;

    // The row with "Index" `itemID`, or null after logging "error RefProduct key:<id>".
    static const RefProduct* GetRef(int itemID);
    // The first row in table order of world `worldID` with product id `productID`, or null
    // after logging "error RefProduct key:<productID> in world_<worldID>".
    static const RefProduct* GetRef(int worldID, int productID);

    std::string_view GetFirstKeyName() const override { return "Index"; }
    std::string_view GetClassName() const override { return kClassName; }
    bool LoadByLine(const TableInfo::Row& _value, int _line) override;
};
