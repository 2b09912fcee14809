#pragma once
// Loads the reference tables at start-up: InitBasic starts the shop table of the template
// features, the Init routine loads the language, unit, world, upgrade and product tables one
// after the other. The table work fills in the loading; the routine already logs its start
// and end so the start-up sequence waits on it as it will then.
#include "engine/routine/Routine.h"
#include "framework/Singleton.h"

class RefDataMgr : public Singleton<RefDataMgr> {
public:
    void InitBasic();
    eng::Routine Init();
};
