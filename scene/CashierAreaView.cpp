/*
 * Pairs workers with customers through one list, orderCanUseDic, whose entries carry an order
 * through its stages. CheckWaitCustomer adds a closed entry as it sends a worker to take the
 * order, and that worker opens it through UseOrder after the talk. CheckProductionPoint closes it
 * again for one fetch, and the hand-over reopens it, until CustomerComplete removes it. Both
 * dispatches first drop the entries of customers who are gone, then take the first match in list
 * order, so distance decides which worker goes but not which customer is served. SetData has to
 * link the neighbouring areas first; without them the two dispatches return at once.
 */
#include "scene/CashierAreaView.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "framework/ObjectPool.h"
#include "framework/Send.h"
#include "framework/Util.h"
#include "model/ADRewardMgr.h"
#include "model/UpgradeGroup.h"
#include "model/UpgradeMgr.h"
#include "scene/CashierView.h"
#include "scene/ChildPath.h"
#include "scene/CustomerAreaView.h"
#include "scene/CustomerView.h"
#include "scene/ProductionAreaView.h"
#include "scene/ProductionPoint.h"
#include "scene/ResLayoutProxy.h"
#include "scene/WorldView.h"

CashierAreaView::CashierAreaView(WorldView* _worldView, eng::GameObject* itemGO)
    : BaseAreaView(_worldView, itemGO) {
    eng::GameObject* layout =
        FindChildObjectLogged(itemGO ? itemGO->transform() : nullptr, "layout", "CashierAreaView");
    if (layout) Layout = std::make_unique<ResLayoutProxy>(layout, layoutOffset);
}

// An area dropped while still set up (its scene torn down with it) must not stay on the bus.
CashierAreaView::~CashierAreaView() {
    ClearMsg();
}

void CashierAreaView::SetData() {
    // The owner is the current world view whenever an area is set up.
    productionAreaView = worldView->ProductionAreaView.get();
    customerAreaView = worldView->CustomerAreaView.get();
    // Working sizes up front: the roster and the order list never grow during play.
    if (const UpgradeGroup* upgrades = UpgradeMgr::Instance().GetCurGroup()) {
        cashierViews.reserve(upgrades->maxCashier);
        orderCanUseDic.reserve(upgrades->maxCustomer);
    }
    // On an empty roster this only stores the multiplier; workers that Refresh creates later copy
    // it in their Init.
    RefreshSpeedMul();
    BaseAreaView::SetData();
}

void CashierAreaView::ClearData() {
    // Recycle makes each worker let go of its customer and table point, so it has to run while the
    // roster still holds the pointers.
    for (CashierView* cashier : cashierViews) cashier->Recycle();
    cashierViews.clear();
    orderCanUseDic.clear();
    BaseAreaView::ClearData();
}

void CashierAreaView::InitMsg() {
    Send::RegisterMsg(SendType::CustomerWait,
                      BroadcastCallBack(this, &CashierAreaView::CustomerWait));
    Send::RegisterMsg(SendType::CustomerComplete,
                      BroadcastCallBack(this, &CashierAreaView::CustomerComplete));
    Send::RegisterMsg(SendType::ProductionUnlock,
                      BroadcastCallBack(this, &CashierAreaView::ProductionUnlock));
}

void CashierAreaView::ClearMsg() {
    // Each callback names the same object and method as in InitMsg. A message added there needs
    // its counterpart here, because the destructor relies on this method alone.
    Send::UnregisterMsg(SendType::CustomerWait,
                        BroadcastCallBack(this, &CashierAreaView::CustomerWait));
    Send::UnregisterMsg(SendType::CustomerComplete,
                        BroadcastCallBack(this, &CashierAreaView::CustomerComplete));
    Send::UnregisterMsg(SendType::ProductionUnlock,
                        BroadcastCallBack(this, &CashierAreaView::ProductionUnlock));
}

void CashierAreaView::Refresh(bool isInit) {
    const UpgradeGroup* upgrades = UpgradeMgr::Instance().GetCurGroup();
    // With two bought upgrades n is 3; with none, or without an upgrade group, one worker still
    // serves.
    const int n = (upgrades ? upgrades->GetUpgradeCount(UpgradeType::Cashier) : 0) + 1;
    eng::Transform* parent = ItemGO ? ItemGO->transform() : nullptr;
    for (int index = 0; index < n; ++index) {
        if (index >= static_cast<int>(cashierViews.size())) {
            eng::GameObject* go = ObjectPool::Instance().Get("Cashier", "Cashier", parent);
            if (!go) return;  // no template: logged by the pool
            CashierView* cashier = Util::AddMissingComponent<CashierView>(go);
            eng::Transform* tr = go->transform();
            // The place is set before Init, which records the world position as the worker's home.
            tr->SetLocalPosition(GetLayoutPos(index));
            tr->SetLocalRotation(eng::Quaternion(1, 0, 0, 0));
            // Workers present from the start grow in at once; one bought during play waits under
            // its crate.
            cashier->Init(this, !isInit);
            cashierViews.push_back(cashier);
        }
        // New workers need this too: Init copies only the multiplier, while walking and turning
        // speeds are worked out here.
        cashierViews[index]->Refresh();
    }
}

void CashierAreaView::RefreshSpeedMul() {
    speedMul = ADRewardMgr::Instance().GetMul(ADRewardType::SpeedBoost);
    for (CashierView* cashier : cashierViews) cashier->Refresh();
}

void CashierAreaView::CustomerWait(std::span<const eng::Value>) {
    CheckWaitCustomer();
}

void CashierAreaView::CustomerComplete(std::span<const eng::Value> args) {
    CustomerView* view = nullptr;
    // A message without arguments, with another type or with a null customer changes nothing.
    if (args.empty() || !args[0].TryGet(view) || !view) return;
    auto it = std::find_if(orderCanUseDic.begin(), orderCanUseDic.end(),
                           [view](const auto& entry) { return entry.first == view; });
    if (it != orderCanUseDic.end()) orderCanUseDic.erase(it);
}

void CashierAreaView::ProductionUnlock(std::span<const eng::Value>) {
    CheckProductionPoint();
}

bool CashierAreaView::CheckWaitCustomer(CashierView* cashier) {
    if (!customerAreaView) return false;
    DropStaleOrders();
    for (CustomerView* customer : customerAreaView->customerViews) {
        if (FindOrder(customer)) continue;  // someone took or takes its order
        if (customer->state != CustomerState::Wait) continue;
        CashierView* worker =
            cashier ? cashier : GetClosestCashier(customer->transform()->position());
        // No entry is made when nobody is free, so the customer stays eligible for the next
        // dispatch.
        if (!worker) continue;
        // The entry goes in before the worker is sent, so no other dispatch picks the customer.
        orderCanUseDic.emplace_back(customer, false);
        worker->ToCustomer(customer);
        return true;
    }
    return false;
}

void CashierAreaView::CheckProductionPoint(CashierView* cashier) {
    if (!productionAreaView) return;
    DropStaleOrders();
    // By index: sending a worker changes an entry's value, never the list.
    for (size_t i = 0; i < orderCanUseDic.size(); ++i) {
        // Both values are copies, so the closing below goes through UseOrder to reach the entry
        // itself.
        auto [customer, open] = orderCanUseDic[i];
        if (!open) continue;
        int count = 0;
        const int productID = customer->GetCanAddProdut(count);
        if (productID == 0) continue;
        ProductionPoint* point = productionAreaView->GetCanUsePoint(productID);
        if (!point) continue;
        CashierView* worker = cashier ? cashier : GetClosestCashier(point->GetPoint());
        if (!worker) continue;
        // One unit per trip, the same amount the worker hands over with AddOrder at the counter.
        customer->WaitAddOrder(productID, 1);
        // From here other dispatches pass this customer by, so it has one fetch under way at a
        // time, even when several products are missing.
        UseOrder(customer, true);
        point->Use();
        worker->ToProduction(customer, point);
        return;
    }
}

CashierView* CashierAreaView::GetClosestCashier(const eng::Vector3& pos) const {
    CashierView* best = nullptr;
    // Read only once best is set, so the starting 0 never competes with a real distance.
    float bestDistance = 0;
    for (CashierView* cashier : cashierViews) {
        if (!cashier->CanUse()) continue;
        const float d = glm::length(cashier->transform()->position() - pos);
        // Strictly nearer only: on a tie the worker created first stays.
        if (!best || d < bestDistance) {
            best = cashier;
            bestDistance = d;
        }
    }
    return best;
}

void CashierAreaView::UseOrder(CustomerView* view, bool use) {
    // The stored flag means open, the reverse of the argument: use true writes false.
    if (auto* entry = FindOrder(view)) entry->second = !use;
}

eng::Vector3 CashierAreaView::GetLayoutPos(int index) const {
    if (!Layout || !Layout->ItemGO) return eng::Vector3(0.0f);
    return Layout->ItemGO->transform()->localPosition() + Layout->GetPos(index);
}

bool CashierAreaView::HasOrder(CustomerView* view) {
    return view && FindOrder(view) && AtCounter(view);
}

// Compares addresses only and never looks inside the customer.
bool CashierAreaView::AtCounter(const CustomerView* view) const {
    if (!customerAreaView) return true;
    const auto& list = customerAreaView->customerViews;
    return std::find(list.begin(), list.end(), view) != list.end();
}

void CashierAreaView::DropStaleOrders() {
    std::erase_if(orderCanUseDic, [this](const auto& entry) { return !AtCounter(entry.first); });
}

// The pointer leads into the vector, so it must not be kept across an added or erased entry.
std::pair<CustomerView*, bool>* CashierAreaView::FindOrder(CustomerView* view) {
    for (auto& entry : orderCanUseDic) {
        if (entry.first == view) return &entry;
    }
    return nullptr;
}
