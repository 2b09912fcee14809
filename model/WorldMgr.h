#pragma once
// The list of worlds, the current world and world changes.
// Created through Instance() and initialised by the start-up sequence; the worlds work fills this
// in.
#include "framework/Singleton.h"

class WorldMgr : public Singleton<WorldMgr> {
public:
    void Init();
};
