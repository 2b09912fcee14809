/*
 * Narrows the base hit test of a canvas to one winning graphic. Raycast lets the base class gather
 * hits into a reused buffer, picks the best by depth and then by graphic order, and appends it to
 * the caller's list. The camera is resolved on demand and remembered.
 */
#include "ui/ZunGraphicRaycaster.h"

#include "engine/camera/Camera.h"
#include "engine/ui/Canvas.h"

ZunGraphicRaycaster::ZunGraphicRaycaster() {
    topmostOnly = true;
    m_RaycastResults.reserve(16);
}

void ZunGraphicRaycaster::Reflect(eng::TypeBuilder<ZunGraphicRaycaster>& t) {
    t.Field("TargetCamera", &ZunGraphicRaycaster::TargetCamera);
}

void ZunGraphicRaycaster::Awake() {
    canvas_ = canvas();
}

eng::Camera* ZunGraphicRaycaster::eventCamera() const {
    if (eng::Camera* cam = TargetCamera.Get()) return cam;
    eng::Camera* cam = GraphicRaycaster::eventCamera();
    // Storing the result in this const method is why TargetCamera is mutable; a null result leaves
    // the next call to look again.
    TargetCamera = cam;
    return cam;
}

void ZunGraphicRaycaster::Raycast(eng::Vector2 screenPosition,
                                  std::vector<eng::RaycastResult>& out) {
    // Every hit of the canvas first, then the single one that counts.
    m_RaycastResults.clear();
    const bool topmost = topmostOnly;
    // The flag is lowered only around the base call and restored before the choice below, which
    // still depends on it.
    topmostOnly = false;
    GraphicRaycaster::Raycast(screenPosition, m_RaycastResults);
    topmostOnly = topmost;
    if (m_RaycastResults.empty()) return;
    const eng::RaycastResult* best = &m_RaycastResults.front();
    const eng::Canvas* c = canvas_ ? canvas_ : canvas();
    auto order = [c](const eng::Graphic* g) {
        const auto& graphics = c->graphics();
        for (size_t i = 0; i < graphics.size(); ++i)
            if (graphics[i] == g) return i;
        // A graphic absent from the list ranks last, so on equal depth index 2 beats index 5 and
        // both beat an unlisted one.
        return graphics.size();
    };
    for (const eng::RaycastResult& r : m_RaycastResults) {
        if (r.depth > best->depth ||
            (r.depth == best->depth && order(r.graphic) < order(best->graphic)))
            best = &r;
    }
    if (!topmostOnly) {
        out.insert(out.end(), m_RaycastResults.begin(), m_RaycastResults.end());
        return;
    }
    out.push_back(*best);
}
