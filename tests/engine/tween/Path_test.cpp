// Path tweens: straight and Catmull-Rom paths end exactly at their last point, pass through
// their points, move at constant speed and report how far they are.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "engine/log/Log.h"
#include "engine/tween/TweenPath.h"
#include "tests/engine/tween/TweenFixture.h"

namespace eng {
namespace {

using tweentest::TweenFixture;

// The customer's walk to a counter point at (2, 0, 5) with the entrance at z = -3.
const Vector3 kWalk[] = {{1, 0, -3}, {1.75f, 0, 5.9f}, {2, 0, 5.5f}, {2, 0, 5}};
// Uneven spacing: a short hop then long stretches, to show the speed does not follow it.
const Vector3 kHops[] = {{0.5f, 0, 0.2f}, {4, 0, 3}, {4.5f, 1, 3}, {9, 0, -2}};

float Distance(const Vector3& a, const Vector3& b) {
    return glm::length(a - b);
}

using PathTween = TweenFixture;

TEST_F(PathTween, CatmullRomPathEndsExactlyAtItsLastPoint) {
    tr->SetPosition({0, 0, -4});
    tweens.Path(tr, kWalk, 2.0f, PathType::CatmullRom).SetEase(Ease::InOutQuad).OnComplete(Done());
    Run(7, 0.3f);
    EXPECT_EQ(tr->position(), kWalk[3]);
    EXPECT_EQ(rx->completes, 1);
}

TEST_F(PathTween, CurvePassesThroughEveryWaypoint) {
    tr->SetPosition({0, 0, 0});
    Tween t = tweens.Path(tr, kHops, 10.0f, PathType::CatmullRom).SetEase(Ease::Linear);
    Run(1, 0.0f);
    std::vector<float> nearest(std::size(kHops), 1e9f);
    for (int i = 0; i <= 4000; ++i) {
        const Vector3 p = t.PathPoint(static_cast<float>(i) / 4000.0f);
        for (size_t k = 0; k < std::size(kHops); ++k)
            nearest[k] = std::min(nearest[k], Distance(p, kHops[k]));
    }
    for (size_t k = 0; k < std::size(kHops); ++k) EXPECT_LT(nearest[k], 0.01f) << k;
}

TEST_F(PathTween, LinearPathCoversEqualLengthsInEqualTimes) {
    tr->SetPosition({1, 0, -3});
    Tween t = tweens.Path(tr, kWalk, 4.0f).SetEase(Ease::Linear);
    // Segments (the start is the first point): sqrt(0.75^2 + 8.9^2), sqrt(0.25^2 + 0.4^2), 0.5.
    const float l1 = std::sqrt(0.5625f + 79.21f);
    const float l2 = std::sqrt(0.0625f + 0.16f);
    const float length = l1 + l2 + 0.5f;
    EXPECT_NEAR(t.PathLength(), length, 1e-4f);
    // Halfway in time is halfway in length, on the first (long) segment.
    Run(16, 0.125f);
    const Vector3 half = kWalk[0] + (kWalk[1] - kWalk[0]) * (0.5f * length / l1);
    EXPECT_NEAR(Distance(tr->position(), half), 0.0f, 1e-4f);
    // The corner at (2, 0, 5.5) is reached after (l1 + l2) / length of the time.
    EXPECT_NEAR(Distance(t.PathPoint((l1 + l2) / length), kWalk[2]), 0.0f, 1e-4f);
    Run(16, 0.125f);
    EXPECT_EQ(tr->position(), kWalk[3]);
}

TEST_F(PathTween, CatmullRomPathMovesAtConstantSpeed) {
    tr->SetPosition({0, 0, 0});
    tweens.Path(tr, kHops, 1.0f, PathType::CatmullRom).SetEase(Ease::Linear);
    Run(1, 0.0f);
    // Arc length travelled in each of 64 equal steps, measured on a fine polyline of the
    // curve between the positions the tween produced.
    const int steps = 64;
    std::vector<Vector3> positions;
    positions.push_back(tr->position());
    for (int i = 0; i < steps; ++i) {
        Run(1, 1.0f / steps);
        positions.push_back(tr->position());
    }
    std::vector<float> arcs;
    for (int i = 0; i < steps; ++i) arcs.push_back(Distance(positions[i], positions[i + 1]));
    float sum = 0;
    for (float a : arcs) sum += a;
    const float mean = sum / steps;
    for (int i = 0; i < steps; ++i) EXPECT_NEAR(arcs[i], mean, mean * 0.015f) << "step " << i;
    EXPECT_EQ(positions.back(), kHops[3]);
}

TEST_F(PathTween, ElapsedFractionAndPathPointGiveTheLookAheadPoint) {
    tr->SetPosition({0, 0, 0});
    const Vector3 line[] = {{10, 0, 0}};
    Tween t = tweens.Path(tr, line, 2.0f).SetEase(Ease::Linear);
    Run(1, 0.5f);
    EXPECT_NEAR(t.ElapsedFraction(), 0.25f, 1e-6f);
    const Vector3 ahead = t.PathPoint(t.ElapsedFraction() + 0.01f);
    EXPECT_NEAR(ahead.x, 2.6f, 1e-5f);
    EXPECT_EQ(t.PathPoint(2.0f), Vector3(10, 0, 0));
    EXPECT_EQ(t.PathPoint(-1.0f), Vector3(0, 0, 0));
}

TEST_F(PathTween, LookAheadTurnsTheObjectAlongThePath) {
    tr->SetPosition({0, 0, 0});
    const Vector3 corner[] = {{0, 0, 4}, {4, 0, 4}};
    tweens.Path(tr, corner, 2.0f).SetEase(Ease::Linear).SetLookAhead(0.01f);
    Run(1, 0.5f);
    EXPECT_NEAR(tr->forward().z, 1.0f, 1e-4f);
    Run(2, 0.5f);
    EXPECT_NEAR(tr->forward().x, 1.0f, 1e-4f);
    Run(1, 0.5f);  // at the very end it keeps facing along the last stretch
    EXPECT_NEAR(tr->forward().x, 1.0f, 1e-4f);
}

TEST_F(PathTween, TimeScaleChangedMidWalkSpeedsUpTheRest) {
    tr->SetPosition({0, 0, 0});
    const Vector3 line[] = {{8, 0, 0}};
    Tween t = tweens.Path(tr, line, 1.0f).SetEase(Ease::Linear).OnComplete(Done());
    Run(4, 0.125f);
    EXPECT_NEAR(tr->position().x, 4.0f, 1e-5f);
    t.SetTimeScale(2.0f);
    Run(1, 0.125f);
    EXPECT_NEAR(tr->position().x, 6.0f, 1e-5f);
    Run(1, 0.125f);
    EXPECT_EQ(rx->completes, 1);
    EXPECT_EQ(tr->position(), Vector3(8, 0, 0));
}

TEST_F(PathTween, PathWithoutPointsKeepsTheObjectAndStillCompletes) {
    LogCapture log;
    tr->SetPosition({3, 0, 3});
    tweens.Path(tr, std::span<const Vector3>(), 0.5f).OnComplete(Done());
    Run(3, 0.25f);
    EXPECT_EQ(tr->position(), Vector3(3, 0, 3));
    EXPECT_EQ(rx->completes, 1);
    EXPECT_EQ(log.Count(LogLevel::Warning, "without points"), 1);
}

TEST(TweenPathGeometry, RepeatedPointsAreMergedSoTheCurveHasNoLoop) {
    TweenPath path;
    const Vector3 pts[] = {{0, 0, 0}, {1, 0, 0}, {1, 0, 0}, {2, 0, 0}};
    path.Set(pts, PathType::CatmullRom, 10);
    EXPECT_EQ(path.pointCount(), 3);
    EXPECT_NEAR(path.length(), 2.0f, 1e-4f);
    for (int i = 0; i <= 100; ++i) EXPECT_NEAR(path.PointAt(i / 100.0f).x, i / 50.0f, 1e-3f);
}

}  // namespace
}  // namespace eng
