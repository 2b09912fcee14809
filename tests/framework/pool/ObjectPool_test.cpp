/*
 * Checks the life of pooled clones: Get hands out an idle clone or creates one from a template,
 * and Recycle hides it and queues it for the next Get. Idle clones are filed under their object
 * name, such as "box(Clone)", so the name links the two calls. The tests also cover parents and
 * positions on reuse, clones that are renamed or destroyed, and Get calls made inside another Get.
 * PlayFx joins Get and Recycle through a timer in TimeDelayCtrl.
 */
#include "framework/ObjectPool.h"

#include "engine/core/Behaviour.h"
#include "engine/core/ComponentRegistry.h"
#include "engine/log/Log.h"
#include "framework/TimeDelayCtrl.h"
#include "tests/framework/pool/PoolFixture.h"

namespace {

using Pool = PoolFixture;

// A behaviour whose creation step takes a "box" from the pool at once, as a station does
// when it builds its crate while being cloned.
class PoolTakingBehaviour : public eng::Behaviour {
    ENG_OBJECT(PoolTakingBehaviour, eng::Behaviour)
public:
    // Static because the pool creates the behaviour while cloning, so a test has no instance to
    // set up beforehand. While it is null, Awake takes nothing.
    static inline ObjectPool* source = nullptr;
    eng::GameObject* taken = nullptr;

protected:
    // Runs while the outer Get is still building its clone, which makes this a nested Get on the
    // same pool.
    void Awake() override {
        if (source) taken = source->Get("box");
    }
};

TEST_F(Pool, InitCreatesThePoolRootObject) {
    ASSERT_NE(pool.PoolTrans(), nullptr);
    EXPECT_EQ(pool.PoolTrans()->gameObject()->name(), "Pool");
    EXPECT_EQ(scene.Find("Pool"), pool.PoolTrans()->gameObject());
}

TEST_F(Pool, GettingTwiceWithoutRecyclingCreatesTwoClonesWithTheCloneName) {
    eng::GameObject* a = pool.Get("Particle", "FxEarn");
    eng::GameObject* b = pool.Get("Particle", "FxEarn");
    ASSERT_NE(a, nullptr);
    ASSERT_NE(b, nullptr);
    EXPECT_NE(a, b);
    EXPECT_EQ(a->name(), "FxEarn(Clone)");
    EXPECT_EQ(b->name(), "FxEarn(Clone)");
    EXPECT_EQ(a->transform()->parent(), pool.PoolTrans());
    EXPECT_TRUE(a->activeSelf());
    EXPECT_NE(a->transform()->Find("spark"), nullptr);  // the whole hierarchy is cloned
}

// Idle clones leave in the order they came in, so a is returned before b. The third Get finds the
// queue empty and has to create a clone.
TEST_F(Pool, ReuseTakesTheCloneRecycledFirst) {
    eng::GameObject* a = pool.Get("Particle", "FxEarn");
    eng::GameObject* b = pool.Get("Particle", "FxEarn");
    pool.Recycle(a);
    pool.Recycle(b);
    EXPECT_EQ(pool.IdleCount("FxEarn(Clone)"), 2);
    EXPECT_EQ(pool.Get("Particle", "FxEarn"), a);
    EXPECT_EQ(pool.Get("Particle", "FxEarn"), b);
    eng::GameObject* c = pool.Get("Particle", "FxEarn");
    EXPECT_NE(c, a);
    EXPECT_NE(c, b);
}

TEST_F(Pool, FirstInFirstOutHoldsAcrossManyRecycles) {
    // More clones than the idle ring starts with, recycled in a scrambled order.
    std::vector<eng::GameObject*> objs;
    for (int i = 0; i < 9; ++i) objs.push_back(pool.Get("box"));
    const int order[] = {4, 0, 8, 2, 6, 1, 7, 3, 5};
    for (int i : order) pool.Recycle(objs[static_cast<size_t>(i)]);
    // The first recycled was objs[4], so the first Get must return it, then objs[0], objs[8] and
    // so on.
    for (int i : order) EXPECT_EQ(pool.Get("box"), objs[static_cast<size_t>(i)]) << i;
    EXPECT_EQ(pool.IdleCount("box(Clone)"), 0);
}

// A new clone keeps its template values as local ones: local x of 1 under a parent at x 10 gives
// world x of 11.
TEST_F(Pool, NewCloneTakesTheTemplatesLocalValuesUnderItsParent) {
    eng::Transform* parent = NewParent("Parent", {10, 0, 0});
    eng::GameObject* a = pool.Get("Particle", "FxEarn", parent);
    ASSERT_NE(a, nullptr);
    EXPECT_EQ(a->transform()->parent(), parent);
    ExpectNear(a->transform()->localPosition(), {1, 2, 3}, "local position");
    ExpectNear(a->transform()->localScale(), {2, 2, 2}, "local scale");
    ExpectNear(a->transform()->localEulerAngles(), {0, 90, 0}, "local rotation");
    ExpectNear(a->transform()->position(), {11, 2, 3}, "world position");
}

// Unlike a new clone, a reused one is moved without changing its world position. It stood at x 5 +
// 1 = 6, and under the second parent it stays at (6, 2, 3), so its local z becomes 3 - 10 = -7.
TEST_F(Pool, ReusedCloneKeepsItsWorldPositionWhenTakenUnderAnotherParent) {
    eng::Transform* first = NewParent("First", {5, 0, 0});
    eng::Transform* second = NewParent("Second", {0, 0, 10});
    eng::GameObject* a = pool.Get("Particle", "FxEarn", first);
    pool.Recycle(a);
    EXPECT_EQ(pool.Get("Particle", "FxEarn", second), a);
    EXPECT_EQ(a->transform()->parent(), second);
    ExpectNear(a->transform()->position(), {6, 2, 3}, "world position kept");
}

// The fourth argument zeroes the local position and rotation after the move. Without it the clone
// would stay at (6, 2, 3) in the world.
TEST_F(Pool, ResetPosPutsAReusedCloneAtItsNewParentsOriginWithoutRotation) {
    eng::Transform* first = NewParent("First", {5, 0, 0});
    eng::Transform* second = NewParent("Second", {0, 0, 10});
    second->SetLocalEulerAngles({0, 30, 0});
    eng::GameObject* a = pool.Get("Particle", "FxEarn", first);
    pool.Recycle(a);
    ASSERT_EQ(pool.Get("Particle", "FxEarn", second, true), a);
    ExpectNear(a->transform()->localPosition(), {0, 0, 0}, "local position");
    ExpectNear(a->transform()->localEulerAngles(), {0, 0, 0}, "local rotation");
    ExpectNear(a->transform()->position(), {0, 0, 10}, "world position");
}

TEST_F(Pool, RecycleWithoutResetParentLeavesItHiddenUnderItsParent) {
    eng::Transform* parent = NewParent("Parent", {0, 0, 0});
    eng::GameObject* a = pool.Get("box", parent);
    EXPECT_EQ(pool.Recycle(a), a);
    EXPECT_FALSE(a->activeSelf());
    EXPECT_EQ(a->transform()->parent(), parent);
    // The only idle box is a, so b is that same object taken out again, this time to be recycled
    // with the reset.
    eng::GameObject* b = pool.Get("box", parent);
    pool.Recycle(b, true);
    EXPECT_FALSE(b->activeSelf());
    EXPECT_EQ(b->transform()->parent(), pool.PoolTrans());
}

TEST_F(Pool, GetWithoutParentUsesThePoolRoot) {
    eng::GameObject* a = pool.Get("box");
    ASSERT_NE(a, nullptr);
    EXPECT_EQ(a->name(), "box(Clone)");
    EXPECT_EQ(a->transform()->parent(), pool.PoolTrans());
}

// A failed load is not remembered: both calls try again and log, and neither leaves a half-made
// object under the pool root.
TEST_F(Pool, MissingTemplateLogsReturnsNullAndIsTriedAgain) {
    eng::LogCapture cap;
    EXPECT_EQ(pool.Get("Particle", "Nope"), nullptr);
    EXPECT_EQ(pool.Get("Particle", "Nope"), nullptr);
    EXPECT_EQ(cap.Count(eng::LogLevel::Error, "Failed Load_UIPrefab from Prefab/Particle/Nope"), 2);
    EXPECT_EQ(pool.PoolTrans()->childCount(), 0);
}

// Templates are kept by name without the folder, so the second Get returns a clone of the World
// template although it asks for Table. Template names have to be unique across folders for both to
// be usable.
TEST_F(Pool, TemplatesOfOneNameInTwoFoldersShareTheFirstLoaded) {
    eng::GameObject* w = pool.Get("World", "Dup");
    eng::GameObject* t = pool.Get("Table", "Dup");
    ASSERT_NE(w, nullptr);
    ASSERT_NE(t, nullptr);
    EXPECT_NE(t->transform()->Find("fromWorld"), nullptr);
    EXPECT_EQ(t->transform()->Find("fromTable"), nullptr);
}

// A second entry in the queue would give one object to two callers. The repeat only logs a warning
// naming the clone, the idle count stays at 1, and the Get after the reuse creates a different
// object.
TEST_F(Pool, RecyclingAnIdleObjectAgainIsIgnoredSoItIsNeverHandedOutTwice) {
    eng::GameObject* a = pool.Get("box");
    pool.Recycle(a);
    eng::LogCapture cap;
    pool.Recycle(a);
    EXPECT_EQ(cap.Count(eng::LogLevel::Warning, "box(Clone)"), 1);
    EXPECT_EQ(pool.IdleCount("box(Clone)"), 1);
    EXPECT_EQ(pool.Get("box"), a);
    EXPECT_NE(pool.Get("box"), a);
}

// The queue is picked by the name the object has when it is recycled. Get("box") looks under
// "box(Clone)", so it no longer finds this clone and creates another.
TEST_F(Pool, RenamedCloneComesBackUnderItsNewName) {
    eng::GameObject* a = pool.Get("box");
    a->SetName("Renamed");
    pool.Recycle(a);
    EXPECT_EQ(pool.IdleCount("Renamed"), 1);
    EXPECT_EQ(pool.IdleCount("box(Clone)"), 0);
    EXPECT_NE(pool.Get("box"), a);
}

TEST_F(Pool, IdleCloneDestroyedWithItsParentIsNeverHandedOut) {
    eng::Transform* parent = NewParent("Parent", {0, 0, 0});
    eng::GameObject* a = pool.Get("box", parent);
    // Recycling without the reset leaves the clone's lifetime tied to its parent, so destroying
    // the parent destroys an object the pool still lists as idle.
    pool.Recycle(a);  // stays under `parent`
    scene.Destroy(parent->gameObject());
    scene.RunDestroy();
    eng::GameObject* b = pool.Get("box");
    ASSERT_NE(b, nullptr);
    // By now a dangles, and a new clone could even land at its address, so the parent is compared
    // instead of the pointers. The pool root as parent shows that b was made for this Get.
    EXPECT_EQ(b->transform()->parent(), pool.PoolTrans());
    EXPECT_EQ(pool.IdleCount("box(Clone)"), 0);
}

TEST_F(Pool, CloneWhoseCreationTakesAnotherPooledObjectKeepsItsOwnName) {
    eng::ComponentRegistry::Register<PoolTakingBehaviour>();
    PoolTakingBehaviour::source = &pool;
    eng::GameObject* spawner = pool.Get("Spawner");
    // Reset before the assertions, since a failed ASSERT leaves the test at once and the static
    // would go on pointing at this fixture's pool.
    PoolTakingBehaviour::source = nullptr;
    ASSERT_NE(spawner, nullptr);
    auto* taker = spawner->GetComponent<PoolTakingBehaviour>();
    ASSERT_NE(taker, nullptr);
    ASSERT_NE(taker->taken, nullptr);
    EXPECT_EQ(spawner->name(), "Spawner(Clone)");
    EXPECT_EQ(taker->taken->name(), "box(Clone)");

    // Each goes back to its own idle list and comes out again only for its own template.
    pool.Recycle(spawner);
    EXPECT_EQ(pool.IdleCount("Spawner(Clone)"), 1);
    EXPECT_EQ(pool.IdleCount("box(Clone)"), 0);
    // The taken box was never recycled, so there is no idle one and this Get must create a clone
    // instead of returning the spawner.
    EXPECT_NE(pool.Get("box"), spawner);
    EXPECT_EQ(pool.Get("Spawner"), spawner);
}

TEST_F(Pool, PlayFxOfAMissingEffectLogsItsPathAndPlaysNothing) {
    eng::LogCapture cap;
    pool.PlayFx("NoSuchFx", 1.0f, {1, 2, 3}, {1, 1, 1});
    EXPECT_EQ(cap.Count(eng::LogLevel::Error, "Failed Load_UIPrefab from Prefab/Particle/NoSuchFx"),
              1);
    EXPECT_EQ(pool.PoolTrans()->childCount(), 0);
    // No timer may be left running, since there is no clone for it to recycle later.
    EXPECT_TRUE(!TimeDelayCtrl::HasInstance() || TimeDelayCtrl::Instance()->RunningCount() == 0);
}

TEST_F(Pool, PlayFxShowsTheEffectThenRecyclesItAfterItsTime) {
    pool.PlayFx("FX_gold", 1.0f, {3, 4, 5}, {0.29f, 0.29f, 0.29f});
    eng::Transform* fx = pool.PoolTrans()->Find("FX_gold(Clone)");
    ASSERT_NE(fx, nullptr);
    eng::GameObject* go = fx->gameObject();
    EXPECT_TRUE(go->activeSelf());
    ExpectNear(fx->position(), {3, 4, 5}, "world position");
    ExpectNear(fx->localScale(), {0.29f, 0.29f, 0.29f}, "local scale");
    TimeDelayCtrl* timers = TimeDelayCtrl::Instance();
    // Timers are advanced by hand, without frames. 0.5 + 0.5 is exact in binary, so the one-second
    // delay ends precisely on the second call.
    timers->Advance(0.5f);
    EXPECT_TRUE(go->activeSelf());
    timers->Advance(0.5f);
    EXPECT_FALSE(go->activeSelf());
    EXPECT_EQ(fx->parent(), pool.PoolTrans());
    EXPECT_EQ(pool.IdleCount("FX_gold(Clone)"), 1);
    // The next effect of that name reuses the clone.
    pool.PlayFx("FX_gold", 1.0f, {0, 0, 0}, {0.4f, 0.4f, 0.4f});
    EXPECT_TRUE(go->activeSelf());
    // One child means that no second clone was made. The effect had stayed under the pool root
    // when recycled and was simply shown again.
    EXPECT_EQ(pool.PoolTrans()->childCount(), 1);
}

}  // namespace
