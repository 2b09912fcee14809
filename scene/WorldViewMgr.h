#pragma once
// The scene-side root of the restaurant. Builds the current world's view at start-up, tears
// all views down and builds the next one when the world changes, drives the view every frame,
// and owns the two pooled effects other parts spawn: the floating income text (FxEarnProxy)
// and the tutorial's scene tip ("GuideTip"). A scene singleton; the start-up behaviour calls
// Init once after every model is ready and OnUpdate every frame (nothing happens before Init
// or while no view could be built).
//
// Views are kept per world id (the world row's Index) for the whole run; a world's view is
// built from the pooled template "World/<Prefab>". A world without info, or whose template is
// missing, leaves the scene empty with one log line; the game keeps running.
#include <map>
#include <memory>
#include <span>
#include <string_view>
#include <vector>

#include "engine/core/Math.h"
#include "engine/core/Value.h"
#include "framework/SingletonMonoBehavior.h"

namespace eng {
class Transform;
}
class WorldView;
class WorldInfo;
class FxEarnProxy;

class WorldViewMgr : public SingletonMonoBehavior<WorldViewMgr> {
    ENG_OBJECT(WorldViewMgr, SingletonMonoBehavior<WorldViewMgr>)
public:
    WorldViewMgr();
    ~WorldViewMgr() override;

    // InitWorld(), then InitMsg(). Once, from the start-up sequence.
    void Init();
    // Register / remove WorldChange for WorldChange and GuideChange for GuideChange.
    void InitMsg();
    void ClearMsg();
    void Clear() { ClearMsg(); }
    // Builds (or reuses) the current world's view and sets it up; curWorldView is set before
    // the set-up because the areas read it. No world info: nothing happens.
    void InitWorld();
    // The cached view of that world, or a new one on the pooled template "World/<Prefab>";
    // null (logged) when the template cannot be had.
    WorldView* CreateView(WorldInfo* worldInfo);
    // Every view cleared, every income text recycled, the new current world's view built and
    // set up, the scene tip hidden. The message carries no arguments.
    void WorldChange(std::span<const eng::Value> args);
    // Every frame: the current view's OnUpdate, if there is one.
    void OnUpdate();

    // A floating income text at world position `pos` facing the camera, showing `gain` (the
    // amount before any boost) and, for `mul` > 1, a small "x<mul>"; `iconStr` is a sprite of
    // the atlas "UI". It disappears 2 s later. No "Particle/FxEarn" template: nothing shows.
    void SpawnFxEarn(const eng::Vector3& pos, double gain, std::string_view iconStr = "coin",
                     float mul = 1);
    // Removes the proxy from fxEarnList; each proxy's recycle callback.
    void RecycleFxEarn(FxEarnProxy* fxEarn);

    // The tutorial's scene tip for the current step: step 0 on the first station's guide
    // position; step 2 there too while that station's line can pay its next level; otherwise
    // hidden. Called by the tutorial model and by the station panels' animations.
    void CheckGuide();
    // GuideChange: CheckGuide().
    void GuideChange(std::span<const eng::Value> args);
    // Shows the scene tip at `pos` facing the way the world camera faces; the "GuideTip"
    // object is taken from the pool on first use and kept. No template: nothing shows.
    void ShowGuideTip(const eng::Vector3& pos);
    // Hides the scene tip if there is one.
    void HideGuideTip();

    WorldView* curWorldView = nullptr;
    std::map<int, std::unique_ptr<WorldView>> worldViewDic;
    std::vector<FxEarnProxy*> fxEarnList;
    eng::Transform* guideTipTr = nullptr;

private:
    bool msgRegistered_ = false;
};
