/*
 * Builds one world object per table row and holds the current world's id, writing each later
 * change of it to the save at once.
 */
#include "model/WorldMgr.h"

#include "framework/LocalSave.h"
#include "framework/Send.h"
#include "model/CurrencyMgr.h"
#include "refdata/RefWorld.h"

void WorldMgr::Init() {
    m_curWorldID = LocalSave::GetInt(CUR_WORLD_ID_KEY, kFirstWorldID);
    InitDic();
}

void WorldMgr::InitDic() {
    worldInfoDic.clear();
    lastWorldID = 0;
    for (const RefWorld& row : RefWorld::cacheMap) {
        if (!worldInfoDic.count(row.Index)) {
            worldInfoDic.emplace(row.Index, std::make_unique<WorldInfo>(row));
        }
        lastWorldID = row.Index;
    }
}

void WorldMgr::SetCurWorldID(int value) {
    m_curWorldID = value;
    LocalSave::SetInt(CUR_WORLD_ID_KEY, m_curWorldID);
}

WorldInfo* WorldMgr::GetWorldInfo(int worldID) {
    auto it = worldInfoDic.find(worldID);
    return it == worldInfoDic.end() ? nullptr : it->second.get();
}

void WorldMgr::ChangeWorld(int worldID) {
    SetCurWorldID(worldID);
    // The new id is already stored here, so a WorldChange handler asking for the current world
    // gets the new one.
    CurrencyMgr::Instance().ResetCoin();
    Send::SendMsg(SendType::WorldChange);
}
