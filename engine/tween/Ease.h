#pragma once
// Easing curves for tweens: each maps the elapsed fraction of a tween (0..1) to the fraction
// of the way from start to end value. Curves with overshoot (Back, Elastic) leave 0..1 on the
// way but every curve gives exactly 0 at 0 and exactly 1 at 1. These are the classic
// closed-form curves (Back overshoot 1.70158, Elastic period 0.3 for In/Out and 0.45 for
// InOut, Bounce with the 1/2.75 steps).
#include <cstdint>
#include <span>
#include <string_view>

#include "engine/core/FieldDesc.h"

namespace eng {

enum class Ease : uint8_t {
    Linear,
    InQuad,
    OutQuad,
    InOutQuad,
    InCubic,
    OutCubic,
    InOutCubic,
    InQuart,
    OutQuart,
    InOutQuart,
    InQuint,
    OutQuint,
    InOutQuint,
    InSine,
    OutSine,
    InOutSine,
    InExpo,
    OutExpo,
    InOutExpo,
    InCirc,
    OutCirc,
    InOutCirc,
    InBack,
    OutBack,
    InOutBack,
    InElastic,
    OutElastic,
    InOutElastic,
    InBounce,
    OutBounce,
    InOutBounce,
    Count
};

// The eased fraction for `t` (clamped to 0..1). An out-of-range ease value counts as Linear.
float EaseValue(Ease ease, float t);

// Names as written in content ("Linear", "InOutQuad", ...), for enum fields and parsing.
std::span<const EnumEntry> EaseNames();
// The ease called `name`; false (and `out` unchanged) when there is none.
bool ParseEase(std::string_view name, Ease& out);

}  // namespace eng
