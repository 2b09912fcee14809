/*
 * Sells the move to the next world. Opening looks up the current world, the next one and the
 * current grill group, and the other methods work from these stored pointers. A full refresh works
 * out completeness and then the button state, while a coin change redoes the button alone. A press
 * only starts the world mask; the purchase itself happens in the callback the mask is given.
 */
#include "ui/RenovateWindow.h"

#include "engine/core/GameObject.h"
#include "engine/log/Log.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "framework/AcNumMgr.h"
#include "framework/Send.h"
#include "framework/Util.h"
#include "model/ProductionGroup.h"
#include "model/ProductionMgr.h"
#include "model/WorldInfo.h"
#include "model/WorldMgr.h"
#include "refdata/RefWorld.h"
#include "ui/WorldMaskWindow.h"

namespace {

// Accepts null, so a control that InitCtrl did not find is skipped here instead of being tested at
// each call.
void Show(eng::Component* c, bool on) {
    if (c) Util::SetExpandActive(c->gameObject(), on);
}

}  // namespace

void RenovateWindow::InitCtrl() {
    eng::Transform* tr = transform();
    btnClose = Util::GetChildControl<eng::Button>(tr, "Root/black/bg/btnClose");
    btnRenovate = Util::GetChildControl<eng::Button>(tr, "Root/black/bg/layout/btnUpgrade");
    imgRenovateUnactive =
        Util::GetChildControl<eng::Image>(tr, "Root/black/bg/layout/btnUpgrade/unable");
    txtRenovateCost =
        Util::GetChildControl<eng::Text>(tr, "Root/black/bg/layout/btnUpgrade/txtCoin");
    txtRenovateLock =
        Util::GetChildControl<eng::Text>(tr, "Root/black/bg/layout/btnUpgrade/txtLock");
    txtDesc = Util::GetChildControl<eng::Text>(tr, "Root/black/bg/layout/txtDesc");
    imgWorld = Util::GetChildControl<eng::Image>(tr, "Root/black/bg/world/imgWorld");
    txtWorldName = Util::GetChildControl<eng::Text>(tr, "Root/black/bg/world/ribbon/txtWorldName");
    if (!btnRenovate || !txtDesc || !txtRenovateCost || !txtRenovateLock || !imgRenovateUnactive)
        eng::Log::Error("RenovateWindow: a control under Root/black/bg/layout is missing");
}

void RenovateWindow::OnPreOpen() {
    WorldMgr& worlds = WorldMgr::Instance();
    curWorldInfo = worlds.GetCurrentWorld();
    // Worlds are chained by consecutive ids: from world 2 this asks for world 3. A null result is
    // treated throughout as the end of the chain.
    nextWorldInfo = worlds.GetWorldInfo(worlds.CurWorldID() + 1);
    productionGroup = ProductionMgr::Instance().GetCurGroup();
    Refresh();
}

void RenovateWindow::InitMsg() {
    if (btnClose) btnClose->onClick.Add(this, &RenovateWindow::OnCloseClick);
    if (btnRenovate) btnRenovate->onClick.Add(this, &RenovateWindow::OnRenovateClick);
    // ClearMsg must unregister these same type and method pairs for this object, so a handler
    // added here needs its counterpart there.
    Send::RegisterMsg(SendType::GoldChange,
                      BroadcastCallBack::From<&RenovateWindow::GoldChange>(this));
    Send::RegisterMsg(SendType::ProductionUpgrade,
                      BroadcastCallBack::From<&RenovateWindow::ProductionUpgrade>(this));
}

void RenovateWindow::ClearMsg() {
    if (btnClose) btnClose->onClick.Remove(this, &RenovateWindow::OnCloseClick);
    if (btnRenovate) btnRenovate->onClick.Remove(this, &RenovateWindow::OnRenovateClick);
    Send::UnregisterMsg(SendType::GoldChange,
                        BroadcastCallBack::From<&RenovateWindow::GoldChange>(this));
    Send::UnregisterMsg(SendType::ProductionUpgrade,
                        BroadcastCallBack::From<&RenovateWindow::ProductionUpgrade>(this));
}

void RenovateWindow::Refresh() {
    // Without a group the world counts as incomplete, which keeps the button inactive. CanRenovate
    // reads this stored value, so it has to be set before RefreshBtn runs.
    isComplete = productionGroup && productionGroup->IsAllMax();
    if (curWorldInfo) {
        const std::vector<int>& steps = curWorldInfo->refWorld.LvStepList;
        // The last entry of the step list is used as the top level: a list of 10, 25, 50 puts 50
        // into the text, and an empty list gives 0.
        const eng::text::FormatArg maxLv[] = {steps.empty() ? 0 : steps.back()};
        Util::SetText(txtDesc, "Upgrade all grill to level {0} first!", maxLv);
        Show(txtDesc, !isComplete);
        // This condition and the next are exact opposites, so the button carries either the price
        // or the lock caption, never both. With all grills at maximum but no next world, the price
        // is hidden and the caption reads "Coming soon".
        Show(txtRenovateCost, nextWorldInfo && isComplete);
        Show(txtRenovateLock, !nextWorldInfo || !isComplete);
        if (nextWorldInfo && txtRenovateCost) {
            costText_.clear();
            AcNumMgr::AppendACNum(costText_, nextWorldInfo->GetUnlockCost(), false, 3);
            txtRenovateCost->SetText(costText_);
        }
        // Bound to the key, so the caption follows a language switch while the window is open.
        Util::SetText(txtRenovateLock, !nextWorldInfo && isComplete ? "Coming soon" : "Upgrade",
                      {});
        RefreshWorld();
    }
    // Stands outside the block above so that the button state is also set when there is no current
    // world.
    RefreshBtn();
}

void RenovateWindow::RefreshWorld() {
    Show(imgWorld, nextWorldInfo != nullptr);
    Show(txtWorldName, nextWorldInfo != nullptr);
    if (!nextWorldInfo) return;
    if (imgWorld) Util::SetSprite(imgWorld, nextWorldInfo->refWorld.Icon);
    Util::SetText(txtWorldName, nextWorldInfo->refWorld.WorldName, {});
}

bool RenovateWindow::CanRenovate() const {
    // The null test comes first because the last term dereferences the next world.
    return nextWorldInfo && isComplete && nextWorldInfo->CanUnlock();
}

void RenovateWindow::RefreshBtn() {
    const bool can = CanRenovate();
    Show(imgRenovateUnactive, !can);
    if (btnRenovate) btnRenovate->interactable = can;
}

void RenovateWindow::GoldChange(std::span<const eng::Value>) {
    // A new balance changes neither the texts nor completeness, so the price label is not rebuilt
    // on each coin change.
    RefreshBtn();
}

void RenovateWindow::ProductionUpgrade(std::span<const eng::Value>) {
    Refresh();
}

void RenovateWindow::OnCloseClick() {
    WindowMgr::Instance().CloseWindow<RenovateWindow>();
}

void RenovateWindow::OnRenovateClick() {
    // Tests the conditions afresh at the press instead of relying on the button state from the
    // last refresh.
    if (!CanRenovate()) return;
    if (WorldMaskWindow* mask = WorldMaskWindow::Instance())
        mask->OpenWindow({this, &RenovateWindow::UnlockWolrd});
}

void RenovateWindow::UnlockWolrd() {
    // The price was checked at the tap; the cover takes a while, so it is checked again: a
    // purchase that no longer fits, or a world that is no longer the next one, is not made.
    const bool stillNext =
        nextWorldInfo && nextWorldInfo->refWorld.Index == WorldMgr::Instance().CurWorldID() + 1;
    if (stillNext && nextWorldInfo->CanUnlock())
        nextWorldInfo->Unlock();
    else
        eng::Log::Warning("RenovateWindow: the renovation is no longer possible; nothing bought");
    // Reached whether or not the purchase was made, so the window does not stay open after the
    // mask has run its callback.
    WindowMgr::Instance().CloseWindow<RenovateWindow>();
}
