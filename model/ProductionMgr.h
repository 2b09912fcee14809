#pragma once
// The production lines of every world.
// Created through Instance() and initialised by the start-up sequence; the production-economy work
// fills this in.
#include "framework/Singleton.h"

class ProductionMgr : public Singleton<ProductionMgr> {
public:
    void Init();
};
