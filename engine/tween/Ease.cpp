/*
 * Evaluates easing curves and maps their names to enum values. EaseValue settles the ends of the
 * range first, so the formulas see only t strictly between 0 and 1 and may skip exact end values.
 * Power and bounce curves share small helpers, where the out and in-out forms are mirrored or
 * half-scaled versions of a basic curve; the others are written inline. One name table serves both
 * EaseNames and ParseEase, and its numbers must agree with the Ease enum.
 */
#include "engine/tween/Ease.h"

#include <cmath>
#include <numbers>

namespace eng {

namespace {

constexpr float kPi = std::numbers::pi_v<float>;
// Sets how far the back curves overshoot: InBack dips to about -0.1 near t = 0.42.
constexpr float kBack = 1.70158f;
// The in-out form scales each half by 0.5, which would also halve the overshoot; the larger
// constant brings it back to about 0.1.
constexpr float kBackInOut = kBack * 1.525f;

// Four parabolic arcs that meet at height 1. This relies on n being d * d: at t = 2 / d the second
// arc gives 0.25 + 0.75 = 1. Changing one constant alone opens a jump between arcs.
float OutBounce(float t) {
    constexpr float n = 7.5625f;
    constexpr float d = 2.75f;
    if (t < 1.0f / d) return n * t * t;
    if (t < 2.0f / d) {
        // Moves the origin to the middle of the arc, where the curve is at its lowest, here 0.75.
        t -= 1.5f / d;
        return n * t * t + 0.75f;
    }
    if (t < 2.5f / d) {
        t -= 2.25f / d;
        return n * t * t + 0.9375f;
    }
    t -= 2.625f / d;
    return n * t * t + 0.984375f;
}

// Expects n >= 1; the loop multiplies n - 1 times because `r` already starts at t.
float Pow(float t, int n) {
    float r = t;
    for (int i = 1; i < n; ++i) r *= t;
    return r;
}

float InPow(float t, int n) {
    return Pow(t, n);
}
// The power curve turned by half a turn, so it starts fast and ends slowly: OutPow(0.25, 2) is 1 -
// 0.5625 = 0.4375.
float OutPow(float t, int n) {
    return 1.0f - Pow(1.0f - t, n);
}
// Both halves give 0.5 at t = 0.5, so the curve has no jump there; InOutPow(0.75, 2) is 1 - 0.5 *
// 0.25 = 0.875.
float InOutPow(float t, int n) {
    if (t < 0.5f) return 0.5f * Pow(2.0f * t, n);
    return 1.0f - 0.5f * Pow(2.0f - 2.0f * t, n);
}

// ParseEase casts these numbers straight to Ease, so a change to the enum's order must be repeated
// here.
const EnumEntry kNames[] = {
    {"Linear", 0},      {"InQuad", 1},     {"OutQuad", 2},      {"InOutQuad", 3},
    {"InCubic", 4},     {"OutCubic", 5},   {"InOutCubic", 6},   {"InQuart", 7},
    {"OutQuart", 8},    {"InOutQuart", 9}, {"InQuint", 10},     {"OutQuint", 11},
    {"InOutQuint", 12}, {"InSine", 13},    {"OutSine", 14},     {"InOutSine", 15},
    {"InExpo", 16},     {"OutExpo", 17},   {"InOutExpo", 18},   {"InCirc", 19},
    {"OutCirc", 20},    {"InOutCirc", 21}, {"InBack", 22},      {"OutBack", 23},
    {"InOutBack", 24},  {"InElastic", 25}, {"OutElastic", 26},  {"InOutElastic", 27},
    {"InBounce", 28},   {"OutBounce", 29}, {"InOutBounce", 30},
};
// Checks only the number of entries; two swapped values would still compile.
static_assert(std::size(kNames) == static_cast<size_t>(Ease::Count));

}  // namespace

// Back and elastic curves leave the range 0..1 on the way, so callers must not assume a bounded
// result.
float EaseValue(Ease ease, float t) {
    // Written as a negated comparison because NaN fails every ordering test; `t <= 0.0f` would let
    // it through.
    if (!(t > 0.0f)) return 0.0f;  // also NaN
    // Needed for an exact end: OutExpo's formula gives only 1 - 2^-10, about 0.999, at t = 1.
    if (t >= 1.0f) return 1.0f;
    switch (ease) {
        case Ease::Linear:
            return t;
        case Ease::InQuad:
            return InPow(t, 2);
        case Ease::OutQuad:
            return OutPow(t, 2);
        case Ease::InOutQuad:
            return InOutPow(t, 2);
        case Ease::InCubic:
            return InPow(t, 3);
        case Ease::OutCubic:
            return OutPow(t, 3);
        case Ease::InOutCubic:
            return InOutPow(t, 3);
        case Ease::InQuart:
            return InPow(t, 4);
        case Ease::OutQuart:
            return OutPow(t, 4);
        case Ease::InOutQuart:
            return InOutPow(t, 4);
        case Ease::InQuint:
            return InPow(t, 5);
        case Ease::OutQuint:
            return OutPow(t, 5);
        case Ease::InOutQuint:
            return InOutPow(t, 5);
        case Ease::InSine:
            return 1.0f - std::cos(t * kPi * 0.5f);
        case Ease::OutSine:
            return std::sin(t * kPi * 0.5f);
        case Ease::InOutSine:
            return 0.5f * (1.0f - std::cos(kPi * t));
        case Ease::InExpo:
            return std::exp2(10.0f * (t - 1.0f));
        case Ease::OutExpo:
            return 1.0f - std::exp2(-10.0f * t);
        case Ease::InOutExpo:
            // Both exponents reach 0 at t = 0.5, so the halves meet at 0.5.
            return t < 0.5f ? 0.5f * std::exp2(20.0f * t - 10.0f)
                            : 1.0f - 0.5f * std::exp2(-20.0f * t + 10.0f);
        case Ease::InCirc:
            return 1.0f - std::sqrt(1.0f - t * t);
        case Ease::OutCirc: {
            const float u = t - 1.0f;
            return std::sqrt(1.0f - u * u);
        }
        case Ease::InOutCirc:
            return t < 0.5f
                       ? 0.5f * (1.0f - std::sqrt(1.0f - 4.0f * t * t))
                       : 0.5f * (std::sqrt(1.0f - (2.0f * t - 2.0f) * (2.0f * t - 2.0f)) + 1.0f);
        case Ease::InBack:
            return t * t * ((kBack + 1.0f) * t - kBack);
        case Ease::OutBack: {
            const float u = t - 1.0f;
            // Equals 1 - InBack(1 - t), written with u = t - 1, so the overshoot goes above 1 near
            // the end.
            return u * u * ((kBack + 1.0f) * u + kBack) + 1.0f;
        }
        case Ease::InOutBack: {
            float u = 2.0f * t;
            if (u < 1.0f) return 0.5f * (u * u * ((kBackInOut + 1.0f) * u - kBackInOut));
            // Maps the second half to -1..0, where the mirrored cubic applies.
            u -= 2.0f;
            return 0.5f * (u * u * ((kBackInOut + 1.0f) * u + kBackInOut) + 2.0f);
        }
        case Ease::InElastic: {
            constexpr float p = 0.3f;
            const float u = t - 1.0f;
            // The shift by a quarter of the period `p` puts the sine at -1 when u = 0, so the
            // curve arrives at exactly 1 in theory.
            return -std::exp2(10.0f * u) * std::sin((u - p / 4.0f) * 2.0f * kPi / p);
        }
        case Ease::OutElastic: {
            constexpr float p = 0.3f;
            // The same phase shift makes the sine -1 at t = 0, cancelling the added 1 so that the
            // curve starts from 0.
            return std::exp2(-10.0f * t) * std::sin((t - p / 4.0f) * 2.0f * kPi / p) + 1.0f;
        }
        case Ease::InOutElastic: {
            constexpr float p = 0.45f;
            // u runs from -1 to 1; at u = 0 both branches give 0.5, the first as -0.5 * -1 and the
            // second as 1 - 0.5.
            const float u = 2.0f * t - 1.0f;
            if (u < 0.0f)
                return -0.5f * std::exp2(10.0f * u) * std::sin((u - p / 4.0f) * 2.0f * kPi / p);
            return 0.5f * std::exp2(-10.0f * u) * std::sin((u - p / 4.0f) * 2.0f * kPi / p) + 1.0f;
        }
        case Ease::InBounce:
            return 1.0f - OutBounce(1.0f - t);
        case Ease::OutBounce:
            return OutBounce(t);
        case Ease::InOutBounce:
            // Each half replays a full bounce at double speed and half height: the reversed one
            // fills 0..0.5, the forward one 0.5..1.
            return t < 0.5f ? 0.5f * (1.0f - OutBounce(1.0f - 2.0f * t))
                            : 0.5f * OutBounce(2.0f * t - 1.0f) + 0.5f;
        case Ease::Count:
            break;
    }
    // Values without a curve of their own behave as Linear.
    return t;
}

// The span views a static table, so it stays valid while the program runs.
std::span<const EnumEntry> EaseNames() {
    return kNames;
}

// Names must match exactly, including letter case. On failure `out` is left unchanged, so a caller
// can preset a default.
bool ParseEase(std::string_view name, Ease& out) {
    for (const EnumEntry& e : kNames) {
        if (name == e.name) {
            out = static_cast<Ease>(e.value);
            return true;
        }
    }
    return false;
}

}  // namespace eng
