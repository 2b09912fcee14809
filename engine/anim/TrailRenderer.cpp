/*
 * Records an object's path as time-stamped points in a ring and builds a ribbon of quads from
 * them. Advance moves the clock, drops expired points from the old end and pushes the current
 * position once it is far enough from the last one. Both builders walk the ribbon from oldest to
 * newest through RibbonLength and RibbonPoint, which add the object's live position as a last
 * point, and share Segment for widths, colour and texture coordinates.
 */
#include "engine/anim/TrailRenderer.h"

#include <algorithm>
#include <cmath>

#include "engine/anim/AnimationSystem.h"
#include "engine/core/GameObject.h"
#include "engine/log/Log.h"

namespace eng {

namespace {
constexpr int kMaxRing = 4096;
// Just below 4096 a float still resolves about 0.00024 s; the steps grow coarser above it.
constexpr float kRebaseSeconds = 4096.0f;

Color Mix(const Color& a, const Color& b, float t) {
    return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t,
            a.a + (b.a - a.a) * t};
}
}  // namespace

// OnDisable normally takes it out of the phases; this covers a destruction that skips it.
TrailRenderer::~TrailRenderer() {
    AnimationSystem::Instance().Remove(this);
}

void TrailRenderer::Reflect(TypeBuilder<TrailRenderer>& t) {
    t.Field("time", &TrailRenderer::time)
        .Field("startWidth", &TrailRenderer::startWidth)
        .Field("endWidth", &TrailRenderer::endWidth)
        .Field("startColor", &TrailRenderer::startColor)
        .Field("endColor", &TrailRenderer::endColor)
        .Field("minVertexDistance", &TrailRenderer::minVertexDistance)
        .Field("maxPoints", &TrailRenderer::maxPoints)
        .Field("emitting", &TrailRenderer::emitting)
        .Field("unscaledTime", &TrailRenderer::unscaledTime)
        .Field("sprite", &TrailRenderer::sprite);
}

void TrailRenderer::OnCopied(const Component& source, const CloneMap& map) {
    Behaviour::OnCopied(source, map);
    count_ = 0;
    first_ = 0;
}

void TrailRenderer::EnsureRing() {
    int wanted = maxPoints;
    if (wanted < 2 || wanted > kMaxRing) {
        Log::Warningf("TrailRenderer on '{}': maxPoints {} out of 2..{}; clamped",
                      gameObject()->name(), maxPoints, kMaxRing);
        wanted = std::clamp(wanted, 2, kMaxRing);
        maxPoints = wanted;
    }
    if (static_cast<int>(ring_.size()) != wanted) {
        // A slot's place depends on the ring's size, so a new size starts with an empty trail.
        // Advance checks each step, so a changed maxPoints takes effect on the next one.
        ring_.assign(static_cast<size_t>(wanted), Point{});
        first_ = 0;
        count_ = 0;
    }
}

void TrailRenderer::Awake() {
    EnsureRing();
}

void TrailRenderer::OnEnable() {
    AnimationSystem::Instance().Add(this);
    // Without this, a trail switched on again would stretch from where it was switched off.
    Clear();
}

void TrailRenderer::OnDisable() {
    AnimationSystem::Instance().Remove(this);
}

void TrailRenderer::Clear() {
    first_ = 0;
    count_ = 0;
}

// `i` must be below pointCount(). In a ring of 4 with first_ 3, point 2 sits in slot (3 + 2) % 4 =
// 1.
const TrailRenderer::Point& TrailRenderer::point(int i) const {
    return ring_[static_cast<size_t>((first_ + i) % static_cast<int>(ring_.size()))];
}

void TrailRenderer::Push(const Vector3& p) {
    const int size = static_cast<int>(ring_.size());
    if (count_ == size) {
        first_ = (first_ + 1) % size;  // full: the oldest point makes room
        --count_;
    }
    // In a full ring of 4 with first_ 1, the lines above leave first_ 2 and count_ 3, so this
    // writes slot 1, which held the oldest point.
    ring_[static_cast<size_t>((first_ + count_) % size)] = {p, clock_};
    ++count_;
}

void TrailRenderer::Advance(float dt) {
    EnsureRing();
    if (std::isfinite(dt) && dt > 0.0f) clock_ += dt;
    if (clock_ > kRebaseSeconds) {
        // Keeps ages precise in a session of hours: only differences of times matter.
        clock_ -= kRebaseSeconds;
        // The points shift together with the clock, so ages stay the same: 4096.5 - 4095.5 becomes
        // 0.5 - (-0.5).
        for (Point& p : ring_) p.time -= kRebaseSeconds;
    }
    const float life = std::max(time, 0.0f);
    // Points are in time order, so the loop can stop at the first one young enough. It runs before
    // the emitting check, so a trail that no longer emits still fades away.
    while (count_ > 0 && clock_ - point(0).time > life) {
        first_ = (first_ + 1) % static_cast<int>(ring_.size());
        --count_;
    }
    if (!emitting) return;
    const Vector3 here = transform()->position();
    // Distance is measured from the last recorded point, so slow motion adds up: at 0.04 a step
    // and a minimum of 0.1, the third step records. The empty check must come first, as point(-1)
    // does not exist.
    if (count_ == 0 || glm::length(here - point(count_ - 1).position) >= minVertexDistance)
        Push(here);
}

int TrailRenderer::RibbonLength() const {
    if (count_ == 0) return 0;
    // The live end is left out when it coincides with the last point, which would give a segment
    // without length.
    const bool headExtra =
        emitting && glm::length(transform()->position() - point(count_ - 1).position) > 1e-6f;
    return count_ + (headExtra ? 1 : 0);
}

void TrailRenderer::RibbonPoint(int i, Vector3& position, float& age) const {
    if (i < count_) {
        position = point(i).position;
        // With time 2, a point recorded half a second ago has age 0.25. The floor avoids dividing
        // by zero when time is 0.
        age = std::clamp((clock_ - point(i).time) / std::max(time, 1e-6f), 0.0f, 1.0f);
    } else {
        position = transform()->position();
        age = 0.0f;
    }
}

namespace {

// One ribbon segment from pa to pb, `side` a unit vector across it, widths scaled.
template <class Quad, class Vec>
Quad Segment(const TrailRenderer& t, const Vec& pa, const Vec& pb, const Vec& side, float ageA,
             float ageB, float widthScale) {
    // Halved because the width extends to both sides: from 0.2 to 0, age 0.5 gives a width of 0.1,
    // so 0.05 each way.
    const float wa = (t.startWidth + (t.endWidth - t.startWidth) * ageA) * 0.5f * widthScale;
    const float wb = (t.startWidth + (t.endWidth - t.startWidth) * ageB) * 0.5f * widthScale;
    Quad q;
    // Older end at u = 0, newer at u = 1.
    q.corners[0] = pa - side * wa;
    q.corners[1] = pb - side * wb;
    q.corners[2] = pb + side * wb;
    q.corners[3] = pa + side * wa;
    // Each quad has a single colour, taken at the middle of its two ages.
    q.color = Mix(t.startColor, t.endColor, (ageA + ageB) * 0.5f);
    // u depends on age alone, so neighbouring quads agree where they meet.
    q.uvMin = {1.0f - ageA, 0.0f};
    q.uvMax = {1.0f - ageB, 1.0f};
    return q;
}

}  // namespace

void TrailRenderer::BuildQuads(const Vector3& viewPosition, std::vector<WorldQuad>& out) const {
    const int n = RibbonLength();
    if (n < 2) return;
    Vector3 pa, pb;
    float aa, ab;
    RibbonPoint(0, pa, aa);
    for (int i = 1; i < n; ++i) {
        RibbonPoint(i, pb, ab);
        const Vector3 along = pb - pa;
        const Vector3 toEye = viewPosition - (pa + pb) * 0.5f;
        // Perpendicular to both the segment and the line to the eye, which turns the quad's face
        // to the viewer. It vanishes when the segment points straight at the eye; that quad is
        // skipped.
        Vector3 side = glm::cross(along, toEye);
        const float len = glm::length(side);
        if (len > 1e-8f) {
            side /= len;
            out.push_back(Segment<WorldQuad>(*this, pa, pb, side, aa, ab, 1.0f));
        }
        // Moves on even after a skipped quad, so the next segment starts at its own point.
        pa = pb;
        aa = ab;
    }
}

void TrailRenderer::BuildCanvasQuads(const Matrix4& worldToCanvas,
                                     std::vector<CanvasQuad>& out) const {
    const int n = RibbonLength();
    if (n < 2) return;
    // The length of the matrix's first column is its stretch along x, used here for widths in
    // every direction.
    const float scale = glm::length(Vector3(worldToCanvas[0]));
    auto toCanvas = [&](const Vector3& p) { return Vector2(worldToCanvas * Vector4(p, 1.0f)); };
    Vector3 wa3, wb3;
    float aa, ab;
    RibbonPoint(0, wa3, aa);
    Vector2 pa = toCanvas(wa3);
    for (int i = 1; i < n; ++i) {
        RibbonPoint(i, wb3, ab);
        const Vector2 pb = toCanvas(wb3);
        const Vector2 along = pb - pa;
        const float len = glm::length(along);
        // Movement purely in depth flattens to nothing on the canvas and has no side direction.
        if (len > 1e-6f) {
            const Vector2 side = Vector2(-along.y, along.x) / len;  // left of the motion
            out.push_back(Segment<CanvasQuad>(*this, pa, pb, side, aa, ab, scale));
        }
        pa = pb;
        aa = ab;
    }
}

}  // namespace eng
