// The animator's state machine, parameters, clip lengths and poses.
#include <gtest/gtest.h>

#include <cmath>

#include "engine/log/Log.h"
#include "engine/res/TemplateLoader.h"
#include "tests/engine/anim/AnimFixture.h"

namespace eng {
namespace {

using animtest::AnimFixture;

// Adds an animator playing the test data's "anim/worker" controller to the base fixture's object.
// Tests start in its default state with no time advanced.
class WorkerAnimator : public AnimFixture {
protected:
    void SetUp() override {
        // Has to run first, since the object used on the next line belongs to the base fixture.
        AnimFixture::SetUp();
        anim = go->AddComponent<Animator>();
        anim->SetController("anim/worker");
        // A fatal failure in SetUp makes GoogleTest skip the test body, so the tests can use the
        // controller without checking it.
        ASSERT_NE(anim->controller(), nullptr);
    }
    Animator* anim = nullptr;
};

TEST_F(WorkerAnimator, StartsInTheDefaultStateWithDefaultParameters) {
    EXPECT_EQ(anim->currentStateName(), "Idle");
    EXPECT_FALSE(anim->GetBool("Walk"));
    EXPECT_EQ(anim->GetFloat("WalkSpeed"), 1.0f);
    EXPECT_EQ(anim->GetInteger("idleNum"), 0);
}

TEST_F(WorkerAnimator, BoolConditionsMoveBetweenStatesBothWays) {
    anim->SetBool("Walk", true);
    anim->Advance(0.1f);
    EXPECT_EQ(anim->currentStateName(), "Walk");
    anim->Advance(0.1f);
    // Walk is still true here, so a second frame shows that a held condition does not move the
    // animator out of the state again.
    EXPECT_EQ(anim->currentStateName(), "Walk");
    anim->SetBool("Walk", false);
    anim->Advance(0.1f);
    EXPECT_EQ(anim->currentStateName(), "Idle");
}

// 5 fails and 6 passes, so the test pins the boundary on both sides and would catch a comparison
// that accepts the threshold itself or starts later.
TEST_F(WorkerAnimator, IntConditionComparesWithItsThreshold) {
    anim->SetInteger("idleNum", 5);
    anim->Advance(0.1f);
    EXPECT_EQ(anim->currentStateName(), "Idle");
    anim->SetInteger("idleNum", 6);
    anim->Advance(0.1f);
    EXPECT_EQ(anim->currentStateName(), "Bored");
}

TEST_F(WorkerAnimator, TriggerIsConsumedByTheTransitionThatUsesIt) {
    anim->SetTrigger("Cut");
    // A pending trigger reads as true through GetBool, which lets the test see the moment it is
    // consumed.
    EXPECT_TRUE(anim->GetBool("Cut"));
    anim->Advance(0.1f);
    EXPECT_EQ(anim->currentStateName(), "Cutting");
    EXPECT_FALSE(anim->GetBool("Cut"));
    // Played through, the cut goes back to idle and stays there: the trigger is spent.
    Run(anim, 10, 0.1f);
    EXPECT_EQ(anim->currentStateName(), "Idle");
    // Two more seconds without a new trigger: had the old one survived, the animator would have
    // entered Cutting again.
    Run(anim, 20, 0.1f);
    EXPECT_EQ(anim->currentStateName(), "Idle");
}

TEST_F(WorkerAnimator, ResetTriggerWithdrawsAnUnusedTrigger) {
    anim->SetTrigger("Cut");
    anim->ResetTrigger("Cut");
    anim->Advance(0.1f);
    EXPECT_EQ(anim->currentStateName(), "Idle");
}

// Steps of 1/8 s are exact in binary, so seven give 0.875 and the eighth lands on 1.0 exactly.
// With steps of 0.1 s, rounding could move the exit by a frame.
TEST_F(WorkerAnimator, ExitTimeLeavesExactlyWhenTheClipHasPlayedThrough) {
    anim->Play("Cutting");
    Run(anim, 7, 0.125f);
    EXPECT_EQ(anim->currentStateName(), "Cutting");
    EXPECT_NEAR(anim->normalizedTime(), 0.875f, 1e-6f);
    anim->Advance(0.125f);
    EXPECT_EQ(anim->currentStateName(), "Idle");
}

TEST_F(WorkerAnimator, SpeedParameterAndAnimatorSpeedMultiplyTheStateRate) {
    anim->SetBool("Walk", true);
    // A step of zero takes the transition without moving clip time, so the measurement below
    // starts from 0 in Walk.
    anim->Advance(0.0f);
    ASSERT_EQ(anim->currentStateName(), "Walk");
    anim->SetFloat("WalkSpeed", 2.0f);
    anim->SetSpeed(1.25f);
    anim->Advance(0.1f);
    EXPECT_NEAR(anim->normalizedTime(), 0.25f, 1e-6f);  // 0.1 s x 1.25 x 2 of a 1 s clip
    // The pose is sampled at the scaled clip time, so the body stands where a quarter of the walk
    // puts it and not where 0.1 s would.
    EXPECT_NEAR(body->localPosition().x, 1.0f, 1e-5f);
}

// The two bad inputs are treated differently: NaN is refused with a warning and the old speed
// stays, while a negative speed is accepted as 0. Time therefore cannot run backwards.
TEST_F(WorkerAnimator, SpeedRefusesNaNAndTreatsNegativeAsStill) {
    LogCapture capture;
    anim->SetSpeed(std::nanf(""));
    EXPECT_EQ(anim->speed(), 1.0f);
    EXPECT_EQ(capture.Count(LogLevel::Warning, "speed nan refused"), 1);
    anim->SetSpeed(-2.0f);
    EXPECT_EQ(anim->speed(), 0.0f);
    anim->Advance(0.5f);
    EXPECT_EQ(anim->normalizedTime(), 0.0f);
}

TEST_F(WorkerAnimator, TracksPoseChildrenByPathWithLinearKeysAndSteppedVisibility) {
    // Half way between the keys at 0 and 1 s, linear interpolation gives half the height.
    anim->Advance(0.5f);  // idle: body rises to 1 at 1 s
    EXPECT_NEAR(body->localPosition().y, 0.5f, 1e-5f);
    anim->Play("Cutting");
    anim->Advance(0.25f);
    // At 0.25 s rotation and scale are already between keys, but visibility has no value in
    // between: the knife keeps its last key's state until the next key is reached.
    EXPECT_TRUE(knife->gameObject()->activeSelf());
    EXPECT_NEAR(knife->localEulerAngles().z, 22.5f, 1e-3f);
    EXPECT_NEAR(knife->localScale().x, 1.5f, 1e-5f);
    anim->Advance(0.25f);
    // The key that hides the knife has been passed by 0.5 s, while its rotation goes on at the
    // same rate, from 22.5 to 45 degrees.
    EXPECT_FALSE(knife->gameObject()->activeSelf());
    EXPECT_NEAR(knife->localEulerAngles().z, 45.0f, 1e-3f);
}

TEST_F(WorkerAnimator, RebindReturnsToTheDefaultStateParametersAndFirstPose) {
    anim->SetBool("Walk", true);
    anim->SetFloat("WalkSpeed", 3.0f);
    Run(anim, 3, 0.1f);
    ASSERT_EQ(anim->currentStateName(), "Walk");
    anim->Rebind();
    EXPECT_EQ(anim->currentStateName(), "Idle");
    EXPECT_EQ(anim->normalizedTime(), 0.0f);
    EXPECT_FALSE(anim->GetBool("Walk"));
    EXPECT_EQ(anim->GetFloat("WalkSpeed"), 1.0f);
    // Rebind applies the first pose itself. No Advance follows it, so a body left where the walk
    // had moved it would fail here.
    EXPECT_EQ(body->localPosition(), Vector3(0.0f));
}

TEST_F(WorkerAnimator, ClipLengthsAreSummedByName) {
    // Cutting plays a 1 s clip, as the exit time test shows, so the remaining 0.5 s comes from
    // another clip counted under the same name.
    EXPECT_FLOAT_EQ(anim->ClipLength("cut"), 1.5f);
    EXPECT_FLOAT_EQ(anim->ClipLength("walk"), 1.0f);
    // A name that matches nothing gives 0 and not an error, so callers can use the result as a
    // wait time.
    EXPECT_EQ(anim->ClipLength("bovines grill"), 0.0f);
    EXPECT_FLOAT_EQ(anim->ClipLength(""), 4.5f);
    ASSERT_EQ(anim->clipCount(), 4);
    EXPECT_EQ(anim->GetClip(1)->name, "cut");
    // Indexes start at 0, so 4 is the first one past the end of four clips and gives null.
    EXPECT_EQ(anim->GetClip(4), nullptr);
}

TEST_F(WorkerAnimator, BecomingEnabledAgainRestartsFromTheDefaultState) {
    anim->SetBool("Walk", true);
    anim->Advance(0.1f);
    // Switching the whole object off and on is enough. The state and the parameters are both
    // reset, with no call to Rebind or Advance.
    go->SetActive(false);
    go->SetActive(true);
    EXPECT_EQ(anim->currentStateName(), "Idle");
    EXPECT_FALSE(anim->GetBool("Walk"));
}

// None of the four refused calls may change anything: the warnings are counted by cause and the
// parameters read back at their defaults.
TEST_F(WorkerAnimator, UnknownParametersAndWrongKindsAreLoggedAndIgnored) {
    LogCapture capture;
    anim->SetBool("Run", true);
    anim->SetFloat("Walk", 1.0f);
    anim->SetTrigger("Walk");
    anim->Play("Dance");
    EXPECT_FALSE(anim->GetBool("Walk"));
    EXPECT_FALSE(anim->GetBool("Cut"));  // triggers read as bools without complaint
    EXPECT_EQ(capture.Count(LogLevel::Warning, "unknown parameter 'Run'"), 1);
    // SetFloat and SetTrigger on the bool Walk give one warning each. Reading the trigger Cut with
    // GetBool must not add a third.
    EXPECT_EQ(capture.Count(LogLevel::Warning, "of another kind"), 2);
    EXPECT_EQ(capture.Count(LogLevel::Warning, "unknown state 'Dance'"), 1);
}

using AnimatorCrossFade = AnimFixture;

// Each clip holds the body still, at y 0 and y 2, so the height during the blend shows the blend
// weight alone.
TEST_F(AnimatorCrossFade, ADurationBlendsThePosesAndThenSwitches) {
    Animator* a = WithController(R"({
        "parameters": [ { "name": "Go", "type": "trigger" } ],
        "clips": [
            { "name": "low", "length": 1, "loop": true,
              "tracks": [ { "path": "body", "property": "position", "keys": [[0, 0, 0, 0]] } ] },
            { "name": "high", "length": 1, "loop": true,
              "tracks": [ { "path": "body", "property": "position", "keys": [[0, 0, 2, 0]] } ] } ],
        "states": [ { "name": "Low", "clip": "low" }, { "name": "High", "clip": "high" } ],
        "transitions": [ { "from": "Low", "to": "High", "duration": 0.5,
                           "conditions": [ { "parameter": "Go", "mode": "If" } ] } ] })");
    a->Advance(0.1f);
    a->SetTrigger("Go");
    // The zero step starts the blend at weight 0, so the two quarter-second steps below cover
    // exactly its 0.5 s.
    a->Advance(0.0f);
    EXPECT_TRUE(a->isInTransition());
    a->Advance(0.25f);
    // 0.25 s of 0.5 s is weight 0.5, and half way from 0 to 2 is 1.
    EXPECT_NEAR(body->localPosition().y, 1.0f, 1e-5f);
    // The state being left stays the current one until the blend has finished; callers that wait
    // for the new name see it only then.
    EXPECT_EQ(a->currentStateName(), "Low");
    a->Advance(0.25f);
    EXPECT_FALSE(a->isInTransition());
    EXPECT_EQ(a->currentStateName(), "High");
    // Compared exactly: once the switch is made the pose comes from High alone, with no trace of
    // the blend left.
    EXPECT_EQ(body->localPosition().y, 2.0f);
}

using AnimatorContent = AnimFixture;

// The failed load logs one error. The calls that follow share a single warning, so game code that
// sets parameters every frame does not flood the log.
TEST_F(AnimatorContent, MissingControllerLogsOnceAndLeavesAnInertAnimator) {
    LogCapture capture;
    auto* a = go->AddComponent<Animator>();
    a->SetController("anim/none");
    a->SetBool("Walk", true);
    a->SetTrigger("Cut");
    a->Advance(0.1f);
    EXPECT_EQ(a->ClipLength(""), 0.0f);
    EXPECT_EQ(a->currentStateName(), "");
    EXPECT_EQ(capture.Count(LogLevel::Error, "'anim/none' not found"), 1);
    EXPECT_EQ(capture.Count(LogLevel::Warning, "has no controller"), 1);
}

// The path climbs out of the content root, so Load returns null and logs an error even if a file
// should exist there.
TEST_F(AnimatorContent, PathsOutsideTheContentRootAreRefused) {
    LogCapture capture;
    EXPECT_EQ(AnimatorController::Load("../anim/worker"), nullptr);
    EXPECT_GE(capture.ErrorCount(), 1);
}

// The text has ten bad parts: B's type, the second A, the property spin, a key with too few
// numbers, the event at -1, the second S, the clip zz, the target Nowhere, Greater on a bool and
// the default state Q. A bad part costs itself or falls back, and the controller still loads.
TEST_F(AnimatorContent, BrokenPartsAreSkippedWithALogLine) {
    LogCapture capture;
    auto c = AnimatorController::Parse(R"({
        "parameters": [ { "name": "A", "type": "bool" }, { "name": "B", "type": "colour" },
                        { "name": "A", "type": "int" } ],
        "clips": [ { "name": "c", "tracks": [ { "path": "x", "property": "spin", "keys": [] },
                                              { "path": "x", "property": "position",
                                                "keys": [[0, 1, 2], [1, 0, 0, 0]] } ],
                     "events": [ { "time": -1, "name": "e" }, { "time": 2, "name": "late" } ] } ],
        "states": [ { "name": "S", "clip": "c" }, { "name": "S" }, { "name": "T", "clip": "zz" } ],
        "transitions": [ { "from": "S", "to": "Nowhere" },
                         { "from": "S", "to": "T", "conditions": [ { "parameter": "A", "mode": "Greater" } ] },
                         { "from": "S", "to": "T" } ],
        "defaultState": "Q" })",
                                       "broken");
    ASSERT_NE(c, nullptr);
    // The first A stays and its duplicate is dropped, so A remains a bool. That is why the Greater
    // condition on it is later refused.
    EXPECT_EQ(c->parameters.size(), 1u);
    ASSERT_EQ(c->clips.size(), 1u);
    EXPECT_EQ(c->clips[0]->tracks.size(), 1u);
    // A position key needs a time and three coordinates. [0, 1, 2] has one number too few, so only
    // the key at 1 s is left.
    EXPECT_EQ(c->clips[0]->tracks[0].times.size(), 1u);
    EXPECT_EQ(c->clips[0]->events.size(), 1u);
    EXPECT_EQ(c->clips[0]->length, 2.0f);  // stretched to its last event
    EXPECT_EQ(c->states.size(), 2u);
    // T survives although its clip is unknown; -1 marks a state without a clip, so code indexing
    // clips must check for it.
    EXPECT_EQ(c->states[1].clip, -1);
    ASSERT_EQ(c->transitions.size(), 1u);
    EXPECT_TRUE(c->transitions[0].hasExitTime);  // neither conditions nor exit time: waits
    // The unknown default Q falls back to the first state.
    EXPECT_EQ(c->defaultState, 0);
    EXPECT_GE(capture.Count(LogLevel::Warning, "'broken'"), 10);
    // Text that is not JSON, or whose root is not an object, has no usable part, so here the
    // result is null.
    EXPECT_EQ(AnimatorController::Parse("{ nope", "bad"), nullptr);
    EXPECT_EQ(AnimatorController::Parse("[1, 2]", "bad"), nullptr);
}

TEST_F(AnimatorContent, MissingTrackTargetIsSkippedAndTheRestStillPlays) {
    LogCapture capture;
    Animator* a = WithController(R"({
        "clips": [ { "name": "c", "length": 1, "tracks": [
            { "path": "ghost", "property": "position", "keys": [[0, 0, 0, 0], [1, 1, 1, 1]] },
            { "path": "body", "property": "scale", "keys": [[0, 1, 1, 1], [1, 3, 3, 3]] } ] } ],
        "states": [ { "name": "S", "clip": "c" } ] })");
    a->Advance(0.5f);
    // The scale runs from 1 to 3 over 1 s, so 0.5 s gives 2. The missing object named by the first
    // track does not stop the second.
    EXPECT_NEAR(body->localScale().x, 2.0f, 1e-5f);
    EXPECT_EQ(capture.Count(LogLevel::Warning, "'ghost'"), 1);
}

}  // namespace
}  // namespace eng

namespace eng {
namespace {

using AnyStateTransitions = animtest::AnimFixture;

// The bool stays true, so the transition from Any is satisfied in every frame. It must not be
// taken while Sleep is already the current state, or the clip would never get past its start.
TEST_F(AnyStateTransitions, HeldConditionDoesNotRestartTheStateItLeadsTo) {
    Animator* a = WithController(R"({
        "parameters": [ { "name": "Sleep", "type": "bool" } ],
        "clips": [ { "name": "sleep", "length": 1, "loop": true }, { "name": "idle", "length": 1 } ],
        "defaultState": "Idle",
        "states": [ { "name": "Idle", "clip": "idle" }, { "name": "Sleep", "clip": "sleep" } ],
        "transitions": [ { "from": "Any", "to": "Sleep",
                           "conditions": [ { "parameter": "Sleep", "mode": "If" } ] } ] })");
    a->SetBool("Sleep", true);
    a->Advance(0.1f);
    ASSERT_EQ(a->currentStateName(), "Sleep");
    for (int i = 0; i < 5; ++i) a->Advance(0.1f);
    // The frame that enters Sleep leaves its time at 0, and the five after it add 0.1 each. A
    // restart on each frame would leave it near 0.
    EXPECT_NEAR(a->normalizedTime(), 0.5f, 1e-5f);
}

}  // namespace
}  // namespace eng

namespace eng {
namespace {

using AnimatorBeforeEnable = animtest::AnimFixture;

// Nothing here enables or advances the animator, so the controller named in its field has to be
// made ready by the first parameter call itself.
TEST_F(AnimatorBeforeEnable, ParametersWorkOnAnAnimatorThatHasNotRunYet) {
    // A template's animator: only its controller field is set and it never becomes enabled.
    AnimationSystem::RegisterComponents();
    Scene store(false);
    GameObject* t = TemplateLoader::Build(
        R"({ "name": "t", "components": [ { "type": "Animator", "controller": "anim/worker" } ] })",
        "t", store);
    ASSERT_NE(t, nullptr);
    Animator* a = t->GetComponent<Animator>();
    EXPECT_EQ(a->GetFloat("WalkSpeed"), 1.0f);
    a->SetBool("Walk", true);
    EXPECT_TRUE(a->GetBool("Walk"));
    // Walk is true, yet the state is still Idle: conditions are examined when time advances, not
    // when a parameter is set.
    EXPECT_EQ(a->currentStateName(), "Idle");
}

}  // namespace
}  // namespace eng
