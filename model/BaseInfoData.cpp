#include "model/BaseInfoData.h"

#include "engine/log/Log.h"
#include "framework/LocalSave.h"
#include "model/CurrencyMgr.h"

void BaseInfoData::InitData() {
    lvKey_ = GetSaveKey(LV_KEY);
    m_lv = LocalSave::GetInt(lvKey_, 0);
    // Levels are only ever saved from 0 up; a negative one would charge the unlock price
    // again and again before the item unlocks.
    if (m_lv < 0) {
        eng::Log::Errorf("BaseInfoData: saved level {} under {} is negative; the item is locked",
                         m_lv, lvKey_);
        m_lv = 0;
    }
    // Nor above the maximum: buying stops there. A table that lowered the maximum keeps the
    // item at its new top; a broken save cannot make the pay growth run once per saved level.
    if (m_lv > maxLv) {
        eng::Log::Errorf(
            "BaseInfoData: saved level {} under {} is above the maximum {}; read as {}", m_lv,
            lvKey_, maxLv, maxLv);
        m_lv = maxLv;
    }
}

void BaseInfoData::SetLv(int value) {
    m_lv = value;
    // An item whose InitData never ran still saves under its proper key.
    if (lvKey_.empty()) lvKey_ = GetSaveKey(LV_KEY);
    LocalSave::SetInt(lvKey_, m_lv);
}

std::string BaseInfoData::GetSaveKey(std::string_view key) const {
    return std::string(key);
}

double BaseInfoData::GetCost() const {
    if (m_lv >= maxLv) return 0;
    if (m_lv <= 0) return GetUnlockCost();
    return GetUpgradeCost();
}

bool BaseInfoData::CanUnlock() const {
    return CurrencyMgr::Instance().Coin() >= GetUnlockCost();
}

bool BaseInfoData::CanUpgrade() const {
    return CurrencyMgr::Instance().Coin() >= GetUpgradeCost();
}

void BaseInfoData::Upgrade(bool isFree) {
    if (!isFree) {
        CurrencyMgr& coins = CurrencyMgr::Instance();
        coins.SetCoin(coins.Coin() - GetCost());
    }
    SetLv(m_lv + 1);
}
