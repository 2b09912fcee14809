/*
 * Checks that instantiating an object yields an independent copy of its whole hierarchy. A
 * template built in one scene is copied into another; declared fields are carried over, references
 * to parts of the template are turned to the matching parts of the copy, and references to outside
 * objects stay as they are. Lifecycle calls come after that wiring, so Awake can already rely on
 * it. The last test covers weak references, which must read null once their object is gone.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "Probe.h"
#include "engine/log/Log.h"

namespace {

using eng::GameObject;
using eng::Ref;
using eng::Transform;
using probe::Probe;

// Angry has a value other than the default, so a field that was not copied shows up.
enum class Mood { Calm = 0, Angry = 3 };

// A component with one field of each shape, including references in and out of the copy.
class Wiring : public eng::Behaviour {
    ENG_OBJECT(Wiring, eng::Behaviour)
public:
    int count = 0;
    float speed = 0;
    std::string label;
    eng::Color tint;
    Mood mood = Mood::Calm;
    std::vector<int> steps;
    GameObject* target = nullptr;
    Probe* probe = nullptr;
    Ref<Transform> weakTransform;
    std::vector<Transform*> points;
    Transform* outside = nullptr;
    bool targetWasCopyInAwake = false;
    int unregistered = 0;  // not a declared field: the copy keeps the default

    // Only fields listed here are copied. A new member that should survive instantiation needs an
    // entry, or an OnCopied like the one in Custom.
    static void Reflect(eng::TypeBuilder<Wiring>& t) {
        t.Field("count", &Wiring::count)
            .Field("speed", &Wiring::speed)
            .Field("label", &Wiring::label)
            .Field("tint", &Wiring::tint)
            .Field("mood", &Wiring::mood)
            .Field("steps", &Wiring::steps)
            .Field("target", &Wiring::target)
            .Field("probe", &Wiring::probe)
            .Field("weakTransform", &Wiring::weakTransform)
            .Field("points", &Wiring::points)
            .Field("outside", &Wiring::outside);
    }

protected:
    void Awake() override {
        // Records what Awake sees: true only if target had already been turned to the copy's own
        // child by then.
        targetWasCopyInAwake = target && target->transform()->IsChildOf(transform());
    }
};

// Copies extra state by hand on top of the declared fields.
class Custom : public eng::Component {
    ENG_OBJECT(Custom, eng::Component)
public:
    int secret = 0;
    Transform* link = nullptr;
    // The added 1 proves that the hook ran, and ran once: 41 becomes 42. The map turns a pointer
    // into the original into its counterpart in the copy.
    void OnCopied(const eng::Component& source, const eng::CloneMap& map) override {
        const auto& s = static_cast<const Custom&>(source);
        secret = s.secret + 1;
        link = map.Map(s.link);
    }
};

// Without a default constructor the engine cannot build one from its type alone, so tests add a
// ready-made instance.
class NotCreatable : public eng::Component {
    ENG_OBJECT(NotCreatable, eng::Component)
public:
    explicit NotCreatable(int) {}
};

class InstantiateTest : public testing::Test {
protected:
    void SetUp() override {
        // The probe log outlives a test, so whatever earlier tests left in it is dropped first.
        probe::Take();
        world = scene.CreateGameObject("World");
        tmpl = store.CreateGameObject("Cashier");
        tmpl->transform()->SetLocalPosition({1, 2, 3});
        tmpl->transform()->SetLocalEulerAngles({0, 90, 0});
        tmpl->SetLayer(5);
        // The hierarchy is Cashier/waiter/hand, with hand inactive, so copies cover both an active
        // and an inactive branch.
        waiter = store.CreateGameObject("waiter", tmpl->transform());
        hand = store.CreateGameObject("hand", waiter->transform());
        hand->SetActive(false);
        wiring = tmpl->AddComponent<Wiring>();
        probeOnWaiter = waiter->AddComponent<Probe>();
        wiring->count = 7;
        wiring->speed = 1.5f;
        wiring->label = "till";
        wiring->tint = eng::Color(1, 0, 0, 1);
        wiring->mood = Mood::Angry;
        wiring->steps = {1, 2, 3};
        wiring->target = waiter;
        wiring->probe = probeOnWaiter;
        wiring->weakTransform = hand->transform();
        // Two entries point into the template and one outside it, so a single list shows both
        // kinds of reference.
        wiring->points = {hand->transform(), waiter->transform(), world->transform()};
        wiring->outside = world->transform();
        wiring->unregistered = 9;
    }

    // The template's scene runs no lifecycle calls, which keeps the probe log free for those of
    // the copy.
    eng::Scene store{false};
    eng::Scene scene;
    GameObject* world = nullptr;
    GameObject* tmpl = nullptr;
    GameObject* waiter = nullptr;
    GameObject* hand = nullptr;
    Wiring* wiring = nullptr;
    Probe* probeOnWaiter = nullptr;
};

TEST_F(InstantiateTest, CopyKeepsLocalValuesNameLayerAndActiveFlags) {
    GameObject* copy = scene.Instantiate(tmpl, world->transform());
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(copy->name(), "Cashier(Clone)");
    EXPECT_EQ(copy->scene(), &scene);
    EXPECT_EQ(copy->transform()->parent(), world->transform());
    EXPECT_EQ(copy->layer(), 5);
    EXPECT_EQ(copy->transform()->localPosition(), eng::Vector3(1, 2, 3));
    EXPECT_NEAR(copy->transform()->localEulerAngles().y, 90, 1e-3);
    Transform* h = copy->transform()->Find("waiter/hand");
    ASSERT_NE(h, nullptr);
    // hand carries its own inactive flag into the copy, while waiter is active through its
    // parents.
    EXPECT_FALSE(h->gameObject()->activeSelf());
    EXPECT_TRUE(copy->transform()->Find("waiter")->gameObject()->activeInHierarchy());
    EXPECT_EQ(tmpl->transform()->childCount(), 1);  // the original is untouched
}

TEST_F(InstantiateTest, FieldsAreCopiedAndReferencesRepointedIntoTheCopy) {
    GameObject* copy = scene.Instantiate(tmpl, world->transform());
    auto* w = copy->GetComponent<Wiring>();
    ASSERT_NE(w, nullptr);
    GameObject* cw = copy->transform()->Find("waiter")->gameObject();
    Transform* ch = copy->transform()->Find("waiter/hand");
    EXPECT_EQ(w->count, 7);
    EXPECT_EQ(w->speed, 1.5f);
    EXPECT_EQ(w->label, "till");
    EXPECT_EQ(w->tint, eng::Color(1, 0, 0, 1));
    EXPECT_EQ(w->mood, Mood::Angry);
    EXPECT_EQ(w->steps, (std::vector<int>{1, 2, 3}));
    EXPECT_EQ(w->target, cw);
    EXPECT_EQ(w->probe, cw->GetComponent<Probe>());
    EXPECT_EQ(w->weakTransform.Get(), ch);
    // Order is kept: the first two entries now name parts of the copy, and world, which was not
    // copied, stays the same object.
    EXPECT_THAT(w->points, testing::ElementsAre(ch, cw->transform(), world->transform()));
    EXPECT_EQ(w->outside, world->transform());
    EXPECT_EQ(w->unregistered, 0);
    EXPECT_TRUE(w->targetWasCopyInAwake);
}

TEST_F(InstantiateTest, LifecycleRunsAfterWiringAndOnlyForActiveParts) {
    hand->AddComponent<Probe>()->tag = "hand";
    probeOnWaiter->tag = "waiter";
    scene.Instantiate(tmpl, world->transform());
    // Awake and OnEnable run inside Instantiate, while Start waits for the first frame. The probe
    // on the inactive hand logs nothing.
    EXPECT_THAT(probe::Take(), testing::ElementsAre("waiter:Awake", "waiter:OnEnable"));
    probe::Frame(scene);
    EXPECT_THAT(probe::Take(),
                testing::ElementsAre("waiter:Start", "waiter:Update", "waiter:LateUpdate"));
}

TEST_F(InstantiateTest, DisabledBehaviourStaysDisabledInTheCopy) {
    probeOnWaiter->SetEnabled(false);
    GameObject* copy = scene.Instantiate(tmpl);
    auto* p = copy->transform()->Find("waiter")->gameObject()->GetComponent<Probe>();
    EXPECT_FALSE(p->enabled());
    // Without a parent argument the copy becomes a root object.
    EXPECT_EQ(copy->transform()->parent(), nullptr);
}

TEST_F(InstantiateTest, OnCopiedCarriesUndeclaredState) {
    auto* c = tmpl->AddComponent<Custom>();
    c->secret = 41;
    c->link = hand->transform();
    GameObject* copy = scene.Instantiate(tmpl);
    auto* cc = copy->GetComponent<Custom>();
    EXPECT_EQ(cc->secret, 42);
    EXPECT_EQ(cc->link, copy->transform()->Find("waiter/hand"));
}

TEST_F(InstantiateTest, ComponentThatCannotBeCreatedIsLeftOutAndReferencesToItReadNull) {
    eng::LogCapture log;
    auto* nc = waiter->AddComponent(std::make_unique<NotCreatable>(1));
    ASSERT_NE(nc, nullptr);
    GameObject* copy = scene.Instantiate(tmpl);
    // The component is left out with one error, and copying goes on: its neighbour on the same
    // object, the Probe, still arrives.
    EXPECT_EQ(log.Count(eng::LogLevel::Error, "NotCreatable"), 1);
    GameObject* cw = copy->transform()->Find("waiter")->gameObject();
    EXPECT_EQ(cw->GetComponent<NotCreatable>(), nullptr);
    EXPECT_NE(cw->GetComponent<Probe>(), nullptr);
    EXPECT_EQ(copy->GetComponent<Wiring>()->probe, cw->GetComponent<Probe>());
}

TEST_F(InstantiateTest, InstantiatingAComponentGivesTheMatchingComponentOfTheCopy) {
    // Passing a component copies the object it sits on, here waiter with its child and not the
    // whole Cashier, and returns the component at the same place in the copy.
    Probe* p = scene.Instantiate(probeOnWaiter, world->transform());
    ASSERT_NE(p, nullptr);
    EXPECT_EQ(p->gameObject()->name(), "waiter(Clone)");
    EXPECT_EQ(p->transform()->parent(), world->transform());
}

TEST_F(InstantiateTest, NullOriginalLogsAndGivesNull) {
    eng::LogCapture log;
    // The cast chooses the GameObject overload, since a bare nullptr would not say which one is
    // meant.
    EXPECT_EQ(scene.Instantiate(static_cast<GameObject*>(nullptr)), nullptr);
    EXPECT_EQ(log.ErrorCount(), 1);
}

TEST_F(InstantiateTest, CopyUnderAPartOfItsOwnOriginalCopiesTheOriginalOnce) {
    GameObject* a = scene.Instantiate(tmpl);
    Transform* w = a->transform()->Find("waiter");
    // The new copy is placed inside the object being copied. The original's children must be taken
    // as they were before that, or the copy would contain itself.
    GameObject* inner = scene.Instantiate(a, w);
    EXPECT_EQ(inner->transform()->parent(), w);
    EXPECT_EQ(w->childCount(), 2);  // hand, then the copy
    // Only hand is under the inner waiter; a count of 2 would mean that the copy had been copied
    // too.
    EXPECT_EQ(inner->transform()->Find("waiter")->childCount(), 1);
    GameObject* self = scene.Instantiate(a, a->transform());
    EXPECT_EQ(self->transform()->parent(), a->transform());
    // The same rule holds directly under the root: self has waiter and nothing else.
    EXPECT_EQ(self->transform()->childCount(), 1);
}

TEST_F(InstantiateTest, CopyOfACopyInTheSameSceneIsIndependent) {
    GameObject* a = scene.Instantiate(tmpl);
    GameObject* b = scene.Instantiate(a);
    EXPECT_EQ(b->name(), "Cashier(Clone)(Clone)");
    EXPECT_EQ(b->GetComponent<Wiring>()->target, b->transform()->Find("waiter")->gameObject());
    // b was made from a but refers to its own waiter, so destroying a leaves b's target readable.
    scene.DestroyImmediate(a);
    EXPECT_EQ(b->GetComponent<Wiring>()->target->name(), "waiter");
}

// --- weak references ---

TEST(Ref, ReadsNullOnceItsObjectIsDestroyedAndNeverMatchesAReusedSlot) {
    eng::Scene scene;
    GameObject* go = scene.CreateGameObject("a");
    auto* p = go->AddComponent<Probe>();
    Ref<GameObject> rgo(go);
    Ref<Probe> rp(p);
    // A weak reference to a derived type converts to one of its base and follows the same object.
    Ref<eng::Behaviour> rb(rp);
    EXPECT_EQ(rgo.Get(), go);
    EXPECT_EQ(rb.Get(), p);
    scene.DestroyImmediate(go);
    EXPECT_FALSE(rgo);
    EXPECT_FALSE(rp);
    EXPECT_EQ(rb.Get(), nullptr);
    EXPECT_TRUE(rp == nullptr);
    // New objects take the freed slots; the old handles must not see them.
    GameObject* again = scene.CreateGameObject("b");
    again->AddComponent<Probe>();
    EXPECT_FALSE(rgo);
    EXPECT_FALSE(rp);
    // The reference keeps its old handle, and that handle resolves to null although a new object
    // may now sit in the slot.
    EXPECT_EQ(eng::Object::Resolve(rgo.handle()), nullptr);
    EXPECT_EQ(Ref<GameObject>().Get(), nullptr);
}

}  // namespace
