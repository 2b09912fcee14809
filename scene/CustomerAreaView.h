#pragma once
// The demand side of the restaurant: spawns customers at the entrance "Spawn" whenever the
// world's customer limit and a free counter point allow (one check per boosted second), gives
// each its order and its path to the counter and out to the exit "End", and keeps the lists of
// customers at or on their way to the counter (read by the take-order dispatch) and of those
// walking out. Counter points lie along the local x axis of "points", 0.75 apart, centred.
#include <array>
#include <memory>
#include <vector>

#include "engine/core/Math.h"
#include "scene/BaseAreaView.h"

namespace eng {
class Transform;
}
class ProductionAreaView;
class ProductionInfo;
class CustomerPoint;
class CustomerView;

class CustomerAreaView : public BaseAreaView {
public:
    // Points on the arrival and the leaving path: entrance (or start), three bends, end.
    static constexpr int kPathPointCount = 5;
    using Path = std::array<eng::Vector3, kPathPointCount>;

    // Finds "Spawn", "End" and "points" (missing: logged; the area then spawns nobody) and
    // makes the world's maximum number of counter points.
    CustomerAreaView(WorldView* worldView, eng::GameObject* itemGO);
    ~CustomerAreaView() override;

    // The production area linked, the spawn timer primed (first check on the first frame),
    // the speed boost read, then the base SetData.
    void SetData() override;
    // Every counter point freed, every customer recycled, the lists emptied, then the base
    // ClearData.
    void ClearData() override;
    // The spawner (see the class comment).
    void OnUpdate() override;
    // The orderable lines and the customer limit re-read.
    void Refresh(bool isInit = false) override;

    // speedMul = 2 while the speed boost runs, else 1; the arriving and waiting customers are
    // re-timed (those walking out are not).
    void RefreshSpeedMul();
    // The first free counter point, or null.
    CustomerPoint* GetCanUsePoint();
    // A pooled "Customer/Customer" under the area, initialised, at the entrance; null (logged
    // by the pool) without the template.
    CustomerView* GetCustomer();
    // A product a new customer orders, uniformly among the orderable lines, count 1; 0 and
    // count 0 when none can be ordered.
    int GetProductID(int& count);
    // The arrival path (isLeave false: entrance -> bends -> P, the counter point) or the
    // leaving path (isLeave true: P, the current position -> bends -> exit); `dis` = its
    // length along straight segments.
    Path GetPath(const eng::Vector3& worldPos, bool isLeave, float& dis) const;
    // `view` moves from customerViews to leaveViews.
    void CustomerLeave(CustomerView* view);
    // `view` leaves leaveViews and goes back to the pool.
    void CustomerLeaveComplete(CustomerView* view);

    ProductionAreaView* productionAreaView = nullptr;
    eng::Transform* spawnTr = nullptr;
    eng::Transform* endTr = nullptr;
    eng::Transform* pointsParent = nullptr;
    std::vector<std::unique_ptr<CustomerPoint>> pointList;
    int maxCustomer = 1;
    std::vector<CustomerView*> customerViews;
    std::vector<CustomerView*> leaveViews;
    float curTime = 0;
    float checkTime = 1;
    std::vector<ProductionInfo*> canUseProdutList;
    float speedMul = 1;
};
