/*
 * Exercises a component singleton that is looked up in the active scene. Instance() returns the
 * component already there or creates an object named after the type, and a second component
 * removes itself together with its object unless its type overrides Awake. The fixture makes a
 * fresh scene active for each of its tests, so no instance carries over. Destroyed objects are
 * checked only after RunDestroy, the step that takes them away.
 */
#include "framework/SingletonMonoBehavior.h"

#include "engine/core/Scene.h"
#include "engine/log/Log.h"

#include <gtest/gtest.h>

namespace {

class ProbeKeeper : public SingletonMonoBehavior<ProbeKeeper> {
    ENG_OBJECT(ProbeKeeper, SingletonMonoBehavior<ProbeKeeper>)
public:
    // Tells an instance from its replacement, which starts again at 0.
    int value = 0;
};

// Like the start-up behaviour: its own creation step, no duplicate check.
class ProbeNoCheck : public SingletonMonoBehavior<ProbeNoCheck> {
    ENG_OBJECT(ProbeNoCheck, SingletonMonoBehavior<ProbeNoCheck>)
protected:
    // The empty override replaces the base step that does the duplicate check, so two of these can
    // live in one scene.
    void Awake() override {}
};

struct SceneFixture : ::testing::Test {
    eng::Scene scene;
    SceneFixture() { eng::Scene::SetInstance(&scene); }
    // The active pointer is cleared in the destructor body, which runs before the scene member is
    // destroyed, so it never outlives the scene.
    ~SceneFixture() override { eng::Scene::SetInstance(nullptr); }
};

using SingletonMonoBehaviorTest = SceneFixture;

TEST_F(SingletonMonoBehaviorTest, InstanceOfAMissingTypeCreatesAnObjectNamedAfterIt) {
    // Asked first, because Instance() would create the object.
    EXPECT_FALSE(ProbeKeeper::HasInstance());
    ProbeKeeper* k = ProbeKeeper::Instance();
    ASSERT_NE(k, nullptr);
    EXPECT_EQ(k->gameObject()->name(), "ProbeKeeper");
    EXPECT_EQ(scene.Find("ProbeKeeper"), k->gameObject());
    EXPECT_EQ(ProbeKeeper::Instance(), k);
    // Still one object: the repeated Instance() call found the first and created nothing.
    EXPECT_EQ(scene.objectCount(), 1);
}

TEST_F(SingletonMonoBehaviorTest, InstanceFindsOneAlreadyInTheScene) {
    eng::GameObject* holder = scene.CreateGameObject("Holder");
    ProbeKeeper* placed = holder->AddComponent<ProbeKeeper>();
    EXPECT_EQ(ProbeKeeper::Instance(), placed);
    EXPECT_EQ(scene.objectCount(), 1);
}

TEST_F(SingletonMonoBehaviorTest, SecondInstanceLogsAndDestroysItselfWithItsObject) {
    ProbeKeeper* first = ProbeKeeper::Instance();
    eng::LogCapture cap;
    eng::GameObject* other = scene.CreateGameObject("Other");
    other->AddComponent<ProbeKeeper>();
    EXPECT_EQ(cap.Count(eng::LogLevel::Warning, "has instance destory ProbeKeeper"), 1);
    // Taken while the object still exists; a Ref tests false once its object is gone, so the check
    // never reads through the stale pointer.
    eng::Ref<eng::GameObject> otherRef(other);
    scene.RunDestroy();
    EXPECT_FALSE(otherRef);
    EXPECT_EQ(ProbeKeeper::Instance(), first);
}

TEST_F(SingletonMonoBehaviorTest, InstanceWhoseObjectWasDestroyedIsReplaced) {
    ProbeKeeper* first = ProbeKeeper::Instance();
    first->value = 5;
    scene.Destroy(first->gameObject());
    scene.RunDestroy();
    EXPECT_FALSE(ProbeKeeper::HasInstance());
    ProbeKeeper* second = ProbeKeeper::Instance();
    ASSERT_NE(second, nullptr);
    // 0 rather than 5 proves that this is a new component and not the old one handed out again.
    EXPECT_EQ(second->value, 0);
    EXPECT_EQ(second->gameObject()->name(), "ProbeKeeper");
}

TEST_F(SingletonMonoBehaviorTest, OwnCreationStepSkipsTheDuplicateCheck) {
    eng::LogCapture cap;
    ProbeNoCheck* first = ProbeNoCheck::Instance();
    scene.CreateGameObject("Second")->AddComponent<ProbeNoCheck>();
    scene.RunDestroy();
    EXPECT_EQ(cap.Count("has instance destory"), 0);
    // One object was created by Instance() and one is named "Second"; neither was removed.
    EXPECT_EQ(scene.objectCount(), 2);
    EXPECT_EQ(ProbeNoCheck::Instance(), first);
}

TEST(SingletonMonoBehaviorNoScene, InstanceWithoutAnActiveSceneLogsAndIsNull) {
    eng::Scene::SetInstance(nullptr);
    eng::LogCapture cap;
    EXPECT_EQ(ProbeKeeper::Instance(), nullptr);
    EXPECT_EQ(cap.ErrorCount(), 1);
}

}  // namespace
