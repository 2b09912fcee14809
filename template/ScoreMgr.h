#pragma once
// Score of the template features.
// Created through Instance() and initialised by the start-up sequence; the template-features work
// fills this in.
#include "framework/Singleton.h"

class ScoreMgr : public Singleton<ScoreMgr> {
public:
    void Init();
};
