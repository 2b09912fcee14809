#include "scene/PoolPrefill.h"

#include <algorithm>
#include <string>
#include <vector>

#include <fmt/core.h>

#include "engine/anim/Animator.h"
#include "engine/core/GameObject.h"
#include "engine/res/Resources.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiSystem.h"
#include "framework/ObjectPool.h"
#include "framework/TimeDelayCtrl.h"
#include "framework/Util.h"
#include "model/ProductionInfo.h"
#include "model/UpgradeGroup.h"
#include "model/UpgradeMgr.h"
#include "model/WorldInfo.h"
#include "refdata/RefProduct.h"
#include "refdata/RefUpgrade.h"
#include "refdata/RefWorld.h"
#include "scene/CustomerAreaView.h"
#include "scene/CustomerView.h"
#include "scene/FxEarnProxy.h"
#include "scene/GainCoinCtrl.h"
#include "scene/ProductionAreaView.h"
#include "scene/ProductionPoint.h"
#include "scene/ProductionView.h"
#include "scene/WorldView.h"
#include "scene/WorldViewMgr.h"

namespace {

// Customers that come in, beyond the counter places, while one walks out (see the header).
constexpr int kCustomersWhileOneWalksOut = 11;

// An amount whose text is as long as any the income texts show ("888.888aa").
constexpr double kLongAmount = 888.888e33;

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

// Takes `count` clones of one template (reusing idle ones first) into `taken`; given back,
// they leave the pool holding at least `count` of them.
void Take(std::string_view path, std::string_view name, int count,
          std::vector<eng::GameObject*>& taken) {
    taken.clear();
    // A template the content lacks is left to its first real use, which logs it.
    std::string file = "Prefab/";
    if (!path.empty()) file.append(path).append("/");
    file.append(name);
    if (!eng::Resources::Resolve(file, ".json")) return;
    ObjectPool& pool = ObjectPool::Instance();
    for (int i = 0; i < count; ++i) {
        eng::GameObject* go = pool.Get(path, name, false);
        if (!go) break;  // a missing template is logged by the pool
        taken.push_back(go);
    }
}

// Gives the clones back (under the pool root, or where they are with `keepParent`); first
// their animators bind to their parts, as they would on their first frame shown, so that a
// clone's first use in play finds that done.
void GiveBack(const std::vector<eng::GameObject*>& taken, bool keepParent = false) {
    static std::vector<eng::Animator*> animators;
    for (eng::GameObject* go : taken) {
        go->GetComponentsInChildren(animators, true);
        for (eng::Animator* a : animators) a->Advance(0);
        ObjectPool::Instance().Recycle(go, !keepParent);
    }
}

void Fill(std::string_view path, std::string_view name, int count,
          std::vector<eng::GameObject*>& taken) {
    Take(path, name, count, taken);
    GiveBack(taken);
}

}  // namespace

PoolPrefillCounts PoolPrefillFor(const WorldView& view) {
    PoolPrefillCounts c;
    c.workers = MostOf(view, UpgradeType::Cashier);
    int stations = 0;
    if (view.ProductionAreaView) {
        for (const auto& station : view.ProductionAreaView->productionViews) {
            ++stations;
            c.tablePoints += static_cast<int>(station->pointList.size());
        }
    }
    c.boxes = std::min(c.tablePoints, c.workers);
    c.smoke = 2 * c.workers;
    c.gold = c.workers;
    c.incomeTexts = 2 * c.workers;
    c.timers = c.smoke + c.gold + stations + c.tablePoints;
    // An area without counter places spawns nobody.
    const int places =
        view.CustomerAreaView ? static_cast<int>(view.CustomerAreaView->pointList.size()) : 0;
    if (places > 0) c.customers = places + kCustomersWhileOneWalksOut;
    return c;
}

void PrefillPools(const WorldView& view) {
    if (!ObjectPool::Instance().PoolTrans()) return;
    const PoolPrefillCounts c = PoolPrefillFor(view);
    std::vector<eng::GameObject*> taken;
    std::vector<eng::GameObject*> boxes;
    taken.reserve(
        static_cast<size_t>(std::max({c.smoke, c.incomeTexts, c.tablePoints, c.customers})));
    if (view.ProductionAreaView) {
        for (const auto& station : view.ProductionAreaView->productionViews) {
            if (!station->info) continue;
            const std::string name = fmt::format("Product_{}", station->info->productID());
            Fill("Product", name, std::min(static_cast<int>(station->pointList.size()), c.workers),
                 taken);
            // Each table point holds a product and then its box: parenting both there once
            // now sizes the point's list of children before play.
            for (const auto& point : station->pointList) {
                if (!point->itemParent) continue;
                Take("Product", name, 1, taken);
                Take({}, "box", 1, boxes);
                taken.insert(taken.end(), boxes.begin(), boxes.end());
                for (eng::GameObject* go : taken) go->transform()->SetParent(point->itemParent);
                GiveBack(taken);
            }
        }
    }
    Fill({}, "box", c.boxes, taken);
    Fill("Particle", "RoundSmoke", c.smoke, taken);
    Fill("Particle", "FX_gold", c.gold, taken);
    Take("Particle", "FxEarn", c.incomeTexts, taken);
    // The income texts get their behaviour and show a long boosted amount once now, so that
    // their first real use finds the label, the icon and the text buffers in place.
    for (eng::GameObject* go : taken) {
        FxEarnProxy* fx = Util::AddMissingComponent<FxEarnProxy>(go);
        fx->Init({});
        fx->Use(kLongAmount, "coin", 2);
        fx->canUse = true;
        if (fx->txtEarn) fx->txtEarn->layout();
    }
    // Their canvases are laid out once while shown, as a frame would.
    if (!taken.empty()) eng::UiSystem::UpdateCanvases();
    GiveBack(taken);
    if (WorldViewMgr::HasInstance())
        WorldViewMgr::Instance()->fxEarnList.reserve(static_cast<size_t>(c.incomeTexts));
    // The reward window's coin burst.
    GainCoinCtrl::Prefill();

    // Customers find their parts now (without drawing a look, which the game's seeded random
    // does at each arrival), so that a clone's first arrival in play finds them in place.
    // They wait in the pool under the customer area, as a customer given back does, which
    // sizes the area's list of children now.
    Take("Customer", "Customer", c.customers, taken);
    eng::Transform* area = view.CustomerAreaView && view.CustomerAreaView->ItemGO
                               ? view.CustomerAreaView->ItemGO->transform()
                               : nullptr;
    // The bubble's icon holds the longest icon name of the world's lines once, so that no
    // order has to make room for its name.
    std::string_view longestIcon;
    if (view.ProductionAreaView) {
        for (const auto& station : view.ProductionAreaView->productionViews) {
            if (station->info && station->info->refProduct.IconStr.size() > longestIcon.size())
                longestIcon = station->info->refProduct.IconStr;
        }
    }
    for (eng::GameObject* go : taken) {
        CustomerView* customer = Util::AddMissingComponent<CustomerView>(go);
        customer->FindParts();
        if (!longestIcon.empty()) Util::SetSprite(customer->imgOrder, longestIcon, "UI");
        Util::SetExpandActive(customer->uiGo, true);
        if (area) go->transform()->SetParent(area, true);
    }
    // Their order bubbles are laid out once while shown, as at a first order, then hidden
    // as a customer's arrival hides them.
    if (!taken.empty()) eng::UiSystem::UpdateCanvases();
    for (eng::GameObject* go : taken)
        Util::SetExpandActive(go->GetComponent<CustomerView>()->uiGo, false);
    GiveBack(taken, area != nullptr);

    if (TimeDelayCtrl* timers = TimeDelayCtrl::Instance(); timers) {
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
