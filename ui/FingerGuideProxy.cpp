/*
 * Moves the finger by angle: Step advances curAngle around circleCenter, and at the end of a loop
 * mirrors the centre and reverses dir.
 */
#include "ui/FingerGuideProxy.h"

#include <cmath>

#include "engine/anim/TrailRenderer.h"
#include "engine/core/Time.h"
#include "engine/ui/RectTransform.h"
#include "framework/Util.h"

void FingerGuideProxy::Awake() {
    eng::Transform* finger = transform()->Find("imgFinger");
    teachRT = finger ? finger->As<eng::RectTransform>() : nullptr;
    trailRenderer = Util::GetChildControl<eng::TrailRenderer>(transform(), "imgFinger/GameObject");
}

// Angle 0 around (-radius, 0) is the origin. The centre is taken from radius only here and merely
// mirrored later.
void FingerGuideProxy::OnEnable() {
    if (teachRT) teachRT->SetAnchoredPosition({0, 0});
    curAngle = 0;
    dir = -1;
    circleCenter = {-radius, 0};
}

void FingerGuideProxy::OnDisable() {
    if (trailRenderer) trailRenderer->Clear();
}

void FingerGuideProxy::Update() {
    Step(eng::Time::deltaTime());
}

void FingerGuideProxy::Step(float deltaTime) {
    // Both loops end at the origin, where the finger changes loop and direction.
    if (dir < 0 && curAngle <= -360) {
        // Around (+radius, 0) the origin lies at -180 degrees, so the finger does not jump. This
        // loop runs to 180, a full turn, and then the first begins again at 0.
        curAngle = -180;
        circleCenter.x = -circleCenter.x;
        dir = 1;
    } else if (dir >= 0 && curAngle >= 180) {
        curAngle = 0;
        circleCenter.x = -circleCenter.x;
        dir = -1;
    }
    curAngle += speed * static_cast<float>(dir) * deltaTime;
    if (!teachRT) return;
    const float rad = curAngle * 3.14159265358979f / 180.0f;
    teachRT->SetAnchoredPosition(circleCenter +
                                 radius * eng::Vector2(std::cos(rad), std::sin(rad)));
}
