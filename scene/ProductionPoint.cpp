#include "scene/ProductionPoint.h"

#include <algorithm>
#include <charconv>
#include <string_view>

#include "engine/anim/Animator.h"
#include "engine/anim/ParticleSystem.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/tween/TweenManager.h"
#include "framework/ObjectPool.h"
#include "framework/Send.h"
#include "framework/Util.h"
#include "model/GuideMgr.h"
#include "model/ProductionGroup.h"
#include "model/ProductionInfo.h"
#include "scene/BoxOpenProxy.h"
#include "scene/ChildPath.h"
#include "scene/ProductionView.h"
#include "scene/WorldViewMgr.h"
#include "sdk/ZunSDKMgr.h"

namespace {
constexpr const char* kOwner = "ProductionPoint";
constexpr float kCrateTipDelay = 0.5f;
const eng::Vector3 kCrateTipOffset{0.5f, 0.0f, -0.5f};
constexpr float kItemPopTime = 0.25f;
constexpr float kSmokeTime = 1.0f;
constexpr float kSmokeScale = 0.4f;

// "<prefix><number>" in `buf`, without touching the heap (the pool takes a view).
std::string_view NumberedName(char (&buf)[32], std::string_view prefix, int number) {
    const size_t n = std::min(prefix.size(), sizeof(buf) - 12);
    std::copy_n(prefix.data(), n, buf);
    const auto res = std::to_chars(buf + n, buf + sizeof(buf), number);
    return std::string_view(buf, static_cast<size_t>(res.ptr - buf));
}
}  // namespace

ProductionPoint::ProductionPoint(ProductionView* _view, eng::GameObject* itemGO)
    : view(_view), ItemGO(itemGO) {}

ProductionPoint::~ProductionPoint() = default;

void ProductionPoint::SetData() {
    if (pointModel || !view->info) return;
    char name[32];
    pointModel =
        ObjectPool::Instance().Get("Table", NumberedName(name, "Table_", view->info->group.worldID),
                                   ItemGO->transform(), true);
    if (!pointModel) return;
    eng::Transform* tr = pointModel->transform();
    itemParent = FindChildLogged(tr, "ItemParent", kOwner);
    psDirty = Util::GetChildControl<eng::ParticleSystem>(tr, "fx_dirty");
    psSoul = Util::GetChildControl<eng::ParticleSystem>(tr, "fx_Soul");
    Util::SetExpandActive(pointModel, false);
}

void ProductionPoint::ClearData() {
    inUse = false;
    crateTipDelay.Stop();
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
    // A worker holds the point: its table stays as it is until the worker lets go.
    if (inUse) return;
    if (isInit || !show || (pointModel && pointModel->activeSelf())) {
        if (pointModel) Util::SetExpandActive(pointModel, show);
        return;
    }
    // Reached during play: the table waits under a crate the player opens.
    if (boxOpen || !pointModel) return;
    eng::GameObject* crate = ObjectPool::Instance().Get("Production_lock", false);
    if (!crate) return;
    boxOpen = Util::AddMissingComponent<BoxOpenProxy>(crate);
    crate->transform()->SetPosition(pointModel->transform()->position());
    boxOpen->Init(BoxOpenProxy::Action(this, &ProductionPoint::BoxOpenClick),
                  BoxOpenProxy::Action(this, &ProductionPoint::RecycleBoxOpen));
    boxOpen->Show(true);
    if (GuideMgr::Instance().InGuide()) {
        crateTipDelay.Start(kCrateTipDelay,
                            StationDelay::Action(this, &ProductionPoint::ShowCrateGuideTip));
    }
}

void ProductionPoint::BoxOpenClick() {
    crateTipDelay.Stop();
    if (pointModel) Util::SetExpandActive(pointModel, true);
    Send::SendMsg(SendType::ProductionUnlock);
    if (GuideMgr::Instance().InGuide()) {
        if (WorldViewMgr* mgr = WorldViewMgr::Instance()) mgr->HideGuideTip();
    } else {
        ZunSDKMgr::Instance().ShowInterAD();
    }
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
    RecycleItem();
    if (!itemParent) return;
    char name[32];
    productGo = ObjectPool::Instance().Get("Product", NumberedName(name, "Product_", productID),
                                           itemParent);
    if (!productGo) return;
    eng::Transform* tr = productGo->transform();
    tr->SetLocalPosition(eng::Vector3(0.0f));
    tr->SetLocalScale(eng::Vector3(0.0f));
    tweenerItem = eng::Tweens().Scale(tr, 1.0f, kItemPopTime);
    animProduct = tr->childCount() > 0
                      ? tr->GetChild(0)->gameObject()->GetComponent<eng::Animator>()
                      : nullptr;
    if (animProduct) animProduct->SetBool("Cooking", true);
}

void ProductionPoint::ShowBox() {
    if (!itemParent) return;
    if (boxGo) ObjectPool::Instance().Recycle(boxGo, true);
    boxGo = ObjectPool::Instance().Get("box", itemParent);
    if (boxGo) boxGo->transform()->SetLocalPosition(eng::Vector3(0.0f));
    const eng::Vector3 at = productGo ? productGo->transform()->position() : itemParent->position();
    ObjectPool::Instance().PlayFx("RoundSmoke", kSmokeTime, at, eng::Vector3(kSmokeScale));
}

void ProductionPoint::RecycleItem() {
    tweenerItem.Kill();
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
    if (!boxOpen || !boxOpen->canClick) return;
    if (WorldViewMgr* mgr = WorldViewMgr::Instance()) {
        mgr->ShowGuideTip(boxOpen->transform()->position() + kCrateTipOffset);
    }
}

void StationDelay::Start(float seconds, const Action& action) {
    Stop();
    TimeDelayCtrl* ctrl = TimeDelayCtrl::Instance();
    if (!ctrl) return;
    ctrl_ = ctrl;
    action_ = action;
    record_ = &ctrl->GetDelay();
    armed_ = true;
    record_->SetData(seconds, [this] { Fire(); });
}

void StationDelay::Stop() {
    // Armed means the record has not fired, so it is still ours and was not handed out again.
    if (armed_) {
        if (TimeDelayCtrl* ctrl = ctrl_.Get()) ctrl->StopDelay(*record_);
    }
    armed_ = false;
    record_ = nullptr;
    action_ = {};
}

void StationDelay::Fire() {
    armed_ = false;
    record_ = nullptr;
    Action action = action_;
    action_ = {};
    action();
}
