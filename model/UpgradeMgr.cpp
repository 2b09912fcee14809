/*
 * Sorts the upgrade table into one group per world and finds a group by world id or for the
 * current world.
 */
#include "model/UpgradeMgr.h"

#include "model/WorldMgr.h"
#include "refdata/RefUpgrade.h"

void UpgradeMgr::Init() {
    InitDic();
}

void UpgradeMgr::InitDic() {
    groupDic.clear();
    for (const RefUpgrade& row : RefUpgrade::cacheMap) {
        // A world's first row creates its slot, and the next line fills it, so no null group
        // remains.
        std::unique_ptr<UpgradeGroup>& group = groupDic[row.WorldID];
        if (!group) group = std::make_unique<UpgradeGroup>(row.WorldID);
        group->AddInfo(row);
    }
}

UpgradeGroup* UpgradeMgr::GetGroup(int worldID) {
    auto it = groupDic.find(worldID);
    return it == groupDic.end() ? nullptr : it->second.get();
}

UpgradeGroup* UpgradeMgr::GetCurGroup() {
    return GetGroup(WorldMgr::Instance().CurWorldID());
}
