// Random mutations of the scene from inside lifecycle callbacks (create, clone, destroy now
// or later, activate, re-parent, add and remove components), checked against the scene's
// bookkeeping after every frame. Run under the sanitizers, any use of freed memory fails.
#include <gtest/gtest.h>

#include <vector>

#include "engine/core/Random.h"
#include "engine/core/Scene.h"
#include "engine/log/Log.h"

namespace {

using eng::GameObject;
using eng::Ref;
using eng::Transform;

// State shared by the test loop and the callbacks. Entries in objects are weak in effect: a Ref
// yields null once its object dies. Dead entries are not removed, so the limit of 300 in Mutate()
// counts them too.
struct World {
    eng::Scene* scene = nullptr;
    eng::Random rng{77};
    std::vector<Ref<GameObject>> objects;
    int operations = 0;

    // Tries up to eight random entries and returns null if each one is dead. Callers read null as
    // "skip this" or "use the scene root", so both paths get exercised.
    GameObject* Pick() {
        for (int tries = 0; tries < 8 && !objects.empty(); ++tries) {
            const int i = rng.Range(0, static_cast<int>(objects.size()));
            if (GameObject* go = objects[static_cast<size_t>(i)].Get()) return go;
        }
        return nullptr;
    }
    void Mutate();
};

// Lets Chaos callbacks reach the current world. While it is null they change nothing.
World* g_world = nullptr;

class Chaos : public eng::Behaviour {
    ENG_OBJECT(Chaos, eng::Behaviour)
public:
    Transform* link = nullptr;  // re-pointed by Instantiate when inside the copy
    static void Reflect(eng::TypeBuilder<Chaos>& t) { t.Field("link", &Chaos::link); }

protected:
    void Awake() override { Maybe(8); }
    void OnEnable() override { Maybe(8); }
    void Start() override { Maybe(4); }
    void Update() override { Maybe(2); }
    void LateUpdate() override { Maybe(6); }
    void OnDisable() override { Maybe(10); }
    void OnDestroy() override { Maybe(10); }

private:
    // Mutates with a chance of one in oneIn: Range(0, 4) yields 0 to 3, and only 0 acts.
    void Maybe(int oneIn) {
        if (g_world && g_world->rng.Range(0, oneIn) == 0) g_world->Mutate();
    }
};

// A component that is not a behaviour, so it adds to componentCount() but must not add to the
// scene's behaviourCount().
class Plain : public eng::Component {
    ENG_OBJECT(Plain, eng::Component)
};

void World::Mutate() {
    // Bounded so that callbacks mutating from callbacks cannot run away.
    if (++operations > 200000) return;
    // Both picks are independent, so a and b may be the same object or parent and child. That is
    // how attempts to form a cycle arise in the re-parenting case.
    GameObject* a = Pick();
    GameObject* b = Pick();
    switch (rng.Range(0, 10)) {
        case 0:
            if (objects.size() < 300) {
                GameObject* go = scene->CreateGameObject("n", a ? a->transform() : nullptr);
                // Recorded before AddComponent, whose Awake and OnEnable may call Mutate() again
                // and can then already pick the new object.
                objects.emplace_back(go);
                go->AddComponent<Chaos>()->link = b ? b->transform() : nullptr;
            }
            break;
        case 1:
            if (a && objects.size() < 300)
                objects.emplace_back(scene->Instantiate(a, b ? b->transform() : nullptr));
            break;
        case 2:
            if (a) scene->Destroy(a);
            break;
        case 3:
            if (a) scene->DestroyImmediate(a);
            break;
        case 4:
            if (a) a->SetActive(!a->activeSelf());
            break;
        case 5:
            if (a) a->transform()->SetParent(b ? b->transform() : nullptr, rng.Range(0, 2) == 0);
            break;
        case 6:
            if (a) a->AddComponent<Chaos>();
            break;
        case 7:
            if (a && a->componentCount() > 1) {
                // Starts at 1 because slot 0 holds the transform, which cannot be destroyed alone.
                // With three components the index is 1 or 2, as the maximum is excluded.
                eng::Component* c = a->GetComponentAt(rng.Range(1, a->componentCount()));
                if (rng.Range(0, 2))
                    scene->Destroy(c);
                else
                    scene->DestroyImmediate(c);
            }
            break;
        case 8:
            if (a) {
                if (auto* c = a->GetComponent<Chaos>()) c->SetEnabled(!c->enabled());
            }
            break;
        case 9:
            if (a) {
                a->AddComponent<Plain>();
                a->transform()->SetSiblingIndex(rng.Range(0, 4));
            }
            break;
    }
}

// Checks one subtree, returns its number of objects and adds its behaviours to *behaviours.
// Parents are checked before their children, so a node's expected active state can rest on its
// parent's reported one.
int CheckTree(Transform* t, int* behaviours) {
    int n = 1;
    GameObject* go = t->gameObject();
    const bool expectActive =
        go->activeSelf() && (!t->parent() || t->parent()->gameObject()->activeInHierarchy());
    EXPECT_EQ(go->activeInHierarchy(), expectActive);
    EXPECT_EQ(go->transform(), t);
    for (int i = 0; i < go->componentCount(); ++i) {
        EXPECT_EQ(go->GetComponentAt(i)->gameObject(), go);
        if (auto* b = go->GetComponentAt(i)->As<eng::Behaviour>()) {
            ++*behaviours;
            EXPECT_EQ(b->isActiveAndEnabled(), b->enabled() && go->activeInHierarchy());
        }
    }
    for (int i = 0; i < t->childCount(); ++i) {
        Transform* c = t->GetChild(i);
        EXPECT_EQ(c->parent(), t);
        EXPECT_EQ(c->GetSiblingIndex(), i);
        n += CheckTree(c, behaviours);
    }
    return n;
}

class SceneStress : public testing::TestWithParam<uint32_t> {};

TEST_P(SceneStress, RandomMutationsFromCallbacksKeepTheSceneConsistent) {
    eng::LogCapture log;  // refusals (cycles, hierarchy changes during destruction) are expected
    // Taken before the scene exists, so objects already alive elsewhere do not upset the leak
    // check at the end.
    const uint32_t liveBefore = eng::Object::LiveCount();
    {
        eng::Scene scene;
        World world;
        world.rng.InitState(GetParam());
        world.scene = &scene;
        // Must be set before the first Mutate(), or the callbacks it triggers would do nothing.
        g_world = &world;
        for (int i = 0; i < 20; ++i) world.Mutate();
        for (int frame = 0; frame < 300; ++frame) {
            scene.RunStart();
            scene.RunUpdate();
            scene.RunLateUpdate();
            scene.RunDestroy();
            // Counting comes after RunDestroy(), when queued objects are gone. Walking from the
            // roots and comparing totals catches both objects the tree has lost and ones the scene
            // still counts.
            int behaviours = 0, objects = 0;
            for (int r = 0; r < scene.rootCount(); ++r) {
                EXPECT_EQ(scene.GetRoot(r)->transform()->parent(), nullptr);
                objects += CheckTree(scene.GetRoot(r)->transform(), &behaviours);
            }
            ASSERT_EQ(objects, scene.objectCount()) << "frame " << frame;
            ASSERT_EQ(behaviours, scene.behaviourCount()) << "frame " << frame;
            // Between frames too, and more of it while the scene is nearly empty.
            const int extra = scene.objectCount() < 5 ? 15 : 3;
            for (int i = 0; i < extra; ++i) world.Mutate();
        }
        // Guards against a run that passes because almost nothing happened.
        EXPECT_GT(world.operations, 1000);
        // The world is declared after the scene and so dies first. The scene's destructor still
        // runs callbacks, which must not reach it.
        g_world = nullptr;
    }
    EXPECT_EQ(eng::Object::LiveCount(), liveBefore);  // everything was freed
}

// Each seed runs as its own test, so a failure names the sequence to replay.
INSTANTIATE_TEST_SUITE_P(Seeds, SceneStress, testing::Values(1u, 2u, 3u, 77u, 1234u, 99999u));

}  // namespace
