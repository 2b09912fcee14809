#include "scene/ProductionPoint.h"

#include <string>

#include "engine/anim/Animator.h"
#include "engine/anim/ParticleSystem.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "framework/ObjectPool.h"
#include "framework/Util.h"
#include "model/ProductionGroup.h"
#include "model/ProductionInfo.h"
#include "scene/BoxOpenProxy.h"
#include "scene/ChildPath.h"
#include "scene/ProductionView.h"

namespace {
constexpr const char* kOwner = "ProductionPoint";
}

ProductionPoint::ProductionPoint(ProductionView* _view, eng::GameObject* itemGO)
    : view(_view), ItemGO(itemGO) {}

ProductionPoint::~ProductionPoint() = default;

void ProductionPoint::SetData() {
    if (pointModel || !view->info) return;
    const std::string name = "Table_" + std::to_string(view->info->group.worldID);
    pointModel = ObjectPool::Instance().Get("Table", name, ItemGO->transform(), true);
    if (!pointModel) return;
    eng::Transform* tr = pointModel->transform();
    itemParent = FindChildLogged(tr, "ItemParent", kOwner);
    psDirty = Util::GetChildControl<eng::ParticleSystem>(tr, "fx_dirty");
    psSoul = Util::GetChildControl<eng::ParticleSystem>(tr, "fx_Soul");
    Util::SetExpandActive(pointModel, false);
}

void ProductionPoint::ClearData() {
    inUse = false;
    RecycleItem();
    if (pointModel) {
        ObjectPool::Instance().Recycle(pointModel, true);
        pointModel = nullptr;
        itemParent = nullptr;
        psDirty = nullptr;
        psSoul = nullptr;
    }
    if (boxOpen) boxOpen->Recycle();
}

void ProductionPoint::Show(bool show, bool isInit) {
    // TODO(4.2 ProductionPoint.Show): nothing while inUse; isInit, hiding or the model already
    // visible: model visibility = show; otherwise the model stays hidden and, unless a crate
    // is shown, a "Production_lock" crate from the pool (no folder, pool root), BoxOpenProxy
    // added if missing, at the model's position, Init(BoxOpenClick, RecycleBoxOpen),
    // Show(true); in the tutorial (GuideMgr InGuide) ShowCrateGuideTip after 0.5 s
    // (TimeDelayCtrl).
    (void)show;
    (void)isInit;
}

void ProductionPoint::BoxOpenClick() {
    // TODO(4.2 Opening the crate): model shown; Send ProductionUnlock (no args); in the
    // tutorial WorldViewMgr HideGuideTip, else ZunSDKMgr ShowInterAD.
}

void ProductionPoint::RecycleBoxOpen() {
    if (!boxOpen) return;
    eng::GameObject* crate = boxOpen->gameObject();
    boxOpen = nullptr;
    ObjectPool::Instance().Recycle(crate, true);
}

void ProductionPoint::Reset() {
    inUse = false;
    RecycleItem();
}

bool ProductionPoint::CanUse() const {
    return pointModel && pointModel->activeSelf() && !inUse;
}

void ProductionPoint::Use() {
    inUse = true;
}

eng::Vector3 ProductionPoint::GetPoint() const {
    return ItemGO->transform()->TransformPoint(point);
}

void ProductionPoint::SpawnItem(int productID) {
    // TODO(4.2 SpawnItem): RecycleItem(); "Product/Product_<productID>" under itemParent,
    // local position 0, scale 0 tweened to 1 in 0.25 s; animProduct = animator of its first
    // child, "Cooking" = true when there is one.
    (void)productID;
}

void ProductionPoint::ShowBox() {
    // TODO(4.2 ShowBox): "box" (no folder) under itemParent at local 0; PlayFx "RoundSmoke"
    // 1 s at the product's position, scale 0.4. The product stays until Reset.
}

void ProductionPoint::RecycleItem() {
    if (productGo) ObjectPool::Instance().Recycle(productGo, true);
    if (boxGo) ObjectPool::Instance().Recycle(boxGo, true);
    productGo = nullptr;
    animProduct = nullptr;
    boxGo = nullptr;
}

void ProductionPoint::PlayModelScale() {
    if (view->animGrill) view->animGrill->SetTrigger("Cut");
}

void ProductionPoint::PlayDirtyFx() {
    if (psDirty) psDirty->Play();
}

void ProductionPoint::PlaySoulFx() {
    if (psSoul) psSoul->Play();
}

void ProductionPoint::ShowCrateGuideTip() {
    // TODO(4.2 ProductionPoint.Show step 3): the delayed tip: if the crate is still shown,
    // WorldViewMgr ShowGuideTip(crate position + (0.5, 0, -0.5)).
}
