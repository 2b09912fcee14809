#pragma once
// One world's restaurant: the pooled scene object built from the world's template, its three
// areas, its camera rig and its navigation mesh. Built once per world on first need and kept
// for the run; SetData binds it to the world's model and shows it, ClearData unbinds and hides
// it (the object stays in the world view manager's cache).
//
// Construction finds "CameraView/Root", "CameraView/Root/Camera", "CameraView/min" and
// "CameraView/max", builds the navigation mesh from the template as it was loaded (before the
// areas hide anything: only objects active at build time count as floor or obstacle), builds
// the areas on "ProductionArea", "CustomerArea" and "CashierArea" in that order, and adds a
// tap detector to the world object. A missing child is logged once with its path; the view
// then works without it (no camera rig: the camera stays unbound; no area object: that area
// has nothing to show).
#include <memory>
#include <span>

#include "engine/core/Value.h"

namespace eng {
class Camera;
class GameObject;
class NavMesh;
class Transform;
}  // namespace eng
class WorldInfo;
class ProductionAreaView;
class CustomerAreaView;
class CashierAreaView;
class CheckClickProxy;

class WorldView {
public:
    explicit WorldView(eng::GameObject* itemGO);
    ~WorldView();
    WorldView(const WorldView&) = delete;
    WorldView& operator=(const WorldView&) = delete;

    // In this order: the camera controller gets the rig (root, camera, local positions of min
    // and max); `worldInfo` is stored; the navigation mesh becomes the current one; production,
    // customer and cashier areas are set up (the customer area reads the production area's
    // group, the cashier area links to both); the world tap (release type Up) and the four
    // handlers are registered; the world object is shown.
    void SetData(WorldInfo* worldInfo);
    // The same undone in the same order: the three areas cleared (production, customer,
    // cashier), the tap and the handlers removed, the navigation mesh no longer current, the
    // world object hidden.
    void ClearData();
    // Refresh(false) of the production, customer and cashier areas, in that order.
    void Refresh();
    // OnUpdate of the production, customer and cashier areas, in that order.
    void OnUpdate();

    // GoldChange: stations update their affordability hints and the open panel.
    void GoldChange(std::span<const eng::Value> args);
    // ProductionUnlock: the open station panel closes without animation, then Refresh().
    void ProductionUnlock(std::span<const eng::Value> args);
    // UpgradeRefresh: Refresh().
    void UpgradeRefresh(std::span<const eng::Value> args);
    // ADRewardStateChange: customers are re-timed first, then workers.
    void ADRewardStateChange(std::span<const eng::Value> args);
    // A tap released on the world ground: the open station panel closes with its animation.
    void ClickCallback();

    eng::GameObject* ItemGO() const { return m_itemGO; }
    eng::Transform* Trans() const { return m_trans; }

    WorldInfo* worldInfo = nullptr;
    // The members carry their classes' names, so the types are named from the global scope.
    std::unique_ptr<::ProductionAreaView> ProductionAreaView;
    std::unique_ptr<::CustomerAreaView> CustomerAreaView;
    std::unique_ptr<::CashierAreaView> CashierAreaView;
    CheckClickProxy* CheckClick = nullptr;
    eng::Transform* cameraRoot = nullptr;
    eng::Camera* m_camera = nullptr;
    eng::Transform* minTr = nullptr;
    eng::Transform* maxTr = nullptr;

private:
    eng::GameObject* m_itemGO = nullptr;
    eng::Transform* m_trans = nullptr;
    std::unique_ptr<eng::NavMesh> navMesh_;
    void RemoveHandlers();

    bool bound_ = false;  // between SetData and ClearData
};
