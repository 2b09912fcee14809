#pragma once
// The hit tester of a canvas: put it on a canvas's object so pointers can reach the canvas's
// graphics. A pointer is mapped to the canvas through eventCamera() (the canvas's event
// camera unless a subclass picks another; none for overlays); it is ignored outside the screen. A
// graphic counts as under the pointer when it is drawn (depth is not -1), is a raycast target, its
// canvas groups block raycasts, it is not culled by a RectMask2D and the point is inside its clip,
// its rectangle contains the point, the hit is not beyond the camera's far plane, its front faces
// the viewer (with ignoreReversedGraphics) and its own HitTest accepts the point.
//
// Results come in descending depth (topmost first), ties in graphic order; with topmostOnly
// only the topmost one is reported: the graphic with the greatest depth, the first in graphic
// order on equal depth. Subclasses may override Raycast or eventCamera.
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/ui/PointerEvents.h"

namespace eng {

class Camera;
class Canvas;

class GraphicRaycaster : public Behaviour {
    ENG_OBJECT(GraphicRaycaster, Behaviour)
public:
    bool ignoreReversedGraphics = true;
    bool topmostOnly = false;

    static void Reflect(TypeBuilder<GraphicRaycaster>& t);

    // The canvas on this object (null without one).
    Canvas* canvas() const;
    virtual Camera* eventCamera() const;
    // Appends the hits at `screenPosition` to `out`.
    virtual void Raycast(Vector2 screenPosition, std::vector<RaycastResult>& out);
};

}  // namespace eng
