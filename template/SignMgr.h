#pragma once
// Sign-in calendar of the template features.
// No screen of this game opens the template windows, so the manager is created and
// initialised at start-up like every other and then holds nothing and does nothing.
#include "framework/Singleton.h"

class SignMgr : public Singleton<SignMgr> {
public:
    void Init() {}
    void Clear() {}
    void InitMsg() {}
    void ClearMsg() {}
};
