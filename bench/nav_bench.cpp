// Costs of navigation: building a world-sized mesh, a frame of 40 walking agents, nearest-point
// samples and path queries.
#include <benchmark/benchmark.h>

#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/core/Transform.h"
#include "engine/nav/NavMesh.h"
#include "engine/nav/NavMeshAgent.h"
#include "engine/nav/NavPathFollower.h"
#include "engine/nav/NavigationSystem.h"

namespace {

// A 30 x 30 floor with 20 station-sized obstacles in a 5 x 4 grid.
eng::NavMeshBuildInput World() {
    eng::NavMeshBuildInput in;
    // The box is 0.2 high and centred at -0.1, which puts its top at y = 0, the height used for
    // the positions below.
    in.AddWalkableBox({0.0f, -0.1f, 0.0f}, {30.0f, 0.2f, 30.0f});
    for (int i = 0; i < 20; ++i) {
        // The remainder picks the column and the quotient the row: i = 7 is column 2, row 1, so x
        // = -12 + 12 = 0 and z = -10.5 + 7 = -3.5. Columns run from -12 to 12 and rows from -10.5
        // to 10.5, inside the floor's edges at 15.
        float x = -12.0f + 6.0f * static_cast<float>(i % 5);
        float z = -10.5f + 7.0f * static_cast<float>(i / 5);
        in.AddObstacle({x, 0.5f, z}, {2.0f, 1.0f, 1.5f});
    }
    return in;
}

void BM_BuildWorldMesh(benchmark::State& state) {
    eng::NavMeshBuildInput in = World();
    // The argument is in centimetres, because benchmark arguments are integers: 5 becomes a cell
    // size of 0.05.
    in.settings.cellSize = static_cast<float>(state.range(0)) / 100.0f;
    eng::NavMesh mesh;
    for (auto _ : state) benchmark::DoNotOptimize(mesh.Build(in));
    state.counters["polys"] = mesh.polygonCount();
    state.SetLabel("cell size " + std::to_string(state.range(0)) + " cm");
}
BENCHMARK(BM_BuildWorldMesh)->Arg(5)->Arg(10)->Arg(15)->Unit(benchmark::kMillisecond);

// One frame of 40 bare path followers walking across the world; each is sent elsewhere on
// arrival.
void BM_FortyAgentsOneFrame(benchmark::State& state) {
    eng::NavMesh mesh;
    mesh.Build(World());
    std::vector<eng::NavPathFollower> walkers(40);
    std::vector<eng::Vector3> pos(40);
    // Even legs lie on the positive side and odd legs at the point mirrored through the origin.
    // Walker 0 goes between (13, 13.5) and (-13, -13.5) in x and z; walker 39 has its even end at
    // (-10.4, 1.8), so the routes differ in length and direction.
    auto target = [](int i, int leg) {
        float side = (leg % 2 == 0) ? 1.0f : -1.0f;
        return eng::Vector3{side * (13.0f - 0.6f * static_cast<float>(i % 40)), 0.0f,
                            side * (13.5f - 0.3f * static_cast<float>(i))};
    };
    std::vector<int> leg(40, 0);
    for (int i = 0; i < 40; ++i) {
        // Starts at the leg 1 end and heads for leg 0. As `leg` starts at 0, the first arrival
        // raises it to 1 and sends the walker back where it began.
        pos[i] = target(i, 1);
        walkers[i].SetDestination(mesh, pos[i], target(i, 0));
    }
    for (auto _ : state) {
        for (int i = 0; i < 40; ++i) {
            // A true result is taken as arrival, and the new route is planned inside the measured
            // loop, so frames with arrivals cost more than plain walking.
            if (walkers[i].Advance(&mesh, pos[i], 1.25f, 1.0f / 60.0f))
                walkers[i].SetDestination(mesh, pos[i], target(i, ++leg[i]));
        }
        benchmark::ClobberMemory();
    }
    state.SetLabel("40 agents");
}
BENCHMARK(BM_FortyAgentsOneFrame)->Unit(benchmark::kMicrosecond);

// The navigation phase of one frame with 40 NavMeshAgent components on scene objects, each
// sent on to the other side when it arrives (the planning is part of the cost).
void BM_NavigationPhaseFortyAgents(benchmark::State& state) {
    eng::NavMesh mesh;
    mesh.Build(World());
    // The agents are not handed a mesh, so the local one is made the shared instance before any of
    // them is given a destination.
    eng::NavMesh::SetInstance(&mesh);
    eng::Scene scene;
    std::vector<eng::NavMeshAgent*> agents;
    for (int i = 0; i < 40; ++i) {
        eng::GameObject* go = scene.CreateGameObject("Cashier");
        go->transform()->SetPosition({-13.0f + 0.65f * static_cast<float>(i), 0.0f, -13.5f});
        auto* a = go->AddComponent<eng::NavMeshAgent>();
        a->speed = 1.25f;
        // The x positions run opposite ways, so the routes cross: agent 0 goes from (-13, -13.5)
        // to (13, 13.5) and agent 39 from (12.35, -13.5) to (-12.35, 13.5).
        a->SetDestination({13.0f - 0.65f * static_cast<float>(i), 0.0f, 13.5f});
        agents.push_back(a);
    }
    int leg = 0;
    for (auto _ : state) {
        eng::NavigationSystem::Update(1.0f / 60.0f);
        for (int i = 0; i < 40; ++i) {
            // Having no path is what counts as arrived here; agents still under way keep their
            // route.
            if (agents[i]->hasPath()) continue;
            float side = (++leg % 2 == 0) ? 1.0f : -1.0f;
            agents[i]->SetDestination(
                {side * (13.0f - 0.65f * static_cast<float>(i)), 0.0f, side * 13.5f});
        }
    }
    // The mesh is a local, so the shared pointer is cleared before it is destroyed and cannot
    // dangle into the next benchmark.
    eng::NavMesh::SetInstance(nullptr);
    state.SetLabel("40 agents");
}
BENCHMARK(BM_NavigationPhaseFortyAgents)->Unit(benchmark::kMicrosecond);

void BM_SamplePosition(benchmark::State& state) {
    eng::NavMesh mesh;
    mesh.Build(World());
    int i = 0;
    eng::NavMeshHit hit;
    for (auto _ : state) {
        // Walks a 28 x 28 grid one unit apart, x first: i = 30 gives x = -12, z = -13. After 784
        // samples it starts over. Some points, such as (-12, -11), fall within an obstacle's
        // footprint, so the average mixes open floor with blocked spots.
        float x = -14.0f + static_cast<float>(i % 28);
        float z = -14.0f + static_cast<float>((i / 28) % 28);
        benchmark::DoNotOptimize(mesh.Sample({x, 0.0f, z}, 1.0f, hit));
        ++i;
    }
}
BENCHMARK(BM_SamplePosition)->Unit(benchmark::kMicrosecond);

void BM_PathAcrossTheWorld(benchmark::State& state) {
    eng::NavMesh mesh;
    mesh.Build(World());
    eng::NavMeshPath path;
    int i = 0;
    for (auto _ : state) {
        // Flips the signs of both ends on every pass, so queries alternate between the two
        // diagonal directions across the floor.
        float s = (i++ % 2 == 0) ? 1.0f : -1.0f;
        benchmark::DoNotOptimize(
            mesh.CalculatePath({-13.5f * s, 0.0f, -13.5f * s}, {13.5f * s, 0.0f, 13.0f * s}, path));
    }
    // Read after the loop, so it shows the corners of the last path only.
    state.counters["corners"] = path.cornerCount();
}
BENCHMARK(BM_PathAcrossTheWorld)->Unit(benchmark::kMicrosecond);

// SetDestination as an agent does it: plan plus the rounded pieces.
void BM_FollowerSetDestination(benchmark::State& state) {
    eng::NavMesh mesh;
    mesh.Build(World());
    eng::NavPathFollower f;
    int i = 0;
    for (auto _ : state) {
        float s = (i++ % 2 == 0) ? 1.0f : -1.0f;
        // The follower is never advanced, so each call replaces a route that was not walked. The
        // route stays near z = 0 to 1, between the obstacle rows at -3.5 and 3.5, unlike the
        // corner-to-corner queries of BM_PathAcrossTheWorld.
        benchmark::DoNotOptimize(
            f.SetDestination(mesh, {-13.5f * s, 0.0f, 0.0f}, {13.5f * s, 0.0f, 1.0f}));
    }
}
BENCHMARK(BM_FollowerSetDestination)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
