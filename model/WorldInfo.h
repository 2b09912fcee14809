#pragma once
// One world (restaurant) of the chain: its table row and whether it has been unlocked, saved
// as a bool under "WORLD_UNLOCK_<Index>". The world marked as the start (GrindRate 1) is
// unlocked, and its analytics events sent, once per installation at the first start.
// Unlock() renovates into this world: pays, marks, announces and makes it current.
#include <string>

class RefWorld;

class WorldInfo {
public:
    static constexpr const char* WORLD_UNLOCK = "WORLD_UNLOCK";

    // `refWorld` must outlive the info. Loads the flag (see the class comment).
    explicit WorldInfo(const RefWorld& refWorld);

    // "{0}_{1}" with `key` and the world's Index.
    std::string GetSaveKey(std::string_view key) const;
    double GetUnlockCost() const;
    // The balance covers the unlock cost (inclusive).
    bool CanUnlock() const;
    // Spends the unlock cost (GoldChange), saves the flag, sends WorldUnlock, changes to this
    // world (balance reset: GoldChange, then WorldChange), then sends the two analytics
    // events. Does not test CanUnlock: the renovate window does.
    void Unlock();
    // "WorldUnloc_<Index>", then "CashierUnlock_<Index>_1".
    void SendUnlockEvent() const;

    bool IsUnlock() const { return m_isUnlock; }
    void SetIsUnlock(bool value);

    const RefWorld& refWorld;

private:
    bool m_isUnlock = false;
};
