#pragma once
// Group settings for an object and everything below it: `alpha` multiplies the alpha of every
// graphic below (groups nest by multiplication); with blocksRaycasts off nothing below is
// hit by pointers, so they reach what lies behind; with interactable off the controls below
// ignore input. ignoreParentGroups starts a fresh group here.
#include "engine/core/Behaviour.h"
#include "engine/ui/UiSystem.h"

namespace eng {

class CanvasGroup final : public Behaviour {
    ENG_OBJECT(CanvasGroup, Behaviour)
public:
    static void Reflect(TypeBuilder<CanvasGroup>& t);

    float alpha() const { return alpha_; }
    // Clamped to [0, 1]; NaN counts as 1 (logged).
    void SetAlpha(float a);
    bool interactable = true;
    bool blocksRaycasts = true;
    bool ignoreParentGroups = false;

protected:
    // Whatever this changes below it is laid out and drawn again.
    void OnEnable() override { UiSystem::MarkSubtreeDirty(transform()); }
    void OnDisable() override { UiSystem::MarkSubtreeDirty(transform()); }

private:
    float alpha_ = 1.0f;
};

}  // namespace eng
