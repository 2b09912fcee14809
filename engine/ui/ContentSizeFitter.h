#pragma once
// Resizes its object to its preferred size (PreferredSizeOf) along the fitted axes: a list
// content growing with its rows, a label growing with its text. Applied in the layout pass,
// children first, so nested fitters settle in one pass.
#include "engine/core/Behaviour.h"
#include "engine/ui/UiSystem.h"

namespace eng {

enum class FitMode : uint8_t { Unconstrained, PreferredSize };

class ContentSizeFitter final : public Behaviour {
    ENG_OBJECT(ContentSizeFitter, Behaviour)
public:
    FitMode horizontalFit = FitMode::Unconstrained;
    FitMode verticalFit = FitMode::Unconstrained;

    static void Reflect(TypeBuilder<ContentSizeFitter>& t);

    void Apply();

protected:
    // Whatever this changes below it is laid out and drawn again.
    void OnEnable() override { UiSystem::MarkSubtreeDirty(transform()); }
    void OnDisable() override { UiSystem::MarkSubtreeDirty(transform()); }
};

}  // namespace eng
