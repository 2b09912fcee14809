/*
 * Holds the coin balance and funnels its changes through SetCoin, which checks, stores, saves and
 * then announces. AddCoin and ResetCoin only supply a value for it; Init sets the field directly,
 * so loading does not write the save again.
 */
#include "model/CurrencyMgr.h"

#include <cmath>

#include "engine/log/Log.h"
#include "engine/text/NumberParse.h"
#include "engine/text/NumberText.h"
#include "framework/LocalSave.h"
#include "framework/Send.h"

void CurrencyMgr::Init() {
    const std::string saved = LocalSave::GetString(COIN_KEY, "6");
    double value = 0;
    if (!eng::text::ParseDouble(saved, value) || !std::isfinite(value)) {
        eng::Log::Errorf("CurrencyMgr: saved {} \"{}\" is not a number; the balance is 0", COIN_KEY,
                         saved);
        value = 0;
    }
    m_Coin = value;
}

void CurrencyMgr::SetCoin(double value) {
    if (!std::isfinite(value)) {
        eng::Log::Errorf("CurrencyMgr: refused balance {} (was {})", value, m_Coin);
        return;
    }
    m_Coin = value;
    text_.clear();
    eng::text::AppendDouble(text_, m_Coin);
    LocalSave::SetString(COIN_KEY, text_);
    // Sent last, so a receiver that reads Coin() gets the new balance.
    Send::SendMsg(SendType::GoldChange);
}

void CurrencyMgr::AddCoin(double add) {
    SetCoin(m_Coin + add);
}

void CurrencyMgr::ResetCoin() {
    SetCoin(defaultCoin);
}
