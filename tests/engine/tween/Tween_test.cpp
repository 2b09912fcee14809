// Tweens on transforms and values: timing, eases, kill and complete, time scales, loops,
// targets that die, and handles that outlive their tweens.
#include <gtest/gtest.h>

#include <cmath>

#include "engine/camera/Camera.h"
#include "engine/log/Log.h"
#include "engine/ui/CanvasGroup.h"
#include "tests/engine/tween/TweenFixture.h"

namespace eng {
namespace {

using tweentest::Receiver;
using tweentest::TweenFixture;

using TweenBasics = TweenFixture;

// Four steps of 0.25 s add up to exactly 1 s, so the fourth update ends the tween. The end
// position is compared with ==, so the last step has to write the target itself and not an
// interpolated value near it.
TEST_F(TweenBasics, MoveReachesItsTargetExactlyAndCompletesOnce) {
    tr->SetPosition({1, 2, 3});
    Tween t = tweens.Move(tr, {5, -2, 0.3f}, 1.0f).OnComplete(Done());
    Run(3, 0.25f);
    EXPECT_EQ(rx->completes, 0);
    EXPECT_TRUE(t.IsActive());
    Run(1, 0.25f);
    EXPECT_EQ(tr->position(), Vector3(5, -2, 0.3f));
    EXPECT_EQ(rx->completes, 1);
    EXPECT_FALSE(t.IsActive());
    Run(5, 0.25f);
    EXPECT_EQ(rx->completes, 1);
}

// Half of the duration gives 1 - (1 - 0.5)^2 = 0.75 of the way under OutQuad, so x is 3, against 2
// under Linear.
TEST_F(TweenBasics, DefaultEaseIsOutQuadAndLinearCanBeChosen) {
    Tween a = tweens.LocalMove(tr, {4, 0, 0}, 1.0f);
    Run(2, 0.25f);
    EXPECT_NEAR(tr->localPosition().x, 4.0f * 0.75f, 1e-5f);
    // The first tween is only half done. Left running, it would go on writing the same local
    // position as the linear one.
    a.Kill();
    tr->SetLocalPosition({0, 0, 0});
    tweens.LocalMove(tr, {4, 0, 0}, 1.0f).SetEase(Ease::Linear);
    Run(2, 0.25f);
    EXPECT_NEAR(tr->localPosition().x, 2.0f, 1e-5f);
}

TEST_F(TweenBasics, KilledTweenNeverCompletesAndStaysWhereItWas) {
    Tween t = tweens.Scale(tr, 2.0f, 1.0f).SetEase(Ease::Linear).OnComplete(Done());
    Run(2, 0.25f);
    t.Kill();
    const Vector3 held = tr->localScale();
    EXPECT_NEAR(held.x, 1.5f, 1e-5f);
    // 2.5 s more, well past the 1 s duration, so a tween that was still running would have moved
    // the scale and completed.
    Run(10, 0.25f);
    EXPECT_EQ(rx->completes, 0);
    EXPECT_EQ(tr->localScale(), held);
    EXPECT_FALSE(t.IsActive());
    EXPECT_EQ(tweens.activeCount(), 0);
}

TEST_F(TweenBasics, KillWithCompleteJumpsToTheEndAndCompletesOnce) {
    Tween t = tweens.Scale(tr, 3.0f, 1.0f).OnComplete(Done());
    Run(1, 0.1f);
    // The kill comes at 0.1 s of 1 s. Passing true writes the end scale and runs the completion at
    // once, without another update.
    t.Kill(true);
    EXPECT_EQ(tr->localScale(), Vector3(3.0f));
    EXPECT_EQ(rx->completes, 1);
    // The handle is dead by now, so neither call may run the completion a second time, and nor may
    // the updates that follow.
    t.Kill(true);
    t.Complete();
    Run(20, 0.1f);
    EXPECT_EQ(rx->completes, 1);
}

// No update runs here, so the tween has not started when it is killed. Completing it must still
// give the end scale and one callback.
TEST_F(TweenBasics, KillWithCompleteBeforeTheFirstUpdateStillReadsTheStart) {
    tr->SetLocalScale(Vector3(0.0f));
    tweens.Scale(tr, 1.0f, 0.25f).OnComplete(Done()).Kill(true);
    EXPECT_EQ(tr->localScale(), Vector3(1.0f));
    EXPECT_EQ(rx->completes, 1);
}

TEST_F(TweenBasics, TimeScaleDoubledHalfwayEndsEarlyByAQuarterOfTheDuration) {
    // 1 s at scale 1; at 0.5 s the scale becomes 2, so the rest takes 0.25 s: 0.75 s in all.
    Tween t = tweens.Move(tr, {1, 0, 0}, 1.0f).SetEase(Ease::Linear).OnComplete(Done());
    // 0.0625 is a power of two, so eight steps make exactly 0.5 s with no rounding to blur which
    // update is the last.
    Run(8, 0.0625f);
    EXPECT_NEAR(tr->position().x, 0.5f, 1e-6f);
    t.SetTimeScale(2.0f);
    // Each step now counts for 0.125 s: 0.5 + 3 * 0.125 = 0.875, and the fourth step lands on 1.
    Run(3, 0.0625f);
    EXPECT_EQ(rx->completes, 0);
    EXPECT_NEAR(tr->position().x, 0.875f, 1e-6f);
    Run(1, 0.0625f);
    EXPECT_EQ(rx->completes, 1);
    EXPECT_EQ(tr->position().x, 1.0f);
}

TEST_F(TweenBasics, RefusedTimeScalesLeaveTheScaleUnchanged) {
    LogCapture log;
    Tween t = tweens.Move(tr, {1, 0, 0}, 1.0f).SetTimeScale(1.5f);
    // A negative scale and NaN are each refused with a warning, which makes the two counted below.
    // The refused call still returns a handle, so the chain goes on.
    t.SetTimeScale(-1.0f).SetTimeScale(std::nanf(""));
    EXPECT_EQ(t.timeScale(), 1.5f);
    EXPECT_EQ(log.Count(LogLevel::Warning, "time scale"), 2);
}

TEST_F(TweenBasics, UnscaledTweenPlaysWhileGameTimeStandsStill) {
    Tween scaled = tweens.Move(tr, {1, 0, 0}, 0.5f);
    GameObject* other = scene.CreateGameObject("other");
    Tween unscaled = tweens.Move(other->transform(), {1, 0, 0}, 0.5f).SetUnscaledTime();
    // The first argument is the scaled step and the second the unscaled one. Ten updates give the
    // unscaled tween 1 s, twice what it needs, and the other none.
    for (int i = 0; i < 10; ++i) tweens.Update(0.0f, 0.1f);
    EXPECT_EQ(tr->position(), Vector3(0.0f));
    EXPECT_TRUE(scaled.IsActive());
    EXPECT_EQ(other->transform()->position(), Vector3(1, 0, 0));
    EXPECT_FALSE(unscaled.IsActive());
}

TEST_F(TweenBasics, DelayWaitsAndStartValuesAreReadWhenTheTweenStarts) {
    tweens.Move(tr, {10, 0, 0}, 1.0f).SetEase(Ease::Linear).SetDelay(0.5f);
    Run(1, 0.25f);
    EXPECT_EQ(tr->position(), Vector3(0.0f));
    tr->SetPosition({6, 0, 0});  // moved by someone else during the delay
    // This update uses up the rest of the delay, so the tween starts here and reads 6 as its
    // start.
    Run(1, 0.25f);
    // Half of the duration: 6 + (10 - 6) * 0.5 = 8. A start read when the tween was made would
    // give 5.
    Run(2, 0.25f);
    EXPECT_NEAR(tr->position().x, 8.0f, 1e-5f);  // halfway from 6, not from 0
}

TEST_F(TweenBasics, RestartLoopsEndAtTheTargetAndYoyoLoopsBackAtTheStart) {
    struct Case {
        LoopType type;
        int loops;
        float atOneAndAHalf;
        float atEnd;
    };
    // At 1.5 s the second loop is half done, and going up or coming back both give 0.5, so only
    // the end tells the loop types apart. A yoyo ends at the start after an even number of loops
    // and at the target after an odd one.
    const Case cases[] = {
        {LoopType::Restart, 2, 0.5f, 1.0f},
        {LoopType::Yoyo, 2, 0.5f, 0.0f},
        {LoopType::Yoyo, 3, 0.5f, 1.0f},
        {LoopType::Yoyo, 4, 0.5f, 0.0f},
    };
    for (const Case& c : cases) {
        // The cases share one transform and one receiver. Each tween reads its start from the
        // transform, so both are reset first.
        tr->SetPosition({0, 0, 0});
        rx->completes = 0;
        tweens.Move(tr, {1, 0, 0}, 1.0f)
            .SetEase(Ease::Linear)
            .SetLoops(c.loops, c.type)
            .OnComplete(Done());
        Run(6, 0.25f);
        EXPECT_NEAR(tr->position().x, c.atOneAndAHalf, 1e-5f) << c.loops;
        // Together with the six updates above this runs 1.5 s past the end of the last loop, so a
        // second completion would show up in the count.
        Run(4 * c.loops, 0.25f);
        EXPECT_EQ(tr->position().x, c.atEnd) << c.loops;
        EXPECT_EQ(rx->completes, 1) << c.loops;
    }
}

TEST_F(TweenBasics, ForeverLoopsNeverCompleteButKillStopsThem) {
    Tween t = tweens.Move(tr, {1, 0, 0}, 0.5f).SetLoops(-1, LoopType::Yoyo).OnComplete(Done());
    // 100 s is 200 loops of 0.5 s; a count of -1 must not run out.
    Run(1000, 0.1f);
    EXPECT_TRUE(t.IsActive());
    EXPECT_EQ(rx->completes, 0);
    t.Kill();
    EXPECT_FALSE(t.IsActive());
}

TEST_F(TweenBasics, RotationTakesTheShortWayRound) {
    tr->SetEulerAngles({0, 10, 0});
    tweens.Rotate(tr, Vector3(0, 350, 0), 1.0f).SetEase(Ease::Linear);
    Run(2, 0.25f);
    // Rounding can leave the angle just above 0 or just below 360, so both sides are accepted.
    const float yaw = tr->eulerAngles().y;
    // Halfway between 10 and 350 the short way is 0 (= 360), not 180.
    EXPECT_TRUE(yaw < 0.01f || yaw > 359.99f) << yaw;
    Run(2, 0.25f);
    EXPECT_NEAR(tr->eulerAngles().y, 350.0f, 1e-3f);
}

TEST_F(TweenBasics, FloatTweenReadsThroughTheGetterAndWritesThroughTheSetter) {
    rx->value = 33.0f;
    tweens
        .Float(Delegate<float()>(rx, &Receiver::GetValue),
               Delegate<void(float)>(rx, &Receiver::SetValue), 40.0f, 0.25f)
        .SetEase(Ease::Linear);
    Run(1, 0.125f);
    // Halfway from 33, which the getter read, to 40.
    EXPECT_NEAR(rx->value, 36.5f, 1e-5f);
    Run(1, 0.125f);
    EXPECT_EQ(rx->value, 40.0f);
    // This tween takes its start as an argument and has no getter, so the 40 left in value does
    // not matter: halfway from 0 to 1 is 0.5.
    tweens.FloatFromTo(Delegate<void(float)>(rx, &Receiver::SetValue), 0.0f, 1.0f, 1.0f)
        .SetEase(Ease::Linear);
    Run(1, 0.5f);
    EXPECT_NEAR(rx->value, 0.5f, 1e-6f);
}

TEST_F(TweenBasics, OnUpdateRunsAfterEveryStepThatMovedTheTarget) {
    tweens.Move(tr, {1, 0, 0}, 1.0f).SetDelay(0.5f).OnUpdate(Updated());
    Run(2, 0.25f);  // still in the delay after the first
    EXPECT_EQ(rx->updates, 1);
    Run(10, 0.25f);
    // The update that ends the delay at 0.5 s counts as the first step, though no tween time has
    // passed yet. Those at 0.75, 1.0, 1.25 and 1.5 s make five; the other six find the tween
    // ended.
    EXPECT_EQ(rx->updates, 5);
}

TEST_F(TweenBasics, PausedTweenHoldsItsClock) {
    Tween t = tweens.Move(tr, {1, 0, 0}, 1.0f).SetEase(Ease::Linear);
    Run(1, 0.25f);
    t.Pause();
    // A full second passes while paused, enough to finish the tween if its clock were running.
    Run(4, 0.25f);
    EXPECT_NEAR(tr->position().x, 0.25f, 1e-6f);
    EXPECT_FALSE(t.isPlaying());
    t.Play();
    Run(1, 0.25f);
    EXPECT_NEAR(tr->position().x, 0.5f, 1e-6f);
}

using TweenTargets = TweenFixture;

TEST_F(TweenTargets, DestroyedTransformStopsItsTweenWithoutCallbacks) {
    Tween t = tweens.Move(tr, {1, 0, 0}, 1.0f).OnComplete(Done()).OnUpdate(Updated());
    GameObject* keeper = scene.CreateGameObject("keeper");
    Receiver* kr = keeper->AddComponent<Receiver>();
    // The completion now goes to a receiver on another object, because rx belongs to go and its
    // counters cannot be read once go is destroyed.
    t.OnComplete(Delegate<void()>(kr, &Receiver::Done));
    Run(1, 0.25f);
    kr->updates = 0;
    scene.DestroyImmediate(go);
    Run(10, 0.25f);
    EXPECT_FALSE(t.IsActive());
    EXPECT_EQ(kr->completes, 0);
    EXPECT_EQ(tweens.activeCount(), 0);
}

TEST_F(TweenTargets, DestroyedSetterObjectStopsAFloatTween) {
    GameObject* keeper = scene.CreateGameObject("keeper");
    Receiver* kr = keeper->AddComponent<Receiver>();
    // There is no transform here. The setter's receiver is what ties the tween to go, so its
    // destruction has to be noticed through the delegate.
    Tween t = tweens.Float(nullptr, Delegate<void(float)>(rx, &Receiver::SetValue), 1.0f, 1.0f)
                  .OnComplete(Delegate<void()>(kr, &Receiver::Done));
    Run(1, 0.25f);
    scene.DestroyImmediate(go);
    Run(10, 0.25f);
    EXPECT_FALSE(t.IsActive());
    EXPECT_EQ(kr->completes, 0);
}

TEST_F(TweenTargets, LinkedObjectStopsATweenOnAnotherTarget) {
    GameObject* owner = scene.CreateGameObject("owner");
    // The callback's receiver is on go, which lives on, so only the link to owner can stop this
    // call.
    Tween t = tweens.DelayedCall(1.0f, Done()).SetLink(owner);
    Run(1, 0.25f);
    scene.DestroyImmediate(owner);
    Run(10, 0.25f);
    EXPECT_FALSE(t.IsActive());
    EXPECT_EQ(rx->completes, 0);
}

TEST_F(TweenTargets, KillTweensOfStopsOnlyTheTweensOfThatObject) {
    GameObject* other = scene.CreateGameObject("other");
    tweens.Move(tr, {1, 0, 0}, 1.0f);
    tweens.Scale(tr, 2.0f, 1.0f);
    Tween keep = tweens.Move(other->transform(), {1, 0, 0}, 1.0f);
    // The tweens target the transform but are found through its game object. The result is the
    // number of tweens stopped.
    EXPECT_EQ(tweens.KillTweensOf(go), 2);
    EXPECT_TRUE(keep.IsActive());
    EXPECT_EQ(tweens.activeCount(), 1);
}

TEST_F(TweenTargets, NullTargetsGiveAnInactiveHandleThatIgnoresCalls) {
    LogCapture log;
    Tween t = tweens.Move(nullptr, {1, 0, 0}, 1.0f).SetEase(Ease::InQuad).OnComplete(Done());
    EXPECT_FALSE(t.IsActive());
    t.Kill(true);
    EXPECT_EQ(rx->completes, 0);
    EXPECT_EQ(log.Count(LogLevel::Warning, "null transform"), 1);
    // The getter may be null, as in the float tween above, but without a setter there is nothing
    // to write to and no tween is made.
    Tween f = tweens.Float(nullptr, nullptr, 1.0f, 1.0f);
    EXPECT_FALSE(f.IsActive());
    EXPECT_EQ(log.Count(LogLevel::Warning, "without a setter"), 1);
}

using TweenHandles = TweenFixture;

// One update of 0.2 s ends the 0.1 s tween and frees its slot for the second. Calls through the
// old handle must then do nothing, or the second tween would be killed or run a hundred times
// faster.
TEST_F(TweenHandles, StaleHandleDoesNotReachTheTweenThatReusedItsSlot) {
    Tween first = tweens.Move(tr, {1, 0, 0}, 0.1f);
    Run(1, 0.2f);
    ASSERT_FALSE(first.IsActive());
    Tween second = tweens.Move(tr, {2, 0, 0}, 1.0f).OnComplete(Done());
    first.Kill();
    first.SetTimeScale(100.0f);
    EXPECT_TRUE(second.IsActive());
    EXPECT_EQ(second.timeScale(), 1.0f);
    EXPECT_FALSE(first == second);
    Run(5, 0.25f);
    EXPECT_EQ(rx->completes, 1);
}

// Makes a tween from inside a completion.
class Chain : public Receiver {
    ENG_OBJECT(Chain, Receiver)
public:
    // Has to be set before Next runs, which uses it unchecked.
    TweenManager* tweens = nullptr;
    Tween made;
    void Next() { made = tweens->Move(transform(), {0, 5, 0}, 1.0f).SetEase(Ease::Linear); }
};

// The delayed call ends inside Update, and its callback adds a tween during that same pass. The
// new tween must not get that pass's 0.25 s: y stays 0, then the next update gives 5 * 0.25 =
// 1.25.
TEST_F(TweenHandles, TweenMadeByACompletionFirstAdvancesInTheNextUpdate) {
    Chain* c = go->AddComponent<Chain>();
    c->tweens = &tweens;
    tweens.DelayedCall(0.25f, Delegate<void()>(c, &Chain::Next));
    Run(1, 0.25f);
    ASSERT_TRUE(c->made.IsActive());
    EXPECT_EQ(tr->position().y, 0.0f);
    Run(1, 0.25f);
    EXPECT_NEAR(tr->position().y, 1.25f, 1e-5f);
}

TEST_F(TweenHandles, PoolGrowsPastItsCapacityAndReusesSlots) {
    LogCapture log;  // growing past the fixture's 16 is logged
    std::vector<GameObject*> objs;
    std::vector<Tween> handles;
    for (int i = 0; i < 40; ++i) {
        objs.push_back(scene.CreateGameObject("o"));
        handles.push_back(tweens.Move(objs.back()->transform(), {1, 0, 0}, 0.5f));
    }
    EXPECT_EQ(tweens.activeCount(), 40);
    // 0.75 s is enough for each 0.5 s tween to end. Every one has its own object, so a record lost
    // or mixed up during growth shows as a wrong position.
    Run(3, 0.25f);
    EXPECT_EQ(tweens.activeCount(), 0);
    for (GameObject* o : objs) EXPECT_EQ(o->transform()->position(), Vector3(1, 0, 0));
    for (const Tween& h : handles) EXPECT_FALSE(h.IsActive());
}

}  // namespace
}  // namespace eng

namespace eng {
namespace {

using tweentest::TweenFixture;
using TypedTweens = TweenFixture;

TEST_F(TypedTweens, FadeMovesACanvasGroupsAlphaAndStopsWithIt) {
    auto* group = go->AddComponent<CanvasGroup>();
    group->SetAlpha(0.0f);
    tweens.Fade(group, 1.0f, 0.3f).SetEase(Ease::Linear).SetUnscaledTime();
    // The scaled step is 0, so the fade moves only by the unscaled 0.15 s, half of its duration.
    tweens.Update(0.0f, 0.15f);
    EXPECT_NEAR(group->alpha(), 0.5f, 1e-5f);
    tweens.Update(0.0f, 0.15f);
    EXPECT_EQ(group->alpha(), 1.0f);
    Tween again = tweens.Fade(group, 0.0f, 1.0f);
    // The first fade has ended, so only the new one is counted. It is found through the game
    // object although its target is the group component.
    EXPECT_EQ(tweens.KillTweensOf(go), 1);
    EXPECT_FALSE(again.IsActive());
}

TEST_F(TypedTweens, FieldOfViewStepsFromWhereverItIs) {
    auto* camera = go->AddComponent<Camera>();
    camera->fieldOfView = 33.0f;
    Tween zoom = tweens.FieldOfView(camera, 35.0f, 0.25f).SetEase(Ease::Linear);
    Run(1, 0.125f);
    EXPECT_NEAR(camera->fieldOfView, 34.0f, 1e-5f);
    // A new step replaces the old target from the current value.
    zoom.Kill();
    tweens.FieldOfView(camera, 37.0f, 0.25f).SetEase(Ease::Linear);
    // The first zoom stopped at 34, so halfway to 37 is 35.5. Had it not been killed, both tweens
    // would be writing the same field.
    Run(1, 0.125f);
    EXPECT_NEAR(camera->fieldOfView, 35.5f, 1e-5f);
    Run(1, 0.125f);
    EXPECT_EQ(camera->fieldOfView, 37.0f);
}

TEST_F(TypedTweens, FieldTweenStopsWhenItsOwnerIsDestroyed) {
    // The camera gets an object of its own so that rx, on go, outlives it and can show that no
    // completion ran.
    GameObject* camObj = scene.CreateGameObject("cam");
    auto* camera = camObj->AddComponent<Camera>();
    Tween zoom = tweens.FieldOfView(camera, 20.0f, 1.0f).OnComplete(Done());
    Run(1, 0.25f);
    scene.DestroyImmediate(camObj);
    Run(10, 0.25f);  // would write into freed memory if it went on
    EXPECT_FALSE(zoom.IsActive());
    EXPECT_EQ(rx->completes, 0);
}

}  // namespace
}  // namespace eng
