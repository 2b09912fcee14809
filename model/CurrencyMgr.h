#pragma once
// Holds the coin balance and saves it under "Coin".
// Created through Instance() and initialised by the start-up sequence; the coins work fills this
// in.
#include "framework/Singleton.h"

class CurrencyMgr : public Singleton<CurrencyMgr> {
public:
    void Init();
};
