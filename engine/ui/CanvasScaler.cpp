#include "engine/ui/CanvasScaler.h"

#include <algorithm>
#include <cmath>

#include "engine/log/Log.h"

namespace eng {

namespace {
const EnumEntry kScaleModeNames[] = {{"ConstantPixelSize", 0}, {"ScaleWithScreenSize", 1}};
}

void CanvasScaler::Reflect(TypeBuilder<CanvasScaler>& t) {
    t.Field("uiScaleMode", &CanvasScaler::uiScaleMode, kScaleModeNames)
        .Field("referenceResolution", &CanvasScaler::referenceResolution)
        .Field("matchWidthOrHeight", &CanvasScaler::matchWidthOrHeight)
        .Field("scaleFactor", &CanvasScaler::scaleFactor);
}

float CanvasScaler::ComputeScaleFactor(int width, int height) const {
    if (uiScaleMode == ScaleMode::ConstantPixelSize) return scaleFactor > 0.0f ? scaleFactor : 1.0f;
    Vector2 ref = referenceResolution;
    if (!(ref.x > 0.0f) || !(ref.y > 0.0f)) {
        static bool logged = false;
        if (!logged)
            Log::Errorf("CanvasScaler: reference resolution {}x{} is unusable; using 1080x1920",
                        ref.x, ref.y);
        logged = true;
        ref = {1080.0f, 1920.0f};
    }
    // Blending in log space makes "half width, half height" the geometric mean, so a screen
    // twice as wide and twice as high scales by two for every match value.
    const float m = std::clamp(matchWidthOrHeight, 0.0f, 1.0f);
    const float lw = std::log2(static_cast<float>(std::max(1, width)) / ref.x);
    const float lh = std::log2(static_cast<float>(std::max(1, height)) / ref.y);
    return std::exp2(lw + (lh - lw) * m);
}

}  // namespace eng
