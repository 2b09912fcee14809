#pragma once
// The tutorial's drag hint: moves the pointing-finger image "imgFinger" along a figure eight
// of two loops of `radius` that meet at the origin (one clockwise around (-radius, 0), then
// one counter-clockwise around (+radius, 0)), at `speed` degrees per second, with the trail
// on "imgFinger/GameObject" behind it. It starts again from the origin whenever its object is
// shown, and clears the trail when hidden.
#include "engine/core/Behaviour.h"
#include "engine/core/Math.h"

namespace eng {
class RectTransform;
class TrailRenderer;
}  // namespace eng

class FingerGuideProxy : public eng::Behaviour {
    ENG_OBJECT(FingerGuideProxy, eng::Behaviour)
public:
    float speed = 7.5f;
    float radius = 50;

    eng::RectTransform* teachRT = nullptr;
    eng::TrailRenderer* trailRenderer = nullptr;
    float curAngle = 0;
    eng::Vector2 circleCenter{0.0f};
    int32_t dir = -1;

    // One frame of `deltaTime` seconds along the path (Update calls it).
    void Step(float deltaTime);

    static void Reflect(eng::TypeBuilder<FingerGuideProxy>& t) {
        t.Field("speed", &FingerGuideProxy::speed).Field("radius", &FingerGuideProxy::radius);
    }

protected:
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void Update() override;
};
