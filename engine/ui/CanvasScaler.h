#pragma once
// Sets the scale factor of the root canvas on its object. ScaleWithScreenSize makes the canvas
// measure `referenceResolution` units (1080 x 1920 portrait) on a screen of that size and
// scales with the screen otherwise, matching width (0), height (1) or a blend in between
// (geometric: 0.5 on a screen twice as wide as the reference is sqrt(2)). ConstantPixelSize
// uses `scaleFactor` as given.
#include "engine/core/Behaviour.h"
#include "engine/core/Math.h"
#include "engine/ui/UiSystem.h"

namespace eng {

enum class ScaleMode : uint8_t { ConstantPixelSize, ScaleWithScreenSize };

class CanvasScaler final : public Behaviour {
    ENG_OBJECT(CanvasScaler, Behaviour)
public:
    ScaleMode uiScaleMode = ScaleMode::ScaleWithScreenSize;
    Vector2 referenceResolution{1080.0f, 1920.0f};
    float matchWidthOrHeight = 0.0f;  // clamped to [0, 1]
    float scaleFactor = 1.0f;         // ConstantPixelSize only

    static void Reflect(TypeBuilder<CanvasScaler>& t);

    // The factor for a screen of `width` x `height` pixels. Bad references (zero or negative)
    // fall back to 1080 x 1920 with a log line.
    float ComputeScaleFactor(int width, int height) const;

protected:
    // Whatever this changes below it is laid out and drawn again.
    void OnEnable() override { UiSystem::MarkSubtreeDirty(transform()); }
    void OnDisable() override { UiSystem::MarkSubtreeDirty(transform()); }
};

}  // namespace eng
