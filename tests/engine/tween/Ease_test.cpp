// Ease curves against values worked out by hand from the closed-form definitions.
#include <gtest/gtest.h>

#include <cmath>

#include "engine/tween/Ease.h"

namespace eng {
namespace {

// Checks EaseValue in two ways: against a table of known results, and against rules that hold for
// whole groups of curves, namely fixed ends, symmetry and clamped input. Looping up to Ease::Count
// brings a newly added curve under the end-point checks without touching the tests. Failure
// messages index EaseNames() by the enum value, so that table has to stay in enum order. The last
// test goes through the same names in the other direction, from text to curve.
struct EaseCase {
    Ease ease;
    float t;
    float expected;
};

// Midpoints and quarter points: quad 1/4, 3/4, 1/8; cubic 1/8; quart 1/16; quint 1/32;
// sine 1 - cos(pi/4); expo 2^-5; circ 1 - sqrt(3)/2; back 0.25 * (2.70158 * 0.5 - 1.70158);
// elastic 2^-5 * sin(5pi/6) + 1; bounce 7.5625 * (0.5 - 1.5/2.75)^2 + 0.75.
const EaseCase kCases[] = {
    {Ease::Linear, 0.3f, 0.3f},           {Ease::InQuad, 0.5f, 0.25f},
    {Ease::OutQuad, 0.5f, 0.75f},         {Ease::InOutQuad, 0.25f, 0.125f},
    {Ease::InOutQuad, 0.75f, 0.875f},     {Ease::InCubic, 0.5f, 0.125f},
    {Ease::OutCubic, 0.5f, 0.875f},       {Ease::InOutCubic, 0.25f, 0.0625f},
    {Ease::InQuart, 0.5f, 0.0625f},       {Ease::OutQuart, 0.5f, 0.9375f},
    {Ease::InQuint, 0.5f, 0.03125f},      {Ease::OutQuint, 0.5f, 0.96875f},
    {Ease::InOutQuint, 0.25f, 0.015625f}, {Ease::InSine, 0.5f, 0.29289322f},
    {Ease::OutSine, 0.5f, 0.70710678f},   {Ease::InOutSine, 0.5f, 0.5f},
    {Ease::InExpo, 0.5f, 0.03125f},       {Ease::OutExpo, 0.5f, 0.96875f},
    {Ease::InOutExpo, 0.25f, 0.015625f},  {Ease::InCirc, 0.5f, 0.13397460f},
    {Ease::OutCirc, 0.5f, 0.86602540f},   {Ease::InBack, 0.5f, -0.0876975f},
    {Ease::OutBack, 0.5f, 1.0876975f},    {Ease::OutElastic, 0.5f, 1.015625f},
    {Ease::InElastic, 0.5f, -0.015625f},  {Ease::OutBounce, 0.5f, 0.765625f},
    {Ease::InBounce, 0.5f, 0.234375f},    {Ease::InOutBounce, 0.25f, 0.1171875f},
    {Ease::InOutBounce, 0.5f, 0.5f},
};

// In and Out forms mirror each other, which gives the remaining numbers: InBounce at 0.5 is 1 -
// 0.765625 = 0.234375, and InOutBounce at 0.25 is half of that, 0.1171875.
TEST(Ease, KnownValuesOfTheClassicCurves) {
    for (const EaseCase& c : kCases)
        EXPECT_NEAR(EaseValue(c.ease, c.t), c.expected, 2e-6f)
            << EaseNames()[static_cast<size_t>(c.ease)].name << " at " << c.t;
}

TEST(Ease, EveryCurveStartsAtZeroAndEndsExactlyAtOne) {
    for (int i = 0; i < static_cast<int>(Ease::Count); ++i) {
        const Ease e = static_cast<Ease>(i);
        // Both ends are compared exactly. The plain formula 1 - 2^(-10t) reaches only about 0.999
        // at t = 1, so an exponential curve needs its ends handled apart.
        EXPECT_EQ(EaseValue(e, 0.0f), 0.0f) << EaseNames()[static_cast<size_t>(i)].name;
        EXPECT_EQ(EaseValue(e, 1.0f), 1.0f) << EaseNames()[static_cast<size_t>(i)].name;
        // Close to the ends the curves are continuous (no jump just before 1).
        EXPECT_NEAR(EaseValue(e, 0.99999f), 1.0f, 0.01f)
            << EaseNames()[static_cast<size_t>(i)].name;
        // The tolerance cannot be much tighter: a circular ease-out is steep at its start and has
        // already reached about 0.0045 here.
        EXPECT_NEAR(EaseValue(e, 0.00001f), 0.0f, 0.01f)
            << EaseNames()[static_cast<size_t>(i)].name;
    }
}

TEST(Ease, InOutCurvesAreSymmetricAboutTheMidpoint) {
    // Symmetry means f(t) + f(1 - t) = 1; for InOutQuad, 0.125 at 0.25 and 0.875 at 0.75. Times
    // below 0.5 are enough, since each is paired with its mirror.
    const Ease inOut[] = {Ease::InOutQuad,    Ease::InOutCubic, Ease::InOutQuart, Ease::InOutQuint,
                          Ease::InOutSine,    Ease::InOutExpo,  Ease::InOutCirc,  Ease::InOutBack,
                          Ease::InOutElastic, Ease::InOutBounce};
    for (Ease e : inOut)
        for (float t : {0.1f, 0.2f, 0.35f, 0.45f})
            EXPECT_NEAR(EaseValue(e, t) + EaseValue(e, 1.0f - t), 1.0f, 1e-5f)
                << EaseNames()[static_cast<size_t>(e)].name << " at " << t;
}

TEST(Ease, OutOfRangeInputIsClampedAndNaNGivesTheStart) {
    // OutBack rises above 1 within its range (1.0876975 at 0.5), so it is the time that gets
    // clamped, not the result.
    EXPECT_EQ(EaseValue(Ease::OutBack, -1.0f), 0.0f);
    EXPECT_EQ(EaseValue(Ease::OutBack, 2.0f), 1.0f);
    // NaN compares false with everything, so a clamp made of plain comparisons can let it through.
    EXPECT_EQ(EaseValue(Ease::InQuad, std::nanf("")), 0.0f);
}

TEST(Ease, NamesParseBackToTheirCurves) {
    for (const EnumEntry& n : EaseNames()) {
        Ease e = Ease::Linear;
        ASSERT_TRUE(ParseEase(n.name, e)) << n.name;
        EXPECT_EQ(static_cast<int>(e), n.value);
    }
    // A failed parse must leave the output as it was; starting from OutQuad would reveal a reset
    // to Linear.
    Ease keep = Ease::OutQuad;
    EXPECT_FALSE(ParseEase("Wobbly", keep));
    EXPECT_EQ(keep, Ease::OutQuad);
}

}  // namespace
}  // namespace eng
