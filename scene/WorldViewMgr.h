#pragma once
// Builds and drives the current world's scene view and its three areas. A scene singleton
// driven every frame by the start-up behaviour; the world-view work fills it in, and until a
// world view exists each frame does nothing.
#include "framework/SingletonMonoBehavior.h"

class WorldViewMgr : public SingletonMonoBehavior<WorldViewMgr> {
    ENG_OBJECT(WorldViewMgr, SingletonMonoBehavior<WorldViewMgr>)
public:
    void Init();
    void OnUpdate();
    // Places or hides the tutorial's scene tip for the current step (does nothing yet).
    void CheckGuide();
};
