#pragma once
// The player's participant in the start of the game proper. It holds nothing; every
// operation is an empty step of the managers' lifecycle.
#include "framework/Singleton.h"

class PlayerMgr : public Singleton<PlayerMgr> {
public:
    void Init() {}
    void Clear() {}
    void InitMsg() {}
    void ClearMsg() {}
    void StartBattle() {}
    void OnUpdate() {}
};
