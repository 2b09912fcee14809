#pragma once
// The lifecycle every area of a world view follows (production, customers, workers). An area
// is a plain object over one child of the world's scene object; it finds its children and
// builds its fixed sub-views in its constructor, and is then set up and cleared by its world
// view, possibly several times over the run:
//   SetData:   Refresh(true), InitMsg(), show ItemGO. An area that needs links to its sibling
//              areas or a speed multiplier sets them first, then calls this.
//   ClearData: ClearMsg(), hide ItemGO. An area first returns its agents and items to the
//              pool, then calls this.
// A missing area object (the world template lacks the child) is logged by the world view and
// the area works on nothing: every step skips the object.
namespace eng {
class GameObject;
}
class WorldView;

class BaseAreaView {
public:
    BaseAreaView(WorldView* worldView, eng::GameObject* itemGO)
        : worldView(worldView), ItemGO(itemGO) {}
    virtual ~BaseAreaView() = default;
    BaseAreaView(const BaseAreaView&) = delete;
    BaseAreaView& operator=(const BaseAreaView&) = delete;

    virtual void SetData();
    virtual void ClearData();
    // Register / remove the area's message handlers; empty in the base.
    virtual void InitMsg() {}
    virtual void ClearMsg() {}
    // Per-frame work, called by the world view; empty in the base.
    virtual void OnUpdate() {}
    // Brings the area in line with the models; `isInit` only for the call from SetData.
    virtual void Refresh(bool isInit = false) { (void)isInit; }

    WorldView* worldView = nullptr;
    eng::GameObject* ItemGO = nullptr;
};
