#pragma once
// Runs the income loop of the main state: the income estimate and its refresh on model changes.
// Created through Instance() and initialised by the start-up sequence; the income-loop work fills
// this in.
#include "framework/Singleton.h"

class BattleMgr : public Singleton<BattleMgr> {
public:
    void Init();
    void StartBattle();
};
