/*
 * Moves each customer through two lists: OnUpdate takes one from the pool, sends it to a free
 * counter point and adds it to customerViews, CustomerLeave shifts it to leaveViews, and
 * CustomerLeaveComplete recycles it. The lists hold plain pointers to pooled views, while the
 * counter points are owned here and last as long as the area. Refresh supplies the orderable lines
 * and the customer limit, and nothing spawns while there are no such lines.
 */
#include "scene/CustomerAreaView.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "framework/ObjectPool.h"
#include "framework/ToolMgr.h"
#include "framework/Util.h"
#include "model/ADRewardMgr.h"
#include "model/ProductionGroup.h"
#include "model/ProductionInfo.h"
#include "model/UpgradeGroup.h"
#include "model/UpgradeMgr.h"
#include "scene/ChildPath.h"
#include "scene/CustomerPoint.h"
#include "scene/CustomerView.h"
#include "scene/ProductionAreaView.h"
#include "scene/WorldView.h"

namespace {
constexpr const char* kOwner = "CustomerAreaView";
constexpr float kPointSpacing = 0.75f;

void Erase(std::vector<CustomerView*>& list, CustomerView* view) {
    auto it = std::find(list.begin(), list.end(), view);
    if (it != list.end()) list.erase(it);
}
}  // namespace

CustomerAreaView::CustomerAreaView(WorldView* _worldView, eng::GameObject* itemGO)
    : BaseAreaView(_worldView, itemGO) {
    eng::Transform* tr = itemGO ? itemGO->transform() : nullptr;
    spawnTr = FindChildLogged(tr, "Spawn", kOwner);
    endTr = FindChildLogged(tr, "End", kOwner);
    pointsParent = FindChildLogged(tr, "points", kOwner);
    const UpgradeGroup* upgrades = UpgradeMgr::Instance().GetCurGroup();
    const int m = upgrades ? upgrades->maxCustomer : 1;
    // With no places made, GetCanUsePoint finds nothing and OnUpdate never spawns.
    if (!pointsParent || m < 1) return;
    pointList.reserve(m);
    // m places 0.75 apart, centred on the line's origin, from the lowest x up.
    const float first = -static_cast<float>(m - 1) / 2.0f * kPointSpacing;
    // For m = 4, first is -1.5 * 0.75 = -1.125, giving x = -1.125, -0.375, 0.375 and 1.125.
    // TransformPoint fixes these in world space now, so moving the parent later does not move the
    // places.
    for (int i = 0; i < m; ++i) {
        const float x = first + static_cast<float>(i) * kPointSpacing;
        pointList.push_back(
            std::make_unique<CustomerPoint>(pointsParent->TransformPoint(eng::Vector3(x, 0, 0))));
    }
}

CustomerAreaView::~CustomerAreaView() = default;

void CustomerAreaView::SetData() {
    productionAreaView = worldView->ProductionAreaView.get();
    curTime = checkTime;  // the first spawn check runs on the first frame
    // Working sizes up front, so spawning and leaving never grow the lists during play.
    customerViews.reserve(pointList.size() + 1);
    leaveViews.reserve(2 * pointList.size() + 2);
    RefreshSpeedMul();
    BaseAreaView::SetData();
}

void CustomerAreaView::ClearData() {
    for (auto& point : pointList) point->Reset();
    // Recycling has to come before the clears, which drop the pointers to the views.
    for (CustomerView* view : customerViews) view->Recycle();
    for (CustomerView* view : leaveViews) view->Recycle();
    customerViews.clear();
    leaveViews.clear();
    canUseProdutList.clear();
    BaseAreaView::ClearData();
}

void CustomerAreaView::Refresh(bool) {
    if (productionAreaView && productionAreaView->productionGroup) {
        productionAreaView->productionGroup->GetUnlockList(canUseProdutList);
    } else {
        canUseProdutList.clear();
    }
    const UpgradeGroup* upgrades = UpgradeMgr::Instance().GetCurGroup();
    // The one added is the customer allowed without upgrades, so three upgrades give a limit of
    // four.
    maxCustomer = (upgrades ? upgrades->GetUpgradeCount(UpgradeType::Customer) : 0) + 1;
}

void CustomerAreaView::RefreshSpeedMul() {
    speedMul = ADRewardMgr::Instance().GetMul(ADRewardType::SpeedBoost);
    for (CustomerView* view : customerViews) view->Refresh();
}

void CustomerAreaView::OnUpdate() {
    // The timer stands still here, so a primed check is kept until a line can be ordered.
    if (canUseProdutList.empty()) return;
    curTime += eng::Time::deltaTime() * speedMul;
    if (curTime < checkTime) return;
    // Reset before the tests below, so a full counter is tried again only after another whole
    // interval.
    curTime = 0;
    // Customers walking out are in leaveViews and do not count towards the limit.
    if (static_cast<int>(customerViews.size()) >= maxCustomer) return;
    CustomerPoint* point = GetCanUsePoint();
    if (!point) return;
    CustomerView* customer = GetCustomer();
    if (!customer) return;
    // RefreshSpeedMul reaches listed customers only, so the newcomer needs its own call before it
    // is added.
    customer->Refresh();
    customer->Born(point);
    customerViews.push_back(customer);
}

CustomerPoint* CustomerAreaView::GetCanUsePoint() {
    for (auto& point : pointList) {
        if (!point->inUse) return point.get();
    }
    return nullptr;
}

CustomerView* CustomerAreaView::GetCustomer() {
    eng::GameObject* go =
        ObjectPool::Instance().Get("Customer", "Customer", ItemGO ? ItemGO->transform() : nullptr);
    if (!go) return nullptr;
    CustomerView* view = Util::AddMissingComponent<CustomerView>(go);
    view->Init(this);
    if (spawnTr) go->transform()->SetPosition(spawnTr->position());
    return view;
}

int CustomerAreaView::GetProductID(int& count) {
    if (canUseProdutList.empty()) {
        count = 0;
        return 0;
    }
    // The index is used unchecked, so Range must exclude its upper bound.
    const int index = ToolMgr::Instance().Range(0, static_cast<int>(canUseProdutList.size()));
    count = 1;
    return canUseProdutList[index]->productID();
}

CustomerAreaView::Path CustomerAreaView::GetPath(const eng::Vector3& p, bool isLeave,
                                                 float& dis) const {
    const eng::Vector3 spawn = spawnTr ? spawnTr->position() : p;
    const eng::Vector3 end = endTr ? endTr->position() : p;
    Path path;
    // Arrivals swing in from the lower x side and leavers go out on the higher one. For p = (2, 0,
    // 0) and an entrance at z = 5, the bends are (1, 0, 5), (1.75, 0, 0.9) and (2, 0, 0.5).
    if (!isLeave) {
        const float z = spawn.z;
        path = {spawn, eng::Vector3(p.x - 1, p.y, z), eng::Vector3(p.x - 0.25f, p.y, p.z + 0.9f),
                eng::Vector3(p.x, p.y, p.z + 0.5f), p};
    } else {
        const float z = end.z;
        path = {p, eng::Vector3(p.x, p.y, p.z + 0.5f), eng::Vector3(p.x + 0.25f, p.y, p.z + 0.9f),
                eng::Vector3(p.x + 1, p.y, z), end};
    }
    dis = 0;
    for (size_t i = 1; i < path.size(); ++i) dis += glm::length(path[i] - path[i - 1]);
    return path;
}

// Call this once per customer, as push_back does not look for duplicates. The place under the
// limit is free at once, before the walk out ends.
void CustomerAreaView::CustomerLeave(CustomerView* view) {
    Erase(customerViews, view);
    leaveViews.push_back(view);
}

void CustomerAreaView::CustomerLeaveComplete(CustomerView* view) {
    // Unlisted first, so leaveViews never holds a view already handed back.
    Erase(leaveViews, view);
    view->Recycle();
}
