/*
 * Holds the behaviour shared by all graphics: reporting changes, leaving the canvas and the point
 * test on the laid-out corners. Changes of look go to UiSystem::MarkLook, while SetDirty asks for
 * a full layout of the canvas.
 */
#include "engine/ui/Graphic.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/ContentSizeFitter.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiSystem.h"
#include "engine/ui/VerticalLayoutGroup.h"

namespace eng {

void Graphic::Reflect(TypeBuilder<Graphic>& t) {
    t.Field("color", &Graphic::color_).Field("raycastTarget", &Graphic::raycastTarget_);
}

RectTransform* Graphic::rectTransform() const {
    return transform()->As<RectTransform>();
}

bool Graphic::HitTest(Vector2, const Camera*) const {
    return true;
}

void Graphic::PopulateQuads(UiQuadWriter&) {}

void Graphic::SetColor(const Color& c) {
    if (c == color_) return;
    color_ = c;
    SetLookDirty(false);
}

void Graphic::SetTint(const Color& c) {
    if (c == tint_) return;
    tint_ = c;
    SetLookDirty(false);
}

void Graphic::SetLookDirty(bool sizeToo) {
    UiSystem::MarkLook(this, sizeToo);
}

bool Graphic::SizeFeedsLayout() const {
    if (GetComponent<ContentSizeFitter>()) return true;
    const Transform* p = transform()->parent();
    return p && p->gameObject()->GetComponent<VerticalLayoutGroup>() != nullptr;
}

void Graphic::SetDirty() {
    // The raw canvas pointer may outlive its canvas, so the handle is checked before each use.
    if (canvas_ && Object::IsAlive(canvasHandle_))
        canvas_->MarkDirty();
    else
        UiSystem::MarkDirty(transform());
}

void Graphic::OnEnable() {
    UiSystem::MarkDirty(transform());
}

// The order matters: the canvas is needed to leave its list and is forgotten only afterwards. A
// depth of -1 marks the graphic as not drawn.
void Graphic::OnDisable() {
    if (canvas_ && Object::IsAlive(canvasHandle_)) {
        auto& list = canvas_->graphics_;
        auto it = std::find(list.begin(), list.end(), this);
        if (it != list.end()) list.erase(it);
        canvas_->MarkDirty();
    }
    canvas_ = nullptr;
    depth_ = -1;
}

bool Graphic::ContainsCanvasPoint(Vector2 p) const {
    // Inside a convex quad: on the same side of all four edges (either winding, so mirrored
    // objects still hit). Points on an edge count as inside.
    bool pos = false, neg = false;
    for (int i = 0; i < 4; ++i) {
        const Vector2 a = corners_[i], b = corners_[(i + 1) & 3];
        // The sign tells the side of the edge. For the unit square, point (2, 0.5) gives 0.5 at
        // the bottom edge and -1 at the right one, so it is outside.
        const float cross = (b.x - a.x) * (p.y - a.y) - (b.y - a.y) * (p.x - a.x);
        if (cross > 0) pos = true;
        if (cross < 0) neg = true;
    }
    if (pos && neg) return false;
    // A degenerate (zero-area) quad contains nothing.
    const Vector2 d1 = corners_[2] - corners_[0], d2 = corners_[3] - corners_[1];
    // The cross product of the diagonals is twice the signed area: 2 for the unit square, 0 when
    // width or height has collapsed.
    return d1.x * d2.y - d1.y * d2.x != 0.0f;
}

}  // namespace eng
