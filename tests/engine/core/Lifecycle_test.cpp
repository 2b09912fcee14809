/*
 * Pins down when a scene calls its behaviours' lifecycle methods and how creation, activation,
 * re-parenting and destruction change that order. A Probe appends a "name:Call" line to a
 * process-wide journal on each callback, and Take() moves the journal out and empties it, so an
 * expectation covers just the calls since the previous Take(). Frame() runs the start, update,
 * late update and destroy phases in that order. Hooks on a probe let a test change the scene from
 * inside a callback, while the phase is still running. The last tests cover lookups by type, name,
 * path and hierarchy.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "Probe.h"
#include "engine/log/Log.h"

using probe::Frame;
using probe::Probe;
using probe::Take;
using testing::ElementsAre;
using testing::IsEmpty;

namespace {

class LifecycleTest : public testing::Test {
protected:
    // The journal is static and outlives a test. The fixture's scene is torn down after the test
    // body, so its OnDisable and OnDestroy lines would otherwise show up in the next test's first
    // Take().
    void SetUp() override { Take(); }
    eng::Scene scene;
};

TEST_F(LifecycleTest, AwakeAndOnEnableRunAtAddStartBeforeFirstUpdate) {
    auto* go = scene.CreateGameObject("a");
    go->AddComponent<Probe>();
    EXPECT_THAT(Take(), ElementsAre("a:Awake", "a:OnEnable"));
    Frame(scene);
    EXPECT_THAT(Take(), ElementsAre("a:Start", "a:Update", "a:LateUpdate"));
    Frame(scene);
    EXPECT_THAT(Take(), ElementsAre("a:Update", "a:LateUpdate"));
}

TEST_F(LifecycleTest, InactiveObjectDefersAwakeUntilFirstActiveInHierarchy) {
    auto* parent = scene.CreateGameObject("p");
    // The parent goes inactive before the child exists, so the child's own flag stays true while
    // its hierarchy state is false. Awake follows the hierarchy state.
    parent->SetActive(false);
    auto* child = scene.CreateGameObject("c", parent->transform());
    child->AddComponent<Probe>();
    Frame(scene);
    EXPECT_THAT(Take(), IsEmpty());
    EXPECT_TRUE(child->activeSelf());
    EXPECT_FALSE(child->activeInHierarchy());
    parent->SetActive(true);
    EXPECT_THAT(Take(), ElementsAre("c:Awake", "c:OnEnable"));
    Frame(scene);
    EXPECT_THAT(Take(), ElementsAre("c:Start", "c:Update", "c:LateUpdate"));
}

TEST_F(LifecycleTest, DisabledBehaviourIsAwokenButStartsOnlyOnceEnabled) {
    auto* go = scene.CreateGameObject("a");
    // With the object inactive, AddComponent runs no callbacks, which leaves time to disable the
    // probe first. On an active object, Awake and OnEnable would both run inside AddComponent.
    go->SetActive(false);
    auto* p = go->AddComponent<Probe>();
    p->SetEnabled(false);
    go->SetActive(true);
    EXPECT_THAT(Take(), ElementsAre("a:Awake"));
    Frame(scene);
    EXPECT_THAT(Take(), IsEmpty());
    p->SetEnabled(true);
    EXPECT_THAT(Take(), ElementsAre("a:OnEnable"));
    Frame(scene);
    EXPECT_THAT(Take(), ElementsAre("a:Start", "a:Update", "a:LateUpdate"));
}

TEST_F(LifecycleTest, DeactivationDisablesTheSubtreeParentsFirstAndReactivationSkipsAwake) {
    auto* p = scene.CreateGameObject("p");
    auto* c = scene.CreateGameObject("c", p->transform());
    auto* off = scene.CreateGameObject("off", p->transform());
    p->AddComponent<Probe>();
    c->AddComponent<Probe>();
    // This probe is enabled when added and then disabled, and the Take() below drops those lines.
    // It must stay silent through both SetActive calls, since its own enabled flag is false.
    off->AddComponent<Probe>()->SetEnabled(false);
    Frame(scene);
    Take();
    p->SetActive(false);
    EXPECT_THAT(Take(), ElementsAre("p:OnDisable", "c:OnDisable"));
    EXPECT_FALSE(c->activeInHierarchy());
    Frame(scene);
    EXPECT_THAT(Take(), IsEmpty());
    p->SetActive(true);
    EXPECT_THAT(Take(), ElementsAre("p:OnEnable", "c:OnEnable"));
    Frame(scene);
    // The update phase finishes for both objects before the first LateUpdate. Start is absent
    // because it ran in the first frame and reactivation does not repeat it.
    EXPECT_THAT(Take(), ElementsAre("p:Update", "c:Update", "p:LateUpdate", "c:LateUpdate"));
}

TEST_F(LifecycleTest, FlagsOfTheWholeSubtreeAreSetBeforeAnyCallback) {
    auto* p = scene.CreateGameObject("p");
    auto* c = scene.CreateGameObject("c", p->transform());
    bool childSeenInactive = false;
    // The parent's OnDisable runs before the child's, so a scene that flipped flags and called
    // back object by object would still show the child as active here.
    p->AddComponent<Probe>()->onDisable = [&](Probe&) {
        childSeenInactive = !c->activeInHierarchy();
    };
    p->SetActive(false);
    EXPECT_TRUE(childSeenInactive);
}

TEST_F(LifecycleTest, ReparentingUnderAnInactiveParentDisables) {
    auto* hidden = scene.CreateGameObject("hidden");
    hidden->SetActive(false);
    auto* a = scene.CreateGameObject("a");
    a->AddComponent<Probe>();
    Take();
    a->transform()->SetParent(hidden->transform());
    EXPECT_THAT(Take(), ElementsAre("a:OnDisable"));
    // A null parent makes the object a root again, so it no longer inherits the inactive state.
    a->transform()->SetParent(nullptr);
    EXPECT_THAT(Take(), ElementsAre("a:OnEnable"));
}

TEST_F(LifecycleTest, UpdatesRunInCreationOrderNotHierarchyOrder) {
    auto* child = scene.CreateGameObject("first");
    auto* parent = scene.CreateGameObject("second");
    child->transform()->SetParent(parent->transform());
    child->AddComponent<Probe>();
    parent->AddComponent<Probe>();
    auto* third = scene.CreateGameObject("third");
    third->AddComponent<Probe>();
    // By now the hierarchy reads third, second, first, with "first" nested under "second".
    // Creation order is the exact reverse, so the expectation tells the two apart.
    parent->transform()->SetAsLastSibling();
    Frame(scene);
    Take();
    // Calling the single phase keeps LateUpdate lines out of the journal. The full frame before it
    // has already used up the Start calls.
    scene.RunUpdate();
    EXPECT_THAT(Take(), ElementsAre("first:Update", "second:Update", "third:Update"));
}

TEST_F(LifecycleTest, ComponentAddedDuringUpdateIsAwokenAtOnceAndUpdatedFromTheNextFrame) {
    auto* a = scene.CreateGameObject("a");
    auto* b = scene.CreateGameObject("b");
    auto* pa = a->AddComponent<Probe>();
    Frame(scene);
    Take();
    pa->onUpdate = [&](Probe& self) {
        // Clearing the hook makes it act once; otherwise another probe would be added to b on each
        // update. Probe runs a copy of the hook, so replacing it from within is allowed.
        self.onUpdate = nullptr;
        b->AddComponent<Probe>();
    };
    Frame(scene);
    // The new probe is awoken inside AddComponent, between a's Update and LateUpdate. It gets
    // neither of those calls itself this frame because it has not had its Start.
    EXPECT_THAT(Take(), ElementsAre("a:Update", "b:Awake", "b:OnEnable", "a:LateUpdate"));
    Frame(scene);
    EXPECT_THAT(Take(),
                ElementsAre("b:Start", "a:Update", "b:Update", "a:LateUpdate", "b:LateUpdate"));
}

TEST_F(LifecycleTest, ObjectCreatedInStartStartsInTheNextFrame) {
    auto* a = scene.CreateGameObject("a");
    a->AddComponent<Probe>()->onStart = [&](Probe&) {
        scene.CreateGameObject("b")->AddComponent<Probe>();
    };
    Take();
    Frame(scene);
    // The start phase does not pick up behaviours added while it runs, so b waits one frame for
    // Start and gets no Update before it.
    EXPECT_THAT(Take(),
                ElementsAre("a:Start", "b:Awake", "b:OnEnable", "a:Update", "a:LateUpdate"));
    Frame(scene);
    EXPECT_THAT(Take(),
                ElementsAre("b:Start", "a:Update", "b:Update", "a:LateUpdate", "b:LateUpdate"));
}

TEST_F(LifecycleTest, DestroyDuringUpdateIsDeferredToTheEndOfTheFrame) {
    auto* a = scene.CreateGameObject("a");
    auto* b = scene.CreateGameObject("b");
    auto* c = scene.CreateGameObject("c", b->transform());
    auto* pa = a->AddComponent<Probe>();
    b->AddComponent<Probe>();
    c->AddComponent<Probe>();
    Frame(scene);
    Take();
    // A Ref turns false once its object is gone, so it can be tested after destruction, when the
    // raw pointers b and c dangle.
    eng::Ref<eng::GameObject> refB(b);
    eng::Ref<eng::GameObject> refC(c);
    pa->onUpdate = [&](Probe& self) {
        self.onUpdate = nullptr;
        scene.Destroy(b);
        EXPECT_TRUE(refB);
        EXPECT_EQ(scene.FindObjectOfType<Probe>(), &self);
    };
    Frame(scene);
    // Destroy() only queues b, so b and its child still get this frame's Update and LateUpdate.
    // The destroy phase then disables the whole subtree before the first OnDestroy, parents first
    // in both rounds.
    EXPECT_THAT(Take(), ElementsAre("a:Update", "b:Update", "c:Update", "a:LateUpdate",
                                    "b:LateUpdate", "c:LateUpdate", "b:OnDisable", "c:OnDisable",
                                    "b:OnDestroy", "c:OnDestroy"));
    EXPECT_FALSE(refB);
    EXPECT_FALSE(refC);
    EXPECT_EQ(scene.objectCount(), 1);
    // Transforms are not counted as behaviours: a still has its transform, yet the count is 1.
    EXPECT_EQ(scene.behaviourCount(), 1);
}

TEST_F(LifecycleTest, DestroyImmediateDuringUpdateSkipsTheDestroyedBehaviour) {
    auto* a = scene.CreateGameObject("a");
    auto* b = scene.CreateGameObject("b");
    auto* pa = a->AddComponent<Probe>();
    b->AddComponent<Probe>();
    scene.CreateGameObject("c")->AddComponent<Probe>();
    Frame(scene);
    Take();
    pa->onUpdate = [&](Probe& self) {
        self.onUpdate = nullptr;
        // This removes b while the update pass is between a and c. The pass must neither call the
        // dead behaviour nor lose its place and miss c.
        scene.DestroyImmediate(b);
    };
    scene.RunUpdate();
    EXPECT_THAT(Take(), ElementsAre("a:Update", "b:OnDisable", "b:OnDestroy", "c:Update"));
    Frame(scene);
    EXPECT_THAT(Take(), ElementsAre("a:Update", "c:Update", "a:LateUpdate", "c:LateUpdate"));
}

TEST_F(LifecycleTest, DestroyImmediateInsideDestructionCallbacksIsDeferredAndLogged) {
    eng::LogCapture log;
    auto* a = scene.CreateGameObject("a");
    auto* other = scene.CreateGameObject("other");
    other->AddComponent<Probe>();
    // The hook fires while a is already being destroyed. The nested request is turned into a
    // queued one with a warning, so other survives until RunDestroy().
    a->AddComponent<Probe>()->onDisable = [&](Probe&) { scene.DestroyImmediate(other); };
    Take();
    scene.DestroyImmediate(a);
    EXPECT_THAT(Take(), ElementsAre("a:OnDisable", "a:OnDestroy"));
    EXPECT_EQ(log.Count(eng::LogLevel::Warning, "DestroyImmediate"), 1);
    scene.RunDestroy();
    EXPECT_THAT(Take(), ElementsAre("other:OnDisable", "other:OnDestroy"));
}

TEST_F(LifecycleTest, NeverActivatedObjectIsDestroyedWithoutCallbacks) {
    auto* go = scene.CreateGameObject("a");
    // Deactivating before AddComponent means Awake never runs, and a behaviour that was never
    // awoken gets no OnDisable or OnDestroy either.
    go->SetActive(false);
    go->AddComponent<Probe>();
    scene.Destroy(go);
    scene.Destroy(go);  // a repeat is ignored
    scene.RunDestroy();
    EXPECT_THAT(Take(), IsEmpty());
    EXPECT_EQ(scene.objectCount(), 0);
}

TEST_F(LifecycleTest, DestroyingAComponentLeavesItsObject) {
    auto* go = scene.CreateGameObject("a");
    auto* p = go->AddComponent<Probe>();
    eng::Ref<Probe> ref(p);
    Take();
    scene.Destroy(p);
    // A queued component stays attached and can still be found until the destroy phase runs.
    EXPECT_EQ(go->GetComponent<Probe>(), p);
    scene.RunDestroy();
    EXPECT_THAT(Take(), ElementsAre("a:OnDisable", "a:OnDestroy"));
    EXPECT_FALSE(ref);
    EXPECT_EQ(go->GetComponent<Probe>(), nullptr);
    // The one component left is the transform.
    EXPECT_EQ(go->componentCount(), 1);
}

TEST_F(LifecycleTest, TheTransformCannotBeDestroyedAlone) {
    eng::LogCapture log;
    auto* go = scene.CreateGameObject("a");
    scene.Destroy(go->transform());
    scene.DestroyImmediate(go->transform());
    scene.RunDestroy();
    EXPECT_NE(go->transform(), nullptr);
    // One error for the deferred request and one for the immediate one; both are refused.
    EXPECT_EQ(log.Count(eng::LogLevel::Error, "transform"), 2);
}

TEST_F(LifecycleTest, OnDestroyMayDestroyMoreInTheSamePass) {
    auto* a = scene.CreateGameObject("a");
    auto* b = scene.CreateGameObject("b");
    b->AddComponent<Probe>();
    // Queues b while RunDestroy() is working through the queue. The pass must go on until the
    // queue is empty, not stop at the entries it started with.
    a->AddComponent<Probe>()->onDestroy = [&](Probe&) { scene.Destroy(b); };
    Take();
    scene.Destroy(a);
    scene.RunDestroy();
    EXPECT_THAT(Take(), ElementsAre("a:OnDisable", "a:OnDestroy", "b:OnDisable", "b:OnDestroy"));
    EXPECT_EQ(scene.objectCount(), 0);
}

TEST_F(LifecycleTest, HierarchyChangesOfAnObjectBeingDestroyedAreRefused) {
    eng::LogCapture log;
    auto* a = scene.CreateGameObject("a");
    auto* child = scene.CreateGameObject("child", a->transform());
    auto* keeper = scene.CreateGameObject("keeper");
    // The child is going down together with a. Moving it to keeper would let it escape half
    // destroyed, so SetParent is refused and AddComponent returns null, with one error each.
    a->AddComponent<Probe>()->onDestroy = [&](Probe&) {
        child->transform()->SetParent(keeper->transform());
        EXPECT_EQ(child->AddComponent<Probe>(), nullptr);
    };
    scene.DestroyImmediate(a);
    EXPECT_EQ(keeper->transform()->childCount(), 0);
    EXPECT_EQ(scene.objectCount(), 1);
    EXPECT_EQ(log.Count(eng::LogLevel::Error, "being destroyed"), 2);
}

TEST_F(LifecycleTest, FocusAndQuitReachOnlyEnabledBehavioursOnActiveObjects) {
    scene.CreateGameObject("on")->AddComponent<Probe>();
    scene.CreateGameObject("off")->AddComponent<Probe>()->SetEnabled(false);
    auto* hidden = scene.CreateGameObject("hidden");
    hidden->AddComponent<Probe>();
    hidden->SetActive(false);
    Take();
    scene.SendApplicationFocus(false);
    scene.SendApplicationFocus(true);
    scene.SendApplicationQuit();
    EXPECT_THAT(Take(), ElementsAre("on:Focus(false)", "on:Focus(true)", "on:Quit"));
}

TEST_F(LifecycleTest, SceneTeardownDestroysEverythingWithCallbacks) {
    {
        // The inner scope runs the scene's destructor before the final Take(). The probe sits on a
        // child, so teardown has to reach below the roots.
        eng::Scene s;
        auto* a = s.CreateGameObject("a");
        s.CreateGameObject("b", a->transform())->AddComponent<Probe>();
        Take();
    }
    EXPECT_THAT(Take(), ElementsAre("b:OnDisable", "b:OnDestroy"));
}

TEST_F(LifecycleTest, DormantSceneRunsNoCallbacks) {
    // Passing false makes a scene that only stores objects: adding, toggling and running a frame
    // wake nothing, and Destroy() takes effect without a RunDestroy().
    eng::Scene store(false);
    auto* go = store.CreateGameObject("t");
    go->AddComponent<Probe>();
    go->SetActive(false);
    go->SetActive(true);
    Frame(store);
    store.Destroy(go);  // immediate in a store
    EXPECT_EQ(store.objectCount(), 0);
    EXPECT_THAT(Take(), IsEmpty());
}

// --- FindObjectOfType ---

class Special : public Probe {
    // Adds no behaviour of its own; it gives the lookups a type that must match both as Special
    // and as Probe.
    ENG_OBJECT(Special, Probe)
};

TEST_F(LifecycleTest, FindObjectOfTypeSeesActiveObjectsAndDerivedTypes) {
    EXPECT_EQ(scene.FindObjectOfType<Probe>(), nullptr);
    auto* hidden = scene.CreateGameObject("hidden");
    hidden->AddComponent<Special>();
    hidden->SetActive(false);
    EXPECT_EQ(scene.FindObjectOfType<Special>(), nullptr);
    auto* s = scene.CreateGameObject("s")->AddComponent<Special>();
    EXPECT_EQ(scene.FindObjectOfType<Probe>(), s);
    EXPECT_EQ(scene.FindObjectOfType<Special>(), s);
    auto* disabledButActive = scene.CreateGameObject("d")->AddComponent<Probe>();
    disabledButActive->SetEnabled(false);
    // The object is only queued here, yet the searches below already pass over it. The disabled
    // probe is found, because the search looks at the object's active state and not at the enabled
    // flag.
    scene.Destroy(s->gameObject());
    EXPECT_EQ(scene.FindObjectOfType<Probe>(), disabledButActive);
    EXPECT_EQ(scene.FindObjectOfType<eng::Transform>()->gameObject()->activeInHierarchy(), true);
    std::vector<Probe*> all;
    scene.FindObjectsOfType(all);
    EXPECT_THAT(all, ElementsAre(disabledButActive));
}

TEST_F(LifecycleTest, SceneFindByNameAndPathSkipsInactive) {
    auto* ui = scene.CreateGameObject("UI");
    auto* root = scene.CreateGameObject("Root", ui->transform());
    auto* btn = scene.CreateGameObject("btnBoost", root->transform());
    // A bare name matches at any depth, while a name with slashes is followed from a root. A
    // leading slash is optional.
    EXPECT_EQ(scene.Find("btnBoost"), btn);
    EXPECT_EQ(scene.Find("UI/Root/btnBoost"), btn);
    EXPECT_EQ(scene.Find("/UI/Root"), root);
    EXPECT_EQ(scene.Find("Root/btnBoost"), nullptr);  // paths start at a root
    root->SetActive(false);
    EXPECT_EQ(scene.Find("btnBoost"), nullptr);
    EXPECT_EQ(scene.Find("UI/Root/btnBoost"), nullptr);
}

TEST_F(LifecycleTest, GetComponentFamily) {
    auto* a = scene.CreateGameObject("a");
    auto* b = scene.CreateGameObject("b", a->transform());
    auto* c = scene.CreateGameObject("c", b->transform());
    auto* pc = c->AddComponent<Special>();
    auto* pb = b->AddComponent<Probe>();
    EXPECT_EQ(a->GetComponent<Probe>(), nullptr);
    EXPECT_EQ(a->GetComponent<eng::Transform>(), a->transform());
    // The search follows the hierarchy, not the order of adding: pc was added first, but pb is
    // nearer to a.
    EXPECT_EQ(a->GetComponentInChildren<Probe>(), pb);
    EXPECT_EQ(a->GetComponentInChildren<Special>(), pc);
    // The search upwards begins at the object itself, so c's own Special is found before b's
    // Probe.
    EXPECT_EQ(c->GetComponentInParent<Probe>(), pc);
    EXPECT_EQ(pc->GetComponentInParent<Special>(), pc);
    // This also makes c inactive in the hierarchy, so the default search finds nothing below a.
    // Passing true includes inactive objects.
    b->SetActive(false);
    EXPECT_EQ(a->GetComponentInChildren<Probe>(), nullptr);
    EXPECT_EQ(a->GetComponentInChildren<Probe>(true), pb);
    std::vector<Probe*> found;
    a->GetComponentsInChildren(found, true);
    EXPECT_THAT(found, ElementsAre(pb, pc));
    std::vector<eng::Component*> all;
    c->GetComponents(all);
    EXPECT_THAT(all, ElementsAre(c->transform(), pc));
}

}  // namespace
