// The scene's registry of components of one type (Scene::TrackedComponents), which the scene's
// draw source walks instead of scanning every object: after every way a component or its
// object can come, go, hide or move, the registry's live entries are exactly what a scan of
// the scene finds (FindObjectsOfType), and the draw source draws exactly those renderers.
#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "engine/camera/Camera.h"
#include "engine/camera/Screen.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/core/Transform.h"
#include "engine/log/Log.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/NullRenderer.h"
#include "engine/render/SceneDrawSource.h"
#include "engine/res/Resources.h"
#include "framework/ObjectPool.h"

namespace {

using eng::GameObject;
using eng::MeshRenderer;
using eng::Scene;

// A second tracked type beside MeshRenderer, so lists of two types are kept apart.
class Marker : public eng::Component {
    ENG_OBJECT(Marker, eng::Component)
};

class TrackedComponents : public ::testing::Test {
protected:
    void SetUp() override { Scene::SetInstance(&scene); }
    void TearDown() override { Scene::SetInstance(nullptr); }

    // The registry's entries whose object is active and not being destroyed, sorted.
    std::vector<MeshRenderer*> Live() {
        std::vector<MeshRenderer*> out;
        for (eng::Component* c : scene.TrackedComponents<MeshRenderer>()) {
            const GameObject* go = c->gameObject();
            if (go->activeInHierarchy() && !go->isDestroying())
                out.push_back(static_cast<MeshRenderer*>(c));
        }
        std::sort(out.begin(), out.end());
        return out;
    }
    // What a scan of every object finds, sorted.
    std::vector<MeshRenderer*> Scanned() {
        std::vector<MeshRenderer*> out;
        scene.FindObjectsOfType(out);
        std::sort(out.begin(), out.end());
        return out;
    }
    // The whole registry, active or not, is every renderer on an object of this scene: none
    // missing, none twice, none left behind by a destroyed component or object.
    void ExpectEveryRendererOnce() {
        const auto& list = scene.TrackedComponents<MeshRenderer>();
        std::vector<MeshRenderer*> registered;
        for (eng::Component* c : list) registered.push_back(static_cast<MeshRenderer*>(c));
        std::sort(registered.begin(), registered.end());
        std::vector<MeshRenderer*> present;
        for (int i = 0; i < scene.rootCount(); ++i) {
            std::vector<MeshRenderer*> found;
            scene.GetRoot(i)->GetComponentsInChildren(found, true);
            present.insert(present.end(), found.begin(), found.end());
        }
        std::sort(present.begin(), present.end());
        EXPECT_EQ(registered, present);
    }
    GameObject* Renderable(const char* name, eng::Transform* parent = nullptr) {
        GameObject* go = scene.CreateGameObject(name, parent);
        go->AddComponent<MeshRenderer>();
        return go;
    }

    Scene scene;
};

TEST_F(TrackedComponents, FirstCallFindsWhatIsThereAndLaterAddsJoinInOrder) {
    GameObject* a = Renderable("a");
    GameObject* hidden = Renderable("hidden");
    hidden->SetActive(false);
    const auto& list = scene.TrackedComponents<MeshRenderer>();
    // Inactive objects are in the registry too: showing them again needs no scan.
    EXPECT_EQ(list.size(), 2u);
    GameObject* b = Renderable("b");
    GameObject* c = Renderable("c", b->transform());
    ASSERT_EQ(list.size(), 4u);
    EXPECT_EQ(list[2], b->GetComponent<MeshRenderer>());
    EXPECT_EQ(list[3], c->GetComponent<MeshRenderer>());
    EXPECT_EQ(Live(), Scanned());
    ExpectEveryRendererOnce();
    a->SetActive(false);
    EXPECT_EQ(list.size(), 4u);
    EXPECT_EQ(Live(), Scanned());
}

TEST_F(TrackedComponents, EachTypeKeepsItsOwnListAndSubtypesCount) {
    GameObject* go = Renderable("both");
    go->AddComponent<Marker>();
    Renderable("renderer only");
    EXPECT_EQ(scene.TrackedComponents<Marker>().size(), 1u);
    EXPECT_EQ(scene.TrackedComponents<MeshRenderer>().size(), 2u);
    // Every component is a Component: tracking the base type lists them all but transforms.
    EXPECT_EQ(scene.TrackedComponents<eng::Component>().size(), 3u);
    scene.CreateGameObject("plain")->AddComponent<Marker>();
    EXPECT_EQ(scene.TrackedComponents<Marker>().size(), 2u);
    EXPECT_EQ(scene.TrackedComponents<MeshRenderer>().size(), 2u);
    EXPECT_EQ(scene.TrackedComponents<eng::Component>().size(), 4u);
}

TEST_F(TrackedComponents, TransformsAreRefusedWithALogLine) {
    eng::LogCapture log;
    scene.CreateGameObject("a");
    EXPECT_TRUE(scene.TrackedComponents<eng::Transform>().empty());
    EXPECT_EQ(log.ErrorCount(), 1);
}

// One step of a scripted life of objects, after which the registry must match a scan.
struct Step {
    const char* what;
    void (*run)(Scene& scene, std::vector<GameObject*>& objects);
};

TEST_F(TrackedComponents, StaysRightAcrossEveryWayObjectsComeGoHideAndMove) {
    std::vector<GameObject*> o;
    o.push_back(Renderable("root"));                           // 0
    o.push_back(Renderable("child", o[0]->transform()));       // 1
    o.push_back(Renderable("grandchild", o[1]->transform()));  // 2
    o.push_back(Renderable("other"));                          // 3
    o.push_back(scene.CreateGameObject("holder"));             // 4, no renderer
    scene.TrackedComponents<MeshRenderer>();                   // tracking starts here

    const Step steps[] = {
        {"a component added to an existing object",
         [](Scene&, std::vector<GameObject*>& o) { o[4]->AddComponent<MeshRenderer>(); }},
        {"a second renderer on one object",
         [](Scene&, std::vector<GameObject*>& o) { o[3]->AddComponent<MeshRenderer>(); }},
        {"a parent deactivated",
         [](Scene&, std::vector<GameObject*>& o) { o[0]->SetActive(false); }},
        {"a parent activated again",
         [](Scene&, std::vector<GameObject*>& o) { o[0]->SetActive(true); }},
        {"a subtree moved under another parent",
         [](Scene&, std::vector<GameObject*>& o) {
             o[1]->transform()->SetParent(o[3]->transform());
         }},
        {"the new parent deactivated",
         [](Scene&, std::vector<GameObject*>& o) { o[3]->SetActive(false); }},
        {"moved out from under the inactive parent",
         [](Scene&, std::vector<GameObject*>& o) { o[1]->transform()->SetParent(nullptr); }},
        {"a renderer component destroyed (deferred)",
         [](Scene& s, std::vector<GameObject*>& o) {
             s.Destroy(o[4]->GetComponent<MeshRenderer>());
         }},
        {"the end of the frame", [](Scene& s, std::vector<GameObject*>&) { s.RunDestroy(); }},
        {"a subtree destroyed (deferred)",
         [](Scene& s, std::vector<GameObject*>& o) { s.Destroy(o[1]); }},
        {"the end of the frame again",
         [](Scene& s, std::vector<GameObject*>& o) {
             s.RunDestroy();
             o[1] = o[2] = nullptr;
         }},
        {"a clone of a hierarchy",
         [](Scene& s, std::vector<GameObject*>& o) { o.push_back(s.Instantiate(o[0])); }},
        {"an object destroyed at once",
         [](Scene& s, std::vector<GameObject*>& o) {
             s.DestroyImmediate(o[0]);
             o[0] = nullptr;
         }},
        {"a renderer component destroyed at once",
         [](Scene& s, std::vector<GameObject*>&
                          o) { s.DestroyImmediate(o.back()->GetComponent<MeshRenderer>()); }},
        {"the inactive parent shown again",
         [](Scene&, std::vector<GameObject*>& o) { o[3]->SetActive(true); }},
    };
    for (const Step& step : steps) {
        step.run(scene, o);
        SCOPED_TRACE(step.what);
        EXPECT_EQ(Live(), Scanned());
        ExpectEveryRendererOnce();
    }
}

TEST_F(TrackedComponents, AScenesDestructionEmptiesItsListsWithoutTouchingFreedEntries) {
    auto other = std::make_unique<Scene>();
    GameObject* a = other->CreateGameObject("a");
    a->AddComponent<MeshRenderer>();
    other->CreateGameObject("b", a->transform())->AddComponent<MeshRenderer>();
    EXPECT_EQ(other->TrackedComponents<MeshRenderer>().size(), 2u);
    other.reset();  // the sanitizer build reports a freed entry read on the way
}

// The pool takes and gives back whole clones: hidden under the pool root while idle, shown
// under their user's parent while taken. Their renderers never leave the registry, and the
// draw source draws them only while they are taken.
class PooledRenderers : public TrackedComponents {
protected:
    void SetUp() override {
        TrackedComponents::SetUp();
        eng::Resources::SetContentRoot(GG_TEST_DATA_DIR);
        eng::SceneDrawSource::RegisterComponents();
        eng::Screen::SetSize(100, 100);
        ObjectPool::Instance().Init();
        GameObject* cam = scene.CreateGameObject("cam");
        cam->transform()->SetPosition({0, 0, -10});
        cam->AddComponent<eng::Camera>();
        source.SetScene(&scene);
    }
    void TearDown() override {
        eng::Screen::SetSize(savedWidth, savedHeight);
        eng::Resources::SetContentRoot(GG_CONTENT_DIR);
        TrackedComponents::TearDown();
    }
    // Mesh draws plus culled meshes of one frame: every renderer the walker drew or tested.
    int Walked() {
        renderer.BeginFrame({100, 100});
        source.Submit(renderer, {100, 100});
        renderer.EndFrame();
        return source.lastDrawn() + source.lastCulled();
    }

    eng::NullRenderer renderer;
    eng::SceneDrawSource source{renderer};
    const int savedWidth = eng::Screen::width(), savedHeight = eng::Screen::height();
};

TEST_F(PooledRenderers, RecycledClonesStayRegisteredButAreDrawnOnlyWhileTaken) {
    GameObject* table = scene.CreateGameObject("table");
    ObjectPool& pool = ObjectPool::Instance();
    GameObject* first = pool.Get("Crate", table->transform());
    GameObject* second = pool.Get("Crate", table->transform());
    ASSERT_NE(first, nullptr);
    ASSERT_NE(second, nullptr);
    EXPECT_EQ(Walked(), 4);  // two crates of two renderers each
    EXPECT_EQ(Live(), Scanned());

    pool.Recycle(first, true);
    EXPECT_EQ(Walked(), 2);
    EXPECT_EQ(Live(), Scanned());
    pool.Recycle(second, false);  // hidden where it is
    EXPECT_EQ(Walked(), 0);
    EXPECT_EQ(Live(), Scanned());
    const size_t registered = scene.TrackedComponents<MeshRenderer>().size();

    // Taking them again reuses the clones: the registry neither grows nor loses them.
    GameObject* again = pool.Get("Crate", table->transform());
    EXPECT_TRUE(again == first || again == second);
    EXPECT_EQ(Walked(), 2);
    EXPECT_EQ(scene.TrackedComponents<MeshRenderer>().size(), registered);
    EXPECT_EQ(Live(), Scanned());
}

}  // namespace
