#pragma once
// A fading ribbon behind a moving object (the tutorial's finger guide): while emitting, the
// object's world position is recorded whenever it has moved `minVertexDistance` from the last
// recorded point; points older than `time` seconds drop off the tail. The ribbon runs from
// the object (width `startWidth`, `startColor`) to the oldest point (`endWidth`, `endColor`),
// interpolated by age. Points live in a fixed ring of `maxPoints`: when it is full the oldest
// point is overwritten, nothing is allocated. Advanced in the particles phase (after
// LateUpdate, so it follows where the object ended up) while enabled on an active object.
#include <cstdint>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/render/RenderTypes.h"

namespace eng {

class Canvas;

class TrailRenderer : public Behaviour {
    ENG_OBJECT(TrailRenderer, Behaviour)
public:
    struct Point {
        Vector3 position{0.0f};  // world units
        float time = 0.0f;       // the trail's clock when recorded
    };

    TrailRenderer() = default;
    ~TrailRenderer() override;

    static void Reflect(TypeBuilder<TrailRenderer>& t);

    float time = 1.0f;  // seconds a point lives
    float startWidth = 0.2f;
    float endWidth = 0.0f;
    Color startColor = Color::White();
    Color endColor{1.0f, 1.0f, 1.0f, 0.0f};
    float minVertexDistance = 0.1f;
    int maxPoints = 64;  // ring size, 2..4096
    bool emitting = true;
    bool unscaledTime = false;
    std::string sprite;  // effect sprite for the renderer (empty: flat colour)

    // Removes every point (the finger guide does it when hidden).
    void Clear();
    int pointCount() const { return count_; }
    // The i-th recorded point, 0 the oldest.
    const Point& point(int i) const;

    void Advance(float dt);

    // Appends one quad per segment from the oldest point to the object's current position,
    // turned to face `viewPosition` (the camera's eye, world units).
    void BuildQuads(const Vector3& viewPosition, std::vector<WorldQuad>& out) const;
    // The same ribbon for a trail inside an interface canvas: points are mapped by
    // `worldToCanvas` (world units -> canvas units) and the ribbon lies flat in the canvas
    // plane, widths scaled by the matrix. Quads are appended unclipped.
    void BuildCanvasQuads(const Matrix4& worldToCanvas, std::vector<CanvasQuad>& out) const;

    void OnCopied(const Component& source, const CloneMap& map) override;

protected:
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;

private:
    void EnsureRing();
    // Point `i` of the ribbon (the recorded points, then the object's position while it has
    // moved on) with its age as a fraction of `time`.
    int RibbonLength() const;
    void RibbonPoint(int i, Vector3& position, float& age) const;
    void Push(const Vector3& p);

    std::vector<Point> ring_;
    int first_ = 0;  // index of the oldest point
    int count_ = 0;
    float clock_ = 0.0f;
    // The canvas hosting this effect (null in the world), kept by the effect draw source
    // until the hierarchy's structure version moves on.
    friend class EffectDrawSource;
    mutable const Canvas* hostCanvas_ = nullptr;
    mutable uint64_t hostVersion_ = 0;
};

}  // namespace eng
