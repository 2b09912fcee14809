/*
 * Places a rectangle inside its parent's rectangle and keeps the anchored values and the local
 * position in step. A setter that changes anchors, pivot or size first takes over any direct move
 * with Absorb(), then drops cached sizes with Resized(), writes its fields and ends in Place().
 * Absorb() must come first, because Place() overwrites the local position and a direct move would
 * be lost. Sizes are worked out on demand up the parent chain and cached under one version number
 * shared by all rectangles.
 */
#include "engine/ui/RectTransform.h"

#include "engine/core/GameObject.h"
#include "engine/ui/UiSystem.h"

namespace eng {

void RectTransform::Reflect(TypeBuilder<RectTransform>& t) {
    t.Field("anchorMin", &RectTransform::anchorMin_)
        .Field("anchorMax", &RectTransform::anchorMax_)
        .Field("pivot", &RectTransform::pivot_)
        .Field("anchoredPosition", &RectTransform::anchoredPosition_)
        .Field("sizeDelta", &RectTransform::sizeDelta_);
}

namespace {
uint64_t g_sizeVersion = 0;
}

// Outdates every cached size at once. A setter may call this before writing its field only because
// nothing asks for this object's size in between; otherwise the old size would be cached under the
// new version.
void RectTransform::SizesChanged() {
    ++g_sizeVersion;
}

void RectTransform::Resized() {
    SizesChanged();
    UiSystem::MarkSubtreeMoved(this);
}

void RectTransform::OnTransformChanged() {
    UiSystem::MarkMoved(this);
}

// Recurses up the parents until a cached size is found. A parent 200 wide with anchors 0.25 and
// 0.75 and a sizeDelta of 20 gives 200 * 0.5 + 20 = 120.
Vector2 RectTransform::size() const {
    if (cachedVersion_ == g_sizeVersion) return cachedSize_;
    const RectTransform* p = parent() ? parent()->As<RectTransform>() : nullptr;
    const Vector2 parentSize = p ? p->size() : Vector2(0.0f);
    cachedSize_ = parentSize * (anchorMax_ - anchorMin_) + sizeDelta_;
    cachedVersion_ = g_sizeVersion;
    return cachedSize_;
}

Rect RectTransform::rect() const {
    const Vector2 s = size();
    return {-pivot_.x * s.x, -pivot_.y * s.y, s.x, s.y};
}

Vector2 RectTransform::AnchorReference() const {
    const RectTransform* p = parent() ? parent()->As<RectTransform>() : nullptr;
    if (!p) return {0.0f, 0.0f};
    const Rect pr = p->rect();
    // The pivot picks the point between the anchors. With a parent 200 wide and centred (pr.x =
    // -100), anchors 0 and 1 and pivot 0.25 give x = -100 + 200 * 0.25 = -50.
    const Vector2 a = anchorMin_ + (anchorMax_ - anchorMin_) * pivot_;
    return {pr.x + pr.width * a.x, pr.y + pr.height * a.y};
}

void RectTransform::Absorb() {
    const Vector3& lp = localPosition();
    if (!hasPlaced_) {
        // Never placed yet: a position set directly (a template's "position", code before the
        // first layout) is where the object goes; otherwise anchoredPosition stands.
        if (lp.x != 0.0f || lp.y != 0.0f)
            anchoredPosition_ = Vector2(lp.x, lp.y) - AnchorReference();
        return;
    }
    // Uses the reference of the last placement, not the current one, so a parent resized since
    // then is not mistaken for a move. With reference 50 and placed 60, a tween to 75 gives an
    // anchored position of 25. Repeating the call gives the same result.
    if (lp.x != placed_.x || lp.y != placed_.y)
        anchoredPosition_ = Vector2(lp.x, lp.y) - reference_;
}

void RectTransform::Place() {
    reference_ = AnchorReference();
    const Vector2 p = reference_ + anchoredPosition_;
    const Vector3& lp = localPosition();
    // Writing only on a difference keeps an unchanged object from being marked as moved; z is left
    // to the caller's own value.
    if (!hasPlaced_ || lp.x != p.x || lp.y != p.y) SetLocalPosition({p.x, p.y, lp.z});
    placed_ = p;
    hasPlaced_ = true;
}

void RectTransform::Sync() {
    Absorb();
    Place();
}

void RectTransform::ForceUpdateTree() {
    Sync();
    // Children that are not RectTransforms are skipped together with everything below them.
    for (int i = 0; i < childCount(); ++i)
        if (auto* c = GetChild(i)->As<RectTransform>()) c->ForceUpdateTree();
}

Vector2 RectTransform::anchoredPosition() {
    Absorb();
    return anchoredPosition_;
}

// Needs no Absorb(), since the new value replaces whatever a direct move would have given, and no
// Resized(), since the size does not depend on it.
void RectTransform::SetAnchoredPosition(Vector2 v) {
    anchoredPosition_ = v;
    Place();
}

void RectTransform::SetAnchorMin(Vector2 v) {
    Absorb();
    Resized();
    anchorMin_ = v;
    Place();
}

void RectTransform::SetAnchorMax(Vector2 v) {
    Absorb();
    Resized();
    anchorMax_ = v;
    Place();
}

void RectTransform::SetAnchors(Vector2 min, Vector2 max) {
    Absorb();
    Resized();
    anchorMin_ = min;
    anchorMax_ = max;
    Place();
}

void RectTransform::SetPivot(Vector2 v) {
    // The box stays put: the pivot point moves inside it, so anchoredPosition shifts by the
    // pivot change times the box size, and the anchor reference moves with the pivot too.
    Absorb();
    Resized();
    const Vector2 s = size();
    const Vector2 boxMin = anchoredPosition_ + AnchorReference() - pivot_ * s;
    pivot_ = v;
    // AnchorReference() depends on pivot_, so it is evaluated once before and once after the
    // assignment. With size 100 and both anchors at one point, going from pivot 0.5 to 0 shifts
    // anchoredPosition by -50.
    anchoredPosition_ = boxMin + pivot_ * s - AnchorReference();
    Place();
}

void RectTransform::SetSizeDelta(Vector2 v) {
    Absorb();
    Resized();
    sizeDelta_ = v;
    Place();
}

Vector2 RectTransform::offsetMin() {
    Absorb();
    return anchoredPosition_ - sizeDelta_ * pivot_;
}

Vector2 RectTransform::offsetMax() {
    Absorb();
    return anchoredPosition_ + sizeDelta_ * (Vector2(1.0f) - pivot_);
}

void RectTransform::SetOffsetMin(Vector2 v) {
    Absorb();
    Resized();
    // The lower-left corner moves by this much while the upper-right one stays. With pivot 0.5,
    // sizeDelta -20 and position 0, moving the edge from 10 to 30 gives sizeDelta -40 and position
    // 10, so offsetMax() is still -10.
    const Vector2 offset = v - (anchoredPosition_ - sizeDelta_ * pivot_);
    sizeDelta_ -= offset;
    anchoredPosition_ += offset * (Vector2(1.0f) - pivot_);
    Place();
}

void RectTransform::SetOffsetMax(Vector2 v) {
    Absorb();
    Resized();
    const Vector2 offset = v - (anchoredPosition_ + sizeDelta_ * (Vector2(1.0f) - pivot_));
    sizeDelta_ += offset;
    // The mirror of SetOffsetMin(): weighting by the pivot keeps the lower-left corner fixed.
    anchoredPosition_ += offset * pivot_;
    Place();
}

void RectTransform::SetSizeWithCurrentAnchors(int axis, float value) {
    if (axis != 0 && axis != 1) return;
    Absorb();
    Resized();
    const RectTransform* p = parent() ? parent()->As<RectTransform>() : nullptr;
    const Vector2 parentSize = p ? p->size() : Vector2(0.0f);
    // Solves the size formula for sizeDelta: 150 wanted in a parent of 200 with anchors 0 and 1
    // gives -50.
    sizeDelta_[axis] = value - parentSize[axis] * (anchorMax_[axis] - anchorMin_[axis]);
    Place();
}

void RectTransform::GetLocalCorners(Vector3 out[4]) const {
    const Rect r = rect();
    out[0] = {r.x, r.y, 0.0f};
    out[1] = {r.x, r.yMax(), 0.0f};
    out[2] = {r.xMax(), r.yMax(), 0.0f};
    out[3] = {r.xMax(), r.y, 0.0f};
}

void RectTransform::GetWorldCorners(Vector3 out[4]) const {
    GetLocalCorners(out);
    const Matrix4& m = localToWorldMatrix();
    for (int i = 0; i < 4; ++i) out[i] = Vector3(m * Vector4(out[i], 1.0f));
}

void RectTransform::OnParentChanged() {
    // The old canvas was marked when the parent changed; the new one is found from here up.
    canvas_ = nullptr;
    Resized();
    // Re-parenting that kept the world placement changed localPosition: the object keeps
    // that spot under its new parent. Re-parenting that kept the local values keeps the
    // anchored layout.
    const Vector3& lp = localPosition();
    if (hasPlaced_ && (lp.x != placed_.x || lp.y != placed_.y))
        anchoredPosition_ = Vector2(lp.x, lp.y) - AnchorReference();
    Place();
}

void RectTransform::OnCopied(const Component& source, const CloneMap& map) {
    Transform::OnCopied(source, map);
    const auto& s = static_cast<const RectTransform&>(source);
    // With the placement record copied too, a later direct move of the copy is still recognised by
    // Absorb().
    placed_ = s.placed_;
    reference_ = s.reference_;
    hasPlaced_ = s.hasPlaced_;
    Resized();
}

}  // namespace eng
