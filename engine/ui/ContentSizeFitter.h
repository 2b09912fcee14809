#pragma once
// Resizes its object to its preferred size (PreferredSizeOf) along the fitted axes: a list
// content growing with its rows, a label growing with its text. Applied in the layout pass,
// children first, so nested fitters settle in one pass.
#include "engine/core/Behaviour.h"

namespace eng {

enum class FitMode : uint8_t { Unconstrained, PreferredSize };

class ContentSizeFitter final : public Behaviour {
    ENG_OBJECT(ContentSizeFitter, Behaviour)
public:
    FitMode horizontalFit = FitMode::Unconstrained;
    FitMode verticalFit = FitMode::Unconstrained;

    static void Reflect(TypeBuilder<ContentSizeFitter>& t);

    void Apply();
};

}  // namespace eng
