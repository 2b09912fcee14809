/*
 * Builds the production groups of all worlds from the product table and looks them up by world id.
 * Init joins each product row with its world's level steps, then subscribes to the refresh
 * message, whose handler clears the caches of the current world's lines.
 */
#include "model/ProductionMgr.h"

#include "engine/log/Log.h"
#include "framework/Send.h"
#include "model/WorldMgr.h"
#include "refdata/RefProduct.h"
#include "refdata/RefWorld.h"

void ProductionMgr::Init() {
    // This destroys the old groups and their lines, so pointers obtained from them must not be
    // kept across Init.
    groupDic.clear();
    for (const RefProduct& row : RefProduct::cacheMap) {
        const RefWorld* world = RefWorld::cacheMap.Find(row.WorldID);
        if (!world || world->LvStepList.empty()) {
            eng::Log::Errorf(
                "ProductionMgr: product row {} names world {} without level steps; left out",
                row.Index, row.WorldID);
            continue;
        }
        // The lookup inserts an empty slot for a new world, filled on the next line. Rows are
        // rejected before this point, so a skipped row never leaves a null group behind.
        std::unique_ptr<ProductionGroup>& group = groupDic[row.WorldID];
        if (!group) group = std::make_unique<ProductionGroup>(row.WorldID);
        group->AddInfo(row, world->LvStepList);
    }
    InitMsg();
}

void ProductionMgr::InitMsg() {
    Send::RegisterMsg(SendType::ProductionRefreshData,
                      BroadcastCallBack::From<&ProductionMgr::ProductionRefreshData>(this));
}

void ProductionMgr::ClearMsg() {
    // Built from the same method and object as in InitMsg, so it names the same subscription.
    Send::UnregisterMsg(SendType::ProductionRefreshData,
                        BroadcastCallBack::From<&ProductionMgr::ProductionRefreshData>(this));
}

void ProductionMgr::ProductionRefreshData(std::span<const eng::Value> /*args*/) {
    if (ProductionGroup* g = GetCurGroup()) g->RefreshData();
}

ProductionGroup* ProductionMgr::GetGroup(int worldID) {
    auto it = groupDic.find(worldID);
    return it == groupDic.end() ? nullptr : it->second.get();
}

ProductionGroup* ProductionMgr::GetCurGroup() {
    return GetGroup(WorldMgr::Instance().CurWorldID());
}
