/*
 * Keeps one view per world and decides which of them is live, alongside the floating income texts
 * and the single tutorial tip. Init builds the first view and then listens for messages; a world
 * change clears the cached views and runs the same InitWorld path again. CreateView serves both
 * cases from worldViewDic, and curWorldView is what the frame update and the guide check work
 * through. It may be null, and both then do without a view.
 */
#include "scene/WorldViewMgr.h"

#include <algorithm>
#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/log/Log.h"
#include "engine/res/Resources.h"
#include "framework/ObjectPool.h"
#include "framework/Send.h"
#include "framework/Util.h"
#include "model/GuideMgr.h"
#include "model/GuideType.h"
#include "model/ProductionInfo.h"
#include "model/WorldInfo.h"
#include "model/WorldMgr.h"
#include "refdata/RefWorld.h"
#include "scene/CameraViewMgr.h"
#include "scene/FxEarnProxy.h"
#include "scene/PoolPrefill.h"
#include "scene/ProductionAreaView.h"
#include "scene/ProductionView.h"
#include "scene/WorldView.h"

// Defined here because the header only forward-declares WorldView, and destroying the map's
// unique_ptr values needs the complete class.
WorldViewMgr::WorldViewMgr() = default;
WorldViewMgr::~WorldViewMgr() = default;

void WorldViewMgr::Init() {
    InitWorld();
    InitMsg();
}

// The flag pairs this with ClearMsg, so repeated calls to either have no effect and the handlers
// can be registered again after a ClearMsg.
void WorldViewMgr::InitMsg() {
    if (msgRegistered_) return;
    msgRegistered_ = true;
    Send::RegisterMsg(SendType::WorldChange, BroadcastCallBack(this, &WorldViewMgr::WorldChange));
    Send::RegisterMsg(SendType::GuideChange, BroadcastCallBack(this, &WorldViewMgr::GuideChange));
}

void WorldViewMgr::ClearMsg() {
    if (!msgRegistered_) return;
    msgRegistered_ = false;
    Send::UnregisterMsg(SendType::WorldChange, BroadcastCallBack(this, &WorldViewMgr::WorldChange));
    Send::UnregisterMsg(SendType::GuideChange, BroadcastCallBack(this, &WorldViewMgr::GuideChange));
}

// Both early returns leave curWorldView untouched, which is why WorldChange resets it before
// calling this.
void WorldViewMgr::InitWorld() {
    WorldInfo* worldInfo = WorldMgr::Instance().GetCurrentWorld();
    if (!worldInfo) {
        eng::Log::Warningf("WorldViewMgr InitWorld: no world {}",
                           WorldMgr::Instance().CurWorldID());
        return;
    }
    WorldView* view = CreateView(worldInfo);
    if (!view) return;
    // Set before the set-up: the areas find their siblings through it.
    curWorldView = view;
    view->SetData(worldInfo);
    // Everything the restaurant takes from the pool in play is made now, not at its first peak.
    PrefillPools(*view);
}

WorldView* WorldViewMgr::CreateView(WorldInfo* worldInfo) {
    if (!worldInfo) return nullptr;
    const RefWorld& row = worldInfo->refWorld;
    // A cached view is returned before the template is looked at, so going back to a world builds
    // nothing new. A failed build is not cached, so the next call for that world tries again.
    auto it = worldViewDic.find(row.Index);
    if (it != worldViewDic.end()) return it->second.get();
    // A world without its template is left empty with a warning: the game still runs (the
    // interface and the economy work without a scene).
    const std::string path = "Prefab/World/" + row.Prefab;
    if (!eng::Resources::Resolve(path, ".json")) {
        eng::Log::Warningf("WorldViewMgr CreateView: no world template {}; the world stays empty",
                           path);
        return nullptr;
    }
    eng::GameObject* go = ObjectPool::Instance().Get("World", row.Prefab, false);
    if (!go) return nullptr;
    auto view = std::make_unique<WorldView>(go);
    // Taken before the move, which empties the local pointer. It stays valid because the map owns
    // the view on the heap and nothing here erases entries.
    WorldView* raw = view.get();
    worldViewDic.emplace(row.Index, std::move(view));
    return raw;
}

void WorldViewMgr::WorldChange(std::span<const eng::Value>) {
    // Clearing comes before InitWorld, since the new world may be one of these cached views: the
    // other way round it would be hidden and unbound right after its set-up.
    for (auto& [id, view] : worldViewDic) view->ClearData();
    // Recycle() alone: the proxies' own callbacks would edit the list being walked.
    for (FxEarnProxy* fx : fxEarnList) fx->Recycle();
    fxEarnList.clear();
    // A cleared view is not driven any more, also when the next world cannot be built.
    curWorldView = nullptr;
    InitWorld();
    // Runs after the set-up, so a tip shown while the new view was being bound is hidden too.
    HideGuideTip();
}

void WorldViewMgr::OnUpdate() {
    if (curWorldView) curWorldView->OnUpdate();
}

void WorldViewMgr::SpawnFxEarn(const eng::Vector3& pos, double gain, std::string_view iconStr,
                               float mul) {
    eng::GameObject* go = ObjectPool::Instance().Get("Particle", "FxEarn", false);
    if (!go) return;
    FxEarnProxy* fx = Util::AddMissingComponent<FxEarnProxy>(go);
    eng::Transform* tr = go->transform();
    tr->SetPosition(pos);
    // Without a camera control the text keeps whatever direction the pooled object had.
    if (CameraViewMgr* cam = CameraViewMgr::Instance()) tr->SetForward(cam->GetCameraForward());
    fx->Init(FxEarnProxy::RecycleAction(this, &WorldViewMgr::RecycleFxEarn));
    fx->Use(gain, iconStr, mul);
    fxEarnList.push_back(fx);
}

// A proxy that is not in the list is ignored, for example one whose callback comes after
// WorldChange emptied it.
void WorldViewMgr::RecycleFxEarn(FxEarnProxy* fxEarn) {
    auto it = std::find(fxEarnList.begin(), fxEarnList.end(), fxEarn);
    if (it != fxEarnList.end()) fxEarnList.erase(it);
}

// With no view or no stations, first stays null and the tip is hidden. In the UpgradeGrave step a
// station without a bound line also hides it, because info is tested before CanUpgrade; the
// UnlockGrave step needs no line.
void WorldViewMgr::CheckGuide() {
    ProductionView* first = nullptr;
    if (curWorldView && curWorldView->ProductionAreaView &&
        !curWorldView->ProductionAreaView->productionViews.empty()) {
        first = curWorldView->ProductionAreaView->productionViews.front().get();
    }
    const int step = GuideMgr::Instance().GuideID();
    const bool show = first && (step == static_cast<int>(GuideType::UnlockGrave) ||
                                (step == static_cast<int>(GuideType::UpgradeGrave) && first->info &&
                                 first->info->CanUpgrade()));
    if (show) {
        // The position depends on whether the station's panel is open, so the check has to run
        // again when that changes.
        ShowGuideTip(first->GetGuidePos());
    } else {
        HideGuideTip();
    }
}

void WorldViewMgr::GuideChange(std::span<const eng::Value>) {
    CheckGuide();
}

void WorldViewMgr::ShowGuideTip(const eng::Vector3& pos) {
    // If the pool gives nothing, guideTipTr stays null and the next call asks again.
    if (!guideTipTr) {
        eng::GameObject* go = ObjectPool::Instance().Get("GuideTip", false);
        if (!go) return;
        guideTipTr = go->transform();
    }
    // Set on each call, not just at creation, as the camera may have turned since the tip was last
    // shown.
    if (CameraViewMgr* cam = CameraViewMgr::Instance())
        guideTipTr->SetForward(cam->GetCameraForward());
    guideTipTr->SetPosition(pos);
    Util::SetExpandActive(guideTipTr->gameObject(), true);
}

void WorldViewMgr::HideGuideTip() {
    // The object is only deactivated and not handed back to the pool, so the next ShowGuideTip
    // reuses it.
    if (guideTipTr) Util::SetExpandActive(guideTipTr->gameObject(), false);
}
