/*
 * Walks a point along planned paths frame by frame and checks where it goes, how fast, and when it
 * reports arrival. SetDestination plans from the position passed in, then each Advance moves that
 * position, which the caller owns, and returns true on the frame the walk ends. Walk repeats this
 * and keeps the positions in trail for later checks. Other tests disturb a walk midway with a new
 * speed, a teleport or a rebuilt mesh, and expect it to go on from where the walker is. The last
 * one counts allocations.
 */
#include "engine/nav/NavPathFollower.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "engine/nav/NavMesh.h"
#include "tests/engine/nav/NavTestWorld.h"
#include "tests/support/AllocationCounter.h"

namespace {

using eng::NavMesh;
using eng::NavMeshPathStatus;
using eng::NavPathFollower;
using eng::Vector3;

// At the walking speed below, a frame covers 1.25 / 60 = 0.0208 units.
constexpr float kDt = 1.0f / 60.0f;
constexpr float kSpeed = 1.25f;  // a worker's walking speed
constexpr float kArrival = 0.05f;

class NavPathFollowerTest : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(mesh.Build(navtest::FloorWithBlock())); }

    // Advances until arrival or `maxFrames`; records every position. Returns the frame count.
    int Walk(Vector3& position, float speed = kSpeed, int maxFrames = 6000) {
        // Frames count from 1, so the result times kDt is the time walked. The arrival position is
        // recorded before returning. The default limit of 6000 frames is 100 s, and -1 means it
        // ran out.
        for (int frame = 1; frame <= maxFrames; ++frame) {
            bool arrived = follower.Advance(&mesh, position, speed, kDt);
            trail.push_back(position);
            if (arrived) return frame;
        }
        return -1;
    }

    NavMesh mesh;
    NavPathFollower follower;
    // Filled by Walk alone and not cleared between calls. Steps made by calling Advance directly
    // are missing from it.
    std::vector<Vector3> trail;
};

TEST_F(NavPathFollowerTest, WalksAroundTheObstacleAndStopsExactlyOnTheDestination) {
    Vector3 pos{-5.0f, 0.0f, 0.0f};
    const Vector3 dest{5.0f, 0.0f, 0.0f};
    ASSERT_TRUE(follower.SetDestination(mesh, pos, dest));
    EXPECT_EQ(follower.pathStatus(), NavMeshPathStatus::Complete);
    // Read before walking, because the remaining distance shrinks with each step.
    const float length = follower.remainingDistance();
    int frames = Walk(pos);
    ASSERT_GT(frames, 0);
    for (const Vector3& p : trail) {
        // The corner arcs cut into the clearance by at most the corner radius, never into
        // the block.
        EXPECT_GT(navtest::DistanceToFootprint(p, 0, 0, 1, 1),
                  0.3f - NavPathFollower::kDefaultCornerRadius - 0.1f)
            << p.x << ", " << p.z;
    }
    EXPECT_FLOAT_EQ(pos.x, dest.x);
    EXPECT_FLOAT_EQ(pos.z, dest.z);
    EXPECT_LT(glm::distance(pos, dest), 0.01f);
    // Constant speed: the walk takes its length over the speed, to the frame.
    EXPECT_NEAR(frames * kDt, length / kSpeed, kDt);
    EXPECT_FALSE(follower.hasPath());
    EXPECT_EQ(follower.velocity(), Vector3{0.0f});
    // Resting: later frames change nothing.
    Vector3 before = pos;
    // Arrival is reported once. A caller that misses that frame has to use hasPath to learn that
    // the walk is over.
    EXPECT_FALSE(follower.Advance(&mesh, pos, kSpeed, kDt));
    EXPECT_EQ(pos, before);
}

TEST_F(NavPathFollowerTest, ArrivalWithinTheGamesToleranceHappensOnTheFrameItStops) {
    // The game waits until the walker is within 0.05 of its destination, then stops it; the
    // follower must not stop short of that nor hover around it.
    Vector3 pos{-4.0f, 0.0f, 6.0f};
    const Vector3 dest{3.3f, 0.0f, -4.1f};
    ASSERT_TRUE(follower.SetDestination(mesh, pos, dest));
    int frames = Walk(pos);
    ASSERT_GT(frames, 0);
    int firstWithin = -1;
    for (size_t i = 0; i < trail.size(); ++i)
        if (glm::distance(trail[i], dest) <= kArrival) {
            // Turns the index into a frame number that counts from 1 like the one Walk returns.
            firstWithin = static_cast<int>(i) + 1;
            break;
        }
    ASSERT_GT(firstWithin, 0);
    EXPECT_GE(firstWithin, frames - 3);  // 0.05 at 1.25 per second is 2.4 frames
    EXPECT_LE(glm::distance(pos, dest), 1e-3f);
}

TEST_F(NavPathFollowerTest, CornersAreTurnedGraduallyNotInOneFrame) {
    Vector3 pos{-5.0f, 0.0f, 0.0f};
    ASSERT_TRUE(follower.SetDestination(mesh, pos, {5.0f, 0.0f, 0.0f}));
    Vector3 lastVelocity{0.0f};
    float sharpest = 0.0f;
    for (int i = 0; i < 6000; ++i) {
        bool arrived = follower.Advance(&mesh, pos, kSpeed, kDt);
        // Leaves before reading the velocity, which is zero after arrival and cannot be
        // normalized.
        if (arrived) break;
        Vector3 v = follower.velocity();
        // The first frame has no earlier direction to compare with, and normalizing zero would
        // give NaN.
        if (glm::length(lastVelocity) > 0.0f) {
            float c = glm::dot(glm::normalize(v), glm::normalize(lastVelocity));
            // Rounding can put the dot product of two unit vectors just above 1, where acos
            // returns NaN.
            sharpest = std::max(sharpest, std::acos(std::clamp(c, -1.0f, 1.0f)));
        }
        lastVelocity = v;
    }
    // The path turns by about 26 degrees at each of its two corners. Turned in one frame
    // that shows as two frames of about 13 degrees; on an arc a frame turns by the step over
    // the arc radius, under 2 degrees here.
    EXPECT_GT(sharpest, 0.0f);
    // Lies between the 2 degrees of an arc and the 13 of a sharp turn, so it fails if the rounding
    // of corners is lost.
    EXPECT_LT(glm::degrees(sharpest), 4.0f);
}

TEST_F(NavPathFollowerTest, VelocityPointsAlongTheWayAtTheWalkingSpeed) {
    Vector3 pos{-6.0f, 0.0f, 5.0f};
    ASSERT_TRUE(follower.SetDestination(mesh, pos, {6.0f, 0.0f, 5.0f}));
    follower.Advance(&mesh, pos, kSpeed, kDt);
    EXPECT_NEAR(follower.velocity().x, kSpeed, 1e-3f);
    EXPECT_NEAR(follower.velocity().z, 0.0f, 1e-4f);
    // The way is straight and 12 long, so one frame leaves 12 - 0.0208 = 11.979.
    EXPECT_NEAR(follower.remainingDistance(), 12.0f - kSpeed * kDt, 1e-3f);
}

TEST_F(NavPathFollowerTest, ASpeedChangeMidWalkTakesEffectAtOnce) {
    // 10 units straight: 4 s at 1.25 covers 5, the other 5 at 2.5 take 2 s more.
    Vector3 pos{-5.0f, 0.0f, 5.0f};
    ASSERT_TRUE(follower.SetDestination(mesh, pos, {5.0f, 0.0f, 5.0f}));
    // 240 frames of 0.0208 make 5 units, which puts the walker at x = 0 with no arrival on the
    // way.
    for (int i = 0; i < 240; ++i) ASSERT_FALSE(follower.Advance(&mesh, pos, kSpeed, kDt));
    EXPECT_NEAR(pos.x, 0.0f, 1e-3f);
    int frames = Walk(pos, 2.0f * kSpeed);
    EXPECT_NEAR(frames, 120, 1);
    EXPECT_FLOAT_EQ(pos.x, 5.0f);
}

TEST_F(NavPathFollowerTest, ResetStopsTheWalkWhereItIs) {
    Vector3 pos{-5.0f, 0.0f, 5.0f};
    ASSERT_TRUE(follower.SetDestination(mesh, pos, {5.0f, 0.0f, 5.0f}));
    for (int i = 0; i < 30; ++i) follower.Advance(&mesh, pos, kSpeed, kDt);
    follower.Reset();
    Vector3 stopped = pos;
    // With no path, Advance neither moves the walker nor reports an arrival.
    EXPECT_FALSE(follower.Advance(&mesh, pos, kSpeed, kDt));
    EXPECT_EQ(pos, stopped);
    EXPECT_FALSE(follower.hasPath());
    EXPECT_EQ(follower.velocity(), Vector3{0.0f});
    EXPECT_EQ(follower.remainingDistance(), 0.0f);
}

TEST_F(NavPathFollowerTest, ANewDestinationMidWalkReplansFromWhereTheWalkerIs) {
    Vector3 pos{-5.0f, 0.0f, 5.0f};
    ASSERT_TRUE(follower.SetDestination(mesh, pos, {5.0f, 0.0f, 5.0f}));
    for (int i = 0; i < 60; ++i) follower.Advance(&mesh, pos, kSpeed, kDt);
    const Vector3 turnBack{-5.0f, 0.0f, -5.0f};
    ASSERT_TRUE(follower.SetDestination(mesh, pos, turnBack));
    // After 60 frames the walker is at x = -3.75. The way back is straight, sqrt(1.25 * 1.25 + 10
    // * 10) = 10.08 units or about 8.06 s, so the time can be checked against the plain distance.
    Vector3 from = pos;
    int frames = Walk(pos);
    ASSERT_GT(frames, 0);
    EXPECT_FLOAT_EQ(pos.x, turnBack.x);
    EXPECT_FLOAT_EQ(pos.z, turnBack.z);
    EXPECT_NEAR(frames * kDt, glm::distance(from, turnBack) / kSpeed, kDt);
}

TEST_F(NavPathFollowerTest, ADestinationOnTheObstacleEndsOnTheNearestFloor) {
    Vector3 pos{0.0f, 0.0f, 6.0f};
    ASSERT_TRUE(follower.SetDestination(mesh, pos, {0.0f, 0.0f, 0.5f}));
    ASSERT_GT(Walk(pos), 0);
    EXPECT_NEAR(pos.x, 0.0f, 1e-3f);
    EXPECT_NEAR(pos.z, 1.3f, 0.11f);
    // An exact comparison: the last step lands on the end of the path itself and not merely near
    // it.
    EXPECT_EQ(follower.pathEnd(), pos);
}

TEST_F(NavPathFollowerTest, ADestinationFarFromAnyFloorIsRefused) {
    Vector3 pos{0.0f, 0.0f, 6.0f};
    EXPECT_FALSE(follower.SetDestination(mesh, pos, {60.0f, 0.0f, 0.0f}));
    EXPECT_FALSE(follower.hasPath());
    // A refused destination leaves the follower idle, so a caller that ignores the result gets a
    // walker that stands still.
    EXPECT_FALSE(follower.Advance(&mesh, pos, kSpeed, kDt));
    EXPECT_EQ(pos, (Vector3{0.0f, 0.0f, 6.0f}));
}

TEST(NavPathFollowerIslands, AnUnreachableDestinationLeadsToTheNearestReachablePoint) {
    eng::NavMeshBuildInput in;
    in.AddWalkableBox({-8.0f, -0.1f, 0.0f}, {14.0f, 0.2f, 10.0f});
    in.AddWalkableBox({8.0f, -0.1f, 0.0f}, {14.0f, 0.2f, 10.0f});
    NavMesh mesh;
    ASSERT_TRUE(mesh.Build(in));
    NavPathFollower follower;
    Vector3 pos{-6.0f, 0.0f, 2.0f};
    ASSERT_TRUE(follower.SetDestination(mesh, pos, {6.0f, 0.0f, 2.0f}));
    EXPECT_EQ(follower.pathStatus(), NavMeshPathStatus::Partial);
    bool arrived = false;
    for (int i = 0; i < 2000 && !arrived; ++i) arrived = follower.Advance(&mesh, pos, kSpeed, kDt);
    // Reaching the end of a partial path counts as arrival too. The path status is what tells it
    // from reaching the destination.
    EXPECT_TRUE(arrived);
    EXPECT_NEAR(pos.x, -1.3f, 0.11f);
    EXPECT_NEAR(pos.z, 2.0f, 0.1f);
}

TEST_F(NavPathFollowerTest, AWalkerMovedByOthersReplansFromItsNewPlace) {
    Vector3 pos{-5.0f, 0.0f, 5.0f};
    const Vector3 dest{5.0f, 0.0f, -5.0f};
    ASSERT_TRUE(follower.SetDestination(mesh, pos, dest));
    for (int i = 0; i < 30; ++i) follower.Advance(&mesh, pos, kSpeed, kDt);
    // The follower is not told of the move and has to notice it from the position it is handed.
    pos = Vector3{-5.0f, 0.0f, -5.0f};  // teleported
    follower.Advance(&mesh, pos, kSpeed, kDt);
    // The first step goes from the new place straight towards the destination (+x).
    EXPECT_NEAR(pos.x, -5.0f + kSpeed * kDt, 1e-3f);
    EXPECT_NEAR(pos.z, -5.0f, 1e-3f);
    ASSERT_GT(Walk(pos), 0);
    EXPECT_FLOAT_EQ(pos.x, dest.x);
}

TEST_F(NavPathFollowerTest, ARebuiltMeshIsReplannedOnSoTheWalkAvoidsNewObstacles) {
    Vector3 pos{-5.0f, 0.0f, 5.0f};
    ASSERT_TRUE(follower.SetDestination(mesh, pos, {5.0f, 0.0f, 5.0f}));
    for (int i = 0; i < 30; ++i) follower.Advance(&mesh, pos, kSpeed, kDt);
    // Starts from the full layout again, because Build replaces the mesh and does not add to it.
    eng::NavMeshBuildInput in = navtest::FloorWithBlock();
    in.AddObstacle({0.0f, 0.5f, 5.0f}, {1.0f, 1.0f, 3.0f});  // across the straight way
    // The mesh keeps its address, so the pointer passed to Advance cannot reveal the change. The
    // new box covers x -0.5 to 0.5 and z 3.5 to 6.5, right across the old way at z = 5.
    ASSERT_TRUE(mesh.Build(in));
    ASSERT_GT(Walk(pos), 0);
    for (const Vector3& p : trail)
        EXPECT_GT(navtest::DistanceToFootprint(p, 0, 5, 0.5f, 1.5f), 0.0f);
    EXPECT_FLOAT_EQ(pos.x, 5.0f);
    EXPECT_FLOAT_EQ(pos.z, 5.0f);
}

TEST_F(NavPathFollowerTest, AStoppingDistanceEndsTheWalkThatFarBeforeTheEnd) {
    Vector3 pos{-5.0f, 0.0f, 5.0f};
    follower.stoppingDistance = 0.61f;
    ASSERT_TRUE(follower.SetDestination(mesh, pos, {5.0f, 0.0f, 5.0f}));
    ASSERT_GT(Walk(pos), 0);
    // 5 - 0.61 = 4.39. The 9.39 units walked are 450.7 steps, so the last step has to be cut short
    // to stop this exactly.
    EXPECT_NEAR(pos.x, 4.39f, 1e-3f);
}

TEST_F(NavPathFollowerTest, ADestinationWhereTheWalkerStandsArrivesOnTheNextFrame) {
    Vector3 pos{4.0f, 0.0f, 4.0f};
    ASSERT_TRUE(follower.SetDestination(mesh, pos, pos));
    // SetDestination accepts the spot but does not report arrival itself. That comes from the next
    // Advance, so callers can treat this like an ordinary walk.
    EXPECT_TRUE(follower.Advance(&mesh, pos, kSpeed, kDt));
    EXPECT_NEAR(pos.x, 4.0f, 1e-5f);
    EXPECT_NEAR(pos.z, 4.0f, 1e-5f);
}

TEST(NavPathFollowerSlalom, APathWithMoreCornersThanItsBufferIsWalkedToTheEnd) {
    // 40 walls across a 60 x 10 floor, open alternately at the top and the bottom: the way
    // through turns about 80 times, more than one path holds.
    eng::NavMeshBuildInput in;
    in.AddWalkableBox({0.0f, -0.1f, 0.0f}, {64.0f, 0.2f, 10.0f});
    for (int k = 0; k < 40; ++k) {
        float x = -29.25f + 1.5f * static_cast<float>(k);
        // The floor spans z -5 to 5. Centred at 1 a wall covers -3 to 5 and leaves -5 to -3 open,
        // and centred at -1 it leaves 3 to 5 open.
        float z = (k % 2 == 0) ? 1.0f : -1.0f;  // 8 long: leaves a 2-wide opening
        in.AddObstacle({x, 0.5f, z}, {0.2f, 1.0f, 8.0f});
    }
    NavMesh mesh;
    ASSERT_TRUE(mesh.Build(in));
    NavPathFollower follower;
    Vector3 pos{-31.0f, 0.0f, 0.0f};
    const Vector3 dest{31.0f, 0.0f, 0.0f};
    ASSERT_TRUE(follower.SetDestination(mesh, pos, dest));
    // Makes sure the case is the intended one: the first path stops short, so the follower has to
    // plan again on the way to arrive.
    EXPECT_TRUE(follower.path().truncated);
    bool arrived = false;
    // Allows 300 s, or 600 units at speed 2, because the zigzag is far longer than the 62 units
    // between its ends.
    for (int i = 0; i < 60 * 300 && !arrived; ++i) {
        arrived = follower.Advance(&mesh, pos, 2.0f, kDt);
        for (int k = 0; k < 40; ++k) {
            // Has to repeat the placement formula above, with half sizes 0.1 and 4, or the check
            // would measure against walls that are not there.
            float x = -29.25f + 1.5f * static_cast<float>(k);
            float z = (k % 2 == 0) ? 1.0f : -1.0f;
            ASSERT_GT(navtest::DistanceToFootprint(pos, x, z, 0.1f, 4.0f), 0.0f) << i;
        }
    }
    EXPECT_TRUE(arrived);
    EXPECT_FLOAT_EQ(pos.x, dest.x);
    EXPECT_NEAR(pos.z, dest.z, 1e-4f);
}

TEST_F(NavPathFollowerTest, WalkingAndPlanningAllocateNothing) {
    std::vector<NavPathFollower> walkers(40);
    std::vector<Vector3> positions(40);
    for (int i = 0; i < 40; ++i) {
        // The walkers start in a row and their destinations run the other way, so their ways cross
        // in the middle. Walker 20 goes from (0, -8) to (0, 8), straight at the block, so detours
        // are part of the measured work.
        positions[i] = {-12.0f + 0.6f * i, 0.0f, -8.0f};
        ASSERT_TRUE(walkers[i].SetDestination(mesh, positions[i], {12.0f - 0.6f * i, 0.0f, 8.0f}));
    }
    // Opened after the vectors are filled and the first paths planned, so that setup is not
    // counted. The new destinations at frame 300 fall inside it, which covers planning as well as
    // walking.
    gg::test::AllocationScope count;
    for (int frame = 0; frame < 600; ++frame) {
        for (int i = 0; i < 40; ++i) walkers[i].Advance(&mesh, positions[i], kSpeed, kDt);
        if (frame == 300)
            for (int i = 0; i < 40; ++i)
                walkers[i].SetDestination(mesh, positions[i], {-12.0f + 0.6f * i, 0.0f, 8.0f});
    }
    EXPECT_EQ(count.count(), 0);
}

}  // namespace
