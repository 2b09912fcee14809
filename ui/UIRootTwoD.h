#pragma once
// The interface root: the behaviour on the object that holds the interface camera and the four
// layer canvases, found at creation by child path: "NormalPanel", "ModalPanel", "TipsPanel"
// and "SystemPanel", drawn in that order. Windows are put under the canvas of their layer.
// It is unique: a second root removes its own object at once. Each frame it turns the
// platform's back events (Escape on desktop) into closing the topmost window that the player
// may dismiss (WindowMgr::CloseByBack).
#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "ui/WindowType.h"

namespace eng {
class Transform;
}

class UIRootTwoD : public eng::Behaviour {
    ENG_OBJECT(UIRootTwoD, eng::Behaviour)
public:
    // The live root, or null when the scene has none.
    static UIRootTwoD* Instance() { return instance_.Get(); }

    eng::Transform* normalCanvas = nullptr;
    eng::Transform* modalCanvas = nullptr;
    eng::Transform* tipCanvas = nullptr;
    eng::Transform* systemCanvas = nullptr;

    // Re-parents `winTransform`, keeping its local placement, under the canvas of `winType`
    // (any other value: no change).
    void SortWindow(eng::Transform* winTransform, WindowType winType);
    // The canvas of `winType`, or null.
    eng::Transform* LayerCanvas(WindowType winType) const;

protected:
    void Awake() override;
    void Update() override;

private:
    static inline eng::Ref<UIRootTwoD> instance_;
};
