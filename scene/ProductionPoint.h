#pragma once
// One table point of a station: the spot where a worker cooks one product. It carries a pooled
// table model "Table/Table_<worldID>" (children "ItemParent", "fx_dirty", "fx_Soul"), can be
// reserved by one worker at a time, shows the product cooking ("Product/Product_<id>") and then
// the finished box ("box"), and is freed when the worker takes the box. A point that becomes
// available during play shows a crate ("Production_lock") that the player taps open first.
//
// States: hidden -> crate -> free -> reserved (inUse) -> cooking -> boxed -> free (Reset). A
// reserved point is never touched by Show.
#include "engine/core/Math.h"

namespace eng {
class Animator;
class GameObject;
class ParticleSystem;
class Transform;
}  // namespace eng
class ProductionView;
class BoxOpenProxy;

class ProductionPoint {
public:
    ProductionPoint(ProductionView* view, eng::GameObject* itemGO);
    ~ProductionPoint();
    ProductionPoint(const ProductionPoint&) = delete;
    ProductionPoint& operator=(const ProductionPoint&) = delete;

    // Once (while there is no table model): the table model of the station's world from the
    // pool under the point, local position and rotation reset, its children found, hidden.
    // No template: the point stays without a model and can never be used (logged by the pool).
    void SetData();
    // Unreserved, items and table model back to the pool, the crate recycled.
    void ClearData();
    // Nothing while reserved. At set-up (isInit), when hiding, or when the model already
    // shows: the model's visibility = show. Otherwise (available during play) the crate, once,
    // and in the tutorial the tip at the crate + (0.5, 0, -0.5) after 0.5 s.
    void Show(bool show, bool isInit = false);
    // The crate was tapped: the model shows, ProductionUnlock is sent, then the tutorial tip
    // hides (in the tutorial) or an interstitial is requested (otherwise).
    void BoxOpenClick();
    // The crate back to the pool (parent reset) and forgotten.
    void RecycleBoxOpen();
    // Unreserved and the items back to the pool.
    void Reset();
    // The model shows and no worker holds the point.
    bool CanUse() const;
    // Reserved by a worker.
    void Use();
    // World position of `point` in the table point's frame: where worker distances are
    // measured from.
    eng::Vector3 GetPoint() const;
    // The product `productID` on the table: pooled, under "ItemParent", popping in over
    // 0.25 s; its first child's animator gets "Cooking" = true.
    void SpawnItem(int productID);
    // The finished box on the table and a puff of "RoundSmoke" (1 s, scale 0.4).
    void ShowBox();
    // Product and box back to the pool (parent reset).
    void RecycleItem();
    // The station's grill animator gets "Cut".
    void PlayModelScale();
    // The dirt effect plays.
    void PlayDirtyFx();
    // The soul effect plays (level-up).
    void PlaySoulFx();

    ProductionView* view = nullptr;
    eng::GameObject* ItemGO = nullptr;
    eng::Vector3 point{0, 0, 1};
    bool inUse = false;
    eng::GameObject* pointModel = nullptr;
    eng::Transform* itemParent = nullptr;
    eng::ParticleSystem* psDirty = nullptr;
    eng::ParticleSystem* psSoul = nullptr;
    BoxOpenProxy* boxOpen = nullptr;
    eng::GameObject* productGo = nullptr;
    eng::Animator* animProduct = nullptr;
    eng::GameObject* boxGo = nullptr;

private:
    // The delayed tutorial tip over the crate.
    void ShowCrateGuideTip();
};
