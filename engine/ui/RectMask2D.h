#pragma once
// Clips everything below it to its own rectangle (in canvas units, the axis-aligned bounds of
// its corners): graphics wholly outside are not drawn and not hit, graphics partly outside
// are drawn clipped and hit only inside. Nested masks intersect.
#include "engine/core/Behaviour.h"
#include "engine/ui/UiSystem.h"

namespace eng {

class RectMask2D final : public Behaviour {
    ENG_OBJECT(RectMask2D, Behaviour)

protected:
    // Whatever this changes below it is laid out and drawn again.
    void OnEnable() override { UiSystem::MarkSubtreeDirty(transform()); }
    void OnDisable() override { UiSystem::MarkSubtreeDirty(transform()); }
};

}  // namespace eng
