#pragma once
// The production lines of every world: one group per world id, built once at start-up from
// the product table in row order. Every upgrade purchase (ProductionRefreshData) makes the
// current world's lines drop their cached gain and time.
#include <map>
#include <memory>
#include <span>

#include "engine/core/Value.h"
#include "framework/Singleton.h"
#include "model/ProductionGroup.h"

class ProductionMgr : public Singleton<ProductionMgr> {
public:
    // Builds every group from the table and the save (replacing groups built before), then
    // InitMsg(). A row whose world has no row or no level steps is logged and left out.
    void Init();
    void InitMsg();
    void ClearMsg();
    void Clear() { ClearMsg(); }

    void ProductionRefreshData(std::span<const eng::Value> args);

    // The group of `worldID`, or null.
    ProductionGroup* GetGroup(int worldID);
    // The group of the current world, or null.
    ProductionGroup* GetCurGroup();

    std::map<int, std::unique_ptr<ProductionGroup>> groupDic;
};
