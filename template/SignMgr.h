#pragma once
// Sign-in calendar of the template features.
// Created through Instance() and initialised by the start-up sequence; the template-features work
// fills this in.
#include "framework/Singleton.h"

class SignMgr : public Singleton<SignMgr> {
public:
    void Init();
};
