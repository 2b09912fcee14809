#pragma once
// One world (restaurant) of the world table "refdata/world": its id, the scene template it
// is built from, the level thresholds of its grill lines and the price of unlocking it.
// Rows are read once at start-up into cacheMap (in table order) and never changed.
#include <string>
#include <string_view>
#include <vector>

#include "refdata/RefBase.h"
#include "refdata/RefMap.h"

class RefWorld : public RefBase {
public:
    static constexpr std::string_view kClassName = "RefWorld";

    int Index = 0;                // world id, consecutive from 100
    std::string WorldName;        // not shown by the game
    std::string Icon;             // not shown by the game
    std::string Desc;             // not shown by the game
    int GrindRate = 0;            // 1 marks the world unlocked on a fresh start
    std::string Prefab;           // scene template name in the pool folder "World"
    std::string LvStep;           // comma-separated ascending level thresholds of the lines
    double UnlockCost = 0;        // coins paid by the renovation into this world
    std::vector<int> LvStepList;  // the parsable pieces of LvStep, in order

    static RefMap<int, RefWorld> cacheMap;

    // The world with id `itemID`, or null after logging "error RefWorld key:<id>".
    static const RefWorld* GetRef(int itemID);

    std::string_view GetFirstKeyName() const override { return "Index"; }
    std::string_view GetClassName() const override { return kClassName; }
    bool LoadByLine(const TableInfo::Row& _value, int _line) override;
};
