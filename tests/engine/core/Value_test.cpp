/*
 * Checks the engine's runtime typing in three places: Value, which holds one item and gives it
 * back only as a matching type; ComponentRegistry, which maps names to component types; and
 * TypeInfo, which answers IsA along a chain of bases. They share the idea that a type is told
 * apart by identity, not by its contents or number. Captured log counts separate the calls that
 * report a mismatch from those that stay quiet.
 */
#include <gtest/gtest.h>

#include "Probe.h"
#include "engine/core/Value.h"
#include "engine/log/Log.h"

namespace {

using eng::Value;

// Kind::A and OtherKind::A have the same number on purpose, so only the enum type can tell them
// apart.
enum class Kind { A = 1, B = 2 };
enum class OtherKind { A = 1 };
struct Plain {
    int x = 0;
};

TEST(Value, HoldsEachKindAndReadsItBack) {
    EXPECT_EQ(Value(true).Get<bool>(), true);
    EXPECT_EQ(Value(-7).Get<int>(), -7);
    // Needs more than 32 bits, so storing it as an int would lose it; 1e300 below does the same
    // for float.
    EXPECT_EQ(Value(int64_t{1} << 40).Get<int64_t>(), int64_t{1} << 40);
    EXPECT_EQ(Value(0.25f).Get<float>(), 0.25f);
    EXPECT_EQ(Value(1e300).Get<double>(), 1e300);
    EXPECT_EQ(Value(Kind::B).Get<Kind>(), Kind::B);
    Plain p;
    EXPECT_EQ(Value(&p).Get<Plain*>(), &p);
    EXPECT_EQ(Value().kind(), Value::Kind::None);
}

TEST(Value, WrongTypeLogsAndGivesTheDefault) {
    eng::LogCapture log;
    struct Case {
        const char* label;
        // Filled with the result of Is() while the array is built. None of these checks logs, as
        // the later count of two comes from the two failing Get() calls alone.
        bool ok;
    } cases[] = {
        {"int as float", Value(3).Is<float>()},
        {"float as double", Value(3.0f).Is<double>()},
        {"int as int64", Value(3).Is<int64_t>()},
        {"enum of another type", Value(Kind::A).Is<OtherKind>()},
        {"enum as int", Value(Kind::A).Is<int>()},
        {"pointer of another type", Value(static_cast<Plain*>(nullptr)).Is<int*>()},
    };
    for (const Case& c : cases) EXPECT_FALSE(c.ok) << c.label;
    EXPECT_EQ(Value(3).Get<float>(), 0.0f);
    EXPECT_EQ(Value(Kind::B).Get<OtherKind>(), OtherKind{});
    EXPECT_EQ(log.ErrorCount(), 2);
    int out = 5;
    // A failed TryGet leaves the output untouched and logs nothing, so out keeps 5 and the error
    // count stays at two.
    EXPECT_FALSE(Value(1.0).TryGet(out));
    EXPECT_EQ(out, 5);
    EXPECT_TRUE(Value(9).TryGet(out));
    EXPECT_EQ(out, 9);
    EXPECT_EQ(log.ErrorCount(), 2);
}

TEST(Value, ObjectPointersAreCheckedByTypeIdentity) {
    eng::Scene scene;
    auto* p = scene.CreateGameObject("a")->AddComponent<probe::Probe>();
    Value v(p);
    EXPECT_EQ(v.Get<probe::Probe*>(), p);
    // An object pointer can be read as a base type too, while an unrelated engine type is refused.
    EXPECT_EQ(v.Get<eng::Behaviour*>(), p);
    EXPECT_FALSE(v.Is<eng::Transform*>());
    EXPECT_FALSE(v.Is<eng::GameObject*>());
    // A null pointer is accepted as a Probe pointer, although there is no object whose type could
    // be checked.
    EXPECT_TRUE(Value(nullptr).Is<probe::Probe*>());
    EXPECT_TRUE(Value(p->gameObject()).Is<eng::GameObject*>());
}

TEST(Value, AsNumberWidensEveryNumericKind) {
    EXPECT_EQ(Value(true).AsNumber(), 1.0);
    EXPECT_EQ(Value(Kind::B).AsNumber(), 2.0);
    EXPECT_EQ(Value(0.5f).AsNumber(), 0.5);
    EXPECT_EQ(Value(static_cast<Plain*>(nullptr)).AsNumber(), 0.0);
}

}  // namespace

#include "engine/core/ComponentRegistry.h"

namespace {

class Registered : public eng::Component {
    ENG_OBJECT(Registered, eng::Component)
};
class Impostor : public eng::Component {
    ENG_OBJECT(Impostor, eng::Component)
};

TEST(ComponentRegistry, FindsByNameAndRefusesATakenName) {
    eng::LogCapture log;
    EXPECT_TRUE(eng::ComponentRegistry::Register<Registered>());
    // Registering the same type under the same name again succeeds, and one type may also have
    // several names. Only a different type asking for a taken name is refused, with one error, and
    // the first entry stays.
    EXPECT_TRUE(eng::ComponentRegistry::Register<Registered>());
    EXPECT_TRUE(eng::ComponentRegistry::Register<Registered>("AlsoRegistered"));
    EXPECT_FALSE(eng::ComponentRegistry::Register<Impostor>("Registered"));
    EXPECT_EQ(log.ErrorCount(), 1);
    EXPECT_EQ(eng::ComponentRegistry::Find("Registered"), &Registered::StaticType());
    EXPECT_EQ(eng::ComponentRegistry::Find("AlsoRegistered"), &Registered::StaticType());
    EXPECT_EQ(eng::ComponentRegistry::Find("Impostor"), nullptr);
    EXPECT_TRUE(Registered::StaticType().creatable());
}

}  // namespace

namespace {

// A generic intermediate base, as a singleton base class of the game would be.
template <class T>
class Singleton : public eng::Behaviour {
    ENG_OBJECT(Singleton, eng::Behaviour)
public:
    // T is still incomplete while Singleton<T> is being used as its base. This works because a
    // member function's body is instantiated only when it is used, by which time T is complete.
    static const char* Kind() { return T::StaticType().name(); }
};

class Launcher : public Singleton<Launcher> {
    ENG_OBJECT(Launcher, Singleton<Launcher>)
};
class Other : public Singleton<Other> {
    ENG_OBJECT(Other, Singleton<Other>)
};

TEST(TypeInfo, ChainsThroughGenericBasesWithOneIdentityPerInstantiation) {
    const eng::TypeInfo& l = Launcher::StaticType();
    EXPECT_STREQ(l.name(), "Launcher");
    EXPECT_STREQ(Singleton<Launcher>::Kind(), "Launcher");
    EXPECT_TRUE(l.IsA(Singleton<Launcher>::StaticType()));
    EXPECT_TRUE(l.IsA(eng::Behaviour::StaticType()));
    EXPECT_TRUE(l.IsA(eng::Object::StaticType()));
    EXPECT_FALSE(l.IsA(Singleton<Other>::StaticType()));
    EXPECT_FALSE(l.IsA(Other::StaticType()));
    EXPECT_FALSE(eng::Behaviour::StaticType().IsA(l));
    // The generic base counts as a step of its own, so Launcher is two steps below Behaviour.
    EXPECT_EQ(l.depth(), 4);
    EXPECT_TRUE(l.creatable());
    EXPECT_FALSE(eng::Behaviour::StaticType().creatable());  // protected constructor
    eng::Scene scene;
    eng::Object* o = scene.CreateGameObject("x")->AddComponent<Launcher>();
    // The pointer's static type is only Object, so As() has to decide from the object's runtime
    // type.
    EXPECT_NE(o->As<Singleton<Launcher>>(), nullptr);
    EXPECT_EQ(o->As<Other>(), nullptr);
    EXPECT_EQ(o->As<eng::Transform>(), nullptr);
}

}  // namespace
