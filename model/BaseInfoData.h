#pragma once
// The base of every item bought with coins, levelled and saved: a production line and an
// upgrade. It owns the level and its save entry, the maximum level, the choice between the
// unlock price (level 0) and the upgrade price, the affordability tests and the act of buying
// one level. Derived classes set what their save key needs, then call InitData.
#include <string>
#include <string_view>

class BaseInfoData {
public:
    // Key name of the level's save entry.
    static constexpr const char* LV_KEY = "LV";

    BaseInfoData() = default;
    virtual ~BaseInfoData() = default;
    BaseInfoData(const BaseInfoData&) = delete;
    BaseInfoData& operator=(const BaseInfoData&) = delete;

    // Reads the level from the save store under GetSaveKey(LV_KEY), 0 when absent (locked);
    // a negative saved level is logged and read as 0, one above maxLv as maxLv.
    void InitData();

    // Current level; 0 = locked. Setting stores the value and saves it at once.
    int Lv() const { return m_lv; }
    void SetLv(int value);
    bool IsMax() const { return m_lv >= maxLv; }
    bool IsUnlock() const { return m_lv > 0; }

    // The full save key of a key name. Base: the key unchanged.
    virtual std::string GetSaveKey(std::string_view key) const;
    // Coins for level 1. Base: 100.
    virtual double GetUnlockCost() const { return 100; }
    // Coins for the next level once unlocked. Base: 200.
    virtual double GetUpgradeCost() const { return 200; }
    // Coins for the next level: 0 at the maximum, the unlock price when locked, else the
    // upgrade price.
    virtual double GetCost() const;
    // The balance covers the unlock / upgrade price (inclusive). Neither looks at the level.
    virtual bool CanUnlock() const;
    virtual bool CanUpgrade() const;
    // Buys one level: unless `isFree` the balance pays GetCost() first (saved, GoldChange
    // sent while the level is still the old one), then the level rises by one and is saved.
    // Checks neither affordability nor the maximum: callers test IsMax and CanUnlock /
    // CanUpgrade first.
    virtual void Upgrade(bool isFree = false);

    // Highest level; 25 unless the derived class sets another one before InitData.
    int maxLv = 25;

protected:
    int m_lv = 0;

private:
    std::string lvKey_;  // GetSaveKey(LV_KEY), fixed once InitData ran
};
