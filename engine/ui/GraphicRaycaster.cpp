/*
 * Finds the graphics of one canvas under a screen point. Raycast maps the point into canvas units
 * once, then tests each graphic against the state left by the last layout pass and appends a
 * result for every one that passes. EventSystem::RaycastAll collects several canvases in the same
 * vector, so Raycast must not clear it.
 */
#include "engine/ui/GraphicRaycaster.h"

#include "engine/camera/Camera.h"
#include "engine/camera/Screen.h"
#include "engine/core/GameObject.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"

namespace eng {

GameObject* RaycastResult::gameObject() const {
    return graphic ? graphic->gameObject() : nullptr;
}

void GraphicRaycaster::Reflect(TypeBuilder<GraphicRaycaster>& t) {
    t.Field("ignoreReversedGraphics", &GraphicRaycaster::ignoreReversedGraphics)
        .Field("topmostOnly", &GraphicRaycaster::topmostOnly);
}

Canvas* GraphicRaycaster::canvas() const {
    return GetComponent<Canvas>();
}

Camera* GraphicRaycaster::eventCamera() const {
    const Canvas* c = canvas();
    return c ? c->eventCamera() : nullptr;
}

void GraphicRaycaster::Raycast(Vector2 screen, std::vector<RaycastResult>& out) {
    Canvas* c = canvas();
    if (!c || !c->isActiveAndEnabled()) return;
    // The bounds are inclusive: a pointer exactly at the screen's width or height still counts.
    if (screen.x < 0 || screen.y < 0 || screen.x > static_cast<float>(Screen::width()) ||
        screen.y > static_cast<float>(Screen::height()))
        return;
    Vector2 point;
    Vector3 world;
    float distance = 0.0f;
    // The pointer is mapped through this hit tester's camera, which a subclass may choose.
    const Camera* cam =
        c->effectiveRenderMode() == RenderMode::ScreenSpaceOverlay ? nullptr : eventCamera();
    if (!c->ScreenToCanvasPoint(screen, cam, point, world, distance)) return;
    if (cam && distance > cam->farClipPlane) return;
    // Without a camera the view runs along +z, the forward axis of an unrotated graphic.
    const Vector3 viewDir = cam ? cam->forward() : Vector3(0, 0, 1);

    const auto& graphics = c->graphics();
    // Walk from the top of the draw order down: the first hit is the topmost.
    for (size_t i = graphics.size(); i-- > 0;) {
        const Graphic* g = graphics[i];
        if (g->depth() < 0 || !g->raycastTarget() || !g->groupsBlockRaycasts() || g->culled())
            continue;
        if (g->clipped() && !g->clipRect().Contains(point)) continue;
        if (!g->ContainsCanvasPoint(point)) continue;
        // Turned 180 degrees about y, a graphic gives -1 and is skipped; one seen edge-on gives 0
        // and is skipped too.
        if (ignoreReversedGraphics &&
            glm::dot(g->transform()->rotation() * Vector3(0, 0, 1), viewDir) <= 0.0f)
            continue;
        if (!g->HitTest(point, cam)) continue;
        RaycastResult r;
        r.graphic = const_cast<Graphic*>(g);
        r.canvas = c;
        r.module = this;
        r.depth = g->depth();
        r.sortRank = c->sortRank();
        // Distance and world position belong to the pointer's point on the canvas, so they are the
        // same for each hit of this call.
        r.distance = distance;
        r.canvasPoint = point;
        r.worldPosition = world;
        out.push_back(r);
        if (topmostOnly) break;
    }
}

}  // namespace eng
