/*
 * Binds the world's production lines to the stations found in the scene and relays events to them.
 * The constructor fixes the list of stations; SetData then pairs it by index with the current
 * group, and the other methods loop over that list. A tap arrives in OpenProductionUI, which
 * closes the previous panel through HideCurProductionUI before showing the new one. Both hand
 * CheckGuide to the panel as its completion callback, so the tutorial tip, hidden when the change
 * starts, is placed again once the panel has finished.
 */
#include "scene/ProductionAreaView.h"

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/log/Log.h"
#include "framework/Send.h"
#include "model/GuideMgr.h"
#include "model/GuideType.h"
#include "model/ProductionGroup.h"
#include "model/ProductionInfo.h"
#include "model/ProductionMgr.h"
#include "scene/ChildPath.h"
#include "scene/ProductionPanel.h"
#include "scene/ProductionView.h"
#include "scene/WorldViewMgr.h"

ProductionAreaView::ProductionAreaView(WorldView* _worldView, eng::GameObject* itemGO)
    : BaseAreaView(_worldView, itemGO) {
    eng::Transform* productions = FindChildLogged(itemGO ? itemGO->transform() : nullptr,
                                                  "Productions", "ProductionAreaView");
    // Without the node the list stays empty, and the loops below simply do nothing.
    if (!productions) return;
    productionViews.reserve(productions->childCount());
    for (int i = 0; i < productions->childCount(); ++i) {
        productionViews.push_back(
            std::make_unique<ProductionView>(this, productions->GetChild(i)->gameObject()));
    }
}

// A view dropped while still set up (its scene torn down with it) must not stay on the bus.
ProductionAreaView::~ProductionAreaView() {
    ClearMsg();
}

void ProductionAreaView::SetData() {
    productionGroup = ProductionMgr::Instance().GetCurGroup();
    // A null group counts as zero lines, so the loop never dereferences it. With 5 stations and 3
    // lines, stations 0 to 2 are bound and 3 and 4 cleared.
    const size_t lines = productionGroup ? productionGroup->infoDic.size() : 0;
    for (size_t i = 0; i < productionViews.size(); ++i) {
        if (i < lines) {
            productionViews[i]->SetData(productionGroup->infoDic[i].get());
        } else {
            productionViews[i]->ClearData();
        }
    }
    BaseAreaView::SetData();
}

void ProductionAreaView::ClearData() {
    for (auto& view : productionViews) view->ClearData();
    // Not owned here: the panel belongs to its station. It is dropped without Show, so no
    // CheckGuide follows.
    curOpenProductionUI = nullptr;
    BaseAreaView::ClearData();
}

void ProductionAreaView::InitMsg() {
    Send::RegisterMsg(SendType::ProductionUpgrade,
                      BroadcastCallBack(this, &ProductionAreaView::ProductionUpgrade));
}

void ProductionAreaView::ClearMsg() {
    Send::UnregisterMsg(SendType::ProductionUpgrade,
                        BroadcastCallBack(this, &ProductionAreaView::ProductionUpgrade));
}

void ProductionAreaView::OnUpdate() {
    for (auto& view : productionViews) {
        if (view->productionUI) view->productionUI->OnUpdate();
    }
}

void ProductionAreaView::Refresh(bool isInit) {
    for (auto& view : productionViews) view->Refresh(isInit);
}

void ProductionAreaView::ProductionUpgrade(std::span<const eng::Value> args) {
    Refresh(false);
    int productID = 0;
    if (args.empty() || !args[0].TryGet(productID)) {
        eng::Log::Warning("ProductionAreaView ProductionUpgrade: no product id");
        return;
    }
    for (auto& view : productionViews) {
        if (view->info && view->info->productID() == productID) view->PlayUpgradeFx();
    }
}

void ProductionAreaView::RefreshCash() {
    for (auto& view : productionViews) view->RefreshCash();
}

void ProductionAreaView::OpenProductionUI(ProductionPanel* ui) {
    if (!ui) return;
    // Remembered first, because the hide below resets curOpenProductionUI and a second tap could
    // no longer be recognised.
    ProductionPanel* open = curOpenProductionUI;
    HideCurProductionUI(true);
    if (open == ui) return;  // a second tap on a station closes its panel
    // Set before Show, so that a CheckGuide run from it already sees this panel as open.
    curOpenProductionUI = ui;
    ui->Show(true, true, ProductionPanel::Action(this, &ProductionAreaView::CheckGuide));
    for (auto& view : productionViews) {
        if (view->productionUI.get() == ui) view->PlayModelScale();
    }
    // The hide above returns early when no panel was open, so the tip is hidden here too.
    if (InGuide()) WorldViewMgr::Instance()->HideGuideTip();
}

void ProductionAreaView::HideCurProductionUI(bool anim) {
    // Forgotten before the close: a close without animation runs CheckGuide at once, and the
    // tip must then see the panel as closed.
    ProductionPanel* open = curOpenProductionUI;
    curOpenProductionUI = nullptr;
    if (!open) return;
    if (InGuide()) WorldViewMgr::Instance()->HideGuideTip();
    open->Show(false, anim, ProductionPanel::Action(this, &ProductionAreaView::CheckGuide));
}

ProductionPoint* ProductionAreaView::GetCanUsePoint(int productID) {
    for (auto& view : productionViews) {
        // The first station making the product decides: if it has no free point the result is
        // null, and later stations are not tried.
        if (view->info && view->info->productID() == productID) return view->GetCanUsePoint();
    }
    return nullptr;
}

bool ProductionAreaView::InGuide() const {
    const GuideMgr& guide = GuideMgr::Instance();
    const int step = guide.GuideID();
    return guide.InGuide() && (step == static_cast<int>(GuideType::UnlockGrave) ||
                               step == static_cast<int>(GuideType::UpgradeGrave));
}

void ProductionAreaView::CheckGuide() {
    // Tested again because the tutorial step may have changed while the panel was animating.
    if (InGuide()) WorldViewMgr::Instance()->CheckGuide();
}
