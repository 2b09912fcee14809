#include "model/UpgradeMgr.h"

void UpgradeMgr::Init() {}
