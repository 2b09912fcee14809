#pragma once
// The chain of worlds: one WorldInfo per world row and the current world id, saved as an
// integer under "CUR_WORLD_ID_KEY" (100 when nothing is saved). The current world only moves
// forward, through WorldInfo::Unlock -> ChangeWorld, which also resets the balance.
#include <map>
#include <memory>

#include "framework/Singleton.h"
#include "model/WorldInfo.h"

class WorldMgr : public Singleton<WorldMgr> {
public:
    static constexpr const char* CUR_WORLD_ID_KEY = "CUR_WORLD_ID_KEY";
    static constexpr int kFirstWorldID = 100;

    // Reads the current world id (default 100, read into the field without saving), then
    // InitDic(). Replaces worlds built before.
    void Init();
    // One WorldInfo per row key in table order; lastWorldID = the last row's key.
    void InitDic();
    void InitMsg() {}
    void ClearMsg() {}
    void Clear() {}

    int CurWorldID() const { return m_curWorldID; }
    // Stores and saves the current world id.
    void SetCurWorldID(int value);

    // The world of `worldID`, or null.
    WorldInfo* GetWorldInfo(int worldID);
    WorldInfo* GetCurrentWorld() { return GetWorldInfo(m_curWorldID); }
    bool IsLastWorld() const { return m_curWorldID == lastWorldID; }
    // Makes `worldID` current (saved), resets the balance to 6 (GoldChange), then sends
    // WorldChange.
    void ChangeWorld(int worldID);

    int lastWorldID = 0;
    std::map<int, std::unique_ptr<WorldInfo>> worldInfoDic;

private:
    int m_curWorldID = kFirstWorldID;
};
