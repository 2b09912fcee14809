/*
 * Blinks a character's eyes by switching between two timed phases, with one countdown and one flag
 * as the only state. Start must run first to find the animator and set the first wait; Update then
 * changes phase at most once a frame. RefreshEye works apart from this loop, on the eye
 * transforms.
 */
#include "scene/Eyes.h"

#include <cmath>

#include "engine/anim/Animator.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "framework/ToolMgr.h"
#include "framework/Util.h"

namespace {
constexpr int kMinOpenWait = 3;  // whole seconds, inclusive
constexpr int kMaxOpenWait = 4;
constexpr float kLookTime = 1.0f;
constexpr int kMinLook = 2;
constexpr int kMaxLook = 12;
}  // namespace

void Eyes::Start() {
    ani = Util::GetChildControl<eng::Animator>(transform(), "eyes");
    eyesShut_ = false;
    timer_ = static_cast<float>(ToolMgr::Instance().RangeWithMax(kMinOpenWait, kMaxOpenWait));
}

void Eyes::Update() {
    if (!ani) return;
    timer_ -= eng::Time::deltaTime();
    if (timer_ > 0.0f) return;
    // The overshoot carries into the next wait, so the rhythm does not drift with the frame.
    if (!eyesShut_) {
        ani->SetInteger("idleNum", ToolMgr::Instance().RangeWithMax(kMinLook, kMaxLook));
        // A timer of 0.01 after a 0.03 s frame is -0.02, so this phase lasts 0.98 s.
        timer_ += kLookTime;
    } else {
        ani->SetInteger("idleNum", 0);
        timer_ += static_cast<float>(ToolMgr::Instance().RangeWithMax(kMinOpenWait, kMaxOpenWait));
    }
    eyesShut_ = !eyesShut_;
}

void Eyes::RefreshEye() {
    if (!eyeL || !eyeR) {
        eyeL = transform()->Find("eyes/eye/eyeL");
        eyeR = transform()->Find("eyes/eye/eyeR");
        if (!eyeL || !eyeR) return;
    }
    // Measured before the first write below, so later calls restore the model's values, not ones
    // an animation left behind.
    if (!recorded_) {
        eyeOffset = std::fabs(eyeL->localPosition().x);
        eyeScale = eyeL->localScale().x;
        recorded_ = true;
    }
    eng::Vector3 l = eyeL->localPosition();
    eng::Vector3 r = eyeR->localPosition();
    l.x = -eyeOffset;
    r.x = eyeOffset;
    eyeL->SetLocalPosition(l);
    eyeR->SetLocalPosition(r);
    eyeL->SetLocalScale(eng::Vector3(eyeScale));
    eyeR->SetLocalScale(eng::Vector3(eyeScale));
}
