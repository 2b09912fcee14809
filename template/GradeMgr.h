#pragma once
// Player grade and experience of the template features.
// Created through Instance() and initialised by the start-up sequence; the template-features work
// fills this in.
#include "framework/Singleton.h"

class GradeMgr : public Singleton<GradeMgr> {
public:
    void Init();
};
