/*
 * Drives the timer list by hand through Advance, which walks the records in list order, adds the
 * step to the running ones and runs the actions that come due. AddDelay takes the first idle
 * record and appends one only when none is idle, so the place in the list, not the due time,
 * decides the order within a walk. Fired actions add a character to trace, and the tests compare
 * that string. Actions may arm timers during a walk, and whether those are stepped in it depends
 * on where their record lies.
 */
#include "framework/TimeDelayCtrl.h"

#include "engine/core/Scene.h"

#include <gtest/gtest.h>

#include <string>

namespace {

struct Timers : ::testing::Test {
    eng::Scene scene;
    TimeDelayCtrl* ctrl = nullptr;
    std::string trace;
    Timers() {
        eng::Scene::SetInstance(&scene);
        ctrl = TimeDelayCtrl::Instance();
    }
    ~Timers() override { eng::Scene::SetInstance(nullptr); }
    auto Mark(char c) {
        // Captures the fixture's pointer, so the action may run only while the fixture lives.
        return [this, c] { trace.push_back(c); };
    }
};

TEST_F(Timers, CreatedOnFirstUseAsAnObjectNamedTimeDelayCtrl) {
    ASSERT_NE(ctrl, nullptr);
    EXPECT_EQ(ctrl->gameObject()->name(), "TimeDelayCtrl");
}

TEST_F(Timers, ZeroDelayRunsInTheNextWalkNotAtOnce) {
    ctrl->AddDelay(0.0f, Mark('a'));
    EXPECT_EQ(trace, "");
    ctrl->Advance(0.016f);
    EXPECT_EQ(trace, "a");
    ctrl->Advance(0.016f);
    EXPECT_EQ(trace, "a");
}

TEST_F(Timers, RunsWhenTheGameTimeReachesTheDelay) {
    // 0.25 and 0.5 are exact in binary, so two steps meet the delay exactly, with no rounding to
    // hide an off-by-one frame.
    ctrl->AddDelay(0.5f, Mark('a'));
    ctrl->Advance(0.25f);
    EXPECT_EQ(trace, "");
    ctrl->Advance(0.25f);
    EXPECT_EQ(trace, "a");
}

TEST_F(Timers, TimersDueInTheSameFrameRunInRecordOrder) {
    ctrl->AddDelay(1.0f, Mark('a'));
    ctrl->AddDelay(1.0f, Mark('b'));
    ctrl->AddDelay(0.5f, Mark('c'));
    // One step of 1.0 makes all three due; c was due at 0.5 but still runs last because it sits in
    // record 2.
    ctrl->Advance(1.0f);
    EXPECT_EQ(trace, "abc");
}

TEST_F(Timers, FiredRecordIsReusedByTheNextTimer) {
    ctrl->AddDelay(0.1f, Mark('a'));
    ctrl->Advance(0.1f);
    // A fired record goes idle and stays in the list instead of being erased.
    EXPECT_EQ(ctrl->RecordCount(), 1u);
    ctrl->AddDelay(0.1f, Mark('b'));
    EXPECT_EQ(ctrl->RecordCount(), 1u);
    ctrl->Advance(0.1f);
    EXPECT_EQ(trace, "ab");
}

TEST_F(Timers, ReuseTakesTheFirstIdleRecordInListOrder) {
    ctrl->AddDelay(2.0f, Mark('a'));  // record 0
    ctrl->AddDelay(0.5f, Mark('b'));  // record 1, fires first
    ctrl->AddDelay(2.0f, Mark('c'));  // record 2
    ctrl->Advance(0.5f);
    EXPECT_EQ(trace, "b");
    ctrl->AddDelay(1.5f, Mark('d'));  // takes record 1: between a and c
    EXPECT_EQ(ctrl->RecordCount(), 3u);
    // After 0.5 s, a and c have 1.5 s left, the same as d, so all three fire in this walk, in the
    // order of records 0, 1, 2.
    ctrl->Advance(1.5f);
    EXPECT_EQ(trace, "badc");
}

TEST_F(Timers, ActionThatArmsATimerNeverGetsItsOwnRecord) {
    ctrl->AddDelay(0.1f, [this] {
        trace.push_back('a');
        // The running action's record is still busy, so this timer goes into a new record 1. The
        // same walk then steps it, so it has counted 0.1 of its 1.0 when the next Advance brings
        // it to 1.1.
        ctrl->AddDelay(1.0f, Mark('b'));
    });
    ctrl->Advance(0.1f);
    EXPECT_EQ(ctrl->RecordCount(), 2u);
    EXPECT_EQ(ctrl->RunningCount(), 1u);
    ctrl->Advance(1.0f);
    EXPECT_EQ(trace, "ab");
}

TEST_F(Timers, RecordAppendedDuringTheWalkIsSteppedInTheSameWalk) {
    ctrl->AddDelay(0.0f, [this] {
        trace.push_back('a');
        ctrl->AddDelay(0.0f, Mark('b'));  // new record 1, after the current one
    });
    // The walk has to reach records added while it runs, so it cannot stop at the size the list
    // had when it began.
    ctrl->Advance(0.016f);
    EXPECT_EQ(trace, "ab");
}

TEST_F(Timers, TimerArmedIntoAnEarlierIdleRecordWaitsForTheNextWalk) {
    ctrl->AddDelay(0.1f, Mark('x'));  // record 0, idle after the first walk
    ctrl->AddDelay(0.2f, [this] { ctrl->AddDelay(0.0f, Mark('b')); });  // record 1
    ctrl->Advance(0.1f);
    EXPECT_EQ(trace, "x");
    ctrl->Advance(0.1f);  // record 1 fires and arms 'b' into record 0, already walked
    EXPECT_EQ(trace, "x");
    EXPECT_EQ(ctrl->RecordCount(), 2u);
    ctrl->Advance(0.016f);
    EXPECT_EQ(trace, "xb");
}

TEST_F(Timers, RecordStoppedDirectlyIsTheFirstToBeReused) {
    // The reference is used again after two more records are appended, so growing the list must
    // not move existing records.
    TimeDelayProxy& first = ctrl->GetDelay();
    first.SetData(5.0f, Mark('a'));
    ctrl->AddDelay(5.0f, Mark('b'));
    ctrl->AddDelay(5.0f, Mark('c'));
    first.Stop();  // on the record itself, not through the list
    // The list has to notice that the record is idle although StopDelay was never called for it.
    EXPECT_EQ(&ctrl->GetDelay(), &first);
    ctrl->AddDelay(1.0f, Mark('d'));
    EXPECT_EQ(ctrl->RecordCount(), 3u);
    // b and c have counted 1 of their 5 seconds, so only d is due.
    ctrl->Advance(1.0f);
    EXPECT_EQ(trace, "d");
}

TEST_F(Timers, ABurstOfTimersFiresInArmingOrderAndRefillsFromTheFront) {
    for (int i = 0; i < 50; ++i)
        ctrl->AddDelay(0.1f, [this, i] { trace.push_back(char('0' + i % 10)); });
    ctrl->Advance(0.1f);
    std::string expected;
    for (int i = 0; i < 50; ++i) expected.push_back(char('0' + i % 10));
    EXPECT_EQ(trace, expected);
    EXPECT_EQ(ctrl->RunningCount(), 0u);
    ctrl->AddDelay(0.1f, Mark('x'));
    // x took record 0 and the other 49 are idle. Asking twice without arming gives the same record
    // and appends none.
    EXPECT_EQ(&ctrl->GetDelay(), &ctrl->GetDelay());  // an unarmed record stays the first idle
    EXPECT_EQ(ctrl->RecordCount(), 50u);
}

TEST_F(Timers, StopDelayMakesARecordIdleWithoutRunningIt) {
    TimeDelayProxy& rec = ctrl->GetDelay();
    rec.SetData(0.5f, Mark('a'));
    ctrl->StopDelay(rec);
    ctrl->Advance(1.0f);
    EXPECT_EQ(trace, "");
    EXPECT_EQ(&ctrl->GetDelay(), &rec);
}

}  // namespace
