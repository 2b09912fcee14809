#include "model/WorldMgr.h"

void WorldMgr::Init() {}
