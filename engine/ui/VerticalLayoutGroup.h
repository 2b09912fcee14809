#pragma once
// Stacks the active children of its object from the top down: padding inside the box,
// `spacing` between children, children aligned by `childAlignment` (horizontally inside the
// padded width, vertically when they do not fill the height). Each child is anchored to the
// top-left corner of the box. With controlChildWidth/Height the group sets the children's
// sizes (the padded width when forced to expand, else the child's preferred size; heights
// share spare room when forced to expand); otherwise children keep their sizes.
// Children with a LayoutElement whose ignoreLayout is set are left alone.
// Positions and sizes are applied in the layout pass (UiSystem::UpdateCanvases).
#include "engine/core/Behaviour.h"
#include "engine/core/Math.h"
#include "engine/ui/TextMetrics.h"
#include "engine/ui/UiSystem.h"

namespace eng {

class RectTransform;

class VerticalLayoutGroup final : public Behaviour {
    ENG_OBJECT(VerticalLayoutGroup, Behaviour)
public:
    Vector4 padding{0.0f};  // left, right, top, bottom
    float spacing = 0.0f;
    TextAnchor childAlignment = TextAnchor::UpperLeft;
    bool controlChildWidth = false;
    bool controlChildHeight = false;
    bool childForceExpandWidth = false;
    bool childForceExpandHeight = false;

    static void Reflect(TypeBuilder<VerticalLayoutGroup>& t);

    // Height the children need (padding and spacing included) and the widest child plus
    // horizontal padding, from the children's current or preferred sizes.
    float preferredHeight() const;
    float preferredWidth() const;
    // Places the children now.
    void Arrange();

protected:
    // Whatever this changes below it is laid out and drawn again.
    void OnEnable() override { UiSystem::MarkSubtreeDirty(transform()); }
    void OnDisable() override { UiSystem::MarkSubtreeDirty(transform()); }
};

// Per-object layout overrides: preferred sizes (negative: none) and opting out of groups.
class LayoutElement final : public Behaviour {
    ENG_OBJECT(LayoutElement, Behaviour)
public:
    float preferredWidth = -1.0f;
    float preferredHeight = -1.0f;
    bool ignoreLayout = false;

    static void Reflect(TypeBuilder<LayoutElement>& t);

protected:
    // Whatever this changes below it is laid out and drawn again.
    void OnEnable() override { UiSystem::MarkSubtreeDirty(transform()); }
    void OnDisable() override { UiSystem::MarkSubtreeDirty(transform()); }
};

// The preferred size of an object along `axis` (0 = x, 1 = y): a LayoutElement's value,
// else a VerticalLayoutGroup's, else the largest of its graphics' preferences, else -1.
float PreferredSizeOf(const RectTransform& rt, int axis);

}  // namespace eng
