/*
 * Tracks whether one world is unlocked and carries out its purchase. The flag is read from the
 * save at construction and written back on each change, while Unlock pays, saves, announces and
 * then switches the game to the world.
 */
#include "model/WorldInfo.h"

#include <fmt/format.h>

#include "framework/LocalSave.h"
#include "framework/Send.h"
#include "model/CurrencyMgr.h"
#include "model/WorldMgr.h"
#include "refdata/RefWorld.h"
#include "sdk/ZunSDKMgr.h"

namespace {

// The table marks the world unlocked from the start with this GrindRate.
constexpr int kStartWorldMark = 1;

}  // namespace

WorldInfo::WorldInfo(const RefWorld& refWorld_) : refWorld(refWorld_) {
    m_isUnlock = LocalSave::GetBool(GetSaveKey(WORLD_UNLOCK), false);
    // The start world unlocks itself free of charge. The flag is saved at once, so later runs load
    // it as true and do not log the events again.
    if (!m_isUnlock && refWorld.GrindRate == kStartWorldMark) {
        SetIsUnlock(true);
        SendUnlockEvent();
    }
}

std::string WorldInfo::GetSaveKey(std::string_view key) const {
    // Here the key comes before the index, the reverse of the order in the production and upgrade
    // groups.
    return fmt::format("{}_{}", key, refWorld.Index);
}

void WorldInfo::SetIsUnlock(bool value) {
    m_isUnlock = value;
    LocalSave::SetBool(GetSaveKey(WORLD_UNLOCK), m_isUnlock);
}

double WorldInfo::GetUnlockCost() const {
    return refWorld.UnlockCost;
}

bool WorldInfo::CanUnlock() const {
    return CurrencyMgr::Instance().Coin() >= GetUnlockCost();
}

void WorldInfo::Unlock() {
    // The balance is not checked here; CanUnlock is the test to make beforehand.
    CurrencyMgr::Instance().AddCoin(-GetUnlockCost());
    // The flag is set before the message and the world change, so code reached from either already
    // sees this world as unlocked.
    SetIsUnlock(true);
    Send::SendMsg(SendType::WorldUnlock);
    WorldMgr::Instance().ChangeWorld(refWorld.Index);
    SendUnlockEvent();
}

void WorldInfo::SendUnlockEvent() const {
    ZunSDKMgr& sdk = ZunSDKMgr::Instance();
    sdk.LogEvent(fmt::format("WorldUnloc_{}", refWorld.Index));
    // Worker 1 comes with the world, matching the counter in UpgradeGroup that starts at 1; bought
    // ones log from 2 on.
    sdk.LogEvent(fmt::format("CashierUnlock_{}_{}", refWorld.Index, 1));
}
