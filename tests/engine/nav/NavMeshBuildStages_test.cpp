// Where a navigation mesh build stops on input it cannot use: the failing stage is logged once
// by name, the mesh is left empty (even when it held a good build before) and every query on
// it answers "not found".
#include <gtest/gtest.h>

#include <string>

#include "engine/log/Log.h"
#include "engine/nav/NavMesh.h"
#include "tests/engine/nav/NavTestWorld.h"

namespace {

using eng::NavBuildResult;
using eng::NavBuildStage;
using eng::NavMesh;
using eng::NavMeshBuildInput;
using eng::Vector3;

NavMeshBuildInput Empty() {
    return {};
}

// Only zero-area geometry: collinear triangles and a box without size.
NavMeshBuildInput Degenerate() {
    NavMeshBuildInput in;
    in.AddTriangle({0, 0, 0}, {1, 0, 0}, {2, 0, 0});
    in.AddTriangle({3, 0, 3}, {3, 0, 3}, {3, 0, 3});
    in.AddWalkableBox({0, 0, 0}, {0, 0, 0});
    return in;
}

// A floor narrower than the agent: erosion by its radius leaves nothing.
NavMeshBuildInput FloorNarrowerThanTheAgent() {
    NavMeshBuildInput in;
    in.AddWalkableBox({0.0f, -0.1f, 0.0f}, {0.4f, 0.2f, 0.4f});
    return in;
}

// A floor whose whole area lies under a slab 1 unit above it: less than an agent's height.
NavMeshBuildInput FloorUnderALowCeiling() {
    NavMeshBuildInput in = navtest::Floor();
    in.AddObstacle({0.0f, 1.1f, 0.0f}, {40.0f, 0.2f, 40.0f});
    return in;
}

// A floor entirely covered by one solid block.
NavMeshBuildInput FloorCoveredByAnObstacle() {
    NavMeshBuildInput in = navtest::Floor();
    in.AddObstacle({0.0f, 0.5f, 0.0f}, {40.0f, 1.0f, 40.0f});
    return in;
}

NavMeshBuildInput WorldTooWideForTheCellSize() {
    NavMeshBuildInput in;
    in.AddWalkableBox({0, -0.1f, 0}, {5000.0f, 0.2f, 5000.0f});
    in.settings.cellSize = 0.05f;
    return in;
}

// Wider than an int can count cells along x, one cell deep along z.
NavMeshBuildInput WorldTooLongAlongOneAxis() {
    NavMeshBuildInput in;
    in.AddWalkableBox({0, -0.1f, 0}, {1e9f, 0.2f, 1.0f});
    return in;
}

// Two floors 1000 units apart: more height cells than a height-field span can hold.
NavMeshBuildInput WorldTooTall() {
    NavMeshBuildInput in = navtest::Floor();
    in.AddWalkableBox({0.0f, 999.9f, 0.0f}, {30.0f, 0.2f, 30.0f});
    return in;
}

struct FailureCase {
    const char* label;
    NavMeshBuildInput (*input)();
    NavBuildStage stage;
    NavBuildResult result;
    eng::LogLevel level;
    const char* reason;  // part of the stage's log line
};

const FailureCase kFailures[] = {
    {"empty input", Empty, NavBuildStage::Geometry, NavBuildResult::NothingWalkable,
     eng::LogLevel::Warning, "nothing walkable"},
    {"degenerate geometry", Degenerate, NavBuildStage::Geometry, NavBuildResult::NothingWalkable,
     eng::LogLevel::Warning, "nothing walkable"},
    {"floor narrower than the agent", FloorNarrowerThanTheAgent, NavBuildStage::PolyMesh,
     NavBuildResult::NoPolygons, eng::LogLevel::Warning, "too small or too cramped"},
    {"floor under a low ceiling", FloorUnderALowCeiling, NavBuildStage::Filter,
     NavBuildResult::NothingWalkable, eng::LogLevel::Warning, "left open"},
    {"floor covered by an obstacle", FloorCoveredByAnObstacle, NavBuildStage::Filter,
     NavBuildResult::NothingWalkable, eng::LogLevel::Warning, "left open"},
    {"world too wide for the cell size", WorldTooWideForTheCellSize, NavBuildStage::Grid,
     NavBuildResult::TooLarge, eng::LogLevel::Error, "too large"},
    {"world too long along one axis", WorldTooLongAlongOneAxis, NavBuildStage::Grid,
     NavBuildResult::TooLarge, eng::LogLevel::Error, "too large"},
    {"world too tall", WorldTooTall, NavBuildStage::Grid, NavBuildResult::TooLarge,
     eng::LogLevel::Error, "too large"},
};

TEST(NavMeshBuildStages, AFailingStageIsLoggedOnceAndLeavesAnEmptyMeshThatFindsNothing) {
    for (const FailureCase& c : kFailures) {
        SCOPED_TRACE(c.label);
        NavMesh mesh;
        ASSERT_TRUE(mesh.Build(navtest::Floor())) << "a good mesh first, so none may linger";
        NavMesh::SetInstance(&mesh);
        eng::LogCapture log;

        EXPECT_FALSE(mesh.Build(c.input()));
        EXPECT_EQ(mesh.lastBuildStatus().stage, c.stage);
        EXPECT_EQ(mesh.lastBuildStatus().result, c.result);
        const std::string line = std::string("NavMesh: ") + eng::NavBuildStageName(c.stage);
        EXPECT_EQ(log.Count(c.level, line + " stage:"), 1);
        EXPECT_EQ(log.Count(c.level, c.reason), 1);
        EXPECT_EQ(log.Count("the mesh is empty"), 1) << "one failure line per build";

        EXPECT_FALSE(mesh.IsBuilt());
        EXPECT_EQ(mesh.polygonCount(), 0);
        eng::NavMeshHit hit;
        EXPECT_FALSE(mesh.Sample({1, 0, 1}, 100.0f, hit));
        EXPECT_FALSE(hit.hit);
        EXPECT_FALSE(NavMesh::SamplePosition({1, 0, 1}, 100.0f, hit));
        eng::NavMeshPath path;
        EXPECT_FALSE(mesh.CalculatePath({-5, 0, 0}, {5, 0, 0}, path));
        EXPECT_EQ(path.status, eng::NavMeshPathStatus::Invalid);
        EXPECT_EQ(path.cornerCount(), 0);
        NavMesh::SetInstance(nullptr);
    }
}

TEST(NavMeshBuildStages, ASuccessfulBuildRunsEveryStageAndClearForgetsIt) {
    NavMesh mesh;
    EXPECT_EQ(mesh.lastBuildStatus().result, NavBuildResult::NotBuilt);
    eng::LogCapture log;
    ASSERT_TRUE(mesh.Build(navtest::FloorWithBlock()));
    EXPECT_TRUE(mesh.lastBuildStatus().ok());
    EXPECT_EQ(mesh.lastBuildStatus().stage, NavBuildStage::Done);
    EXPECT_EQ(log.Count("NavMesh"), 0);
    mesh.Clear();
    EXPECT_EQ(mesh.lastBuildStatus().result, NavBuildResult::NotBuilt);
    EXPECT_FALSE(mesh.IsBuilt());
}

TEST(NavMeshBuildStages, AMeshThatFailedBuildsAgainFromGoodInput) {
    NavMesh mesh;
    {
        eng::LogCapture log;
        ASSERT_FALSE(mesh.Build(WorldTooTall()));
    }
    ASSERT_TRUE(mesh.Build(navtest::Floor()));
    eng::NavMeshHit hit;
    EXPECT_TRUE(mesh.Sample({1, 0, 1}, 0.5f, hit));
}

}  // namespace
