#pragma once
// The world camera's control: drag, zoom and the guided camera moves. A scene singleton
// driven every frame by the start-up behaviour; the camera-control work fills it in, and
// until its camera root exists each frame does nothing.
#include "framework/SingletonMonoBehavior.h"

class CameraViewMgr : public SingletonMonoBehavior<CameraViewMgr> {
    ENG_OBJECT(CameraViewMgr, SingletonMonoBehavior<CameraViewMgr>)
public:
    void Init();
    void OnUpdate();
};
