#include "scene/PoolPrefill.h"

#include <algorithm>
#include <string>
#include <vector>

#include <fmt/core.h>

#include "engine/core/GameObject.h"
#include "framework/ObjectPool.h"
#include "framework/TimeDelayCtrl.h"
#include "framework/Util.h"
#include "model/ProductionInfo.h"
#include "model/UpgradeGroup.h"
#include "model/UpgradeMgr.h"
#include "model/WorldInfo.h"
#include "refdata/RefUpgrade.h"
#include "refdata/RefWorld.h"
#include "scene/FxEarnProxy.h"
#include "scene/ProductionAreaView.h"
#include "scene/ProductionView.h"
#include "scene/WorldView.h"
#include "scene/WorldViewMgr.h"

namespace {

// 1 + every upgrade of `type` of the world, bought or not.
int MostOf(const WorldView& view, UpgradeType type) {
    int most = 1;
    if (!view.worldInfo) return most;
    const UpgradeGroup* group = UpgradeMgr::Instance().GetGroup(view.worldInfo->refWorld.Index);
    if (!group) return most;
    for (const auto& info : group->infoList) {
        if (info->refUpgrade.UpgradeType != type) continue;
        const float profit = info->refUpgrade.Profit;
        // A broken cell counts as nothing rather than a huge pool.
        if (profit > 0 && profit < 1000) most += static_cast<int>(profit);
    }
    return most;
}

// Takes `count` clones of one template (reusing idle ones first) and gives them all back,
// so the pool holds at least `count` of them. `taken` is scratch space.
void Fill(std::string_view path, std::string_view name, int count,
          std::vector<eng::GameObject*>& taken) {
    taken.clear();
    ObjectPool& pool = ObjectPool::Instance();
    for (int i = 0; i < count; ++i) {
        eng::GameObject* go = pool.Get(path, name, false);
        if (!go) break;  // a missing template is logged by the pool
        taken.push_back(go);
    }
    for (eng::GameObject* go : taken) pool.Recycle(go, true);
}

}  // namespace

PoolPrefillCounts PoolPrefillFor(const WorldView& view) {
    PoolPrefillCounts c;
    c.workers = MostOf(view, UpgradeType::Cashier);
    c.customers = 3 * MostOf(view, UpgradeType::Customer);
    int stations = 0;
    if (view.ProductionAreaView) {
        for (const auto& station : view.ProductionAreaView->productionViews) {
            ++stations;
            c.tablePoints += static_cast<int>(station->pointList.size());
        }
    }
    c.smoke = 2 * c.tablePoints + c.workers;
    c.gold = c.workers;
    c.incomeTexts = 2 * c.workers;
    c.timers = c.smoke + c.gold + stations + c.tablePoints;
    return c;
}

void PrefillPools(const WorldView& view) {
    if (!ObjectPool::Instance().PoolTrans()) return;
    const PoolPrefillCounts c = PoolPrefillFor(view);
    std::vector<eng::GameObject*> taken;
    taken.reserve(
        static_cast<size_t>(std::max({c.smoke, c.incomeTexts, c.tablePoints, c.customers})));
    if (view.ProductionAreaView) {
        for (const auto& station : view.ProductionAreaView->productionViews) {
            if (!station->info) continue;
            Fill("Product", fmt::format("Product_{}", station->info->productID()),
                 static_cast<int>(station->pointList.size()), taken);
        }
    }
    Fill({}, "box", c.tablePoints, taken);
    Fill("Customer", "Customer", c.customers, taken);
    Fill("Particle", "RoundSmoke", c.smoke, taken);
    Fill("Particle", "FX_gold", c.gold, taken);
    Fill("Particle", "FxEarn", c.incomeTexts, taken);
    // The income texts get their behaviour now rather than on first use.
    for (eng::GameObject* go : taken) Util::AddMissingComponent<FxEarnProxy>(go);
    if (WorldViewMgr::HasInstance())
        WorldViewMgr::Instance()->fxEarnList.reserve(static_cast<size_t>(c.incomeTexts));

    if (TimeDelayCtrl* timers = TimeDelayCtrl::Instance()) {
        // Arm records with a call that never comes, then stop them: the list then holds at
        // least that many idle records besides the ones running now.
        std::vector<TimeDelayProxy*> armed;
        armed.reserve(static_cast<size_t>(c.timers));
        while (timers->RecordCount() - timers->RunningCount() + armed.size() <
               static_cast<size_t>(c.timers)) {
            TimeDelayProxy& p = timers->GetDelay();
            p.SetData(1e9f, [] {});
            armed.push_back(&p);
        }
        for (TimeDelayProxy* p : armed) timers->StopDelay(*p);
    }
}
