/*
 * Shows the current group's upgrades in a looping list and points a guide finger at a customer
 * upgrade that can be bought. RefreshList fills infoList and tells the loop list how many cells
 * there are; its callback LoopListUpdate then gives a row its upgrade by index. A gold message
 * only repaints the rows, while an upgrade message fetches the list anew. During the guide a
 * refilled row just sets guideDirty_, and CheckGuide moves the finger once the refill is over.
 */
#include "ui/UpgradeWindow.h"

#include <algorithm>

#include "engine/core/ComponentRegistry.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/core/Transform.h"
#include "engine/log/Log.h"
#include "engine/routine/Waits.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Text.h"
#include "framework/CoDelegator.h"
#include "framework/LocalAssetMgr.h"
#include "framework/Send.h"
#include "framework/Util.h"
#include "model/GuideMgr.h"
#include "model/UpgradeGroup.h"
#include "model/UpgradeInfo.h"
#include "model/UpgradeMgr.h"
#include "refdata/RefUpgrade.h"
#include "ui/UpgradeView.h"
#include "ui/WindowMgr.h"
#include "ui/ZunUILoopList.h"

namespace {
constexpr const char* kListPath = "Root/black/bg/Scroll";
constexpr const char* kRowPath = "Root/black/bg/Scroll/List/bgList";
// The row's own part, cloned as the row template when the window's template has none.
constexpr const char* kRowPart = "UpgradeCell";
const eng::Vector3 kFingerOffset{0, -0.75f, 0};
const eng::Vector3 kFingerAngles{0, 0, -45};

// The clone takes the name that kRowPath ends in, so a later lookup by that path finds it like a
// row built into the window. Null comes back when the list, the scene or the part is absent, and
// InitCtrl then goes on without a template.
eng::Transform* CloneRowPart(eng::Transform* list) {
    eng::Scene* scene = eng::Scene::Instance();
    if (!list || !scene) {
        eng::Log::Warningf("UpgradeWindow: no child \"{}\"", kRowPath);
        return nullptr;
    }
    eng::GameObject* tpl = LocalAssetMgr::Instance().Load_UIPrefab(kRowPart);
    eng::GameObject* row = tpl ? scene->Instantiate(tpl, list) : nullptr;
    if (!row) return nullptr;  // the loader logged the missing part
    row->SetName("bgList");
    return row->transform();
}
}  // namespace

void UpgradeWindow::RegisterComponents() {
    WindowMgr::RegisterWindowClass(UpgradeWindow::StaticType());
    // The leading :: is needed because the member ZunUILoopList hides the type of the same name
    // inside this class. Looking each type up first avoids registering it twice.
    if (!eng::ComponentRegistry::Find(::ZunUILoopList::StaticType().name()))
        eng::ComponentRegistry::Register<::ZunUILoopList>();
    if (!eng::ComponentRegistry::Find(UpgradeView::StaticType().name()))
        eng::ComponentRegistry::Register<UpgradeView>();
}

void UpgradeWindow::InitCtrl() {
    eng::Transform* tr = transform();
    btnClose = Util::GetChildControl<eng::Button>(tr, "Root/black/bg/btnClose");
    txtComplete = Util::GetChildControl<eng::Text>(tr, "Root/black/bg/txtAllUpgrade");
    viewPrefab = tr->Find(kRowPath);
    if (!viewPrefab) viewPrefab = CloneRowPart(tr->Find("Root/black/bg/Scroll/List"));
    // The template itself stays hidden; what the player sees are the list's rows.
    if (viewPrefab) Util::SetExpandActive(viewPrefab->gameObject(), false);
    if (eng::Transform* scroll = tr->Find(kListPath)) {
        ZunUILoopList = Util::AddMissingComponent<::ZunUILoopList>(scroll->gameObject());
        // A template already set on the list wins over the one found here. It has to be in place
        // before Init is called.
        if (!ZunUILoopList->prefab) ZunUILoopList->prefab = viewPrefab;
        ZunUILoopList->Init();
    } else {
        eng::Log::Warningf("UpgradeWindow: no child \"{}\"", kListPath);
    }
    guideFingerTr = tr->Find("Finger");
    if (guideFingerTr) Util::SetExpandActive(guideFingerTr->gameObject(), false);
}

// Forgets the rows of an earlier opening; LoopListUpdate gathers them again as they are filled.
// The coroutine's handle is kept so that OnClose can stop it.
void UpgradeWindow::OnPreOpen() {
    curShowList.clear();
    RefreshList(true);
    coDelayOpen = CoDelegator::Coroutine(DelayOpen());
}

// Each binding made here points at this window and has its counterpart in ClearMsg, so a new one
// must be added in both places.
void UpgradeWindow::InitMsg() {
    if (btnClose) btnClose->onClick.Add(this, &UpgradeWindow::OnCloseClick);
    if (ZunUILoopList) {
        ZunUILoopList->InitMsg({this, &UpgradeWindow::LoopListUpdate});
        if (ZunUILoopList->scrollRect)
            ZunUILoopList->scrollRect->onValueChanged.Add(this, &UpgradeWindow::ScrollChanged);
    }
    Send::RegisterMsg(SendType::GoldChange,
                      BroadcastCallBack::From<&UpgradeWindow::GoldChange>(this));
    Send::RegisterMsg(SendType::UpgradeRefresh,
                      BroadcastCallBack::From<&UpgradeWindow::UpgradeRefresh>(this));
    Send::RegisterMsg(SendType::GuideChange,
                      BroadcastCallBack::From<&UpgradeWindow::GuideChange>(this));
}

void UpgradeWindow::ClearMsg() {
    if (btnClose) btnClose->onClick.Remove(this, &UpgradeWindow::OnCloseClick);
    if (ZunUILoopList) {
        if (ZunUILoopList->scrollRect)
            ZunUILoopList->scrollRect->onValueChanged.Remove(this, &UpgradeWindow::ScrollChanged);
        ZunUILoopList->ClearMsg();
    }
    Send::UnregisterMsg(SendType::GoldChange, BroadcastCallBack(this, &UpgradeWindow::GoldChange));
    Send::UnregisterMsg(SendType::UpgradeRefresh,
                        BroadcastCallBack(this, &UpgradeWindow::UpgradeRefresh));
    Send::UnregisterMsg(SendType::GuideChange,
                        BroadcastCallBack(this, &UpgradeWindow::GuideChange));
}

eng::Routine UpgradeWindow::DelayOpen() {
    co_await eng::EndOfFrame{};
    // The list opens at rest on its first row. Until the content has its full height the
    // scroll view pulls it back into bounds, and the speed of that pull would go on as a
    // fling once the rows are laid out, carrying the first rows out of view.
    if (ZunUILoopList && ZunUILoopList->scrollRect) {
        // A normalized position is a share of the content's scrollable height, so the layout is
        // brought up to date before it is set; 1 is the top.
        eng::Canvas::ForceUpdateCanvases();
        ZunUILoopList->scrollRect->SetVerticalNormalizedPosition(1.0f);
    }
    if (ZunUILoopList) ZunUILoopList->RefreshList(true);
    if (guideDirty_) CheckGuide();
    // Dropping the handle at the end leaves OnClose no finished coroutine to stop.
    coDelayOpen = {};
}

void UpgradeWindow::OnOpen() {
    if (InGuide()) CheckGuide();
}

void UpgradeWindow::OnClose() {
    BaseWindow::OnClose();
    // A window closed in the frame it was opened still has DelayOpen waiting, which would
    // otherwise go on to refill the rows of a closed window.
    CoDelegator::StopCoroutineEx(coDelayOpen);
    coDelayOpen = {};
    if (InGuide()) GuideMgr::Instance().CheckGuide();
}

// With `refreshInfo` the upgrades are fetched and counted again; without it the same upgrades are
// only repainted, which is enough when just the balance moved. A missing group is treated as an
// empty list, which also brings up txtComplete.
void UpgradeWindow::RefreshList(bool refreshInfo) {
    if (refreshInfo) {
        if (UpgradeGroup* group = UpgradeMgr::Instance().GetCurGroup()) {
            group->GetCanUseList(infoList);
        } else {
            infoList.clear();
        }
        if (ZunUILoopList) ZunUILoopList->ShowList(static_cast<int>(infoList.size()), true);
        if (txtComplete) Util::SetExpandActive(txtComplete->gameObject(), infoList.empty());
    }
    if (ZunUILoopList) ZunUILoopList->RefreshList(true);
    // Comes after the refill because CheckGuide matches rows by the upgrade they hold.
    if (guideDirty_) CheckGuide();
}

// An index outside infoList hides the row: with three upgrades, cell 2 shows the last and cell 3
// is cleared. For a reused row the component is already there and Init returns at once, so only
// the data changes.
void UpgradeWindow::LoopListUpdate(eng::Transform* tr, int cellID) {
    if (!tr) return;
    UpgradeView* view = Util::AddMissingComponent<UpgradeView>(tr->gameObject());
    view->Init();
    if (cellID >= 0 && cellID < static_cast<int>(infoList.size())) {
        view->SetData(infoList[cellID]);
    } else {
        view->ClearData();
    }
    // A reused row brings the same view back, and this search keeps it in the list once. Hidden
    // rows stay in it too; CheckGuide sorts them out.
    if (std::find(curShowList.begin(), curShowList.end(), view) == curShowList.end())
        curShowList.push_back(view);
    // The finger may sit on a row that now shows another upgrade.
    if (InGuide()) guideDirty_ = true;
}

// Scrolling can hand rows to other upgrades, which marks the finger as stale; a scroll that
// changed no row costs only this test.
void UpgradeWindow::ScrollChanged(eng::Vector2) {
    if (guideDirty_) CheckGuide();
}

void UpgradeWindow::GoldChange(std::span<const eng::Value>) {
    RefreshList(false);
}

void UpgradeWindow::UpgradeRefresh(std::span<const eng::Value>) {
    RefreshList(true);
}

void UpgradeWindow::GuideChange(std::span<const eng::Value>) {
    CheckGuide();
}

void UpgradeWindow::OnCloseClick() {
    WindowMgr::Instance().CloseWindow<UpgradeWindow>();
}

bool UpgradeWindow::InGuide() const {
    const GuideMgr& guide = GuideMgr::Instance();
    return guide.InGuide() && guide.GuideID() == static_cast<int>(GuideType::UpgradeCustomer);
}

// Takes the first affordable customer upgrade, in the order of infoList, that has an active row.
// If the first and third upgrades qualify but the first has no row on screen, the finger goes to
// the third. With no such row, or outside this guide step, the finger is hidden.
void UpgradeWindow::CheckGuide() {
    guideDirty_ = false;
    if (!guideFingerTr) return;
    UpgradeView* target = nullptr;
    if (GuideMgr::Instance().GuideID() == static_cast<int>(GuideType::UpgradeCustomer)) {
        // The list's order decides among the rows on screen.
        for (UpgradeInfo* info : infoList) {
            if (info->refUpgrade.UpgradeType != UpgradeType::Customer || !info->CanUpgrade())
                continue;
            for (UpgradeView* view : curShowList) {
                // A row hidden by ClearData still holds its last upgrade, so a match on the info
                // is not enough and the row must be active as well.
                if (view->upgradeInfo == info && view->btnUpgrade &&
                    view->gameObject()->activeInHierarchy()) {
                    target = view;
                    break;
                }
            }
            if (target) break;
        }
    }
    if (!target) {
        Util::SetExpandActive(guideFingerTr->gameObject(), false);
        return;
    }
    eng::Transform* button = target->btnUpgrade->transform();
    // As a child of the button the finger scrolls along with it. Position and angles are set after
    // the move and in world terms, so they do not depend on which row it sat on before.
    guideFingerTr->SetParent(button);
    guideFingerTr->SetPosition(button->position() + kFingerOffset);
    guideFingerTr->SetEulerAngles(kFingerAngles);
    Util::SetExpandActive(guideFingerTr->gameObject(), true);
}
