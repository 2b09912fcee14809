/*
 * Scrolls a content rectangle behind a view by dragging, wheel, fling or a normalized position.
 * Handlers and UiTick() measure both rectangles in the view's local space with ComputeBounds(),
 * ask Offset() how far the content has left a gap at an edge, and move it through
 * SetContentPosition(). A drag sets the position directly while UiTick() estimates its speed;
 * after release UiTick() spends that speed as a fling or springs the content back. UiTick() also
 * reports changes of position, whichever path caused them.
 */
#include "engine/ui/ScrollRect.h"

#include <algorithm>
#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/log/Log.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"

namespace eng {

namespace {
const EnumEntry kMovementNames[] = {{"Unrestricted", 0}, {"Elastic", 1}, {"Clamped", 2}};

// How far content dragged `over` units past an edge is drawn past it: always less than the
// drag, approaching the view size for very long pulls.
float RubberDelta(float over, float viewSize) {
    if (viewSize <= 0.0f) return 0.0f;
    // The factor k grows from 0 towards 1 with the pull. A pull of 100 on a view of 100 gives k =
    // 1 - 1 / 1.55, so about 35 units are shown.
    const float k = 1.0f - 1.0f / (std::abs(over) * 0.55f / viewSize + 1.0f);
    return k * viewSize * (over < 0 ? -1.0f : 1.0f);
}

// A critically damped spring towards `target` taking about `smoothTime` seconds; it never
// overshoots.
float SmoothDamp(float current, float target, float& velocity, float smoothTime, float dt) {
    smoothTime = std::max(0.0001f, smoothTime);
    const float omega = 2.0f / smoothTime;
    const float x = omega * dt;
    const float decay = 1.0f / (1.0f + x + 0.48f * x * x + 0.235f * x * x * x);
    const float change = current - target;
    const float temp = (velocity + omega * change) * dt;
    velocity = (velocity - omega * temp) * decay;
    float out = target + (change + temp) * decay;
    // Both sides are true when a rising value passed the target, and both false when a falling one
    // reached or passed it; either way it stops there.
    if ((target - current > 0.0f) == (out > target)) {
        out = target;
        velocity = 0.0f;
    }
    return out;
}

// Below this the elastic return snaps home rather than creeping for ever.
constexpr float kSettle = 0.01f;
// Seconds without movement before the release that cancel the fling.
constexpr float kStillBeforeRelease = 0.1f;
}  // namespace

void ScrollRect::Reflect(TypeBuilder<ScrollRect>& t) {
    t.Field("content", &ScrollRect::content)
        .Field("viewport", &ScrollRect::viewport)
        .Field("horizontal", &ScrollRect::horizontal)
        .Field("vertical", &ScrollRect::vertical)
        .Field("movementType", &ScrollRect::movementType, kMovementNames)
        .Field("elasticity", &ScrollRect::elasticity)
        .Field("inertia", &ScrollRect::inertia)
        .Field("decelerationRate", &ScrollRect::decelerationRate)
        .Field("scrollSensitivity", &ScrollRect::scrollSensitivity);
}

void ScrollRect::OnEnable() {
    UiSystem::RegisterTickable(this);
    // The first tick after enabling then only records the position, without invoking
    // onValueChanged.
    hasPrev_ = false;
}

void ScrollRect::OnDisable() {
    UiSystem::UnregisterTickable(this);
    // Drag events that still arrive after re-enabling are ignored until a new drag begins.
    dragging_ = false;
    velocity_ = {0, 0};
}

RectTransform* ScrollRect::View() const {
    RectTransform* v = viewport.Get();
    return v ? v : transform()->As<RectTransform>();
}

// Returns false without a view or content, leaving both outputs unusable. The content is measured
// through its world corners, so its scale and rotation are included in the axis-aligned box.
bool ScrollRect::ComputeBounds(Bounds& view, Bounds& cb) const {
    RectTransform* v = View();
    RectTransform* c = content.Get();
    if (!v || !c) return false;
    const Rect vr = v->rect();
    view = {{vr.x, vr.y}, {vr.xMax(), vr.yMax()}};
    Vector3 corners[4];
    c->GetWorldCorners(corners);
    const Matrix4 toView = v->worldToLocalMatrix();
    // Starts inside out so that the first corner sets both limits.
    cb.min = Vector2(1e30f);
    cb.max = Vector2(-1e30f);
    for (const Vector3& w : corners) {
        const Vector3 p = Vector3(toView * Vector4(w, 1.0f));
        cb.min = glm::min(cb.min, Vector2(p));
        cb.max = glm::max(cb.max, Vector2(p));
    }
    // Content shorter than the view counts as view-sized, grown about its pivot, so a short
    // list rests where its pivot puts it instead of bouncing between the two edges.
    const Vector2 size = cb.size(), vs = view.size();
    const Vector2 pivot = c->pivot();
    for (int a = 0; a < 2; ++a) {
        if (size[a] < vs[a]) {
            const float diff = vs[a] - size[a];
            // A content height of 100 in a view of 300 with pivot 1 lowers min by 200 and leaves
            // max alone, so the content's top is what gets held to the view's top.
            cb.min[a] -= diff * pivot[a];
            cb.max[a] += diff * (1.0f - pivot[a]);
        }
    }
    return true;
}

// The correction that closes a gap between content and view once the content has moved by delta.
// For a view from 0 to 100 and content from 20 to 220 it is -20. Content is at least view-sized
// after ComputeBounds(), so the two ends of an axis do not both show a gap. Disabled axes and
// Unrestricted movement get 0.
Vector2 ScrollRect::Offset(const Bounds& view, const Bounds& cb, Vector2 delta) const {
    Vector2 offset(0.0f);
    if (movementType == MovementType::Unrestricted) return offset;
    const Vector2 min = cb.min + delta, max = cb.max + delta;
    if (horizontal) {
        if (min.x > view.min.x)
            offset.x = view.min.x - min.x;
        else if (max.x < view.max.x)
            offset.x = view.max.x - max.x;
    }
    if (vertical) {
        if (max.y < view.max.y)
            offset.y = view.max.y - max.y;
        else if (min.y > view.min.y)
            offset.y = view.min.y - min.y;
    }
    return offset;
}

Vector2 ScrollRect::ContentPosition() const {
    RectTransform* c = content.Get();
    return c ? c->anchoredPosition() : Vector2(0.0f);
}

void ScrollRect::SetContentPosition(Vector2 p) {
    RectTransform* c = content.Get();
    if (!c) return;
    const Vector2 now = c->anchoredPosition();
    // A disabled axis keeps its present position, so callers may compute both axes freely.
    if (!horizontal) p.x = now.x;
    if (!vertical) p.y = now.y;
    if (p != now) c->SetAnchoredPosition(p);
}

// Maps the screen point onto the canvas and from there into the view's local space. Returns false
// without a canvas above or when the point cannot be mapped.
bool ScrollRect::PointerInView(const PointerEventData& e, Vector2& local) const {
    RectTransform* v = View();
    Canvas* cv = GetComponentInParent<Canvas>();
    if (!v || !cv) return false;
    Vector2 canvasPoint;
    Vector3 world;
    float distance;
    if (!cv->ScreenToCanvasPoint(e.position, canvasPoint, world, distance)) return false;
    local = Vector2(v->InverseTransformPoint(world));
    return true;
}

void ScrollRect::OnInitializePotentialDrag(PointerEventData&) {
    // Pressing stops a running fling at once, even if no drag follows.
    velocity_ = {0, 0};
}

void ScrollRect::OnBeginDrag(PointerEventData& e) {
    if (!isActiveAndEnabled()) return;
    if (!content.Get()) {
        if (!warnedNoContent_)
            Log::Warningf("ScrollRect: '{}' has no content to scroll; drag ignored", name());
        warnedNoContent_ = true;
        return;
    }
    // The drag is measured from where the pointer went down, so once it starts the content
    // sits under the finger exactly as if it had moved from the first pixel.
    PointerEventData from = e;
    from.position = e.pressPosition;
    Vector2 local;
    // Leaving here keeps dragging_ false, so OnDrag() ignores the rest of this gesture.
    if (!PointerInView(from, local)) return;
    pointerStart_ = local;
    contentStart_ = ContentPosition();
    dragging_ = true;
    stillTime_ = 0.0f;
}

void ScrollRect::OnDrag(PointerEventData& e) {
    if (!dragging_ || !isActiveAndEnabled()) return;
    Vector2 local;
    if (!PointerInView(e, local)) return;
    Bounds view, cb;
    if (!ComputeBounds(view, cb)) return;
    // Computed from the start of the drag rather than added up per event, so no error accumulates
    // and a finger pulled past an edge has to come back before the content follows again.
    Vector2 pos = contentStart_ + (local - pointerStart_);
    const Vector2 offset = Offset(view, cb, pos - ContentPosition());
    pos += offset;
    if (movementType == MovementType::Elastic) {
        // The position is now exactly at the edge, and the offset points back inwards. Subtracting
        // the damped amount puts the content past the edge on the side of the pull: an offset of
        // -100 in a view of 100 leaves it about 35 beyond.
        if (offset.x != 0) pos.x -= RubberDelta(offset.x, view.size().x);
        if (offset.y != 0) pos.y -= RubberDelta(offset.y, view.size().y);
    }
    SetContentPosition(pos);
}

void ScrollRect::OnEndDrag(PointerEventData&) {
    dragging_ = false;
    // A finger that rested before lifting means "stop here", not a fling.
    if (stillTime_ >= kStillBeforeRelease) velocity_ = {0, 0};
}

void ScrollRect::OnScroll(PointerEventData& e) {
    if (!isActiveAndEnabled()) return;
    Bounds view, cb;
    if (!ComputeBounds(view, cb)) return;
    Vector2 d = e.delta;
    // A wheel turned towards the user (negative) reveals what lies below: content moves up.
    d.y = -d.y;
    // With a single scrolling axis, a wheel that turns only the other way drives that axis
    // instead.
    if (vertical && !horizontal && d.y == 0) d.y = d.x;
    if (horizontal && !vertical && d.x == 0) d.x = d.y;
    Vector2 pos = ContentPosition() + d * scrollSensitivity;
    // The wheel stops hard at the edges in Elastic mode too; there is no rubber band here.
    if (movementType == MovementType::Clamped || movementType == MovementType::Elastic)
        pos += Offset(view, cb, pos - ContentPosition());
    SetContentPosition(pos);
}

void ScrollRect::UiTick(float dt) {
    // The drag speed below divides by dt, so a paused frame has to leave here.
    if (!content.Get() || dt <= 0.0f) return;
    Bounds view, cb;
    if (!ComputeBounds(view, cb)) return;
    Vector2 pos = ContentPosition();
    const Vector2 offset = Offset(view, cb, {0, 0});
    if (!dragging_ && (offset != Vector2(0.0f) || velocity_ != Vector2(0.0f))) {
        for (int a = 0; a < 2; ++a) {
            if ((a == 0 && !horizontal) || (a == 1 && !vertical)) {
                velocity_[a] = 0;
                continue;
            }
            // Past an edge the spring takes over whether or not inertia is on. It starts from
            // velocity_, so a fling that crosses the edge slows down and returns smoothly.
            if (movementType == MovementType::Elastic && offset[a] != 0) {
                if (std::abs(offset[a]) < kSettle && std::abs(velocity_[a]) < 1.0f) {
                    pos[a] += offset[a];
                    velocity_[a] = 0;
                    continue;
                }
                float speed = velocity_[a];
                pos[a] = SmoothDamp(pos[a], pos[a] + offset[a], speed, elasticity, dt);
                velocity_[a] = std::abs(speed) < 1.0f ? 0.0f : speed;
            } else if (inertia) {
                // decelerationRate is the share of speed left after one second, and the power
                // makes that independent of frame rate: at 0.25, half a second leaves 0.5 of the
                // speed.
                velocity_[a] *= std::pow(std::clamp(decelerationRate, 0.0f, 1.0f), dt);
                if (std::abs(velocity_[a]) < 1.0f) velocity_[a] = 0;
                pos[a] += velocity_[a] * dt;
            } else {
                velocity_[a] = 0;
            }
        }
        // The bounds were measured before this step, so the step not yet applied is passed as the
        // delta.
        if (movementType == MovementType::Clamped) pos += Offset(view, cb, pos - ContentPosition());
        SetContentPosition(pos);
    }
    const Vector2 now = ContentPosition();
    if (dragging_ && inertia) {
        const Vector2 v = (now - prevPosition_) / dt;
        // Blends towards the latest speed to even out jittery input. A frame of 0.02 s moves the
        // estimate 20% of the way, and one of 0.1 s or longer replaces it.
        velocity_ += (v - velocity_) * std::min(1.0f, dt * 10.0f);
        stillTime_ = now == prevPosition_ ? stillTime_ + dt : 0.0f;
    }
    if (!hasPrev_ || now != prevPosition_) {
        // Listeners run before prevPosition_ is updated to the position read above, so if one
        // moves the content, the next tick sees a difference and reports again.
        if (hasPrev_) onValueChanged.Invoke(normalizedPosition());
        prevPosition_ = now;
        hasPrev_ = true;
    }
}

// 0 shows the left or bottom end of the content and 1 the right or top end. A view from 0 to 100
// over content from -50 to 250 gives 50 / 200 = 0.25. Content pulled past an edge gives values
// outside 0 to 1.
Vector2 ScrollRect::normalizedPosition() {
    Bounds view, cb;
    if (!ComputeBounds(view, cb)) return {0, 0};
    Vector2 out;
    for (int a = 0; a < 2; ++a) {
        const float range = cb.size()[a] - view.size()[a];
        // Nothing to scroll on this axis, and dividing by the range would fail, so the answer is
        // one end or the other.
        if (range <= 0.0f)
            out[a] = view.min[a] > cb.min[a] ? 1.0f : 0.0f;
        else
            out[a] = (view.min[a] - cb.min[a]) / range;
    }
    return out;
}

void ScrollRect::SetNormalizedPosition(Vector2 v) {
    Bounds view, cb;
    if (!ComputeBounds(view, cb)) return;
    Vector2 pos = ContentPosition();
    for (int a = 0; a < 2; ++a) {
        const float range = cb.size()[a] - view.size()[a];
        if (range <= 0.0f) continue;
        const float wantMin = view.min[a] - std::clamp(v[a], 0.0f, 1.0f) * range;
        // Moves the content by the distance its lower edge has to travel: for 0.25 of a range of
        // 200 that edge belongs at -50 from the view's, so from -150 the position grows by 100.
        pos[a] += wantMin - cb.min[a];
    }
    SetContentPosition(pos);
    // Otherwise a fling in progress would carry the content away from the requested spot.
    velocity_ = {0, 0};
}

void ScrollRect::SetVerticalNormalizedPosition(float y) {
    // The x read back is clamped on the way in, so content pulled past a side edge returns to that
    // edge as well.
    SetNormalizedPosition({normalizedPosition().x, y});
}

}  // namespace eng
