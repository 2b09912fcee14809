#include "model/BattleMgr.h"

void BattleMgr::Init() {}
void BattleMgr::StartBattle() {}
