/*
 * Turns a comma-separated text of key=value items into optional fields, and later carries those
 * out through the game's managers. Parsing calls no manager, so a text can be checked without
 * changing the game. A parsed state waits in one file-level slot, filled by SetPending and used up
 * by ApplyPending. Applying goes world first, because lines and upgrades are bought in whichever
 * world is then current.
 */
#include "framework/StartState.h"

#include <cmath>

#include "engine/log/Log.h"
#include "engine/text/NumberParse.h"
#include "model/CurrencyMgr.h"
#include "model/GuideMgr.h"
#include "model/ProductionGroup.h"
#include "model/ProductionMgr.h"
#include "model/UpgradeGroup.h"
#include "model/UpgradeMgr.h"
#include "model/WorldInfo.h"
#include "model/WorldMgr.h"

namespace {

StartState g_pending;
bool g_hasPending = false;

// Reads a count, or the word that stands for everything, which is stored as -1. A typed -1 is
// refused, so that value can come only from the word. `out` is untouched on failure.
bool ParseCount(std::string_view value, std::string_view allWord, std::optional<int>& out) {
    if (value == allWord) {
        out = -1;
        return true;
    }
    int32_t n = 0;
    if (!eng::text::ParseInt32(value, n) || n < 0) return false;
    out = n;
    return true;
}

bool ParsePair(std::string_view key, std::string_view value, StartState& s, std::string& error) {
    auto fail = [&](std::string_view accepts) {
        error = std::string(key) + ": expected " + std::string(accepts) + ", got '" +
                std::string(value) + "'";
        return false;
    };
    if (key == "world") {
        int32_t id = 0;
        if (!eng::text::ParseInt32(value, id) || id <= 0) return fail("a world id such as 101");
        s.world = id;
    } else if (key == "levels") {
        if (!ParseCount(value, "max", s.levels)) return fail("a whole number or max");
    } else if (key == "upgrades") {
        if (!ParseCount(value, "all", s.upgrades)) return fail("a whole number or all");
    } else if (key == "coins") {
        double coins = 0;
        // NaN is never less than 0, so the sign test alone would let it through; isfinite stops
        // it, and infinity too.
        if (!eng::text::ParseDouble(value, coins) || !std::isfinite(coins) || coins < 0)
            return fail("a number 0 or more");
        s.coins = coins;
    } else if (key == "guide") {
        if (value == "done") {
            s.guide = GuideMgr::kFinished;
        } else {
            int32_t step = 0;
            if (!eng::text::ParseInt32(value, step) || step < 0 || step > GuideMgr::kFinished)
                return fail("done or a step 0 to 4");
            s.guide = step;
        }
    } else {
        error =
            "unknown key '" + std::string(key) + "' (keys: world, levels, upgrades, coins, guide)";
        return false;
    }
    return true;
}

// Renovates world by world up to `target`, paying each price so the balance and the saves
// follow the usual path.
void RenovateTo(int target) {
    WorldMgr& worlds = WorldMgr::Instance();
    if (!worlds.GetWorldInfo(target)) {
        eng::Log::Warningf("StartState: there is no world {}; staying in world {}", target,
                           worlds.CurWorldID());
        return;
    }
    while (worlds.CurWorldID() < target) {
        WorldInfo* next = worlds.GetWorldInfo(worlds.CurWorldID() + 1);
        if (!next) break;
        // The balance is set to exactly the next world's price before each unlock, so what it held
        // before is lost. Going from 101 to 103 pays for 102, then for 103.
        CurrencyMgr::Instance().SetCoin(next->GetUnlockCost());
        next->Unlock();
    }
    if (worlds.CurWorldID() != target)
        eng::Log::Warningf("StartState: world {} is behind the current world {}; not moved back",
                           target, worlds.CurWorldID());
}

void BuyLines(int level) {
    ProductionGroup* group = ProductionMgr::Instance().GetCurGroup();
    if (!group) return;
    for (const auto& line : group->infoDic) {
        const int target = level < 0 ? line->maxLv : std::min(level, line->maxLv);
        while (line->Lv() < target) line->Upgrade(true);
    }
}

// Upgrades already at their maximum do not use up the count: with count 2 and a list of one maxed
// and three open upgrades, the first two open ones are bought. A negative count sets no limit.
void BuyUpgrades(int count) {
    UpgradeGroup* group = UpgradeMgr::Instance().GetCurGroup();
    if (!group) return;
    int bought = 0;
    for (const auto& upgrade : group->infoList) {
        if (count >= 0 && bought >= count) break;
        if (upgrade->IsMax()) continue;
        upgrade->Upgrade(true);
        ++bought;
    }
}

}  // namespace

bool StartState::Parse(std::string_view text, StartState& out, std::string& error) {
    // Starting from an empty state drops fields left by an earlier parse. On failure `out` keeps
    // the items read before the bad one, so use it only after true.
    out = StartState{};
    while (!text.empty()) {
        const size_t comma = text.find(',');
        const std::string_view item = text.substr(0, comma);
        text = comma == std::string_view::npos ? std::string_view{} : text.substr(comma + 1);
        if (item.empty()) continue;
        const size_t eq = item.find('=');
        if (eq == std::string_view::npos) {
            error = "'" + std::string(item) + "' is not key=value";
            return false;
        }
        if (!ParsePair(item.substr(0, eq), item.substr(eq + 1), out, error)) return false;
    }
    return true;
}

bool StartState::IsValid(std::string_view text) {
    StartState ignored;
    std::string error;
    return Parse(text, ignored, error);
}

void StartState::SetPending(const StartState& state) {
    g_pending = state;
    g_hasPending = true;
}

void StartState::ApplyPending() {
    if (!g_hasPending) return;
    // Cleared before applying, so a call made while the state is being applied does nothing.
    g_hasPending = false;
    g_pending.Apply();
}

void StartState::Apply() const {
    if (world) RenovateTo(*world);
    if (levels) BuyLines(*levels);
    if (upgrades) BuyUpgrades(*upgrades);
    // Must follow the renovation, which can overwrite the balance; set earlier, the requested
    // coins would be lost.
    if (coins) CurrencyMgr::Instance().SetCoin(*coins);
    if (guide) GuideMgr::Instance().SetGuideID(*guide);
    eng::Log::Infof("StartState: world {}, coins {}, tutorial step {}",
                    WorldMgr::Instance().CurWorldID(), CurrencyMgr::Instance().Coin(),
                    GuideMgr::Instance().GuideID());
}
