/*
 * Sizes and places root canvases, maps screen points onto the canvas plane and describes the
 * canvas to the renderer. Mode, camera and text scale are taken from the topmost enabled canvas,
 * which rootCanvas() finds and caches, so nested canvases follow their root. UpdateRootGeometry
 * settles the scale factor first, because the size and placement of a screen canvas derive from
 * it. Changes are only recorded as dirty flags or passed to UiSystem; MarkDirty and MarkMoved do
 * no layout themselves.
 */
#include "engine/ui/Canvas.h"

#include <cmath>

#include "engine/camera/Camera.h"
#include "engine/camera/Screen.h"
#include "engine/core/GameObject.h"
#include "engine/log/Log.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiSystem.h"

namespace eng {

namespace {
const EnumEntry kRenderModeNames[] = {
    {"ScreenSpaceOverlay", 0}, {"ScreenSpaceCamera", 1}, {"WorldSpace", 2}};

bool Near(const Vector3& a, const Vector3& b) {
    // Exact comparison without a tolerance: a difference in any component leads to a new write.
    return a == b;
}
}  // namespace

void Canvas::Reflect(TypeBuilder<Canvas>& t) {
    t.Field("renderMode", &Canvas::renderMode, kRenderModeNames)
        .Field("worldCamera", &Canvas::worldCamera)
        .Field("planeDistance", &Canvas::planeDistance)
        .Field("sortingLayer", &Canvas::sortingLayer)
        .Field("sortingOrder", &Canvas::sortingOrder)
        .Field("overrideSorting", &Canvas::overrideSorting);
}

void Canvas::OnEnable() {
    UiSystem::RegisterCanvas(this);
    // The canvas above (if any) loses the graphics this one now draws.
    if (Transform* p = transform()->parent()) UiSystem::MarkDirty(p);
    UiSystem::MarkSubtreeDirty(transform());
}

void Canvas::OnDisable() {
    UiSystem::UnregisterCanvas(this);
    // These lists hold results of earlier passes, graphics_ and tree_ as raw pointers, so none are
    // kept while the canvas is disabled.
    graphics_.clear();
    quads_.clear();
    tree_.clear();
    // The canvas above, if any, now has to draw the graphics this one gives up.
    if (Transform* p = transform()->parent()) UiSystem::MarkDirty(p);
}

void Canvas::MarkDirty() {
    allGraphicsDirty_ = true;
    MarkMoved();
}

void Canvas::MarkMoved() {
    listDirty_ = true;
    // Changes made by the layout itself must not ask for another layout, though the draw list
    // still has to be rebuilt.
    if (!laying_) layoutDirty_ = true;
}

void Canvas::SetScaleFactor(float f) {
    // Written as a negated comparison so that NaN is rejected too; isfinite catches infinity.
    if (!(f > 0.0f) || !std::isfinite(f)) {
        Log::Errorf("Canvas: scale factor {} on '{}' is unusable; keeping {}", f, name(),
                    scaleFactor_);
        return;
    }
    if (f != scaleFactor_) UiSystem::MarkSubtreeDirty(transform());
    scaleFactor_ = f;
}

// Disabled canvases above do not count, so a nested canvas acts as a root while all those above it
// are disabled.
bool Canvas::isRootCanvas() const {
    for (Transform* p = transform()->parent(); p; p = p->parent()) {
        GameObject* go = p->gameObject();
        for (int i = 1; i < go->componentCount(); ++i)
            if (auto* c = go->GetComponentAt(i)->As<Canvas>(); c && c->isActiveAndEnabled())
                return false;
    }
    return true;
}

Canvas* Canvas::rootCanvas() const {
    const uint64_t version = Transform::structureVersion();
    // The walk up is repeated only after the structure version has changed. It does not stop at
    // the first enabled canvas, so the last one found, the topmost, wins.
    if (rootVersion_ == version) return root_;
    const Canvas* root = this;
    for (Transform* p = transform()->parent(); p; p = p->parent()) {
        GameObject* go = p->gameObject();
        for (int i = 1; i < go->componentCount(); ++i)
            if (auto* c = go->GetComponentAt(i)->As<Canvas>(); c && c->isActiveAndEnabled())
                root = c;
    }
    root_ = const_cast<Canvas*>(root);
    rootVersion_ = version;
    return root_;
}

RenderMode Canvas::effectiveRenderMode() const {
    const Canvas* root = rootCanvas();
    if (root->renderMode == RenderMode::ScreenSpaceCamera && !root->worldCamera.Get())
        return RenderMode::ScreenSpaceOverlay;
    return root->renderMode;
}

Camera* Canvas::eventCamera() const {
    const Canvas* root = rootCanvas();
    switch (root->renderMode) {
        case RenderMode::ScreenSpaceCamera:
            // Null when no camera is set, which callers treat as an overlay, in line with
            // effectiveRenderMode().
            return root->worldCamera.Get();
        case RenderMode::WorldSpace:
            return root->worldCamera.Get() ? root->worldCamera.Get() : Camera::main();
        default:
            return nullptr;
    }
}

RectTransform* Canvas::rectTransform() const {
    return transform()->As<RectTransform>();
}

void Canvas::UpdateRootGeometry() {
    // An enabled scaler overwrites the factor on every call, so a value from SetScaleFactor lasts
    // only without one.
    if (auto* scaler = GetComponent<CanvasScaler>(); scaler && scaler->isActiveAndEnabled())
        scaleFactor_ = scaler->ComputeScaleFactor(Screen::width(), Screen::height());
    if (renderMode == RenderMode::WorldSpace) {
        // Stays 1 when there is no camera, or when the canvas is not in front of it.
        worldPixelScale_ = 1.0f;
        if (const Camera* cam = eventCamera()) {
            const Transform* ct = cam->transform();
            // Depth along the camera's forward axis, not the straight-line distance, and negative
            // behind the camera.
            const float d = glm::dot(transform()->position() - ct->position(), ct->forward());
            const float viewH = cam->ViewHeightAt(d);
            const float px = static_cast<float>(Screen::height()) / (viewH > 0 ? viewH : 1.0f) *
                             std::abs(transform()->lossyScale().y);
            // A screen 1920 high, a view height of 10 and a canvas scale of 0.01 give px 1.92; its
            // log2, 0.94, rounds to the nearest quarter, 1.0, so the stored scale is 2.
            if (d > 0 && px > 0 && std::isfinite(px))
                worldPixelScale_ = std::exp2(std::round(std::log2(px) * 4.0f) / 4.0f);
        }
        return;
    }

    Camera* cam = renderMode == RenderMode::ScreenSpaceCamera ? worldCamera.Get() : nullptr;
    if (renderMode == RenderMode::ScreenSpaceCamera && !cam && !warnedNoCamera_) {
        Log::Warningf("Canvas: '{}' is in camera space without a camera; drawn as an overlay",
                      name());
        warnedNoCamera_ = true;
    }
    // A 1080x1920 screen at scale factor 1.5 measures 720x1280 canvas units.
    const Vector2 units(static_cast<float>(Screen::width()) / scaleFactor_,
                        static_cast<float>(Screen::height()) / scaleFactor_);
    Vector3 position;
    Quaternion rotation(1, 0, 0, 0);
    float worldPerUnit;
    if (cam) {
        const Transform* ct = cam->transform();
        position = ct->position() + ct->forward() * planeDistance;
        rotation = ct->rotation();
        // Makes the canvas height fill the view at planeDistance: a view 10 high over 1280 units
        // gives 0.0078125 world units per canvas unit.
        worldPerUnit = cam->ViewHeightAt(planeDistance) / units.y;
    } else {
        // In overlay mode world units are pixels, so the centred pivot belongs at half the screen
        // size.
        position = {Screen::width() * 0.5f, Screen::height() * 0.5f, 0.0f};
        worldPerUnit = scaleFactor_;
    }

    Transform* t = transform();
    if (!t->As<RectTransform>() && !warnedNoRect_) {
        Log::Warningf(
            "Canvas: '{}' has no RectTransform; its children measure only their own "
            "sizes",
            name());
        warnedNoRect_ = true;
    }
    if (auto* rt = t->As<RectTransform>()) {
        if (rt->anchorMin() != Vector2(0.5f) || rt->anchorMax() != Vector2(0.5f))
            rt->SetAnchors(Vector2(0.5f), Vector2(0.5f));
        if (rt->pivot() != Vector2(0.5f)) rt->SetPivot(Vector2(0.5f));
        if (rt->sizeDelta() != units) rt->SetSizeDelta(units);
    }
    // Written only when different: rewriting would dirty every world matrix below.
    if (!Near(t->position(), position)) t->SetPosition(position);
    if (t->rotation() != rotation) t->SetRotation(rotation);
    // The parent's scale is divided out so that the world scale comes to worldPerUnit: 1.5 under a
    // parent scaled by 2 needs a local 0.75. An axis the parent scales to zero is divided by 1
    // instead.
    const Vector3 parentScale = t->parent() ? t->parent()->lossyScale() : Vector3(1.0f);
    const Vector3 local(worldPerUnit / (parentScale.x != 0 ? parentScale.x : 1.0f),
                        worldPerUnit / (parentScale.y != 0 ? parentScale.y : 1.0f),
                        worldPerUnit / (parentScale.z != 0 ? parentScale.z : 1.0f));
    if (t->localScale() != local) t->SetLocalScale(local);
}

bool Canvas::ScreenToCanvasPoint(Vector2 screen, Vector2& canvasPoint, Vector3& world,
                                 float& distance) const {
    return ScreenToCanvasPoint(screen, eventCamera(), canvasPoint, world, distance);
}

bool Canvas::ScreenToCanvasPoint(Vector2 screen, const Camera* cam, Vector2& canvasPoint,
                                 Vector3& world, float& distance) const {
    // Takes world positions back to canvas units, for both the overlay and the ray path.
    const Matrix4 inv = glm::inverse(transform()->localToWorldMatrix());
    if (!cam) {
        const Canvas* root = rootCanvas();
        if (root->renderMode == RenderMode::WorldSpace) return false;
        // Overlay: world units are screen pixels.
        world = {screen.x, screen.y, 0.0f};
        const Vector4 p = inv * Vector4(world, 1.0f);
        canvasPoint = {p.x, p.y};
        distance = 0.0f;
        return true;
    }
    const Ray ray = cam->ScreenPointToRay(screen);
    const Vector3 normal = transform()->rotation() * Vector3(0, 0, 1);
    const float denom = glm::dot(normal, ray.direction);
    // A ray almost parallel to the plane would make the division below blow up.
    if (std::abs(denom) < 1e-6f) return false;
    // Distance along the ray to the plane: with the plane 10 away along the normal and denom 0.5,
    // t is 20. A negative t means the plane lies behind the ray's origin.
    const float t = glm::dot(transform()->position() - ray.origin, normal) / denom;
    if (t < 0.0f) return false;
    world = ray.GetPoint(t);
    const Vector4 p = inv * Vector4(world, 1.0f);
    canvasPoint = {p.x, p.y};
    // Distance from the camera itself, as the far-plane test expects.
    distance = glm::length(world - cam->transform()->position());
    return true;
}

CanvasDesc Canvas::Describe() const {
    CanvasDesc d;
    const Matrix4& m = transform()->localToWorldMatrix();
    const Canvas* root = rootCanvas();
    const RenderMode mode = effectiveRenderMode();
    if (mode == RenderMode::WorldSpace) {
        d.space = CanvasSpace::World;
        d.transform = m;
    } else if (mode == RenderMode::ScreenSpaceCamera) {
        // Not null here: effectiveRenderMode() reports camera space only when the root has a
        // camera.
        const Camera* cam = root->worldCamera.Get();
        d.space = CanvasSpace::Screen;
        // Applied right to left: canvas units to world, then to the camera's view, then through
        // its projection.
        d.transform = cam->projectionMatrix() * cam->worldToCameraMatrix() * m;
    } else {
        d = CanvasDesc::ScreenPixels({Screen::width(), Screen::height()});
        d.transform = d.transform * m;
    }
    // Set after the branches because the overlay branch replaces the whole description.
    d.sortingOrder = sortRank_;
    return d;
}

float Canvas::textPixelScale() const {
    const Canvas* root = rootCanvas();
    // A camera canvas without a camera counts as an overlay and so uses the scale factor as well.
    return root->effectiveRenderMode() == RenderMode::WorldSpace ? root->worldPixelScale_
                                                                 : root->scaleFactor_;
}

void Canvas::ForceUpdateCanvases() {
    UiSystem::UpdateCanvases();
}

}  // namespace eng
