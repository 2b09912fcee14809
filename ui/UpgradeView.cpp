/*
 * Fills one list row from an UpgradeInfo and sends taps on its button back to that info. Init must
 * come first, as it finds the controls the rest uses; SetData then sets the icon and texts and
 * leaves the parts that follow the balance to Refresh. ClearData only hides the row, so
 * upgradeInfo keeps its old value until the next SetData.
 */
#include "ui/UpgradeView.h"

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "framework/AcNumMgr.h"
#include "framework/ToolMgr.h"
#include "framework/Util.h"
#include "model/UpgradeInfo.h"
#include "refdata/RefUpgrade.h"

void UpgradeView::Init() {
    // The list calls Init whenever it fills a row; without this check the listener would be added
    // again and one tap could buy twice.
    if (hasInit_) return;
    hasInit_ = true;
    eng::Transform* tr = transform();
    imgIcon = Util::GetChildControl<eng::Image>(tr, "bg/icon");
    txtTitle = Util::GetChildControl<eng::Text>(tr, "bg/listTitle");
    txtDesc = Util::GetChildControl<eng::Text>(tr, "bg/listDescribe");
    btnUpgrade = Util::GetChildControl<eng::Button>(tr, "bg/btnUpgrade");
    imgUpgradeUnactive = Util::GetChildControl<eng::Image>(tr, "bg/btnUpgrade/unable");
    txtCost = Util::GetChildControl<eng::Text>(tr, "bg/btnUpgrade/txtCoin");
    if (btnUpgrade) btnUpgrade->onClick.Add(this, &UpgradeView::OnUpgradeClick);
    costText_.reserve(32);
}

void UpgradeView::OnDestroy() {
    if (btnUpgrade) btnUpgrade->onClick.Remove(this, &UpgradeView::OnUpgradeClick);
}

void UpgradeView::SetData(UpgradeInfo* _info) {
    upgradeInfo = _info;
    if (upgradeInfo) {
        const RefUpgrade& ref = upgradeInfo->refUpgrade;
        if (imgIcon) Util::SetSprite(imgIcon, ref.IconStr, "UI");
        // Bound to the keys, so both follow a language switch while the window is up.
        Util::SetText(txtTitle, ref.Title, {});
        const eng::text::FormatArg profit[] = {ref.Profit};
        Util::SetText(txtDesc, ref.Desc, profit);
    }
    Refresh();
    Util::SetExpandActive(gameObject(), true);
}

void UpgradeView::ClearData() {
    Util::SetExpandActive(gameObject(), false);
}

void UpgradeView::Refresh() {
    if (!upgradeInfo) return;
    // Static, so the hex strings are parsed once, at the first refresh, for all rows.
    static const eng::Color ok = ToolMgr::HexToColor(kCostOk);
    static const eng::Color notOk = ToolMgr::HexToColor(kCostNotOk);
    const bool canBuy = upgradeInfo->CanUpgrade();
    if (imgUpgradeUnactive)
        Util::SetExpandActive(imgUpgradeUnactive->gameObject(), !canBuy || upgradeInfo->IsMax());
    if (txtCost) {
        costText_.clear();
        AcNumMgr::AppendACNum(costText_, upgradeInfo->GetCost(), false, 3);
        txtCost->SetText(costText_);
        txtCost->SetColor(canBuy ? ok : notOk);
    }
}

void UpgradeView::OnUpgradeClick() {
    // Asked again at the tap, because the balance may have changed since the last Refresh.
    if (!upgradeInfo || upgradeInfo->IsMax() || !upgradeInfo->CanUpgrade()) return;
    upgradeInfo->Upgrade(false);
}
