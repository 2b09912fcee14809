/*
 * Exercises a message bus that keeps, for each integer type, an ordered list of handlers and calls
 * them with the sender's arguments. In the bus tests, probes append their letters to one shared
 * trace, so an expected string such as "AB" states both who ran and in what order. Other receivers
 * are engine objects, whose destruction must take them off the bus without an unregister call.
 * Dispatch walks the live list by position, so what a handler adds or removes affects the send
 * already under way.
 */
#include "framework/BaseSend.h"
#include "framework/Send.h"

#include "engine/core/Scene.h"

#include <gtest/gtest.h>

#include <functional>
#include <new>
#include <string>
#include <vector>

namespace {

// A private bus per test, so tests never see each other's handlers.
class TestBus : public BaseSend<int, TestBus> {};

// Handlers that write their letter into a shared trace and may run one scripted action.
struct Probe {
    Probe(std::string* t, char l) : trace(t), letter(l) {}
    std::string* trace = nullptr;
    char letter = '?';
    std::function<void()> onCall;  // test scaffolding only, never on the bus's own path

    // The letter is written before the scripted action runs, so in a nested send the outer
    // handler's letter precedes those of the handlers it triggers.
    void Handle(std::span<const eng::Value> objs) {
        trace->push_back(letter);
        lastArgs = objs;
        if (onCall) onCall();
    }
    // Adding 32 turns an ASCII capital into its small letter, so 'A' leaves 'a' and the trace
    // tells the two methods apart.
    void Other(std::span<const eng::Value>) { trace->push_back(static_cast<char>(letter + 32)); }
    // Builds a new callback on each call. Unregistering with it works only because callbacks
    // compare by object and method, not by identity.
    BroadcastCallBack cb() { return BroadcastCallBack(this, &Probe::Handle); }

    // A view of the sender's array, not a copy: its elements may be read only while that array
    // lives.
    std::span<const eng::Value> lastArgs;
};

struct Fixture : ::testing::Test {
    TestBus bus;
    std::string trace;
    Probe a{&trace, 'A'}, b{&trace, 'B'}, c{&trace, 'C'}, d{&trace, 'D'};
    void SendOne(int type = 1) { bus.BaseSendMsg(type, {}); }
};

using MessageBus = Fixture;

TEST_F(MessageBus, HandlersRunInRegistrationOrderWithTheSameArgumentArray) {
    bus.BaseRegisterMsg(1, b.cb());
    bus.BaseRegisterMsg(1, a.cb());
    bus.BaseRegisterMsg(1, c.cb());
    eng::Value args[] = {7, 2.5f};
    bus.BaseSendMsg(1, args);
    EXPECT_EQ(trace, "BAC");
    // Equal addresses show that the handlers receive the sender's own array.
    EXPECT_EQ(a.lastArgs.data(), args);
    EXPECT_EQ(c.lastArgs.data(), args);
    ASSERT_EQ(c.lastArgs.size(), 2u);
    EXPECT_EQ(c.lastArgs[0].Get<int>(), 7);
}

TEST_F(MessageBus, SameHandlerRegisteredTwiceIsCalledOnce) {
    bus.BaseRegisterMsg(1, a.cb());
    bus.BaseRegisterMsg(1, a.cb());
    SendOne();
    EXPECT_EQ(trace, "A");
    EXPECT_EQ(bus.HandlerCount(1), 1u);
}

TEST_F(MessageBus, FreshlyBuiltHandlerEqualsTheRegisteredOne) {
    bus.BaseRegisterMsg(1, BroadcastCallBack(&a, &Probe::Handle));
    // Same object, other method; same method, other object: both different handlers.
    bus.BaseRegisterMsg(1, BroadcastCallBack(&a, &Probe::Other));
    bus.BaseRegisterMsg(1, BroadcastCallBack(&b, &Probe::Handle));
    EXPECT_EQ(bus.HandlerCount(1), 3u);
    // The list was A, a, B. Removing a newly built equal of the first entry must leave the other
    // two, in order.
    bus.BaseUnregisterMsg(1, BroadcastCallBack(&a, &Probe::Handle));
    SendOne();
    EXPECT_EQ(trace, "aB");
}

TEST_F(MessageBus, CompileTimeAndRunTimeFormsOfOneHandlerAreTheSameHandler) {
    bus.BaseRegisterMsg(1, BroadcastCallBack::From<&Probe::Handle>(&a));
    bus.BaseRegisterMsg(1, BroadcastCallBack(&a, &Probe::Handle));
    bus.BaseRegisterMsg(1, BroadcastCallBack::From<&Probe::Handle>(&b));
    EXPECT_EQ(bus.HandlerCount(1), 2u);
    SendOne();
    EXPECT_EQ(trace, "AB");
    // Each entry is removed with the form it was not necessarily registered with: A went in by
    // both forms but was stored once, from the compile-time one.
    bus.BaseUnregisterMsg(1, BroadcastCallBack(&a, &Probe::Handle));
    bus.BaseUnregisterMsg(1, BroadcastCallBack::From<&Probe::Handle>(&b));
    EXPECT_EQ(bus.HandlerCount(1), 0u);
}

TEST_F(MessageBus, OneHandlerMayListenToSeveralTypes) {
    bus.BaseRegisterMsg(1, a.cb());
    bus.BaseRegisterMsg(2, a.cb());
    SendOne(1);
    SendOne(2);
    SendOne(3);
    EXPECT_EQ(trace, "AA");
}

TEST_F(MessageBus, HandlerRemovedDuringDispatchSkipsTheNextOne) {
    bus.BaseRegisterMsg(1, a.cb());
    bus.BaseRegisterMsg(1, b.cb());
    bus.BaseRegisterMsg(1, c.cb());
    // A runs at position 0 and removes itself, and the walk goes on to position 1, where C now
    // stands. Code that unregisters from within a handler has to allow for the skipped neighbour.
    a.onCall = [&] { bus.BaseUnregisterMsg(1, a.cb()); };
    SendOne();
    EXPECT_EQ(trace, "AC");  // B moved into A's slot after A ran
    trace.clear();
    SendOne();
    EXPECT_EQ(trace, "BC");
}

TEST_F(MessageBus, RemovingAnEarlierEntryDuringDispatchSkipsTheNextOne) {
    for (Probe* p : {&a, &b, &c, &d}) bus.BaseRegisterMsg(1, p->cb());
    // B runs at position 1 and removes position 0, leaving B, C, D. The next position is 2, which
    // holds D, so C is passed over.
    b.onCall = [&] { bus.BaseUnregisterMsg(1, a.cb()); };
    SendOne();
    EXPECT_EQ(trace, "ABD");
}

TEST_F(MessageBus, RemovingALaterEntryDuringDispatchMeansItIsNotCalled) {
    for (Probe* p : {&a, &b, &c}) bus.BaseRegisterMsg(1, p->cb());
    // C is gone before the walk gets to position 2, and the shorter list ends the dispatch after
    // B.
    a.onCall = [&] { bus.BaseUnregisterMsg(1, c.cb()); };
    SendOne();
    EXPECT_EQ(trace, "AB");
}

TEST_F(MessageBus, HandlerRegisteredDuringDispatchRunsInTheSameDispatch) {
    bus.BaseRegisterMsg(1, a.cb());
    // Enough additions to make the list reallocate while A's call is on the stack.
    std::vector<Probe> extra(40, Probe{&trace, 'x'});
    // The 41 handlers appended here are reached by the same send, so the end of the list must be
    // checked afresh at each step, and no reference into the old storage may be used after the
    // call.
    a.onCall = [&] {
        a.onCall = nullptr;
        for (Probe& p : extra) bus.BaseRegisterMsg(1, p.cb());
        bus.BaseRegisterMsg(1, b.cb());
    };
    SendOne();
    EXPECT_EQ(trace, "A" + std::string(40, 'x') + "B");
}

TEST_F(MessageBus, NestedSendRunsToCompletionBeforeTheOuterDispatchGoesOn) {
    bus.BaseRegisterMsg(1, a.cb());
    bus.BaseRegisterMsg(1, b.cb());
    bus.BaseRegisterMsg(2, c.cb());
    bus.BaseRegisterMsg(2, d.cb());
    a.onCall = [&] { bus.BaseSendMsg(2, {}); };
    SendOne(1);
    EXPECT_EQ(trace, "ACDB");
}

TEST_F(MessageBus, NestedSendOfTheSameTypeSeesTheLiveList) {
    bus.BaseRegisterMsg(1, a.cb());
    bus.BaseRegisterMsg(1, b.cb());
    int depth = 0;
    // The depth guard stops endless recursion. The outer A starts an inner send that runs A and B
    // in full, then the outer walk goes on to B: A, A, B, B.
    a.onCall = [&] {
        if (depth++ == 0) bus.BaseSendMsg(1, {});
    };
    SendOne();
    EXPECT_EQ(trace, "AABB");
}

TEST_F(MessageBus, LargeAndNegativeKeysBehaveLikeSmallOnes) {
    // B stays registered under each key as the loop moves on, so a trace of just "AB" for the next
    // key also shows that the lists do not mix.
    for (int key : {-5, 63, 64, 1000}) {
        trace.clear();
        bus.BaseRegisterMsg(key, a.cb());
        bus.BaseRegisterMsg(key, a.cb());
        bus.BaseRegisterMsg(key, b.cb());
        SendOne(key);
        EXPECT_EQ(trace, "AB") << key;
        bus.BaseUnregisterMsg(key, a.cb());
        SendOne(key);
        // The trace is not cleared between the two sends, so the last B alone comes from the
        // second one.
        EXPECT_EQ(trace, "ABB") << key;
    }
    trace.clear();
    SendOne(65);  // a neighbour that was never registered
    EXPECT_EQ(trace, "");
}

TEST_F(MessageBus, AfterTheLastHandlerIsRemovedSendingCallsNothing) {
    bus.BaseRegisterMsg(1, a.cb());
    bus.BaseUnregisterMsg(1, a.cb());
    SendOne();
    EXPECT_EQ(trace, "");
    EXPECT_EQ(bus.HandlerCount(1), 0u);
}

TEST_F(MessageBus, UnknownTypesUnknownHandlersAndNullHandlersDoNothing) {
    SendOne(9);                        // never registered
    bus.BaseUnregisterMsg(9, a.cb());  // unknown type
    bus.BaseRegisterMsg(1, a.cb());
    bus.BaseUnregisterMsg(1, b.cb());             // never registered under 1
    bus.BaseRegisterMsg(1, BroadcastCallBack());  // null handler is not registered
    // A method without an object counts as a null handler too, which is why the count below stays
    // at 1.
    bus.BaseRegisterMsg(1, BroadcastCallBack(static_cast<Probe*>(nullptr), &Probe::Handle));
    EXPECT_EQ(bus.HandlerCount(1), 1u);
    SendOne();
    EXPECT_EQ(trace, "A");
}

class ListeningBehaviour : public eng::Behaviour {
    ENG_OBJECT(ListeningBehaviour, eng::Behaviour)
public:
    // The counter lives in the test, not in the receiver, so it can still be read after the
    // receiver is destroyed. It must be set before the first message arrives.
    int* calls = nullptr;
    void OnMsg(std::span<const eng::Value>) { ++*calls; }
};

TEST_F(MessageBus, HandlerOfADestroyedObjectIsNotCalled) {
    eng::Scene scene;
    int calls = 0;
    auto* l = scene.CreateGameObject("listener")->AddComponent<ListeningBehaviour>();
    l->calls = &calls;
    bus.BaseRegisterMsg(1, BroadcastCallBack(l, &ListeningBehaviour::OnMsg));
    bus.BaseRegisterMsg(1, a.cb());
    SendOne();
    EXPECT_EQ(calls, 1);
    scene.Destroy(l->gameObject());
    scene.RunDestroy();
    SendOne();
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(trace, "AA");  // the others still run
}

TEST_F(MessageBus, DestroyedReceiverLeavesItsListsWithoutUnregistering) {
    eng::Scene scene;
    int calls = 0;
    auto* l = scene.CreateGameObject("listener")->AddComponent<ListeningBehaviour>();
    l->calls = &calls;
    bus.BaseRegisterMsg(1, BroadcastCallBack(l, &ListeningBehaviour::OnMsg));
    bus.BaseRegisterMsg(2, BroadcastCallBack(l, &ListeningBehaviour::OnMsg));
    bus.BaseRegisterMsg(1, a.cb());
    scene.Destroy(l->gameObject());
    scene.RunDestroy();
    // No send happens between the destruction and these counts, so the entries have to be gone
    // without waiting for a dispatch.
    EXPECT_EQ(bus.HandlerCount(1), 1u);
    EXPECT_EQ(bus.HandlerCount(2), 0u);
}

TEST_F(MessageBus, HandlerOfAnAlreadyDestroyedObjectIsNotRegistered) {
    eng::Scene scene;
    auto* l = scene.CreateGameObject("listener")->AddComponent<ListeningBehaviour>();
    // Built while the object is alive and registered after its death: the bus must notice that the
    // receiver is gone instead of storing a dangling pointer.
    const BroadcastCallBack stale(l, &ListeningBehaviour::OnMsg);
    scene.DestroyImmediate(l->gameObject());
    bus.BaseRegisterMsg(1, stale);
    EXPECT_EQ(bus.HandlerCount(1), 0u);
}

// A receiver built in storage of the test's own, so that a second one is certain to take the
// address of the first.
struct PlacedReceiver : eng::Object {
    explicit PlacedReceiver(int* c) : calls(c) {}
    int* calls;
    void OnMsg(std::span<const eng::Value>) { ++*calls; }
};

TEST_F(MessageBus, ReceiverAtTheAddressOfADestroyedOneIsRegisteredAndCalled) {
    alignas(PlacedReceiver) unsigned char storage[sizeof(PlacedReceiver)];
    int firstCalls = 0, secondCalls = 0;
    auto* first = new (storage) PlacedReceiver(&firstCalls);
    bus.BaseRegisterMsg(1, BroadcastCallBack(first, &PlacedReceiver::OnMsg));
    // The explicit destructor call ends the object but keeps its storage, ready for the next
    // receiver.
    first->~PlacedReceiver();  // destroyed without unregistering

    auto* second = new (storage) PlacedReceiver(&secondCalls);
    ASSERT_EQ(static_cast<void*>(second), static_cast<void*>(first));
    // Same address and same method as the dead entry. A bus that compared only those could take
    // this for a duplicate and drop it.
    bus.BaseRegisterMsg(1, BroadcastCallBack(second, &PlacedReceiver::OnMsg));
    SendOne();
    EXPECT_EQ(firstCalls, 0);
    EXPECT_EQ(secondCalls, 1);
    bus.BaseUnregisterMsg(1, BroadcastCallBack(second, &PlacedReceiver::OnMsg));
    EXPECT_EQ(bus.HandlerCount(1), 0u);
    second->~PlacedReceiver();
}

TEST_F(MessageBus, ReceiverDestroyedDuringADispatchIsNotCalledAndTheOthersAre) {
    eng::Scene scene;
    int calls = 0;
    auto* l = scene.CreateGameObject("listener")->AddComponent<ListeningBehaviour>();
    l->calls = &calls;
    bus.BaseRegisterMsg(1, a.cb());
    bus.BaseRegisterMsg(1, BroadcastCallBack(l, &ListeningBehaviour::OnMsg));
    bus.BaseRegisterMsg(1, b.cb());
    // The receiver dies while the walk is at A, just ahead of its own turn. It must be left out
    // without B losing its turn.
    a.onCall = [&] { scene.DestroyImmediate(l->gameObject()); };
    SendOne();
    EXPECT_EQ(calls, 0);
    EXPECT_EQ(trace, "AB");
}

TEST_F(MessageBus, ABusDestroyedBeforeItsReceiversLeavesThemAlone) {
    eng::Scene scene;
    int calls = 0;
    auto* l = scene.CreateGameObject("listener")->AddComponent<ListeningBehaviour>();
    l->calls = &calls;
    {
        // This bus dies first, with the receiver still registered on it. The receiver then joins
        // the fixture's bus, so its destruction has one live list to leave and one that no longer
        // exists.
        TestBus shortLived;
        shortLived.BaseRegisterMsg(1, BroadcastCallBack(l, &ListeningBehaviour::OnMsg));
    }
    bus.BaseRegisterMsg(1, BroadcastCallBack(l, &ListeningBehaviour::OnMsg));
    scene.DestroyImmediate(l->gameObject());  // must not reach the bus that is gone
    EXPECT_EQ(bus.HandlerCount(1), 0u);
}

TEST(Send, StaticCallsReachTheGameBus) {
    std::string trace;
    Probe p{&trace, 'G'};
    Send::RegisterMsg(SendType::GoldChange, p.cb());
    Send::SendMsg(SendType::GoldChange);
    Send::SendMsg(SendType::WorldChange);
    // The game bus is reached through static calls and outlives this test, and a probe is no
    // engine object that would leave by itself, so it must be unregistered before it goes out of
    // scope.
    Send::UnregisterMsg(SendType::GoldChange, p.cb());
    Send::SendMsg(SendType::GoldChange);
    EXPECT_EQ(trace, "G");
}

}  // namespace
