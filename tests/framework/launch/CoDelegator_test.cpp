/*
 * Checks the host that runs routines for code with no component of its own. A routine runs up to
 * its first wait inside the Coroutine call and then resumes once per frame, until it ends, is
 * stopped by handle or by name, or the host's object is destroyed.
 */
#include "framework/CoDelegator.h"

#include "engine/routine/Waits.h"
#include "tests/framework/launch/AppFixture.h"

namespace {

eng::Routine CountFrames(int* steps) {
    for (;;) {
        // Counts before waiting, so the total is 1 for the start plus 1 for each frame that
        // resumed it.
        ++*steps;
        co_await eng::NextFrame{};
    }
}

eng::Routine TwoSteps(int* steps) {
    ++*steps;
    co_await eng::NextFrame{};
    ++*steps;
}

using CoDelegatorTest = AppFixture;

TEST_F(CoDelegatorTest, FirstStepRunsAtOnceAndLaterStepsOncePerFrame) {
    int steps = 0;
    eng::RoutineHandle h = CoDelegator::Coroutine(CountFrames(&steps));
    EXPECT_EQ(steps, 1);
    EXPECT_TRUE(h.running());
    Frames(3);
    EXPECT_EQ(steps, 4);
    EXPECT_EQ(CoDelegator::Instance()->gameObject()->name(), "CoDelegator");
}

TEST_F(CoDelegatorTest, StopByHandleEndsTheRoutineAndStoppingAnEndedOneDoesNothing) {
    int a = 0, b = 0;
    eng::RoutineHandle ha = CoDelegator::Coroutine(CountFrames(&a));
    eng::RoutineHandle hb = CoDelegator::Coroutine(TwoSteps(&b));
    // The first frame already finishes TwoSteps, so hb refers to an ended routine when it is
    // stopped below.
    Frames(2);
    EXPECT_FALSE(hb.running());
    CoDelegator::StopCoroutineEx(hb);  // already ended: harmless
    CoDelegator::StopCoroutineEx(ha);
    const int stoppedAt = a;
    Frames(3);
    EXPECT_EQ(a, stoppedAt);
    EXPECT_EQ(b, 2);
}

TEST_F(CoDelegatorTest, StopByNameEndsEveryRoutineStartedUnderIt) {
    int tagged1 = 0, tagged2 = 0, other = 0;
    CoDelegator::Coroutine(CountFrames(&tagged1), "Blink");
    CoDelegator::Coroutine(CountFrames(&tagged2), "Blink");
    CoDelegator::Coroutine(CountFrames(&other), "Other");
    // Passing a string_view selects the overload that stops by name, not by handle.
    CoDelegator::StopCoroutineEx(std::string_view("Blink"));
    Frames(2);
    EXPECT_EQ(tagged1, 1);
    EXPECT_EQ(tagged2, 1);
    // 1 at the start plus 2 frames: a routine under another name keeps running.
    EXPECT_EQ(other, 3);
}

TEST_F(CoDelegatorTest, RoutinesStopWhenTheHostsObjectGoes) {
    int steps = 0;
    CoDelegator::Coroutine(CountFrames(&steps));
    app->scene().Destroy(CoDelegator::Instance()->gameObject());
    Frames(3);  // the first frame still resumes it; its end takes the host away
    EXPECT_EQ(steps, 2);
}

}  // namespace
