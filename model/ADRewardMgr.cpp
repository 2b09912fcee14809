#include "model/ADRewardMgr.h"

void ADRewardMgr::Init() {}
void ADRewardMgr::OnUpdate() {}
