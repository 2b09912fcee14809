#include "scene/ProductionView.h"

#include "engine/anim/Animator.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/log/Log.h"
#include "framework/ToolMgr.h"
#include "framework/Util.h"
#include "model/GuideMgr.h"
#include "model/GuideType.h"
#include "model/ProductionInfo.h"
#include "scene/CheckClickProxy.h"
#include "scene/ChildPath.h"
#include "scene/ProductionAreaView.h"
#include "scene/ProductionPanel.h"
#include "scene/ProductionPoint.h"
#include "scene/WorldViewMgr.h"

namespace {
constexpr const char* kOwner = "ProductionView";
}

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
    pointList.clear();
    if (eng::Transform* root = FindChildLogged(tr, "Root", kOwner)) {
        pointList.reserve(root->childCount());
        for (int i = 0; i < root->childCount(); ++i) {
            pointList.push_back(
                std::make_unique<ProductionPoint>(this, root->GetChild(i)->gameObject()));
        }
    }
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
    pointList.clear();
    Util::SetExpandActive(ItemGO, false);
}

void ProductionView::Refresh(bool isInit) {
    // TODO(4.2 ProductionView.Refresh): panel Refresh; with a line: table point i gets
    // Show(step >= i, isInit) for step = info->GetModelStep(); once step >= 0 and the grill is
    // hidden, show it and show fxTr at once (isInit) or after grillAnimTime through
    // TimeDelayCtrl (ShowGrillFx); then RefreshCash().
    (void)isInit;
}

void ProductionView::RefreshCash() {
    // TODO(4.2 Affordability hints): panel RefreshCash; unlocked: upgradeTip shown exactly when
    // CanUpgrade() and not IsMax(); locked: upgradeTip exactly when CanUnlock(), and the
    // one-time unlock hint (canShowUnlockTip, previous product id unlocked in the group):
    // CameraViewMgr SetTarget(station position) and WorldViewMgr ShowGuideTip(station position).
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
    // TODO(4.2 Station pulse): kill tweenerModelScale, modelTr scale 1, then a sequence to 1.1
    // in 0.2 s and back to 1 in 0.2 s (default ease).
}

void ProductionView::PlayUpgradeFx() {
    for (auto& point : pointList) point->PlaySoulFx();
}

void ProductionView::RefreshAnimalModel(bool inAnim) {
    // TODO(4.2 Carcass, RefreshAnimalModel): unless inAnim, kill tweenerAnimal and set the
    // animalParent scale to 1; then exactly animalModelList[curShowModelID] shown.
    (void)inAnim;
}

void ProductionView::CurAnimalSteak() {
    // TODO(4.2 Carcass, CurAnimalSteak): curShowModelID + 1; below the model count:
    // RefreshAnimalModel(false) and animGrill "Cut"; else curShowModelID = 0, kill
    // tweenerAnimal, shrink animalParent to 0 in 0.25 s, then OnAnimalShrunk.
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
    // TODO(4.2 ProductionView.Refresh step 4): the timer's action: fxTr shown (if the station
    // still has its line).
}

void ProductionView::OnAnimalShrunk() {
    // TODO(4.2 Carcass): RefreshAnimalModel(true), then animalParent grows back to 1 in 0.25 s
    // (held in tweenerAnimal).
}
