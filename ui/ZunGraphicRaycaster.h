#pragma once
// The hit tester of the layer canvases. Pointers are mapped through TargetCamera (when unset,
// the canvas's own event camera, which is then kept), nothing in the physics world can block
// the canvas, and of all the canvas's graphics under the pointer only one is reported: the
// one with the greatest depth, the first in the canvas's graphic order on equal depth.
#include <vector>

#include "engine/core/Ref.h"
#include "engine/ui/GraphicRaycaster.h"

namespace eng {
class Camera;
class Canvas;
}  // namespace eng

class ZunGraphicRaycaster : public eng::GraphicRaycaster {
    ENG_OBJECT(ZunGraphicRaycaster, eng::GraphicRaycaster)
public:
    ZunGraphicRaycaster();

    // May be set on the template; taken from the canvas on first use when unset.
    mutable eng::Ref<eng::Camera> TargetCamera;

    static void Reflect(eng::TypeBuilder<ZunGraphicRaycaster>& t);

    eng::Camera* eventCamera() const override;
    void Raycast(eng::Vector2 screenPosition, std::vector<eng::RaycastResult>& out) override;

protected:
    void Awake() override;

private:
    eng::Canvas* canvas_ = nullptr;                    // the canvas on this object, from creation
    std::vector<eng::RaycastResult> m_RaycastResults;  // reused by every test
};
