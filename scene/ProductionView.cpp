#include "scene/ProductionView.h"

#include "engine/anim/Animator.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/log/Log.h"
#include "engine/tween/Sequence.h"
#include "engine/tween/TweenManager.h"
#include "framework/ToolMgr.h"
#include "framework/Util.h"
#include "model/GuideMgr.h"
#include "model/GuideType.h"
#include "model/ProductionGroup.h"
#include "model/ProductionInfo.h"
#include "scene/CameraViewMgr.h"
#include "scene/CheckClickProxy.h"
#include "scene/ChildPath.h"
#include "scene/ProductionAreaView.h"
#include "scene/ProductionPanel.h"
#include "scene/ProductionPoint.h"
#include "scene/WorldViewMgr.h"

namespace {
constexpr const char* kOwner = "ProductionView";
constexpr float kPulseScale = 1.1f;
constexpr float kPulseTime = 0.2f;
constexpr float kAnimalRenewTime = 0.25f;
}  // namespace

ProductionView::ProductionView(ProductionAreaView* _areaView, eng::GameObject* itemGO)
    : areaView(_areaView), ItemGO(itemGO) {
    eng::Transform* tr = itemGO->transform();
    CheckClick = Util::AddMissingComponent<CheckClickProxy>(itemGO);
    productionUI =
        ProductionPanel::Create(*this, FindChildObjectLogged(tr, "uiUpgradeGrave", kOwner));
    if (productionUI) productionUI->Show(false, false, {});
    modelTr = FindChildLogged(tr, "Model", kOwner);
    if (modelTr && modelTr->childCount() > 0) {
        grillParent = modelTr->GetChild(0);
    } else if (modelTr) {
        eng::Log::Warningf("{}: \"Model\" of {} has no grill parent", kOwner, itemGO->name());
    }
    grillTr = FindChildLogged(grillParent, "Root/grill", kOwner);
    if (grillTr) {
        Util::SetExpandActive(grillTr->gameObject(), false);
        animGrill = grillTr->gameObject()->GetComponent<eng::Animator>();
        grillAnimTime = ToolMgr::GetAnimatorClipTime(animGrill, "bovines grill");
    }
    fxTr = FindChildLogged(grillParent, "Root/fx", kOwner);
    if (fxTr) Util::SetExpandActive(fxTr->gameObject(), false);
    upgradeTip = FindChildLogged(grillParent, "Root/upgrade", kOwner);
    pointRoot = FindChildLogged(tr, "Root", kOwner);
    BuildPoints();
    animalParent = FindChildLogged(grillParent, "Root/grill/animal", kOwner);
    if (animalParent) {
        animalModelList.reserve(animalParent->childCount());
        for (int i = 0; i < animalParent->childCount(); ++i) {
            animalModelList.push_back(animalParent->GetChild(i));
        }
    }
}

ProductionView::~ProductionView() = default;

void ProductionView::SetData(ProductionInfo* _info) {
    info = _info;
    // A station cleared earlier emptied its table points; bound again it needs them back.
    if (pointList.empty()) BuildPoints();
    CheckClick->SetData(CheckClickProxy::Action(this, &ProductionView::ClickCallback),
                        CheckClickType::UpAsButton);
    if (productionUI) productionUI->SetData();
    for (auto& point : pointList) point->SetData();
    RefreshAnimalModel(false);
    Util::SetExpandActive(ItemGO, true);
    canShowUnlockTip = info && info->productID() != 1;
}

void ProductionView::ClearData() {
    info = nullptr;
    CheckClick->ClearData(CheckClickProxy::Action(this, &ProductionView::ClickCallback));
    for (auto& point : pointList) point->ClearData();
    if (sparePoints.empty()) sparePoints.swap(pointList);
    pointList.clear();
    // Back to the state the station was built in, so that a later line starts locked.
    grillFxDelay.Stop();
    tweenerModelScale.Kill();
    tweenerAnimal.Kill();
    if (modelTr) modelTr->SetLocalScale(eng::Vector3(1.0f));
    if (grillTr) Util::SetExpandActive(grillTr->gameObject(), false);
    if (fxTr) Util::SetExpandActive(fxTr->gameObject(), false);
    curShowModelID = 0;
    RefreshAnimalModel(false);
    Util::SetExpandActive(ItemGO, false);
}

void ProductionView::Refresh(bool isInit) {
    if (productionUI) productionUI->Refresh();
    if (!info) return;
    const int step = info->GetModelStep();
    for (size_t i = 0; i < pointList.size(); ++i) {
        pointList[i]->Show(step >= static_cast<int>(i), isInit);
    }
    if (step >= 0 && grillTr && !grillTr->gameObject()->activeSelf()) {
        Util::SetExpandActive(grillTr->gameObject(), true);
        if (isInit) {
            ShowGrillFx();
        } else {
            // The effect waits for the grill's appearing clip.
            grillFxDelay.Start(grillAnimTime,
                               StationDelay::Action(this, &ProductionView::ShowGrillFx));
        }
    }
    RefreshCash();
}

void ProductionView::RefreshCash() {
    if (productionUI) productionUI->RefreshCash();
    if (!info) return;
    if (info->IsUnlock()) {
        SetUpgradeTip(info->CanUpgrade() && !info->IsMax());
        return;
    }
    const bool canUnlock = info->CanUnlock();
    SetUpgradeTip(canUnlock);
    if (!canUnlock || !canShowUnlockTip) return;
    const ProductionInfo* previous = info->group.GetInfo(info->productID() - 1);
    if (!previous || !previous->IsUnlock()) return;
    canShowUnlockTip = false;
    isShowUnlockTip = true;
    const eng::Vector3 pos = ItemGO->transform()->position();
    if (CameraViewMgr* cam = CameraViewMgr::Instance()) cam->SetTarget(pos);
    if (WorldViewMgr* mgr = WorldViewMgr::Instance()) mgr->ShowGuideTip(pos);
}

void ProductionView::ClickCallback() {
    areaView->OpenProductionUI(productionUI.get());
    if (isShowUnlockTip) WorldViewMgr::Instance()->HideGuideTip();
}

ProductionPoint* ProductionView::GetCanUsePoint() {
    for (auto& point : pointList) {
        if (point->CanUse()) return point.get();
    }
    return nullptr;
}

void ProductionView::PlayModelScale() {
    if (!modelTr) return;
    tweenerModelScale.Kill();
    modelTr->SetLocalScale(eng::Vector3(1.0f));
    tweenerModelScale = eng::Tweens()
                            .NewSequence()
                            .Append(eng::Tweens().Scale(modelTr, kPulseScale, kPulseTime))
                            .Append(eng::Tweens().Scale(modelTr, 1.0f, kPulseTime));
}

void ProductionView::PlayUpgradeFx() {
    for (auto& point : pointList) point->PlaySoulFx();
}

void ProductionView::RefreshAnimalModel(bool inAnim) {
    if (!inAnim) {
        tweenerAnimal.Kill();
        if (animalParent) animalParent->SetLocalScale(eng::Vector3(1.0f));
    }
    for (size_t i = 0; i < animalModelList.size(); ++i) {
        Util::SetExpandActive(animalModelList[i]->gameObject(),
                              static_cast<int>(i) == curShowModelID);
    }
}

void ProductionView::CurAnimalSteak() {
    ++curShowModelID;
    if (curShowModelID < static_cast<int>(animalModelList.size())) {
        RefreshAnimalModel(false);
        if (animGrill) animGrill->SetTrigger("Cut");
        return;
    }
    // The last piece is gone: the carcass shrinks away and a whole one grows back.
    curShowModelID = 0;
    tweenerAnimal.Kill();
    if (!animalParent) return;
    tweenerAnimal = eng::Tweens()
                        .Scale(animalParent, 0.0f, kAnimalRenewTime)
                        .OnComplete(eng::Delegate<void()>(this, &ProductionView::OnAnimalShrunk));
}

eng::Vector3 ProductionView::GetGuidePos() const {
    const eng::Vector3 own = ItemGO->transform()->position();
    if (!productionUI || areaView->curOpenProductionUI != productionUI.get()) return own;
    const int step = GuideMgr::Instance().GuideID();
    eng::Transform* button = nullptr;
    if (step == static_cast<int>(GuideType::UnlockGrave)) button = productionUI->UnlockButton();
    if (step == static_cast<int>(GuideType::UpgradeGrave)) button = productionUI->UpgradeButton();
    return button ? button->position() : own;
}

void ProductionView::ShowGrillFx() {
    if (info && fxTr) Util::SetExpandActive(fxTr->gameObject(), true);
}

void ProductionView::OnAnimalShrunk() {
    RefreshAnimalModel(true);
    if (!animalParent) return;
    tweenerAnimal = eng::Tweens().Scale(animalParent, 1.0f, kAnimalRenewTime);
}

void ProductionView::SetUpgradeTip(bool show) {
    if (upgradeTip) Util::SetExpandActive(upgradeTip->gameObject(), show);
}

void ProductionView::BuildPoints() {
    pointList.clear();
    if (!sparePoints.empty()) {
        pointList.swap(sparePoints);
        return;
    }
    if (!pointRoot) return;
    pointList.reserve(static_cast<size_t>(pointRoot->childCount()));
    for (int i = 0; i < pointRoot->childCount(); ++i) {
        pointList.push_back(
            std::make_unique<ProductionPoint>(this, pointRoot->GetChild(i)->gameObject()));
    }
}
