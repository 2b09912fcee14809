#pragma once
// Music and vibration settings of the template features.
// Created through Instance() and initialised by the start-up sequence; the template-features work
// fills this in.
#include "framework/Singleton.h"

class SettingsMgr : public Singleton<SettingsMgr> {
public:
    void Init();
};
