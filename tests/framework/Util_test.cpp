/*
 * Covers three helpers for game objects: switching an object on or off, getting a component or
 * adding it when absent, and finding a component on a child by path. A null object is accepted by
 * all three, which then do nothing or return null. Two small behaviours serve as probes, one
 * counting its enable and disable calls and one that is merely looked up by type.
 */
#include "framework/Util.h"

#include "engine/core/Scene.h"

#include <gtest/gtest.h>

namespace {

class EnableCounter : public eng::Behaviour {
    ENG_OBJECT(EnableCounter, eng::Behaviour)
public:
    int enables = 0;
    int disables = 0;

protected:
    void OnEnable() override { ++enables; }
    void OnDisable() override { ++disables; }
};

class Marker : public eng::Behaviour {
    ENG_OBJECT(Marker, eng::Behaviour)
};

TEST(Util, SetExpandActiveChangesVisibilityOnlyWhenItDiffers) {
    eng::Scene scene;
    eng::GameObject* go = scene.CreateGameObject("go");
    auto* c = go->AddComponent<EnableCounter>();
    // Adding the component to an active object has already enabled it once, so later counts start
    // from 1.
    ASSERT_EQ(c->enables, 1);
    Util::SetExpandActive(go, true);
    EXPECT_EQ(c->enables, 1);
    Util::SetExpandActive(go, false);
    // The repeated call finds the object already inactive, so the disable count stays at 1.
    Util::SetExpandActive(go, false);
    EXPECT_EQ(c->disables, 1);
    EXPECT_FALSE(go->activeSelf());
    Util::SetExpandActive(go, true);
    EXPECT_EQ(c->enables, 2);
    Util::SetExpandActive(nullptr, true);  // null does nothing
}

TEST(Util, AddMissingComponentAddsOnlyWhenAbsent) {
    eng::Scene scene;
    eng::GameObject* go = scene.CreateGameObject("go");
    Marker* first = Util::AddMissingComponent<Marker>(go);
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(Util::AddMissingComponent<Marker>(go), first);
    // The cast selects the overload that takes a component and works on the object that component
    // belongs to.
    EXPECT_EQ(Util::AddMissingComponent<Marker>(static_cast<eng::Component*>(first)), first);
    EXPECT_EQ(go->componentCount(), 2);  // transform + one marker
    EXPECT_EQ(Util::AddMissingComponent<Marker>(static_cast<eng::GameObject*>(nullptr)), nullptr);
}

TEST(Util, GetChildControlFollowsTheChildPathAndIsNullWhenAnythingIsMissing) {
    eng::Scene scene;
    eng::GameObject* root = scene.CreateGameObject("Root");
    eng::GameObject* bottom = scene.CreateGameObject("Bottom", root->transform());
    eng::GameObject* btn = scene.CreateGameObject("btnBoost", bottom->transform());
    Marker* m = btn->AddComponent<Marker>();
    // The path starts below the root, so the root's own name is not part of it.
    EXPECT_EQ(Util::GetChildControl<Marker>(root, "Bottom/btnBoost"), m);
    // The child exists, but a lookup never adds the component it fails to find.
    EXPECT_EQ(Util::GetChildControl<Marker>(root, "Bottom"), nullptr);          // no component
    EXPECT_EQ(Util::GetChildControl<Marker>(root, "Bottom/missing"), nullptr);  // no child
    EXPECT_EQ(Util::GetChildControl<Marker>(static_cast<eng::GameObject*>(nullptr), "x"), nullptr);
}

}  // namespace
