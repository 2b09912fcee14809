/*
 * Gives a RectTransform the preferred size of its content along each fitted axis and leaves an
 * unconstrained axis as it is.
 */
#include "engine/ui/ContentSizeFitter.h"

#include "engine/core/GameObject.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/VerticalLayoutGroup.h"

namespace eng {

namespace {
const EnumEntry kFitNames[] = {{"Unconstrained", 0}, {"PreferredSize", 1}};
}

void ContentSizeFitter::Reflect(TypeBuilder<ContentSizeFitter>& t) {
    t.Field("horizontalFit", &ContentSizeFitter::horizontalFit, kFitNames)
        .Field("verticalFit", &ContentSizeFitter::verticalFit, kFitNames);
}

void ContentSizeFitter::Apply() {
    auto* rt = transform()->As<RectTransform>();
    if (!rt) return;
    for (int axis = 0; axis < 2; ++axis) {
        if ((axis == 0 ? horizontalFit : verticalFit) != FitMode::PreferredSize) continue;
        // A negative answer leaves the axis alone, and an answer equal to the present size skips
        // the setter.
        const float p = PreferredSizeOf(*rt, axis);
        if (p >= 0.0f && p != rt->size()[axis]) rt->SetSizeWithCurrentAnchors(axis, p);
    }
}

}  // namespace eng
