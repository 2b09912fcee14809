// Animation events: delivered at their times to the object's receivers, once per pass, at
// any speed and whatever the frame step.
#include <gtest/gtest.h>

#include "engine/log/Log.h"
#include "tests/engine/anim/AnimFixture.h"

namespace eng {
namespace {

using animtest::AnimFixture;
using animtest::EventLog;

// A looping 1 s clip with events at 0, 0.25 and 0.75 s.
constexpr const char* kLoop = R"({
    "clips": [ { "name": "loop", "length": 1, "loop": true,
                 "events": [ { "time": 0.75, "name": "b" }, { "time": 0.25, "name": "a" },
                             { "time": 0, "name": "start" } ] } ],
    "states": [ { "name": "S", "clip": "loop" } ] })";

// The same events on a clip that plays once.
constexpr const char* kOnce = R"({
    "clips": [ { "name": "once", "length": 1,
                 "events": [ { "time": 0.25, "name": "a" }, { "time": 1, "name": "end" } ] } ],
    "states": [ { "name": "S", "clip": "once" } ] })";

using AnimationEvents = AnimFixture;

// The frame (1-based) in which each event first arrives, stepping by `dt`.
std::vector<std::pair<std::string, int>> FirstArrivals(Animator* a, EventLog* log, float dt,
                                                       int frames) {
    std::vector<std::pair<std::string, int>> out;
    for (int f = 1; f <= frames; ++f) {
        const size_t before = log->events.size();
        a->Advance(dt);
        for (size_t i = before; i < log->events.size(); ++i) out.emplace_back(log->events[i], f);
    }
    return out;
}

TEST_F(AnimationEvents, FireInTheFrameThatReachesTheirTime) {
    Animator* a = WithController(kLoop);
    const auto arrivals = FirstArrivals(a, log, 0.0625f, 16);
    // Frames of 1/16 s: 0 in frame 1, 0.25 in frame 4, 0.75 in frame 12, the next loop's
    // start (1.0) in frame 16.
    const std::vector<std::pair<std::string, int>> expected = {
        {"start", 1}, {"a", 4}, {"b", 12}, {"start", 16}};
    EXPECT_EQ(arrivals, expected);
}

TEST_F(AnimationEvents, AtDoubleSpeedFireInHalfTheTime) {
    Animator* a = WithController(kLoop);
    a->SetSpeed(2.0f);
    const auto arrivals = FirstArrivals(a, log, 0.0625f, 8);
    // Clip time moves 1/8 s a frame: 0.25 in frame 2, 0.75 in frame 6, 1.0 in frame 8.
    const std::vector<std::pair<std::string, int>> expected = {
        {"start", 1}, {"a", 2}, {"b", 6}, {"start", 8}};
    EXPECT_EQ(arrivals, expected);
}

TEST_F(AnimationEvents, OneLargeStepFiresEveryPassedEventOnceInOrder) {
    Animator* a = WithController(kLoop);
    a->Advance(0.1f);
    log->events.clear();
    a->Advance(2.3f);  // 0.1 -> 2.4: two whole loops and a bit
    const std::vector<std::string> expected = {"a", "b", "start", "a", "b", "start", "a"};
    EXPECT_EQ(log->events, expected);
}

TEST_F(AnimationEvents, HoursOfLoopingKeepEveryEventAndTheClockBounded) {
    Animator* a = WithController(kLoop);
    for (int i = 0; i < 4 * 1100; ++i) a->Advance(0.25f);  // 1100 loops
    int as = 0, starts = 0;
    for (const std::string& e : log->events) {
        as += e == "a";
        starts += e == "start";
    }
    EXPECT_EQ(as, 1100);
    EXPECT_EQ(starts, 1101);  // time 0 and the start of every later loop up to 1100.0
    EXPECT_LT(a->normalizedTime(), 1024.0f);
}

TEST_F(AnimationEvents, PlayOnceClipFiresEachEventOnceAndNothingAfterItsEnd) {
    Animator* a = WithController(kOnce);
    for (int i = 0; i < 30; ++i) a->Advance(0.1f);
    const std::vector<std::string> expected = {"a", "end"};
    EXPECT_EQ(log->events, expected);
}

TEST_F(AnimationEvents, EveryReceiverOnTheObjectGetsThemAndOthersDoNot) {
    auto* second = go->AddComponent<EventLog>();
    auto* child = body->gameObject()->AddComponent<EventLog>();
    Animator* a = WithController(kOnce);
    a->Advance(0.3f);
    EXPECT_EQ(log->events, std::vector<std::string>{"a"});
    EXPECT_EQ(second->events, std::vector<std::string>{"a"});
    EXPECT_TRUE(child->events.empty());
}

TEST_F(AnimationEvents, ReceiverMayRebindTheAnimatorFromInsideAnEvent) {
    Animator* a = WithController(kLoop);
    log->hook = [](EventLog& self, std::string_view name) {
        if (name == "a") self.GetComponent<Animator>()->Rebind();
    };
    a->Advance(0.3f);
    EXPECT_EQ(a->normalizedTime(), 0.0f);
    a->Advance(0.3f);
    const std::vector<std::string> expected = {"start", "a", "start", "a"};
    EXPECT_EQ(log->events, expected);
}

TEST_F(AnimationEvents, ReceiverMayDestroyTheAnimatedObject) {
    Animator* a = WithController(kLoop);
    log->hook = [](EventLog& self, std::string_view) {
        self.gameObject()->scene()->DestroyImmediate(self.gameObject());
    };
    a->Advance(0.5f);  // "start" and "a" are due; the first one destroys everything
    EXPECT_EQ(scene.Find("obj"), nullptr);
}

TEST_F(AnimationEvents, ExitTimeTransitionStillFiresTheEventsBeforeTheEnd) {
    Animator* a = WithController(R"({
        "clips": [ { "name": "cut", "length": 1, "events": [ { "time": 0.9, "name": "Cut" } ] },
                   { "name": "idle", "length": 1, "loop": true,
                     "events": [ { "time": 0, "name": "idle" } ] } ],
        "states": [ { "name": "Cut", "clip": "cut" }, { "name": "Idle", "clip": "idle" } ],
        "transitions": [ { "from": "Cut", "to": "Idle", "exitTime": 1 } ] })");
    a->Advance(1.5f);
    const std::vector<std::string> expected = {"Cut", "idle"};
    EXPECT_EQ(log->events, expected);
    EXPECT_EQ(a->currentStateName(), "Idle");
}

}  // namespace
}  // namespace eng
