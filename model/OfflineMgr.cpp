#include "model/OfflineMgr.h"

void OfflineMgr::Init() {}
void OfflineMgr::OnPause(bool /*pause*/) {}
