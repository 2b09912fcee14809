/*
 * Ties one world's scene object to the systems it shares with other worlds: the camera control,
 * the current navigation mesh and the message bus. The constructor only looks up children and
 * builds parts; SetData then publishes them and starts the flow of messages and taps into the
 * areas, and ClearData withdraws them. Between the two, bus messages end in a refresh of some or
 * all areas, while OnUpdate passes the frame on. Cached views coexist, so what is shared is given
 * up only by the view that still holds it.
 */
#include "scene/WorldView.h"

#include "engine/camera/Camera.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/nav/NavMesh.h"
#include "framework/Send.h"
#include "framework/Util.h"
#include "scene/CameraViewMgr.h"
#include "scene/CashierAreaView.h"
#include "scene/CheckClickProxy.h"
#include "scene/ChildPath.h"
#include "scene/CustomerAreaView.h"
#include "scene/ProductionAreaView.h"

namespace {
constexpr const char* kOwner = "WorldView";
}

WorldView::WorldView(eng::GameObject* itemGO)
    : m_itemGO(itemGO), m_trans(itemGO ? itemGO->transform() : nullptr) {
    cameraRoot = FindChildLogged(m_trans, "CameraView/Root", kOwner);
    if (eng::Transform* cam = FindChildLogged(m_trans, "CameraView/Root/Camera", kOwner)) {
        // Stays null when the camera child is missing; SetData still hands the rig over as long as
        // the root was found.
        m_camera = cam->gameObject()->GetComponent<eng::Camera>();
    }
    minTr = FindChildLogged(m_trans, "CameraView/min", kOwner);
    maxTr = FindChildLogged(m_trans, "CameraView/max", kOwner);
    // The floor and the obstacles count only while active: the mesh is built from the template
    // as loaded, before the areas hide grills, tables and characters.
    navMesh_ = std::make_unique<eng::NavMesh>();
    if (m_itemGO) navMesh_->BuildFromScene(*m_itemGO);
    // Each area receives this view while it is still being constructed: here the customer and
    // cashier pointers are null, and CheckClick is set after all three. An area constructor must
    // therefore not reach for its siblings; SetData is the first point where all of them exist.
    ProductionAreaView = std::make_unique<::ProductionAreaView>(
        this, FindChildObjectLogged(m_trans, "ProductionArea", kOwner));
    CustomerAreaView = std::make_unique<::CustomerAreaView>(
        this, FindChildObjectLogged(m_trans, "CustomerArea", kOwner));
    CashierAreaView = std::make_unique<::CashierAreaView>(
        this, FindChildObjectLogged(m_trans, "CashierArea", kOwner));
    CheckClick = Util::AddMissingComponent<CheckClickProxy>(m_itemGO);
}

// A view dropped while still set up (its scene torn down with it) must not stay on the bus;
// its areas leave it in their own destructors.
WorldView::~WorldView() {
    if (bound_) RemoveHandlers();
}

void WorldView::SetData(WorldInfo* _worldInfo) {
    // Without a camera control or a rig root the camera is left as it is. A missing marker gives
    // the origin as its limit.
    if (CameraViewMgr* cam = CameraViewMgr::Instance(); cam && cameraRoot) {
        cam->SetCamera(cameraRoot, m_camera, minTr ? minTr->localPosition() : eng::Vector3(0.0f),
                       maxTr ? maxTr->localPosition() : eng::Vector3(0.0f));
    }
    worldInfo = _worldInfo;
    // Made current before the areas are set up, so their SetData already sees this world's mesh
    // through NavMesh::Instance().
    eng::NavMesh::SetInstance(navMesh_.get());
    ProductionAreaView->SetData();
    CustomerAreaView->SetData();
    CashierAreaView->SetData();
    if (CheckClick) {
        CheckClick->SetData(CheckClickProxy::Action(this, &WorldView::ClickCallback),
                            CheckClickType::Up);
    }
    // A second SetData without a ClearData between them sets the areas up again but does not
    // register the four handlers twice.
    if (!bound_) {
        bound_ = true;
        Send::RegisterMsg(SendType::GoldChange, BroadcastCallBack(this, &WorldView::GoldChange));
        Send::RegisterMsg(SendType::ProductionUnlock,
                          BroadcastCallBack(this, &WorldView::ProductionUnlock));
        Send::RegisterMsg(SendType::UpgradeRefresh,
                          BroadcastCallBack(this, &WorldView::UpgradeRefresh));
        Send::RegisterMsg(SendType::ADRewardStateChange,
                          BroadcastCallBack(this, &WorldView::ADRewardStateChange));
    }
    Util::SetExpandActive(m_itemGO, true);
}

// A world change calls this on cached views that may have been cleared long ago, so the handlers
// go only while bound_ is set, and the mesh and camera only while they are this view's.
void WorldView::ClearData() {
    ProductionAreaView->ClearData();
    CustomerAreaView->ClearData();
    CashierAreaView->ClearData();
    if (CheckClick) CheckClick->ClearData(CheckClickProxy::Action(this, &WorldView::ClickCallback));
    if (bound_) {
        bound_ = false;
        RemoveHandlers();
    }
    // Clearing an idle view must not take away the mesh that another view has made current.
    if (eng::NavMesh::Instance() == navMesh_.get()) eng::NavMesh::SetInstance(nullptr);
    // The camera control lets go of this world's rig; the next world binds its own.
    if (CameraViewMgr::HasInstance()) {
        CameraViewMgr* cam = CameraViewMgr::Instance();
        if (cam->cameraRoot.Get() == cameraRoot) cam->SetCamera(nullptr, nullptr, {}, {});
    }
    Util::SetExpandActive(m_itemGO, false);
}

void WorldView::Refresh() {
    ProductionAreaView->Refresh(false);
    CustomerAreaView->Refresh(false);
    CashierAreaView->Refresh(false);
}

void WorldView::OnUpdate() {
    ProductionAreaView->OnUpdate();
    CustomerAreaView->OnUpdate();
    CashierAreaView->OnUpdate();
}

// Cash changes take the narrow RefreshCash path in the production area instead of a full Refresh
// of all three.
void WorldView::GoldChange(std::span<const eng::Value>) {
    ProductionAreaView->RefreshCash();
}

void WorldView::ProductionUnlock(std::span<const eng::Value>) {
    ProductionAreaView->HideCurProductionUI(false);
    Refresh();
}

void WorldView::UpgradeRefresh(std::span<const eng::Value>) {
    Refresh();
}

void WorldView::ADRewardStateChange(std::span<const eng::Value>) {
    CustomerAreaView->RefreshSpeedMul();
    CashierAreaView->RefreshSpeedMul();
}

void WorldView::ClickCallback() {
    ProductionAreaView->HideCurProductionUI(true);
}

// Each callback names the same object and method as its registration in SetData, so a message
// added there needs its counterpart here. Callers look after bound_ themselves.
void WorldView::RemoveHandlers() {
    Send::UnregisterMsg(SendType::GoldChange, BroadcastCallBack(this, &WorldView::GoldChange));
    Send::UnregisterMsg(SendType::ProductionUnlock,
                        BroadcastCallBack(this, &WorldView::ProductionUnlock));
    Send::UnregisterMsg(SendType::UpgradeRefresh,
                        BroadcastCallBack(this, &WorldView::UpgradeRefresh));
    Send::UnregisterMsg(SendType::ADRewardStateChange,
                        BroadcastCallBack(this, &WorldView::ADRewardStateChange));
}
