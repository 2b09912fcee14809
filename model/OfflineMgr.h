#pragma once
// Offline income: pays for the time the player was away. Created through Instance(); the
// offline-income work fills in the stamp and the payout check. Focus changes reach it from
// the start-up behaviour through OnPause.
#include "framework/Singleton.h"

class OfflineMgr : public Singleton<OfflineMgr> {
public:
    void Init();
    // Called on every focus change with pause = not focused.
    void OnPause(bool pause = true);
};
