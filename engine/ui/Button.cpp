/*
 * Turns pointer events into a press state and a click, and lets UiTick turn that state into a
 * scale or tint. The down, up, enter and exit handlers only change down_ and inside_, so the
 * visible response waits for the next tick. For the scale response, baseScale_, factor_ and
 * applied_ carry the state between ticks until ApplyScale reaches full size.
 */
#include "engine/ui/Button.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Graphic.h"

namespace eng {

namespace {
const EnumEntry kTransitionNames[] = {{"None", 0}, {"Scale", 1}, {"ColorTint", 2}};
}

void Button::Reflect(TypeBuilder<Button>& t) {
    t.Field("interactable", &Button::interactable)
        .Field("transition", &Button::transition, kTransitionNames)
        .Field("pressedScale", &Button::pressedScale)
        .Field("fadeDuration", &Button::fadeDuration)
        .Field("normalColor", &Button::normalColor)
        .Field("pressedColor", &Button::pressedColor)
        .Field("disabledColor", &Button::disabledColor)
        .Field("targetGraphic", &Button::targetGraphic)
        .Field("scaleTarget", &Button::scaleTarget);
}

bool Button::IsInteractable() const {
    if (!interactable) return false;
    for (const Transform* t = transform(); t; t = t->parent()) {
        const GameObject* go = t->gameObject();
        for (int i = 1; i < go->componentCount(); ++i) {
            const auto* g = go->GetComponentAt(i)->As<CanvasGroup>();
            if (!g || !g->isActiveAndEnabled()) continue;
            // Tested before ignoreParentGroups, so a group that ignores its parents can still
            // forbid input itself.
            if (!g->interactable) return false;
            if (g->ignoreParentGroups) return true;
        }
    }
    return true;
}

void Button::OnEnable() {
    UiSystem::RegisterTickable(this);
}

void Button::OnDisable() {
    UiSystem::UnregisterTickable(this);
    // Without this, a button disabled in mid-press would still count as pressed when enabled
    // again.
    down_ = inside_ = false;
    if (scaling_) ApplyScale(1.0f);
    if (transition == ButtonTransition::ColorTint)
        if (Graphic* g = TintTarget()) g->SetTint(Color::White());
}

Transform* Button::ScaleTarget() const {
    Transform* t = scaleTarget.Get();
    return t ? t : transform();
}

Graphic* Button::TintTarget() const {
    Graphic* g = targetGraphic.Get();
    return g ? g : GetComponent<Graphic>();
}

void Button::OnPointerDown(PointerEventData&) {
    if (!IsInteractable()) return;
    down_ = inside_ = true;
}

void Button::OnPointerUp(PointerEventData&) {
    down_ = false;
}

void Button::OnPointerClick(PointerEventData&) {
    if (!isActiveAndEnabled() || !IsInteractable()) return;
    onClick.Invoke();
}

void Button::OnPointerEnter(PointerEventData&) {
    inside_ = true;
}

void Button::OnPointerExit(PointerEventData&) {
    inside_ = false;
}

void Button::ApplyScale(float factor) {
    Transform* t = ScaleTarget();
    factor_ = factor;
    // Remembered so that UiTick can tell its own write from someone else's.
    applied_ = baseScale_ * factor;
    t->SetLocalScale(applied_);
    // Back at full size the response ends, and the next press captures a fresh base scale.
    if (factor >= 1.0f) scaling_ = false;
}

void Button::UiTick(float dt) {
    const bool on = isPressed() && IsInteractable();
    if (transition == ButtonTransition::ColorTint) {
        if (Graphic* g = TintTarget())
            g->SetTint(!IsInteractable() ? disabledColor : on ? pressedColor : normalColor);
        return;
    }
    if (transition != ButtonTransition::Scale) return;
    const float target = on ? std::clamp(pressedScale, 0.0f, 1.0f) : 1.0f;
    // At rest nothing is written, which leaves the scale free for others to animate.
    if (!scaling_ && target >= 1.0f) return;
    Transform* t = ScaleTarget();
    if (!scaling_) {
        baseScale_ = t->localScale();
        factor_ = 1.0f;
        scaling_ = true;
    } else if (t->localScale() != applied_ && factor_ > 0.0f) {
        // Someone else (a tween) set the scale meanwhile: respond around their value.
        baseScale_ = t->localScale() / factor_;
    }
    const float span = 1.0f - std::clamp(pressedScale, 0.0f, 1.0f);
    // With pressedScale 0.92, fadeDuration 0.08 and dt 0.016, span is 0.08 and step 0.016, so the
    // press takes five ticks. Without a duration, a step of 1 covers the whole range at once.
    const float step = fadeDuration > 0.0f ? span * dt / fadeDuration : 1.0f;
    float f = factor_;
    if (f > target)
        f = std::max(target, f - step);
    else
        f = std::min(target, f + step);
    ApplyScale(f);
}

}  // namespace eng
