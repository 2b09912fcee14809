/*
 * Builds navigation meshes from object hierarchies and checks which floor points remain walkable.
 * Child places objects under a parent, components on them describe surfaces, obstacles and agents,
 * and BuildFromScene turns the tree below the given root into a mesh that Sample then probes. The
 * last test takes the longer way from a JSON template through a stored prefab and an instance to
 * an agent walking under NavigationSystem::Update, which needs the mesh set as the current
 * instance first.
 */
#include <gtest/gtest.h>

#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/core/Transform.h"
#include "engine/log/Log.h"
#include "engine/nav/NavMesh.h"
#include "engine/nav/NavMeshAgent.h"
#include "engine/nav/NavMeshObstacle.h"
#include "engine/nav/NavMeshSurface.h"
#include "engine/nav/NavigationSystem.h"
#include "engine/res/TemplateLoader.h"
#include "tests/engine/nav/NavTestWorld.h"

namespace {

using eng::GameObject;
using eng::NavMesh;
using eng::NavMeshHit;
using eng::Vector3;

// Takes a position local to the parent, so a parent's scale and turn move the child in the world.
// A null parent makes a root object.
GameObject* Child(eng::Scene& scene, const char* name, GameObject* parent, const Vector3& pos) {
    GameObject* go = scene.CreateGameObject(name, parent ? parent->transform() : nullptr);
    go->transform()->SetLocalPosition(pos);
    return go;
}

TEST(NavMeshScene, SurfacesAndObstaclesOfActiveObjectsMakeTheMeshInWorldSpace) {
    eng::Scene scene;
    GameObject* world = Child(scene, "World", nullptr, {0, 0, 0});
    auto* ground = Child(scene, "Ground", world, {0, 0, 0})->AddComponent<eng::NavMeshSurface>();
    ground->size = {30.0f, 0.0f, 30.0f};
    // Under a parent scaled by 2: a 1 x 0.5 x 1 box at local (2, 0.25, 0) is 2 x 1 x 2 at (4, 0.5,
    // 0).
    GameObject* stations = Child(scene, "Stations", world, {0, 0, 0});
    stations->transform()->SetLocalScale({2.0f, 2.0f, 2.0f});
    auto* grill =
        Child(scene, "Grill", stations, {2.0f, 0.25f, 0.0f})->AddComponent<eng::NavMeshObstacle>();
    grill->size = {1.0f, 0.5f, 1.0f};
    // Under a parent turned 90 degrees: a 4-long counter along x lies along z.
    GameObject* turned = Child(scene, "Turned", world, {-8.0f, 0.0f, 0.0f});
    turned->transform()->SetLocalEulerAngles({0.0f, 90.0f, 0.0f});
    auto* counter =
        Child(scene, "Counter", turned, {0.0f, 0.5f, 0.0f})->AddComponent<eng::NavMeshObstacle>();
    counter->size = {4.0f, 1.0f, 1.0f};
    // Inactive objects do not count.
    GameObject* hidden = Child(scene, "Hidden", world, {6.0f, 0.5f, 6.0f});
    hidden->AddComponent<eng::NavMeshObstacle>()->size = {2.0f, 1.0f, 2.0f};
    hidden->SetActive(false);

    NavMesh mesh;
    ASSERT_TRUE(mesh.BuildFromScene(*world));
    NavMeshHit hit;
    EXPECT_FALSE(mesh.Sample({4.0f, 0.0f, 0.0f}, 0.5f, hit));
    // The scaled box reaches z = 1, and the agent radius pushes the free floor out further, to
    // about 1.3. That is why z = 1.7 succeeds on the next line.
    EXPECT_FALSE(mesh.Sample({4.0f, 0.0f, 1.0f}, 0.05f, hit));
    EXPECT_TRUE(mesh.Sample({4.0f, 0.0f, 1.7f}, 0.05f, hit));
    // Turned, the counter covers z from -2 to 2 but x just from -8.5 to -7.5. Had the turn been
    // ignored, this point would be free and x = -6.8 below would be blocked.
    EXPECT_FALSE(mesh.Sample({-8.0f, 0.0f, 1.7f}, 0.05f, hit));
    EXPECT_TRUE(mesh.Sample({-6.8f, 0.0f, 0.0f}, 0.05f, hit));
    // The centre of the hidden box, which would cover 5 to 7 on both axes if it counted.
    EXPECT_TRUE(mesh.Sample({6.0f, 0.0f, 6.0f}, 0.05f, hit));
}

TEST(NavMeshScene, AWorldWithoutSurfacesLogsAndBuildsNothing) {
    eng::Scene scene;
    GameObject* world = Child(scene, "World", nullptr, {0, 0, 0});
    Child(scene, "Grill", world, {0, 0, 0})->AddComponent<eng::NavMeshObstacle>();
    eng::LogCapture log;
    NavMesh mesh;
    EXPECT_FALSE(mesh.BuildFromScene(*world));
    EXPECT_TRUE(log.Contains("no active NavMeshSurface"));
    EXPECT_FALSE(mesh.IsBuilt());
}

constexpr const char* kWorldTemplate = R"({
  "name": "World_Test",
  "children": [
    { "name": "Ground", "components": [ { "type": "NavMeshSurface", "size": [30, 0, 30] } ] },
    { "name": "Grill", "position": [0, 0.5, 0],
      "components": [ { "type": "NavMeshObstacle", "size": [2, 1, 2] } ] },
    { "name": "Cashier", "position": [-5, 0, 0],
      "components": [ { "type": "NavMeshAgent", "speed": 1.25, "radius": 0.3,
                        "updateRotation": false, "stoppingDistance": 0 } ] }
  ]
})";

TEST(NavMeshScene, AWorldTemplateCarriesItsFloorObstaclesAndAgents) {
    // Comes before the template is built, because the JSON names its components by type.
    eng::NavigationSystem::RegisterComponents();
    eng::Scene store(false);
    eng::LogCapture log;
    GameObject* prefab = eng::TemplateLoader::Build(kWorldTemplate, "World_Test", store);
    ASSERT_NE(prefab, nullptr);
    EXPECT_EQ(log.Count(eng::LogLevel::Warning, ""), 0);
    EXPECT_EQ(log.ErrorCount(), 0);

    eng::Scene scene;
    GameObject* world = scene.Instantiate(prefab);
    NavMesh mesh;
    ASSERT_TRUE(mesh.BuildFromScene(*world));
    // SetDestination below receives no mesh, so the agent depends on this current one.
    NavMesh::SetInstance(&mesh);
    auto* agent =
        world->transform()->Find("Cashier")->gameObject()->GetComponent<eng::NavMeshAgent>();
    ASSERT_NE(agent, nullptr);
    EXPECT_FLOAT_EQ(agent->speed, 1.25f);
    EXPECT_FALSE(agent->updateRotation);
    ASSERT_TRUE(agent->SetDestination({5.0f, 0.0f, 0.0f}));
    // Ends as soon as the agent drops its path. The limit of 1200 frames is 20 s, while the
    // straight 10 units take 8 s at 1.25, which leaves room for the detour round the grill.
    for (int i = 0; i < 1200 && agent->hasPath(); ++i) {
        eng::NavigationSystem::Update(1.0f / 60.0f);
        ASSERT_GT(navtest::DistanceToFootprint(agent->transform()->position(), 0, 0, 1, 1), 0.0f);
    }
    EXPECT_FLOAT_EQ(agent->transform()->position().x, 5.0f);
    NavMesh::SetInstance(nullptr);
}

}  // namespace
