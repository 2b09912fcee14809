#pragma once
// The upgrades of every world.
// Created through Instance() and initialised by the start-up sequence; the upgrades work fills this
// in.
#include "framework/Singleton.h"

class UpgradeMgr : public Singleton<UpgradeMgr> {
public:
    void Init();
};
