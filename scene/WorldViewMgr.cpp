#include "scene/WorldViewMgr.h"

void WorldViewMgr::Init() {}
void WorldViewMgr::OnUpdate() {}
void WorldViewMgr::CheckGuide() {}
