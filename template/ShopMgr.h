#pragma once
// Shop items of the template features.
// Created through Instance() and initialised by the start-up sequence; the template-features work
// fills this in.
#include "framework/Singleton.h"

class ShopMgr : public Singleton<ShopMgr> {
public:
    void Init();
};
