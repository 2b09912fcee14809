#pragma once
// Shop items of the template features; their table (refdata/shop) is loaded at start-up.
// No screen of this game opens the template windows, so the manager is created and
// initialised at start-up like every other and then holds nothing and does nothing.
#include "framework/Singleton.h"

class ShopMgr : public Singleton<ShopMgr> {
public:
    void Init() {}
    void Clear() {}
    void InitMsg() {}
    void ClearMsg() {}
};
