#pragma once
// The one coin balance of the game. It keeps the balance, saves it as text under "Coin" on
// every change and announces every change with GoldChange (no arguments), which is how the
// screens, the tutorial and the buy buttons learn that affordability may have changed.
// Created through Instance(); Init loads the balance once at start-up.
#include <string>

#include "framework/Singleton.h"

class CurrencyMgr : public Singleton<CurrencyMgr> {
public:
    static constexpr const char* COIN_KEY = "Coin";
    // The balance of a fresh game and of every newly entered world.
    static constexpr double defaultCoin = 6;

    // Loads the balance from "Coin" (default 6). A text that is not a finite number is logged
    // and loads as 0 coins. Sends nothing.
    void Init();
    void Clear() {}

    double Coin() const { return m_Coin; }
    // Stores the balance, saves its general text form (15 significant digits, "1.5E+20" for
    // large values) and sends GoldChange. A value that is not finite (NaN, infinity) would
    // ruin the save for good: it is logged and the balance stays as it was, with no message.
    void SetCoin(double value);
    // Coin = Coin + add; a negative amount spends.
    void AddCoin(double add);
    // Coin = defaultCoin.
    void ResetCoin();

private:
    double m_Coin = defaultCoin;
    std::string text_;  // reused for the saved text, so a coin change allocates nothing
};
