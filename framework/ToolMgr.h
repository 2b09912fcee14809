#pragma once
// Small helpers the views and windows share: the "mm:ss" text of a countdown, colours from
// hexadecimal or named HTML colour texts, the centred horizontal layout of slots and the
// rotation of a point around a centre, random ranges and animator clip lengths. All but the
// random ranges are static; those go through the singleton, like every manager's services.
#include <concepts>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Math.h"
#include "framework/Singleton.h"

namespace eng {
class Animator;
}

// What the generic GetAnimatorClipTime asks of an animator: the clips of its controller by
// index, with their names and lengths in seconds. The engine's animator has its own overload.
template <class A>
concept AnimatorClipList = requires(const A& a, int i) {
    { a.ClipCount() } -> std::convertible_to<int>;
    { a.ClipName(i) } -> std::convertible_to<std::string_view>;
    { a.ClipLength(i) } -> std::convertible_to<float>;
};

class ToolMgr : public Singleton<ToolMgr> {
public:
    // A uniformly random integer with min <= result < max, from the engine's seeded generator
    // (so a --seed run repeats). min when max <= min.
    int Range(int min, int max);
    // A uniformly random integer with min <= result <= max (the upper bound included). min
    // when max < min.
    int RangeWithMax(int min, int max);

    // "mm:ss" of `second` truncated to whole seconds: the minutes get a leading "0" while the
    // total is at most 599 s, the seconds while they are at most 9; minutes above 99 are
    // written in full ("123:05"). 0 with containZero false gives "--:--". Seconds beyond the
    // 32-bit range saturate and NaN counts as 0. Negative inputs keep their sign in each
    // part ("00:0-1"), as the countdowns always pass non-negative values.
    static std::string GetTimeDesc(float second, bool containZero = true);
    static void AppendTimeDesc(std::string& out, float second, bool containZero = true);

    // `count` positions `offset` apart, centred on 0, in single precision: the positions
    // run from the start while they stay below start + count * offset, so rounding can
    // add one more slot. Empty for count < 1 or offset <= 0 (or not a number).
    static std::vector<float> GetLayoutHorizontal(int count, float offset = 1.0f);
    // The same into a caller-owned list (cleared first), without allocating once it has room.
    static void GetLayoutHorizontal(std::vector<float>& out, int count, float offset = 1.0f);

    // `pos1` rotated by `angle` degrees around `centerPos`: about the vertical axis when
    // `yAxis` (x and z change, y is the centre's), else in the x-y plane (z is the centre's).
    static eng::Vector3 GetRotPos(eng::Vector3 pos1, eng::Vector3 centerPos, float angle,
                                  bool yAxis = true);

    // "#RRGGBB", "#RRGGBBAA" (hex digits in any case) or an HTML colour name (red, cyan,
    // blue, darkblue, lightblue, purple, yellow, lime, fuchsia, white, silver, grey, gray,
    // black, orange, brown, maroon, green, olive, navy, teal, aqua, magenta; any case).
    // Anything else logs "Hex <hex> To Color Failed!" and gives (0, 0, 0, 0).
    static eng::Color HexToColor(std::string_view hex);

    // Seconds: the summed lengths of the animator's clips named `clipName`, or of all its
    // clips when `clipName` is empty; 0 when there are none or `anim` is null.
    template <AnimatorClipList A>
    static float GetAnimatorClipTime(const A* anim, std::string_view clipName = {}) {
        if (!anim) return 0.0f;
        float total = 0.0f;
        const int n = anim->ClipCount();
        for (int i = 0; i < n; ++i) {
            if (clipName.empty() || std::string_view(anim->ClipName(i)) == clipName) {
                total += static_cast<float>(anim->ClipLength(i));
            }
        }
        return total;
    }
    // The same for the engine's animator (the clips of its controller, loaded on first use).
    static float GetAnimatorClipTime(const eng::Animator* anim, std::string_view clipName = {});
};
