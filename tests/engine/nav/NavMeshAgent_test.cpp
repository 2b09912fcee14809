/*
 * Walks agents over small navigation meshes and checks where they stand, which way they face and
 * when their path ends. A test installs a mesh as the shared instance, places an agent, gives it a
 * destination and then steps NavigationSystem::Update by hand, which moves the registered agents
 * by the given time. The last test lets an App's navigation phase do the stepping instead. The
 * shared instance is a plain pointer to a mesh the test owns, so it has to be cleared or replaced
 * before that mesh goes away.
 */
#include "engine/nav/NavMeshAgent.h"

#include <gtest/gtest.h>

#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/log/Log.h"
#include "engine/nav/NavMesh.h"
#include "engine/nav/NavigationSystem.h"
#include "engine/platform/App.h"
#include "tests/engine/nav/NavTestWorld.h"
#include "tests/support/AllocationCounter.h"

namespace {

using eng::NavigationSystem;
using eng::NavMesh;
using eng::NavMeshAgent;
using eng::NavMeshPathStatus;
using eng::Vector3;

constexpr float kDt = 1.0f / 60.0f;
constexpr float kWalk = 1.25f;     // a worker's walking speed
// A frame at kWalk covers 1.25 / 60, about 0.021, and at twice that speed about 0.042. Both are
// below this radius, so an agent cannot step over its target between two checks.
constexpr float kArrival = 0.05f;  // the game's arrival test

// Gives each test a scene and a floor with a block at the origin. Members are destroyed in reverse
// order, the mesh before the scene that still holds the agents, so TearDown clears the shared
// instance first.
class NavMeshAgentTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(mesh.Build(navtest::FloorWithBlock()));
        NavMesh::SetInstance(&mesh);
    }
    void TearDown() override { NavMesh::SetInstance(nullptr); }

    NavMeshAgent* Spawn(const Vector3& at, const char* name = "Cashier") {
        eng::GameObject* go = scene.CreateGameObject(name);
        go->transform()->SetPosition(at);
        NavMeshAgent* agent = go->AddComponent<NavMeshAgent>();
        agent->speed = kWalk;
        return agent;
    }
    // Reads the transform, not the agent's own nextPosition; the two part when updatePosition is
    // off.
    static Vector3 Pos(const NavMeshAgent* a) { return a->transform()->position(); }

    // Runs frames until the agent is within the game's arrival distance of `target`, then
    // stops it and clears its path as the game's walker does. Returns the frame count, -1 if
    // it never arrives.
    int WalkLikeTheGame(NavMeshAgent* agent, const Vector3& target, int maxFrames = 3000) {
        for (int frame = 1; frame <= maxFrames; ++frame) {
            NavigationSystem::Update(kDt);
            trail.push_back(Pos(agent));
            // The distance includes height, so the target should lie on the floor, as a sampled
            // one does. An agent that is already stopped never counts as arrived.
            if (!agent->isStopped && glm::distance(Pos(agent), target) <= kArrival) {
                agent->isStopped = true;
                agent->ResetPath();
                return frame;
            }
        }
        return -1;
    }

    eng::Scene scene;
    NavMesh mesh;
    // Positions after each frame of WalkLikeTheGame. Nothing clears it, but each test gets a new
    // fixture and so starts with an empty one.
    std::vector<Vector3> trail;
};

TEST_F(NavMeshAgentTest, WalksAroundTheObstacleAndComesToRestOnItsDestination) {
    NavMeshAgent* agent = Spawn({-5.0f, 0.0f, 0.2f});
    eng::NavMeshHit hit;
    // The game samples its targets first, then sends the agent there.
    ASSERT_TRUE(NavMesh::SamplePosition({5.0f, 0.0f, -0.3f}, 1.0f, hit));
    ASSERT_TRUE(agent->SetDestination(hit.position));
    // Read before the first step, while it is still the length of the whole way including the
    // detour round the block.
    float length = agent->remainingDistance();
    int frames = WalkLikeTheGame(agent, hit.position);
    ASSERT_GT(frames, 0);
    for (const Vector3& p : trail)
        EXPECT_GT(navtest::DistanceToFootprint(p, 0, 0, 1, 1), 0.0f) << p.x << ", " << p.z;
    // The walk ends up to 0.05 early, which is 2.4 frames at this speed; three frames of tolerance
    // cover that.
    EXPECT_NEAR(frames * kDt, length / kWalk, 3 * kDt);
    // Stopped by the game's own test on the first frame within 0.05.
    EXPECT_LE(glm::distance(Pos(agent), hit.position), kArrival);
    // At rest: more frames do not move it.
    Vector3 rest = Pos(agent);
    for (int i = 0; i < 30; ++i) NavigationSystem::Update(kDt);
    EXPECT_EQ(Pos(agent), rest);
}

TEST_F(NavMeshAgentTest, LeftToItselfTheAgentEndsExactlyOnItsDestination) {
    NavMeshAgent* agent = Spawn({-5.0f, 0.0f, 0.2f});
    const Vector3 target{5.0f, 0.0f, -0.3f};
    ASSERT_TRUE(agent->SetDestination(target));
    // Here nobody resets the path: the agent drops it on arriving, which ends the loop. 900 frames
    // are enough for 18.75 units, well above the way of a little over 10.
    for (int i = 0; i < 900 && agent->hasPath(); ++i) NavigationSystem::Update(kDt);
    EXPECT_FALSE(agent->hasPath());
    EXPECT_FLOAT_EQ(Pos(agent).x, target.x);
    EXPECT_FLOAT_EQ(Pos(agent).z, target.z);
    EXPECT_NEAR(Pos(agent).y, 0.0f, 0.01f);
}

TEST_F(NavMeshAgentTest, IsStoppedFreezesTheAgentAndANewDestinationResumesIt) {
    NavMeshAgent* agent = Spawn({-5.0f, 0.0f, 5.0f});
    ASSERT_TRUE(agent->SetDestination({5.0f, 0.0f, 5.0f}));
    for (int i = 0; i < 60; ++i) NavigationSystem::Update(kDt);
    agent->isStopped = true;
    Vector3 frozen = Pos(agent);
    for (int i = 0; i < 60; ++i) NavigationSystem::Update(kDt);
    EXPECT_EQ(Pos(agent), frozen);
    EXPECT_EQ(agent->velocity(), Vector3{0.0f});
    // Stopping only pauses the walk; the path is kept, unlike after ResetPath.
    EXPECT_TRUE(agent->hasPath());
    // Setting a destination resumes a stopped agent.
    ASSERT_TRUE(agent->SetDestination({5.0f, 0.0f, 5.0f}));
    EXPECT_FALSE(agent->isStopped);
    NavigationSystem::Update(kDt);
    // Exactly one step on from the frozen place: the 60 frames spent standing are not caught up.
    EXPECT_NEAR(Pos(agent).x, frozen.x + kWalk * kDt, 1e-4f);
}

TEST_F(NavMeshAgentTest, ResetPathStopsTheAgentWhereItIs) {
    NavMeshAgent* agent = Spawn({-5.0f, 0.0f, 5.0f});
    ASSERT_TRUE(agent->SetDestination({5.0f, 0.0f, 5.0f}));
    for (int i = 0; i < 60; ++i) NavigationSystem::Update(kDt);
    agent->ResetPath();
    Vector3 stopped = Pos(agent);
    for (int i = 0; i < 60; ++i) NavigationSystem::Update(kDt);
    EXPECT_EQ(Pos(agent), stopped);
    EXPECT_FALSE(agent->hasPath());
    // With the path gone there is no way left to measure, so the distance reads 0 rather than what
    // remained to the old destination.
    EXPECT_EQ(agent->remainingDistance(), 0.0f);
    EXPECT_EQ(agent->velocity(), Vector3{0.0f});
}

TEST_F(NavMeshAgentTest, ASpeedChangeMidWalkChangesTheRestOfTheWalk) {
    // 10 units: 4 s at 1.25 covers half, then the boost doubles the speed: 2 s more.
    NavMeshAgent* agent = Spawn({-5.0f, 0.0f, 5.0f});
    const Vector3 target{5.0f, 0.0f, 5.0f};
    ASSERT_TRUE(agent->SetDestination(target));
    // 240 frames at 1.25 / 60 each make 5 units, from x = -5 to 0.
    for (int i = 0; i < 240; ++i) NavigationSystem::Update(kDt);
    EXPECT_NEAR(Pos(agent).x, 0.0f, 1e-3f);
    // The new speed applies from the next update, without setting the destination again.
    agent->speed = 2.0f * kWalk;
    int frames = WalkLikeTheGame(agent, target);
    // The last 0.05 is not walked before the game's test passes: 0.05 / 2.5 s = 1.2 frames.
    EXPECT_NEAR(frames, 120 - 1, 1);
}

TEST_F(NavMeshAgentTest, VelocityFollowsTheWayAndIsZeroAtRest) {
    NavMeshAgent* agent = Spawn({-5.0f, 0.0f, 5.0f});
    ASSERT_TRUE(agent->SetDestination({5.0f, 0.0f, 5.0f}));
    EXPECT_EQ(agent->velocity(), Vector3{0.0f});  // nothing walked yet
    NavigationSystem::Update(kDt);
    // Velocity is in units per second, not per frame, so one step already shows the full walking
    // speed.
    EXPECT_NEAR(agent->velocity().x, kWalk, 1e-3f);
    EXPECT_NEAR(agent->velocity().z, 0.0f, 1e-4f);
    // 600 frames would cover 12.5 units, more than the 10 to go, so the agent has arrived and
    // stands.
    for (int i = 0; i < 600; ++i) NavigationSystem::Update(kDt);
    EXPECT_FALSE(agent->hasPath());
    EXPECT_EQ(agent->velocity(), Vector3{0.0f});
}

TEST_F(NavMeshAgentTest, ADestinationOnTheObstacleIsClampedToTheNearestFloor) {
    NavMeshAgent* agent = Spawn({0.0f, 0.0f, 6.0f});
    ASSERT_TRUE(agent->SetDestination({0.0f, 0.0f, 0.3f}));
    // The way counts as complete because it reaches the clamped goal, even though the requested
    // point lies inside the block.
    EXPECT_EQ(agent->pathStatus(), NavMeshPathStatus::Complete);
    for (int i = 0; i < 600; ++i) NavigationSystem::Update(kDt);
    EXPECT_FALSE(agent->hasPath());
    EXPECT_NEAR(Pos(agent).x, 0.0f, 1e-3f);
    // The block's face is at z = 1, and the build keeps the floor an agent's radius away from it,
    // which gives about 1.3.
    EXPECT_NEAR(Pos(agent).z, 1.3f, 0.16f);
    // The requested point is reported back, not the clamped one.
    EXPECT_EQ(agent->destination(), (Vector3{0.0f, 0.0f, 0.3f}));
}

TEST(NavMeshAgentIslands, AnUnreachableDestinationTakesTheAgentToTheNearestReachablePoint) {
    eng::NavMeshBuildInput in;
    // The floors span x = -15 to -1 and x = 1 to 15, so a gap of 2 units lies between them.
    in.AddWalkableBox({-8.0f, -0.1f, 0.0f}, {14.0f, 0.2f, 10.0f});
    in.AddWalkableBox({8.0f, -0.1f, 0.0f}, {14.0f, 0.2f, 10.0f});
    NavMesh mesh;
    ASSERT_TRUE(mesh.Build(in));
    NavMesh::SetInstance(&mesh);
    eng::Scene scene;
    eng::GameObject* go = scene.CreateGameObject("Walker");
    go->transform()->SetPosition({-6.0f, 0.0f, 2.0f});
    auto* agent = go->AddComponent<NavMeshAgent>();
    ASSERT_TRUE(agent->SetDestination({6.0f, 0.0f, 2.0f}));
    // The destination is accepted even though it cannot be reached; callers who need to know must
    // look at the status.
    EXPECT_EQ(agent->pathStatus(), NavMeshPathStatus::Partial);
    for (int i = 0; i < 600; ++i) NavigationSystem::Update(kDt);
    EXPECT_FALSE(agent->hasPath());
    // The near floor ends at x = -1, and the agent's radius keeps it about 0.3 back from that
    // edge.
    EXPECT_NEAR(go->transform()->position().x, -1.3f, 0.16f);
    // This mesh is local to the test and no fixture clears the pointer to it.
    NavMesh::SetInstance(nullptr);
}

TEST_F(NavMeshAgentTest, WithoutAMeshOrWithABadTargetSetDestinationIsRefusedAndLogged) {
    NavMeshAgent* agent = Spawn({1.0f, 0.0f, 1.0f});
    eng::LogCapture log;
    // Three refusals in turn, each with its own log text: no mesh installed, a target that is not
    // a number, and a target far off the floor.
    NavMesh::SetInstance(nullptr);
    EXPECT_FALSE(agent->SetDestination({4.0f, 0.0f, 4.0f}));
    EXPECT_TRUE(log.Contains("no navigation mesh"));
    NavMesh::SetInstance(&mesh);
    EXPECT_FALSE(agent->SetDestination({std::nanf(""), 0.0f, 4.0f}));
    EXPECT_TRUE(log.Contains("non-finite"));
    EXPECT_FALSE(agent->SetDestination({80.0f, 0.0f, 4.0f}));
    EXPECT_TRUE(log.Contains("found no way"));
    // A refused destination leaves no path behind, so updates do not move the agent.
    for (int i = 0; i < 10; ++i) NavigationSystem::Update(kDt);
    EXPECT_EQ(Pos(agent), (Vector3{1.0f, 0.0f, 1.0f}));
}

TEST_F(NavMeshAgentTest, TheAgentTurnsTowardsItsWayAtItsAngularSpeed) {
    NavMeshAgent* agent = Spawn({-5.0f, 0.0f, 5.0f});
    agent->angularSpeed = 90.0f;
    ASSERT_TRUE(agent->SetDestination({5.0f, 0.0f, 5.0f}));  // facing +z, walking +x
    NavigationSystem::Update(kDt);
    // One frame at 90 degrees per second turns it by 1.5 degrees.
    EXPECT_NEAR(agent->transform()->eulerAngles().y, 90.0f * kDt, 1e-3f);
    // 61 frames could turn it by 91.5 degrees, but the turn ends at the 90 it needs instead of
    // swinging past.
    for (int i = 0; i < 60; ++i) NavigationSystem::Update(kDt);
    Vector3 f = agent->transform()->forward();
    EXPECT_NEAR(f.x, 1.0f, 1e-4f);
    EXPECT_NEAR(f.z, 0.0f, 1e-3f);
}

TEST_F(NavMeshAgentTest, WithUpdateRotationOffTheOwnerKeepsTheRotation) {
    NavMeshAgent* agent = Spawn({-5.0f, 0.0f, 5.0f});
    agent->updateRotation = false;
    ASSERT_TRUE(agent->SetDestination({5.0f, 0.0f, 5.0f}));
    for (int i = 0; i < 30; ++i) NavigationSystem::Update(kDt);
    // The identity, with w first: the rotation it was spawned with.
    EXPECT_EQ(agent->transform()->rotation(), (eng::Quaternion{1, 0, 0, 0}));
    EXPECT_GT(Pos(agent).x, -5.0f);
}

TEST_F(NavMeshAgentTest, WithUpdatePositionOffTheTransformStaysAndNextPositionWalks) {
    NavMeshAgent* agent = Spawn({-5.0f, 0.0f, 5.0f});
    agent->updatePosition = false;
    ASSERT_TRUE(agent->SetDestination({5.0f, 0.0f, 5.0f}));
    for (int i = 0; i < 60; ++i) NavigationSystem::Update(kDt);
    EXPECT_EQ(Pos(agent), (Vector3{-5.0f, 0.0f, 5.0f}));
    // The walk goes on in nextPosition alone, 1.25 units in 60 frames, for the owner to apply as
    // it likes.
    EXPECT_NEAR(agent->nextPosition().x, -5.0f + kWalk, 1e-3f);
}

TEST_F(NavMeshAgentTest, DisablingTheAgentOrItsObjectEndsTheWalk) {
    // One way of switching the agent off and on again. The lambdas capture nothing, which lets
    // them convert to plain function pointers.
    struct Case {
        const char* label;
        void (*off)(NavMeshAgent*);
        void (*on)(NavMeshAgent*);
    };
    const Case cases[] = {
        {"agent disabled", [](NavMeshAgent* a) { a->SetEnabled(false); },
         [](NavMeshAgent* a) { a->SetEnabled(true); }},
        {"object deactivated (back to the pool)",
         [](NavMeshAgent* a) { a->gameObject()->SetActive(false); },
         [](NavMeshAgent* a) { a->gameObject()->SetActive(true); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        // The first case's agent stays in the scene and is still walking during the second case,
        // so the checks read only the agent spawned here.
        NavMeshAgent* agent = Spawn({-5.0f, 0.0f, 5.0f});
        ASSERT_TRUE(agent->SetDestination({5.0f, 0.0f, 5.0f}));
        NavigationSystem::Update(kDt);
        c.off(agent);
        Vector3 left = Pos(agent);
        for (int i = 0; i < 30; ++i) NavigationSystem::Update(kDt);
        EXPECT_EQ(Pos(agent), left);
        // Taken out again elsewhere: it stands until sent somewhere.
        agent->transform()->SetPosition({2.0f, 0.0f, -6.0f});
        c.on(agent);
        // Switching off dropped the path, so switching on does not resume the old walk.
        EXPECT_FALSE(agent->hasPath());
        for (int i = 0; i < 30; ++i) NavigationSystem::Update(kDt);
        EXPECT_EQ(Pos(agent), (Vector3{2.0f, 0.0f, -6.0f}));
        ASSERT_TRUE(agent->SetDestination({2.0f, 0.0f, 6.0f}));
        NavigationSystem::Update(kDt);
        // The step starts from the place set while it was off, z = -6, not from where the agent
        // was left.
        EXPECT_NEAR(Pos(agent).z, -6.0f + kWalk * kDt, 1e-4f);
    }
}

TEST_F(NavMeshAgentTest, ADestroyedAgentLeavesTheNavigationPhase) {
    // The system is shared by the whole program, so the test compares with the count it finds
    // instead of assuming zero.
    int before = NavigationSystem::agentCount();
    NavMeshAgent* a = Spawn({-5.0f, 0.0f, 5.0f}, "a");
    NavMeshAgent* b = Spawn({-5.0f, 0.0f, -5.0f}, "b");
    NavMeshAgent* c = Spawn({-5.0f, 0.0f, 8.0f}, "c");
    EXPECT_EQ(NavigationSystem::agentCount(), before + 3);
    ASSERT_TRUE(a->SetDestination({5.0f, 0.0f, 5.0f}));
    ASSERT_TRUE(b->SetDestination({5.0f, 0.0f, -5.0f}));
    // The first and then the last: the list fills gaps, so this checks its bookkeeping.
    scene.Destroy(a->gameObject());
    scene.RunDestroy();
    scene.Destroy(c->gameObject());
    scene.RunDestroy();
    EXPECT_EQ(NavigationSystem::agentCount(), before + 1);
    NavigationSystem::Update(kDt);
    // Exactly one step shows that b is still registered, and only once; a second entry would move
    // it about 0.042 instead of 0.021.
    EXPECT_NEAR(Pos(b).x, -5.0f + kWalk * kDt, 1e-4f);
}

TEST_F(NavMeshAgentTest, WarpPlacesTheAgentOnTheMeshAndDropsItsPath) {
    NavMeshAgent* agent = Spawn({-5.0f, 0.0f, 5.0f});
    ASSERT_TRUE(agent->SetDestination({5.0f, 0.0f, 5.0f}));
    ASSERT_TRUE(agent->Warp({3.0f, 0.5f, -4.0f}));
    EXPECT_FALSE(agent->hasPath());
    EXPECT_NEAR(Pos(agent).x, 3.0f, 1e-4f);
    // The requested height of 0.5 is dropped to the floor.
    EXPECT_NEAR(Pos(agent).y, 0.0f, 0.01f);
    EXPECT_TRUE(agent->isOnNavMesh());
    eng::LogCapture log;
    EXPECT_FALSE(agent->Warp({40.0f, 0.0f, 0.0f}));
    // A refused warp leaves the agent where it stood.
    EXPECT_NEAR(Pos(agent).x, 3.0f, 1e-4f);
}

TEST_F(NavMeshAgentTest, AWorldChangeReplansWalksOnTheNewMesh) {
    NavMeshAgent* agent = Spawn({-5.0f, 0.0f, 5.0f});
    ASSERT_TRUE(agent->SetDestination({5.0f, 0.0f, 5.0f}));
    for (int i = 0; i < 30; ++i) NavigationSystem::Update(kDt);
    // The new world has a wall across the way.
    NavMesh next;
    eng::NavMeshBuildInput in = navtest::Floor();
    // The wall covers x from -0.5 to 0.5 and z from 3 to 7, right across the straight way along z
    // = 5. The agent has come only 0.625 units by now and is still in front of it.
    in.AddObstacle({0.0f, 0.5f, 5.0f}, {1.0f, 1.0f, 4.0f});
    ASSERT_TRUE(next.Build(in));
    NavMesh::SetInstance(&next);
    // The old mesh is emptied only after the new one is installed. An agent that kept using it
    // would find no way.
    mesh.Clear();
    for (int i = 0; i < 900 && agent->hasPath(); ++i) {
        NavigationSystem::Update(kDt);
        ASSERT_GT(navtest::DistanceToFootprint(Pos(agent), 0, 5, 0.5f, 2.0f), 0.0f);
    }
    EXPECT_FALSE(agent->hasPath());
    EXPECT_NEAR(Pos(agent).x, 5.0f, 1e-4f);
    // The new mesh dies at the end of this test, before TearDown runs, so the pointer to it is
    // cleared here.
    NavMesh::SetInstance(nullptr);
}

TEST_F(NavMeshAgentTest, FortyWalkingAgentsAllocateNothing) {
    std::vector<NavMeshAgent*> agents;
    for (int i = 0; i < 40; ++i) {
        // Starts run from x = -12 upwards in steps of 0.6 and the destinations run the opposite
        // way, so the ways cross around the block.
        agents.push_back(Spawn({-12.0f + 0.6f * i, 0.0f, -8.0f}));
        agents.back()->speed = 3.0f;
        ASSERT_TRUE(agents.back()->SetDestination({12.0f - 0.6f * i, 0.0f, 8.0f}));
    }
    // Buffers that grow on first use do so here, before counting starts.
    NavigationSystem::Update(kDt);  // warm-up
    int arrivals = 0;
    gg::test::AllocationScope count;
    for (int frame = 0; frame < 900; ++frame) {
        NavigationSystem::Update(kDt);
        for (int i = 0; i < 40; ++i) {
            NavMeshAgent* a = agents[static_cast<size_t>(i)];
            if (a->hasPath()) continue;
            ++arrivals;
            // Sending agents on happens inside the counted part, so planning a way must not
            // allocate either. The side alternates with the running number of arrivals, not per
            // agent.
            a->SetDestination({-12.0f + 0.6f * i, 0.0f, (arrivals % 2 == 0) ? 8.0f : -8.0f});
        }
    }
    EXPECT_EQ(count.count(), 0);
    EXPECT_GE(arrivals, 40);  // every agent walked a whole way and was sent on
}

}  // namespace

namespace {

// Sends its agent somewhere in Start, as a game behaviour would.
class Sender : public eng::Behaviour {
    ENG_OBJECT(Sender, eng::Behaviour)
public:
    Vector3 target{0.0f};

protected:
    // Needs a NavMeshAgent on the same object, and target has to be set before Start runs.
    void Start() override { GetComponent<NavMeshAgent>()->SetDestination(target); }
};

TEST(NavigationPhase, AgentsWalkInTheAppsNavigationPhaseWithTheFramesGameTime) {
    eng::AppConfig config;
    config.headless = true;
    eng::App app(config);
    app.AddSystem(eng::FramePhase::Navigation, &NavigationSystem::Instance());
    NavMesh mesh;
    ASSERT_TRUE(mesh.Build(navtest::FloorWithBlock()));
    NavMesh::SetInstance(&mesh);
    eng::GameObject* go = app.scene().CreateGameObject("Cashier");
    go->transform()->SetPosition({-5.0f, 0.0f, 5.0f});
    auto* agent = go->AddComponent<NavMeshAgent>();
    agent->speed = kWalk;
    go->AddComponent<Sender>()->target = {5.0f, 0.0f, 5.0f};
    // The destination set during the frame's behaviours is walked in the same frame.
    app.Frame();
    // Compared with the app's own frame time rather than kDt, since here the app decides the step.
    EXPECT_NEAR(go->transform()->position().x, -5.0f + kWalk * eng::Time::deltaTime(), 1e-4f);
    eng::Time::SetTimeScale(2.0f);
    float before = go->transform()->position().x;
    app.Frame();
    // A time scale of 2 doubles the step to 1.25 * 2 / 60, about 0.042, so agents follow scaled
    // game time.
    EXPECT_NEAR(go->transform()->position().x - before, kWalk * 2.0f / 60.0f, 1e-4f);
    // The app was handed a pointer to the shared system, which is taken out again before the app
    // is destroyed.
    app.RemoveSystem(&NavigationSystem::Instance());
    NavMesh::SetInstance(nullptr);
}

}  // namespace
