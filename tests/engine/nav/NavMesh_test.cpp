/*
 * Checks mesh building, point sampling and path finding against geometry whose answers can be
 * worked out by hand. Tests on the fixture share one layout, a floor with a 2 x 2 block at its
 * centre, while the others fill a NavMeshBuildInput of their own and build from that. Expected
 * edges come from the true shape moved by the agent radius, with about a cell of tolerance. Failed
 * builds are checked through the return value and the captured log, and the last tests cover the
 * current-mesh pointer and the build serials.
 */
#include "engine/nav/NavMesh.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "engine/log/Log.h"
#include "tests/engine/nav/NavTestWorld.h"

namespace {

using eng::NavMesh;
using eng::NavMeshHit;
using eng::NavMeshPath;
using eng::NavMeshPathStatus;
using eng::Vector3;

// Voxel accuracy of the default settings: edges of the mesh sit within one cell of their
// true place (floor edge and obstacles shrink or grow the walkable area by the agent radius).
constexpr float kCell = eng::NavMeshBuildSettings{}.cellSize;
// A literal, unlike kCell, which follows the default settings. The expected edges hold as long as
// the meshes are built with this agent radius: 15 - 0.3 = 14.7 for the floor and 1 + 0.3 = 1.3 for
// the block.
constexpr float kRadius = 0.3f;

class NavMeshTest : public ::testing::Test {
protected:
    // A fatal failure here makes gtest skip the test body, so the tests can rely on a built mesh.
    void SetUp() override { ASSERT_TRUE(mesh.Build(navtest::FloorWithBlock())); }
    NavMesh mesh;
};

TEST_F(NavMeshTest, BuildsAPolygonMeshFromAFloorAndAnObstacle) {
    EXPECT_TRUE(mesh.IsBuilt());
    EXPECT_GT(mesh.polygonCount(), 0);
}

// One row of the sampling table. The last two fields are not looked at when found is false, so
// those rows leave them empty.
struct SampleCase {
    const char* label;
    Vector3 point;
    float maxDistance;
    bool found;
    Vector3 expected;  // where the nearest point should be (when found)
    float tolerance;   // allowed error of that point, per axis
};

TEST_F(NavMeshTest, SamplePositionFindsTheFloorWithinTheDistanceAndNothingBeyond) {
    // Floor edge at x = 15, eroded by the agent radius: the mesh ends at x = 14.7 (+- a cell).
    const float edge = 15.0f - kRadius;
    // The diagonal row tells a round reach from a square one: 0.85 on each axis is under the limit
    // of 1, but the distance is 0.85 * 1.414 = 1.2. The two rows on the obstacle use the same
    // point, 0.2 from the centre, whose nearest floor at z = 1.3 is 1.1 away, so a reach of 1
    // fails and a reach of 2 succeeds.
    const SampleCase cases[] = {
        {"on the floor", {3.0f, 0.0f, 4.0f}, 1.0f, true, {3.0f, 0.0f, 4.0f}, 0.002f},
        {"a little above the floor", {3.0f, 0.4f, 4.0f}, 1.0f, true, {3.0f, 0.0f, 4.0f}, 0.002f},
        {"beside the floor, 0.6 out",
         {edge + 0.6f, 0.0f, 2.0f},
         1.0f,
         true,
         {edge, 0.0f, 2.0f},
         kCell},
        {"beside the floor, 1.3 out", {edge + 1.3f, 0.0f, 2.0f}, 1.0f, false, {}, 0.0f},
        {"diagonally off a corner, 1.2 out",
         {edge + 0.85f, 0.0f, edge + 0.85f},
         1.0f,
         false,
         {},
         0.0f},
        {"far above the floor", {3.0f, 3.0f, 4.0f}, 1.0f, false, {}, 0.0f},
        {"far below the floor", {3.0f, -2.5f, 4.0f}, 1.0f, false, {}, 0.0f},
        // The block's side at z = 1 plus the agent radius: the nearest floor is 1.3 away.
        {"on the obstacle, short reach", {0.0f, 0.0f, 0.2f}, 1.0f, false, {}, 0.0f},
        {"on the obstacle, long reach",
         {0.0f, 0.0f, 0.2f},
         2.0f,
         true,
         {0.0f, 0.0f, 1.3f},
         kCell + 0.01f},
        {"zero reach on the floor", {-6.0f, 0.0f, -7.0f}, 0.0f, true, {-6.0f, 0.0f, -7.0f}, 0.002f},
    };
    for (const SampleCase& c : cases) {
        SCOPED_TRACE(c.label);
        NavMeshHit hit;
        bool found = mesh.Sample(c.point, c.maxDistance, hit);
        EXPECT_EQ(found, c.found);
        // The flag in the result has to agree with the return value, on a miss as well.
        EXPECT_EQ(hit.hit, c.found);
        // Without a hit there is no position to compare. A wrong answer has already been recorded
        // by the two checks above.
        if (!c.found || !found) continue;
        EXPECT_NEAR(hit.position.x, c.expected.x, c.tolerance);
        // Height has a fixed tight bound, whatever the row allows sideways: a cell of error at an
        // edge does not excuse a wrong height.
        EXPECT_NEAR(hit.position.y, c.expected.y, 0.01f);
        EXPECT_NEAR(hit.position.z, c.expected.z, c.tolerance);
        EXPECT_LE(hit.distance, c.maxDistance);
    }
}

TEST_F(NavMeshTest, SampleReportsTheHorizontalDistanceToTheNearestPoint) {
    NavMeshHit hit;
    ASSERT_TRUE(mesh.Sample({15.0f - kRadius + 0.5f, 0.0f, 3.0f}, 1.0f, hit));
    // The point is 0.5 outside the eroded edge at 14.7. The edge itself may be a cell off, and the
    // distance inherits that error.
    EXPECT_NEAR(hit.distance, 0.5f, kCell);
    ASSERT_TRUE(mesh.Sample({2.0f, 0.0f, 3.0f}, 1.0f, hit));
    EXPECT_NEAR(hit.distance, 0.0f, 1e-3f);
}

TEST_F(NavMeshTest, SampleRejectsNegativeAndNonFiniteInput) {
    eng::LogCapture log;
    NavMeshHit hit;
    EXPECT_FALSE(mesh.Sample({3.0f, 0.0f, 4.0f}, -1.0f, hit));
    EXPECT_FALSE(mesh.Sample({std::nanf(""), 0.0f, 4.0f}, 1.0f, hit));
    EXPECT_FALSE(mesh.Sample({3.0f, 0.0f, 4.0f}, std::numeric_limits<float>::infinity(), hit));
    EXPECT_FALSE(hit.hit);
    // The NaN point and the infinite reach give one warning each. The negative reach is refused
    // without this message, so the count is 2 and not 3.
    EXPECT_EQ(log.Count(eng::LogLevel::Warning, "non-finite"), 2);
}

TEST_F(NavMeshTest, NoPointOfTheMeshLiesInsideTheObstacleOrItsClearance) {
    // Every point found near the block keeps the agent radius (less a cell of voxel error)
    // from it.
    for (float x = -2.0f; x <= 2.0f; x += 0.1f) {
        for (float z = -2.0f; z <= 2.0f; z += 0.1f) {
            NavMeshHit hit;
            // Points with no floor within 0.05 prove nothing here and are skipped. An empty mesh
            // would pass this loop, which is why the checks after it demand floor on all four
            // sides.
            if (!mesh.Sample({x, 0.0f, z}, 0.05f, hit)) continue;
            EXPECT_GE(navtest::DistanceToFootprint(hit.position, 0, 0, 1, 1), kRadius - kCell)
                << hit.position.x << ", " << hit.position.z;
        }
    }
    NavMeshHit hit;
    // ...and the mesh reaches back to within two cells of that clearance on every side.
    for (Vector3 p : {Vector3{0.0f, 0.0f, 1.55f}, Vector3{1.55f, 0.0f, 0.0f},
                      Vector3{0.0f, 0.0f, -1.55f}, Vector3{-1.55f, 0.0f, 0.0f}})
        EXPECT_TRUE(mesh.Sample(p, 0.05f, hit)) << p.x << ", " << p.z;
}

TEST(NavMeshBuild, TheSurfaceSitsAtTheFloorsHeight) {
    for (float y : {0.0f, 2.37f, -1.5f}) {
        SCOPED_TRACE(y);
        NavMesh mesh;
        ASSERT_TRUE(mesh.Build(navtest::Floor(y)));
        NavMeshHit hit;
        ASSERT_TRUE(mesh.Sample({1.0f, y, 1.0f}, 0.5f, hit));
        // One bound serves all three heights, so a floor at 2.37 may not be rounded to a coarser
        // level.
        EXPECT_NEAR(hit.position.y, y, 0.01f);
    }
}

// A point lies in the diamond when |x| + |z| is below 1.41. (0.5, 0.5) gives 1.0 and (1.2, 0)
// gives 1.2, so both are blocked. (1.15, 1.15) gives 2.3, which is (2.3 - 1.41) / 1.41 = 0.63 from
// the nearest side and clear of the 0.3 radius.
TEST(NavMeshBuild, ARotatedObstacleBlocksItsOwnFootprintOnly) {
    eng::NavMeshBuildInput in = navtest::Floor();
    // A 2 x 2 block turned 45 degrees: a diamond reaching 1.41 along the axes.
    in.AddObstacle({0.0f, 0.5f, 0.0f}, {2.0f, 1.0f, 2.0f},
                   glm::angleAxis(glm::radians(45.0f), Vector3{0, 1, 0}));
    NavMesh mesh;
    ASSERT_TRUE(mesh.Build(in));
    NavMeshHit hit;
    // Inside the diamond.
    EXPECT_FALSE(mesh.Sample({0.5f, 0.0f, 0.5f}, 0.05f, hit));
    EXPECT_FALSE(mesh.Sample({1.2f, 0.0f, 0.0f}, 0.05f, hit));
    // Inside the axis-aligned bounds of the diamond but well outside the diamond itself.
    EXPECT_TRUE(mesh.Sample({1.15f, 0.0f, 1.15f}, 0.05f, hit));
}

TEST(NavMeshBuild, ATiltedObstacleBlocksAsWellAsAnUprightOne) {
    // Tilted boxes go through the triangle rasteriser, upright ones fill columns directly.
    for (float tilt : {0.0f, 8.0f}) {
        SCOPED_TRACE(tilt);
        eng::NavMeshBuildInput in = navtest::Floor();
        in.AddObstacle({0.0f, 0.5f, 0.0f}, {2.0f, 1.0f, 2.0f},
                       glm::angleAxis(glm::radians(tilt), Vector3{1, 0, 0}));
        // A slab 0.4 thick centred at height 0, so its upright top is at 0.2, the height sampled
        // below.
        in.AddWalkableBox({6.0f, 0.0f, 0.0f}, {3.0f, 0.4f, 3.0f},
                          glm::angleAxis(glm::radians(tilt), Vector3{1, 0, 0}));
        NavMesh mesh;
        ASSERT_TRUE(mesh.Build(in));
        NavMeshHit hit;
        // The nearest free floor is about 1.3 from the centre, so a reach of 1 must find nothing,
        // on the floor or on top of the block.
        EXPECT_FALSE(mesh.Sample({0.0f, 0.0f, 0.0f}, 1.0f, hit));
        EXPECT_FALSE(mesh.Sample({0.9f, 0.0f, 0.9f}, 0.05f, hit));
        // Tilted by 8 degrees the box reaches z = 0.99 + 0.07 = 1.06, and with the radius 1.36.
        // The point at 1.7 is therefore free in both rounds.
        EXPECT_TRUE(mesh.Sample({0.0f, 0.0f, 1.7f}, 0.05f, hit));
        // The walkable slab's top, about 0.2 up (tilted: sloping through that height).
        ASSERT_TRUE(mesh.Sample({6.0f, 0.2f, 0.0f}, 0.2f, hit));
        EXPECT_NEAR(hit.position.y, 0.2f, 0.1f);
    }
}

TEST(NavMeshBuild, AnObstacleLowerThanAStepStillBlocks) {
    eng::NavMeshBuildInput in = navtest::Floor();
    in.AddObstacle({4.0f, 0.05f, 4.0f}, {2.0f, 0.1f, 2.0f});
    NavMesh mesh;
    ASSERT_TRUE(mesh.Build(in));
    NavMeshHit hit;
    // The top of this box is just 0.1 high. If it were treated as a step to walk on, this sample
    // would find it.
    EXPECT_FALSE(mesh.Sample({4.0f, 0.0f, 4.0f}, 0.5f, hit));
    EXPECT_TRUE(mesh.Sample({4.0f, 0.0f, 6.0f}, 0.05f, hit));
}

TEST(NavMeshBuild, AHighShelfLeavesTheFloorBelowItBlockedOnlyWhereHeadroomIsShort) {
    eng::NavMeshBuildInput in = navtest::Floor();
    in.AddObstacle({-5.0f, 1.0f, 0.0f}, {2.0f, 0.2f, 2.0f});  // 0.9 above the floor
    in.AddObstacle({5.0f, 3.0f, 0.0f}, {2.0f, 0.2f, 2.0f});   // 2.9 above: agents pass below
    NavMesh mesh;
    ASSERT_TRUE(mesh.Build(in));
    NavMeshHit hit;
    // The shelf is 2 wide, so floor with enough headroom begins more than 1 away from this point,
    // beyond the reach of 0.5.
    EXPECT_FALSE(mesh.Sample({-5.0f, 0.0f, 0.0f}, 0.5f, hit));
    EXPECT_TRUE(mesh.Sample({5.0f, 0.0f, 0.0f}, 0.05f, hit));
    // Shows that the hit is the floor and not the top of the shelf at 3.1.
    EXPECT_NEAR(hit.position.y, 0.0f, 0.01f);
}

TEST(NavMeshBuild, ARaisedPlatformIsFloorButNotConnectedToTheFloorBelow) {
    eng::NavMeshBuildInput in = navtest::Floor();
    in.AddWalkableBox({5.0f, 0.5f, 5.0f}, {4.0f, 1.0f, 4.0f});  // top at 1, far above a step
    NavMesh mesh;
    ASSERT_TRUE(mesh.Build(in));
    NavMeshHit hit;
    ASSERT_TRUE(mesh.Sample({5.0f, 1.0f, 5.0f}, 0.1f, hit));
    EXPECT_NEAR(hit.position.y, 1.0f, 0.06f);
    NavMeshPath path;
    // A partial path also returns true, so a caller that needs to get all the way has to look at
    // the status.
    ASSERT_TRUE(mesh.CalculatePath({5.0f, 1.0f, 5.0f}, {-5.0f, 0.0f, -5.0f}, path));
    EXPECT_EQ(path.status, NavMeshPathStatus::Partial);
    // The walk ends at the platform's edge, a radius in from it.
    const Vector3& end = path.corner(path.cornerCount() - 1);
    EXPECT_NEAR(end.y, 1.0f, 0.06f);
    // The platform covers 3 to 7 on both axes, so the walkable part starts at 3.3. Taking the
    // smaller coordinate checks both near edges at once.
    EXPECT_GE(std::min(end.x, end.z), 3.0f + kRadius - 0.01f);
}

TEST(NavMeshBuild, WalkableTrianglesCountWhicheverWayTheyAreWound) {
    for (bool flipped : {false, true}) {
        SCOPED_TRACE(flipped);
        eng::NavMeshBuildInput in;
        // In the order a, b, c the normal points down, and in the order a, c, b it points up. Both
        // have to give floor.
        Vector3 a{-5, 0, -5}, b{5, 0, -5}, c{5, 0, 5}, d{-5, 0, 5};
        if (flipped) {
            in.AddTriangle(a, c, b);
            in.AddTriangle(a, d, c);
        } else {
            in.AddTriangle(a, b, c);
            in.AddTriangle(a, c, d);
        }
        NavMesh mesh;
        ASSERT_TRUE(mesh.Build(in));
        NavMeshHit hit;
        EXPECT_TRUE(mesh.Sample({0.0f, 0.0f, 0.0f}, 0.05f, hit));
    }
}

TEST(NavMeshBuild, AWallIsNotFloor) {
    eng::NavMeshBuildInput in;
    // A vertical square: steeper than any walkable slope.
    in.AddTriangle({0, 0, 0}, {4, 0, 0}, {4, 4, 0});
    in.AddTriangle({0, 0, 0}, {4, 4, 0}, {0, 4, 0});
    eng::LogCapture log;
    NavMesh mesh;
    EXPECT_FALSE(mesh.Build(in));
    // Geometry that is all too steep ends in the same failure and message as no geometry at all.
    EXPECT_TRUE(log.Contains("nothing walkable"));
}

TEST(NavMeshBuild, EmptyOrBrokenInputLogsAndLeavesAnEmptyMesh) {
    eng::LogCapture log;
    NavMesh mesh;
    EXPECT_FALSE(mesh.Build(eng::NavMeshBuildInput{}));
    EXPECT_FALSE(mesh.IsBuilt());
    NavMeshHit hit;
    // Queries on a mesh that was never built must fail quietly, even with a generous reach.
    EXPECT_FALSE(mesh.Sample({0, 0, 0}, 10.0f, hit));
    NavMeshPath path;
    EXPECT_FALSE(mesh.CalculatePath({0, 0, 0}, {1, 0, 0}, path));
    EXPECT_EQ(path.status, NavMeshPathStatus::Invalid);
    EXPECT_TRUE(log.Contains("nothing walkable"));

    eng::NavMeshBuildInput broken = navtest::Floor();
    broken.vertices.push_back({0, 0, 0});
    broken.indices = {0, 7, 0};  // an index out of range
    // Drops the messages of the failed build, so the next check sees those of the second one
    // alone.
    log.Clear();
    // The same mesh object recovers: a failed build does not stop a later one from succeeding.
    EXPECT_TRUE(mesh.Build(broken));  // the good floor box still counts
    EXPECT_TRUE(log.Contains("skipped 1"));
}

TEST(NavMeshBuild, BadSettingsAreClampedWithAWarning) {
    eng::NavMeshBuildInput in = navtest::Floor();
    in.settings.cellSize = 1000.0f;
    in.settings.agentRadius = std::nanf("");
    eng::LogCapture log;
    NavMesh mesh;
    ASSERT_TRUE(mesh.Build(in));
    // A finite value out of range moves to the nearest limit, here from 1000 to 2. NaN has no
    // nearest limit, so the radius falls back to its default.
    EXPECT_FLOAT_EQ(mesh.settings().cellSize, 2.0f);
    EXPECT_FLOAT_EQ(mesh.settings().agentRadius, eng::NavMeshBuildSettings{}.agentRadius);
    EXPECT_EQ(log.Count(eng::LogLevel::Warning, "cellSize"), 1);
    EXPECT_EQ(log.Count(eng::LogLevel::Warning, "agentRadius"), 1);
}

TEST(NavMeshBuild, AnAreaTooLargeForTheCellSizeFailsCleanly) {
    eng::NavMeshBuildInput in;
    in.AddWalkableBox({0, -0.1f, 0}, {5000.0f, 0.2f, 5000.0f});
    // 5000 / 0.05 is 100,000 cells a side, or ten thousand million in all. The build has to refuse
    // this and say so.
    in.settings.cellSize = 0.05f;
    eng::LogCapture log;
    NavMesh mesh;
    EXPECT_FALSE(mesh.Build(in));
    EXPECT_TRUE(log.Contains("too large"));
}

// Whether the segment a-b crosses the (x, z) box centred at c with half sizes h (slab test).
bool SegmentCrossesBox(Vector3 a, Vector3 b, float cx, float cz, float hx, float hz) {
    // The part of the segment still inside all slabs seen so far, as fractions of its length.
    // Starting at 0 and 1 leaves out crossings beyond its ends.
    float t0 = 0.0f, t1 = 1.0f;
    const float o[2] = {a.x - cx, a.z - cz}, d[2] = {b.x - a.x, b.z - a.z}, h[2] = {hx, hz};
    for (int i = 0; i < 2; ++i) {
        // A segment parallel to this slab cannot be divided by its direction. It is either outside
        // for its whole length or not limited by this axis.
        if (std::fabs(d[i]) < 1e-9f) {
            if (std::fabs(o[i]) >= h[i]) return false;
            continue;
        }
        // Where the segment enters and leaves the slab. From (-5, 0) to (5, 0) with half size 1
        // the x axis gives (-1 + 5) / 10 = 0.4 and (1 + 5) / 10 = 0.6. The z axis then sets no
        // limit, so the segment crosses.
        float ta = (-h[i] - o[i]) / d[i], tb = (h[i] - o[i]) / d[i];
        // A segment running towards the negative side meets the far face first.
        if (ta > tb) std::swap(ta, tb);
        t0 = std::max(t0, ta);
        t1 = std::min(t1, tb);
        // Equality counts as a miss, so running along a side or touching a corner is no crossing.
        if (t0 >= t1) return false;
    }
    return true;
}

TEST_F(NavMeshTest, APathGoesAroundTheObstacleFromStartToEnd) {
    NavMeshPath path;
    ASSERT_TRUE(mesh.CalculatePath({-5.0f, 0.0f, 0.0f}, {5.0f, 0.0f, 0.0f}, path));
    EXPECT_EQ(path.status, NavMeshPathStatus::Complete);
    // The straight line runs through the block, so at least one corner must lie between the two
    // ends.
    ASSERT_GE(path.cornerCount(), 3);
    EXPECT_NEAR(path.corner(0).x, -5.0f, 1e-4f);
    EXPECT_NEAR(path.corner(path.cornerCount() - 1).x, 5.0f, 1e-4f);
    EXPECT_NEAR(path.corner(path.cornerCount() - 1).z, 0.0f, 1e-4f);
    for (int i = 1; i < path.cornerCount(); ++i)
        EXPECT_FALSE(SegmentCrossesBox(path.corner(i - 1), path.corner(i), 0, 0, 1, 1)) << i;
    // Around a 2 x 2 block with clearance: longer than the straight 10, shorter than going
    // round by a whole side more.
    EXPECT_GT(path.Length(), 10.2f);
    // The shortest way bends at (-1.3, 1.3) and (1.3, 1.3), or their mirror images: 3.92 + 2.6 +
    // 3.92 = 10.44, between the two limits.
    EXPECT_LT(path.Length(), 11.5f);
}

TEST_F(NavMeshTest, APathToADestinationOnTheObstacleEndsOnTheNearestFloor) {
    NavMeshPath path;
    ASSERT_TRUE(mesh.CalculatePath({0.0f, 0.0f, 6.0f}, {0.0f, 0.0f, 0.4f}, path));
    // Complete, although the point asked for is never reached: the end is moved to the nearest
    // floor first, and the status refers to that point.
    EXPECT_EQ(path.status, NavMeshPathStatus::Complete);
    const Vector3& end = path.corner(path.cornerCount() - 1);
    EXPECT_NEAR(end.x, 0.0f, 1e-3f);
    EXPECT_NEAR(end.z, 1.0f + kRadius, kCell + 0.01f);
}

TEST(NavMeshPaths, AnUnreachableEndGivesAPartialPathToTheNearestReachablePoint) {
    // Two floors with a 2-unit gap between them along x = -1..1.
    eng::NavMeshBuildInput in;
    // This floor covers x from -15 to -1 and the next one 1 to 15. The walkable part of the first
    // ends a radius earlier, at -1.3, where the path has to stop.
    in.AddWalkableBox({-8.0f, -0.1f, 0.0f}, {14.0f, 0.2f, 10.0f});
    in.AddWalkableBox({8.0f, -0.1f, 0.0f}, {14.0f, 0.2f, 10.0f});
    NavMesh mesh;
    ASSERT_TRUE(mesh.Build(in));
    NavMeshPath path;
    ASSERT_TRUE(mesh.CalculatePath({-6.0f, 0.0f, 2.0f}, {6.0f, 0.0f, 2.0f}, path));
    EXPECT_EQ(path.status, NavMeshPathStatus::Partial);
    const Vector3& end = path.corner(path.cornerCount() - 1);
    EXPECT_NEAR(end.x, -1.0f - kRadius, kCell + 0.01f);
    EXPECT_NEAR(end.z, 2.0f, kCell);
}

TEST_F(NavMeshTest, APathWithAnEndFarFromAnyFloorIsInvalid) {
    NavMeshPath path;
    EXPECT_FALSE(mesh.CalculatePath({0.0f, 0.0f, 5.0f}, {40.0f, 0.0f, 40.0f}, path));
    EXPECT_EQ(path.status, NavMeshPathStatus::Invalid);
    // No floor near an end gives no corners at all, unlike an end on a separate floor, which still
    // gives a partial path. The call below has the far point as its start and fails too.
    EXPECT_EQ(path.cornerCount(), 0);
    EXPECT_FALSE(mesh.CalculatePath({40.0f, 0.0f, 40.0f}, {0.0f, 0.0f, 5.0f}, path));
}

TEST(NavMeshCurrent, TheCurrentMeshServesSamplePositionUntilItIsDestroyed) {
    NavMeshHit hit;
    // The current mesh is shared by the whole process, so an earlier test could have left one set.
    NavMesh::SetInstance(nullptr);
    EXPECT_FALSE(NavMesh::SamplePosition({0, 0, 0}, 1.0f, hit));
    {
        NavMesh mesh;
        ASSERT_TRUE(mesh.Build(navtest::Floor()));
        NavMesh::SetInstance(&mesh);
        EXPECT_EQ(NavMesh::Instance(), &mesh);
        EXPECT_TRUE(NavMesh::SamplePosition({1, 0, 1}, 1.0f, hit));
    }
    // Leaving the block destroyed the mesh, and that alone must clear the pointer, or later calls
    // would use a dead object.
    EXPECT_EQ(NavMesh::Instance(), nullptr);
    EXPECT_FALSE(NavMesh::SamplePosition({1, 0, 1}, 1.0f, hit));
}

TEST(NavMeshCurrent, EveryBuildGetsANewSerial) {
    NavMesh a, b;
    uint64_t first = a.serial();
    ASSERT_TRUE(a.Build(navtest::Floor()));
    uint64_t second = a.serial();
    eng::LogCapture log;
    // A failed build changes the serial as well, since it also replaces what the mesh held.
    EXPECT_FALSE(a.Build(eng::NavMeshBuildInput{}));
    uint64_t third = a.serial();
    ASSERT_TRUE(b.Build(navtest::Floor()));
    EXPECT_NE(first, second);
    EXPECT_NE(second, third);
    // Serials differ between meshes too, so two separate meshes cannot be mistaken for one another
    // by number.
    EXPECT_NE(third, b.serial());
    EXPECT_NE(second, b.serial());
}

}  // namespace
