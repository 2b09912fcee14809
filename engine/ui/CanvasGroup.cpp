/*
 * Registers the group's fields for reflection and applies alpha changes, marking the subtree as
 * moved only when the clamped value differs.
 */
#include "engine/ui/CanvasGroup.h"

#include <algorithm>
#include <cmath>

#include "engine/log/Log.h"

namespace eng {

void CanvasGroup::Reflect(TypeBuilder<CanvasGroup>& t) {
    t.Field("alpha", &CanvasGroup::alpha_)
        .Field("interactable", &CanvasGroup::interactable)
        .Field("blocksRaycasts", &CanvasGroup::blocksRaycasts)
        .Field("ignoreParentGroups", &CanvasGroup::ignoreParentGroups);
}

void CanvasGroup::SetAlpha(float a) {
    // Handled before the clamp, which would let NaN through because its comparisons are false.
    if (std::isnan(a)) {
        Log::Errorf("CanvasGroup: alpha NaN on '{}'; using 1", name());
        a = 1.0f;
    }
    a = std::clamp(a, 0.0f, 1.0f);
    if (a == alpha_) return;
    alpha_ = a;
    UiSystem::MarkSubtreeMoved(transform());
}

}  // namespace eng
