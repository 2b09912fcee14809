// Trails: points by minimum distance in a fixed ring, expiry by age, and the quads.
#include <gtest/gtest.h>

#include <glm/gtc/matrix_transform.hpp>

#include "engine/anim/TrailRenderer.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/log/Log.h"

namespace eng {
namespace {

// The scene owns the object and its trail; the two pointers are borrowed and stay valid for the
// length of a test.
class Trails : public ::testing::Test {
protected:
    void SetUp() override {
        go = scene.CreateGameObject("finger");
        trail = go->AddComponent<TrailRenderer>();
    }
    // The position is set before Advance, so the step samples the new place and stamps it with the
    // new time.
    void MoveTo(float x, float dt = 0.1f) {
        go->transform()->SetPosition({x, 0, 0});
        trail->Advance(dt);
    }
    Scene scene;
    GameObject* go = nullptr;
    TrailRenderer* trail = nullptr;
};

TEST_F(Trails, FullRingOverwritesTheOldestPointsInOrder) {
    trail->maxPoints = 4;
    trail->time = 100.0f;
    trail->minVertexDistance = 0.5f;
    // Positions 0 to 9 go into a ring of 4, leaving 6, 7, 8 and 9. Index 0 is the oldest point
    // wherever the ring's start lies in storage. The long trail time keeps expiry from playing a
    // part.
    for (int i = 0; i < 10; ++i) MoveTo(static_cast<float>(i));
    ASSERT_EQ(trail->pointCount(), 4);
    for (int i = 0; i < 4; ++i) EXPECT_EQ(trail->point(i).position.x, 6.0f + i) << i;
}

TEST_F(Trails, SmallMovesAddNoPoints) {
    trail->minVertexDistance = 0.5f;
    trail->time = 100.0f;
    MoveTo(0.0f);
    MoveTo(0.2f);
    // Distance is measured from the last recorded point, not from the last frame: 0.4 is still too
    // close to 0. A move of exactly 0.5 counts as far enough.
    MoveTo(0.4f);
    EXPECT_EQ(trail->pointCount(), 1);
    MoveTo(0.5f);
    EXPECT_EQ(trail->pointCount(), 2);
}

TEST_F(Trails, PointsOlderThanTheTrailTimeDropOff) {
    // 0.35 lies midway between the ages 0.3 and 0.4, so rounding in the summed clock cannot change
    // which points survive.
    trail->time = 0.35f;
    trail->minVertexDistance = 0.1f;
    for (int i = 0; i < 10; ++i) MoveTo(static_cast<float>(i));
    // Recorded at clock 0.1 .. 1.0; at 1.0 the points of 0.7 and later are at most 0.3 old.
    ASSERT_EQ(trail->pointCount(), 4);
    EXPECT_EQ(trail->point(0).position.x, 6.0f);
    // With emitting off no points are added, but Advance still ages the old ones. After 0.5 more
    // seconds even the newest is past 0.35.
    trail->emitting = false;
    for (int i = 0; i < 5; ++i) trail->Advance(0.1f);
    EXPECT_EQ(trail->pointCount(), 0);
}

TEST_F(Trails, AgesStayRightAcrossTheClockRebase) {
    trail->time = 2.5f;
    trail->maxPoints = 64;
    trail->minVertexDistance = 0.1f;
    // Switching between x = 0 and x = 1 always exceeds the minimum distance, so each step records
    // a point.
    for (int i = 0; i < 5000; ++i) MoveTo(static_cast<float>(i % 2), 1.0f);  // 5000 s
    // A point a second; those at most 2.5 s old remain: aged 0, 1 and 2.
    EXPECT_EQ(trail->pointCount(), 3);
    // Only the difference between two point times is checked, because a rebase may change their
    // absolute values but must shift them together.
    EXPECT_EQ(trail->point(2).time - trail->point(0).time, 2.0f);
}

TEST_F(Trails, ClearForgetsEveryPoint) {
    for (int i = 0; i < 5; ++i) MoveTo(static_cast<float>(i));
    trail->Clear();
    EXPECT_EQ(trail->pointCount(), 0);
}

TEST_F(Trails, QuadsFaceTheViewerAndTaperFromHeadToTail) {
    trail->time = 1.0f;
    trail->startWidth = 1.0f;
    trail->endWidth = 0.0f;
    trail->minVertexDistance = 0.1f;
    // The zero step records the first point at clock 0. At clock 1.0 its age equals the trail time
    // exactly, and it is still kept.
    MoveTo(0.0f, 0.0f);
    MoveTo(1.0f, 0.5f);
    MoveTo(2.0f, 0.5f);  // points aged 1.0, 0.5 and 0 at clock 1.0
    std::vector<WorldQuad> quads;
    trail->BuildQuads({1, 0, 10}, quads);
    ASSERT_EQ(quads.size(), 2u);
    // Seen from +z, the ribbon spreads along y; the oldest end has width 0.
    EXPECT_NEAR(quads[0].corners[0].y, 0.0f, 1e-5f);
    // Width runs from 1 at age 0 to 0 at age 1, so the three points have widths 0, 0.5 and 1.
    // Corners lie half a width from the centre line: 0, 0.25 and 0.5.
    EXPECT_NEAR(std::abs(quads[0].corners[1].y), 0.25f, 1e-5f);
    EXPECT_NEAR(std::abs(quads[1].corners[1].y), 0.5f, 1e-5f);
    for (const WorldQuad& q : quads)
        for (const Vector3& c : q.corners) EXPECT_NEAR(c.z, 0.0f, 1e-5f);
}

TEST_F(Trails, RingSizeIsClampedAndKeptFixed) {
    LogCapture capture;
    trail->maxPoints = 1;
    for (int i = 0; i < 5; ++i) MoveTo(static_cast<float>(i));
    // The clamped size is written back to the field, so five steps produce one warning and not
    // five.
    EXPECT_EQ(trail->maxPoints, 2);
    EXPECT_EQ(trail->pointCount(), 2);
    EXPECT_EQ(capture.Count(LogLevel::Warning, "maxPoints 1"), 1);
}

}  // namespace
}  // namespace eng

namespace eng {
namespace {

class CanvasTrails : public ::testing::Test {
protected:
    Scene scene;
};

TEST_F(CanvasTrails, RibbonLiesInTheCanvasPlaneWithWidthsInCanvasUnits) {
    GameObject* go = scene.CreateGameObject("finger");
    auto* trail = go->AddComponent<TrailRenderer>();
    trail->time = 10.0f;
    // Equal widths at both ends take the taper out of the result: 0.1 world units become 10 canvas
    // units along the whole ribbon.
    trail->startWidth = 0.1f;
    trail->endWidth = 0.1f;
    trail->minVertexDistance = 0.01f;
    go->transform()->SetPosition({0, 0, 100});
    trail->Advance(0.1f);
    go->transform()->SetPosition({0.5f, 0, 100});
    trail->Advance(0.1f);
    // Canvas units are world units x 100, origin at (0, 0, 100).
    Matrix4 worldToCanvas = glm::scale(Matrix4(1.0f), Vector3(100.0f));
    // glm::translate multiplies on the right, so a point is shifted first and scaled second: (0.5,
    // 0, 100) becomes (0.5, 0, 0) and then (50, 0, 0).
    worldToCanvas = glm::translate(worldToCanvas, Vector3(0, 0, -100));
    std::vector<CanvasQuad> quads;
    trail->BuildCanvasQuads(worldToCanvas, quads);
    ASSERT_EQ(quads.size(), 1u);
    const CanvasQuad& q = quads[0];
    // From (0, 0) to (50, 0), 10 units wide, corners counter-clockwise from the lower left.
    EXPECT_NEAR(q.corners[0].x, 0.0f, 1e-4f);
    // Half of the 10 unit width lies on each side of the centre line, hence -5 below and 5 above.
    EXPECT_NEAR(q.corners[0].y, -5.0f, 1e-4f);
    EXPECT_NEAR(q.corners[1].x, 50.0f, 1e-4f);
    EXPECT_NEAR(q.corners[2].y, 5.0f, 1e-4f);
    EXPECT_NEAR(q.corners[3].x, 0.0f, 1e-4f);
}

}  // namespace
}  // namespace eng
