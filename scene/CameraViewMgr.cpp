#include "scene/CameraViewMgr.h"

void CameraViewMgr::Init() {}
void CameraViewMgr::OnUpdate() {}
