/*
 * Pins down how delegates compare and call, and how an event behaves when its list changes while
 * it is being called. A delegate pairs a target with a method, or holds a plain function, and that
 * pair is the identity an event uses to refuse duplicates and find what to remove. Events walk
 * their list by index and read it live, so handlers that add or remove others affect the dispatch
 * in progress. Targets that are engine objects may be destroyed while still registered; their
 * delegates then fall silent but keep their place.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "Probe.h"
#include "engine/core/Event.h"
#include "engine/log/Log.h"

namespace {

using eng::Delegate;
using eng::Event;

struct Counter {
    int hits = 0;
    int last = 0;
    void Add(int v) {
        ++hits;
        last = v;
    }
    void Other(int v) { last = -v; }
    int Twice(int v) const { return 2 * v; }
};

// A free function has no target to keep results in, so it adds to this global. Tests reset it
// before use.
int g_free = 0;
void FreeAdd(int v) {
    g_free += v;
}
void FreeOther(int) {}

TEST(Delegate, EqualWhenSameTargetAndSameMethod) {
    Counter a, b;
    EXPECT_EQ(Delegate<void(int)>(&a, &Counter::Add), Delegate<void(int)>(&a, &Counter::Add));
    EXPECT_NE(Delegate<void(int)>(&a, &Counter::Add), Delegate<void(int)>(&b, &Counter::Add));
    EXPECT_NE(Delegate<void(int)>(&a, &Counter::Add), Delegate<void(int)>(&a, &Counter::Other));
    EXPECT_EQ(Delegate<void(int)>(&FreeAdd), Delegate<void(int)>(&FreeAdd));
    EXPECT_NE(Delegate<void(int)>(&FreeAdd), Delegate<void(int)>(&FreeOther));
    EXPECT_EQ(Delegate<void(int)>(), Delegate<void(int)>(nullptr));
}

TEST(Delegate, CompileTimeFormEqualsTheRunTimeForm) {
    Counter a, b;
    auto fast = Delegate<void(int)>::From<&Counter::Add>(&a);
    // Both forms must compare equal, or a handler added in one form could not be removed with the
    // other.
    EXPECT_EQ(fast, Delegate<void(int)>(&a, &Counter::Add));
    EXPECT_NE(fast, Delegate<void(int)>::From<&Counter::Add>(&b));
    EXPECT_NE(fast, (Delegate<void(int)>::From<&Counter::Other>(&a)));
    fast(4);
    EXPECT_EQ(a.last, 4);
    // A null target gives an unbound delegate. Counter is named because its type cannot be deduced
    // from nullptr, and the outer parentheses stop the macro from splitting at the template comma.
    EXPECT_FALSE((Delegate<void(int)>::From<&Counter::Add, Counter>(nullptr)).bound());
}

TEST(Delegate, CallsMethodsConstMethodsAndFunctions) {
    Counter a;
    Delegate<void(int)> d(&a, &Counter::Add);
    d(5);
    EXPECT_EQ(a.hits, 1);
    EXPECT_EQ(a.last, 5);
    // The const reference shows that a const target can be bound to a const method.
    const Counter& ca = a;
    Delegate<int(int)> twice(&ca, &Counter::Twice);
    EXPECT_EQ(twice(21), 42);
    g_free = 0;
    Delegate<void(int)> f(&FreeAdd);
    f(3);
    EXPECT_EQ(g_free, 3);
    Delegate<void(int)> empty;
    EXPECT_FALSE(empty);
    empty(1);  // calling an unbound delegate does nothing
}

// Being a component, it can be destroyed through its scene, which lets the tests leave a delegate
// behind without its target.
class Listener : public probe::Probe {
    ENG_OBJECT(Listener, probe::Probe)
public:
    int got = 0;
    int Take(int v) {
        got += v;
        return got;
    }
    void Hear(int v) { got += v; }
};

TEST(Delegate, TargetObjectDestroyedMeansDeadAndSilent) {
    eng::Scene scene;
    auto* l = scene.CreateGameObject("l")->AddComponent<Listener>();
    Delegate<int(int)> d(l, &Listener::Take);
    EXPECT_TRUE(d.alive());
    EXPECT_EQ(d(2), 2);
    scene.DestroyImmediate(l->gameObject());
    // bound says that a target was once set, alive that it still exists. Only the second changes
    // on destruction.
    EXPECT_TRUE(d.bound());
    EXPECT_FALSE(d.alive());
    EXPECT_EQ(d(2), 0);  // returns the default, never touches the freed object
}

struct Bus {
    Event<int> event;
    std::vector<std::string> calls;
    struct H {
        Bus* bus;
        std::string name;
        std::function<void()> extra;
        void On(int) {
            bus->calls.push_back(name);
            if (extra) {
                // Running a local copy keeps the callable valid even if the call replaces extra.
                auto run = extra;
                run();
            }
        }
        // The delegate stores this handler's address, so an H must not move while it is
        // registered.
        Delegate<void(int)> D() { return {this, &H::On}; }
    };
};

TEST(Event, AddIsIdempotentAndRemoveTakesTheFirstEqual) {
    Bus bus;
    Bus::H a{&bus, "a", {}}, b{&bus, "b", {}};
    EXPECT_TRUE(bus.event.Add(a.D()));
    EXPECT_FALSE(bus.event.Add(a.D()));
    EXPECT_TRUE(bus.event.Add(b.D()));
    // An unbound delegate is refused, just like a duplicate.
    EXPECT_FALSE(bus.event.Add(Delegate<void(int)>()));
    bus.event(1);
    EXPECT_THAT(bus.calls, testing::ElementsAre("a", "b"));
    EXPECT_TRUE(bus.event.Remove(a.D()));
    EXPECT_FALSE(bus.event.Remove(a.D()));
    bus.calls.clear();
    bus.event(1);
    EXPECT_THAT(bus.calls, testing::ElementsAre("b"));
    bus.event.Remove(b.D());
    bus.calls.clear();
    bus.event(1);
    EXPECT_TRUE(bus.calls.empty());
}

TEST(Event, HandlerRemovedDuringDispatchSkipsTheNextOne) {
    Bus bus;
    Bus::H a{&bus, "a", {}}, b{&bus, "b", {}}, c{&bus, "c", {}};
    // Removing a at index 0 shifts b to 0 and c to 1. The dispatch goes on at index 1, so it calls
    // c and misses b until the next event.
    a.extra = [&] { bus.event.Remove(a.D()); };
    bus.event.Add(a.D());
    bus.event.Add(b.D());
    bus.event.Add(c.D());
    bus.event(0);
    EXPECT_THAT(bus.calls, testing::ElementsAre("a", "c"));
    bus.calls.clear();
    bus.event(0);
    EXPECT_THAT(bus.calls, testing::ElementsAre("b", "c"));
}

TEST(Event, HandlerAddedDuringDispatchRunsInTheSameDispatch) {
    Bus bus;
    Bus::H a{&bus, "a", {}}, late{&bus, "late", {}};
    // The new handler lands at index 1, and the loop reads the count again after each call, so it
    // is reached at once.
    a.extra = [&] { bus.event.Add(late.D()); };
    bus.event.Add(a.D());
    bus.event(0);
    EXPECT_THAT(bus.calls, testing::ElementsAre("a", "late"));
}

TEST(Event, HandlerThatMovesTheListStorageDuringDispatchIsSafe) {
    Bus bus;
    std::vector<Bus::H> many;
    // Reserving up front keeps the handlers at fixed addresses, which their delegates point to.
    many.reserve(64);
    for (int i = 0; i < 64; ++i) many.push_back({&bus, fmt::format("m{}", i), {}});
    Bus::H grower{&bus, "grower", {}};
    grower.extra = [&] {
        for (auto& m : many) bus.event.Add(m.D());  // reallocates while grower runs
        bus.event.Remove(grower.D());
    };
    bus.event.Add(grower.D());
    bus.event(0);
    // grower removed itself at index 0, so m0 moved into its slot and is skipped this time.
    ASSERT_EQ(bus.calls.size(), 64u);
    EXPECT_EQ(bus.calls[0], "grower");
    EXPECT_EQ(bus.calls[1], "m1");
    EXPECT_EQ(bus.event.count(), 64);
}

TEST(Event, DestroyedTargetsAreSkipped) {
    eng::Scene scene;
    auto* l1 = scene.CreateGameObject("1")->AddComponent<Listener>();
    auto* l2 = scene.CreateGameObject("2")->AddComponent<Listener>();
    Event<int> plain;
    plain.Add(l1, &Listener::Hear);
    EXPECT_FALSE(plain.Add(l1, &Listener::Hear));
    plain.Add(l2, &Listener::Hear);
    plain(3);
    EXPECT_EQ(l2->got, 3);
    scene.DestroyImmediate(l1->gameObject());
    plain(4);
    EXPECT_EQ(l2->got, 7);
    // The dead entry is skipped on each call but not taken out, so count still includes it.
    EXPECT_EQ(plain.count(), 2);
}

}  // namespace
