#pragma once
// Loads the game's reference tables at start-up. InitBasic loads the shop table of the
// template features; the Init routine then loads, one after the other, the language, unit,
// world, upgrade and product tables, logging "RefDataMgr Init Start!!!" and
// "RefDataMgr Init End!!!" around them. A broken or missing table is logged and left empty
// or partial; start-up always goes on.
#include "engine/routine/Routine.h"
#include "refdata/BaseRefDataMgr.h"

class RefDataMgr : public BaseRefDataMgr<RefDataMgr> {
public:
    void InitBasic();
    // Run it on a routine host and wait for its end.
    eng::Routine Init();
};
