// Sequences: layout on the timeline, exact ends, callbacks once each, start values read in
// order even when one frame jumps over several parts, and kills.
#include <gtest/gtest.h>

#include "engine/log/Log.h"
#include "tests/engine/tween/TweenFixture.h"

namespace eng {
namespace {

using tweentest::Receiver;
using tweentest::TweenFixture;

// Adds the pop-in sequence that several tests share. PopIn gives it back before its first step, so
// a test can still add callbacks or a completion; once it has started, changes are refused.
class SequenceTest : public TweenFixture {
protected:
    // "scale to 1.1 in 0.25 s, then to 1 in 0.1 s", linear, as the panels pop in.
    Sequence PopIn() {
        // The first part takes its start value from the object, so zero here makes it run from 0
        // to 1.1.
        tr->SetLocalScale(Vector3(0.0f));
        Sequence s = tweens.NewSequence();
        s.Append(tweens.Scale(tr, 1.1f, 0.25f).SetEase(Ease::Linear))
            .Append(tweens.Scale(tr, 1.0f, 0.1f).SetEase(Ease::Linear));
        // No start call is needed: the next Run plays it.
        return s;
    }
};

TEST_F(SequenceTest, PopInOvershootsThenEndsExactlyAtOne) {
    Sequence s = PopIn();
    s.OnComplete(Done());
    EXPECT_NEAR(s.duration(), 0.35f, 1e-6f);
    Run(1, 0.125f);
    // Half of the first 0.25 s, so half of 1.1.
    EXPECT_NEAR(tr->localScale().x, 0.55f, 1e-5f);
    Run(1, 0.125f);
    EXPECT_NEAR(tr->localScale().x, 1.1f, 1e-5f);
    Run(1, 0.05f);
    // 0.05 s into the second part, halfway from 1.1 down to 1. That part must have read its start
    // value after the first had ended.
    EXPECT_NEAR(tr->localScale().x, 1.05f, 1e-5f);
    EXPECT_EQ(rx->completes, 0);
    Run(1, 0.05f);
    // Compared exactly: the end has to be the target itself and not a rounded interpolation.
    EXPECT_EQ(tr->localScale(), Vector3(1.0f));
    EXPECT_EQ(rx->completes, 1);
    EXPECT_FALSE(s.IsActive());
}

TEST_F(SequenceTest, OneLargeStepPlaysEveryPartInOrderAndEndsAtTheLastTarget) {
    std::vector<std::string> journal;
    rx->journal = &journal;
    tr->SetLocalScale(Vector3(0.0f));
    GameObject* other = scene.CreateGameObject("b");
    Receiver* rb = other->AddComponent<Receiver>();
    rb->journal = &journal;
    rb->tag = "b";
    Sequence s = tweens.NewSequence();
    s.Append(tweens.Scale(tr, 1.1f, 0.25f).OnComplete(Done()))
        .AppendCallback(Delegate<void()>(rx, &Receiver::Mark))
        .Append(tweens.Scale(tr, 1.0f, 0.1f).OnComplete(Done(rb)));
    s.OnComplete(Delegate<void()>(rb, &Receiver::Mark));
    // A single step of 1 s jumps over the whole 0.35 s timeline.
    Run(1, 1.0f);
    EXPECT_EQ(tr->localScale(), Vector3(1.0f));
    // Everything still runs in timeline order: the first part's completion, the callback between
    // the parts, the second part's completion and, last, the sequence's own.
    const std::vector<std::string> expected = {"r:done", "r:mark", "b:done", "b:mark"};
    EXPECT_EQ(journal, expected);
}

TEST_F(SequenceTest, JoinInsertAndIntervalsPlaceTweensOnTheTimeline) {
    GameObject* other = scene.CreateGameObject("b");
    Transform* b = other->transform();
    Sequence s = tweens.NewSequence();
    // On the timeline the first move takes 0 to 1, the joined move 0 to 0.5, the interval 1 to
    // 1.5, the inserted scale 0.25 to 0.5 and the last move 1.5 to 2. Join starts with the part
    // appended before it, and Insert takes an absolute time and leaves the end where it was.
    s.Append(tweens.Move(tr, {1, 0, 0}, 1.0f).SetEase(Ease::Linear))
        .Join(tweens.Move(b, {0, 2, 0}, 0.5f).SetEase(Ease::Linear))
        .AppendInterval(0.5f)
        .Insert(0.25f, tweens.Scale(b, 3.0f, 0.25f).SetEase(Ease::Linear))
        .Append(tweens.Move(tr, {1, 0, 4}, 0.5f).SetEase(Ease::Linear));
    EXPECT_NEAR(s.duration(), 2.0f, 1e-6f);
    Run(1, 0.25f);
    EXPECT_NEAR(tr->position().x, 0.25f, 1e-5f);
    EXPECT_NEAR(b->position().y, 1.0f, 1e-5f);
    // The scale begins at exactly this time, so nothing has moved yet.
    EXPECT_EQ(b->localScale(), Vector3(1.0f));
    Run(1, 0.25f);
    EXPECT_EQ(b->position(), Vector3(0, 2, 0));
    EXPECT_EQ(b->localScale(), Vector3(3.0f));
    Run(2, 0.25f);  // 1.0: the first move ends; the interval runs to 1.5
    EXPECT_EQ(tr->position(), Vector3(1, 0, 0));
    Run(2, 0.25f);
    EXPECT_EQ(tr->position(), Vector3(1, 0, 0));
    Run(1, 0.25f);
    // At 1.75 the last move is halfway from z = 0 to 4.
    EXPECT_NEAR(tr->position().z, 2.0f, 1e-5f);
    Run(1, 0.25f);
    EXPECT_EQ(tr->position(), Vector3(1, 0, 4));
    EXPECT_FALSE(s.IsActive());
}

TEST_F(SequenceTest, CallbacksRunOncePerLoopAtTheirTimes) {
    Sequence s = tweens.NewSequence();
    // Each loop lasts 1 s with the callback in its middle, so it is due at 0.5, 1.5 and 2.5.
    s.AppendInterval(1.0f)
        .InsertCallback(0.5f, Delegate<void()>(rx, &Receiver::Updated))
        .SetLoops(3);
    Run(1, 0.25f);
    EXPECT_EQ(rx->updates, 0);
    Run(1, 0.25f);
    EXPECT_EQ(rx->updates, 1);
    // Goes to 1.0, the end of the first loop: passing it must not run the callback again.
    Run(2, 0.25f);
    EXPECT_EQ(rx->updates, 1);
    // Eight more steps reach 3.0, past the two remaining calls and the end of the last loop.
    Run(8, 0.25f);
    EXPECT_EQ(rx->updates, 3);
    EXPECT_FALSE(s.IsActive());
}

TEST_F(SequenceTest, KilledSequenceRunsNoCompletionOfItsOwnOrOfItsParts) {
    Sequence s = PopIn();
    s.OnComplete(Done());
    Run(1, 0.1f);
    s.Kill();
    // Steps well past the 0.35 s the sequence would have lasted, so a late completion would be
    // seen.
    Run(10, 0.1f);
    EXPECT_EQ(rx->completes, 0);
    EXPECT_EQ(tweens.activeCount(), 0);
}

TEST_F(SequenceTest, KillWithCompleteFinishesEveryPartAndCompletesOnce) {
    std::vector<std::string> journal;
    rx->journal = &journal;
    Sequence s = PopIn();
    // At 0.3 s the callback is still ahead when the kill comes at 0.1 s. Completing has to run it,
    // and before the sequence's own completion.
    s.InsertCallback(0.3f, Delegate<void()>(rx, &Receiver::Mark)).OnComplete(Done());
    Run(1, 0.1f);
    s.Kill(true);
    EXPECT_EQ(tr->localScale(), Vector3(1.0f));
    const std::vector<std::string> expected = {"r:mark", "r:done"};
    EXPECT_EQ(journal, expected);
    // Further steps must not complete it a second time.
    Run(5, 0.1f);
    EXPECT_EQ(rx->completes, 1);
}

TEST_F(SequenceTest, PartWhoseTargetDiesStopsTheWholeSequenceSilently) {
    GameObject* other = scene.CreateGameObject("b");
    GameObject* keeper = scene.CreateGameObject("keeper");
    // The callbacks go to an object that survives, so their silence comes from the sequence and
    // not from a dead receiver.
    Receiver* kr = keeper->AddComponent<Receiver>();
    Sequence s = tweens.NewSequence();
    s.Append(tweens.Move(other->transform(), {1, 0, 0}, 0.5f))
        .Append(tweens.Move(tr, {1, 0, 0}, 0.5f))
        .AppendCallback(Delegate<void()>(kr, &Receiver::Updated))
        .OnComplete(Delegate<void()>(kr, &Receiver::Done));
    Run(1, 0.25f);
    // Destroys the target of the second part while the first is still playing on another object.
    scene.DestroyImmediate(go);
    Run(10, 0.25f);
    EXPECT_FALSE(s.IsActive());
    EXPECT_EQ(kr->updates, 0);
    EXPECT_EQ(kr->completes, 0);
    EXPECT_EQ(tweens.activeCount(), 0);
}

TEST_F(SequenceTest, PlacingAStartedTweenOrChangingAStartedSequenceIsRefused) {
    LogCapture log;
    Tween running = tweens.Move(tr, {1, 0, 0}, 1.0f);
    // One step is enough to make the tween count as started.
    Run(1, 0.1f);
    Sequence s = tweens.NewSequence();
    s.Append(running);
    // The refused tween adds nothing to the sequence and goes on running on its own.
    EXPECT_EQ(s.duration(), 0.0f);
    EXPECT_TRUE(running.IsActive());
    // Still allowed, as the sequence has not taken its first step; the Run below starts it.
    s.AppendInterval(1.0f);
    Run(1, 0.1f);
    s.AppendInterval(1.0f).Append(tweens.Scale(tr, 2.0f, 1.0f));
    // Neither the second interval nor the scale was taken, so the length stays at 1.
    EXPECT_EQ(s.duration(), 1.0f);
    // A sequence cannot be a part of itself.
    s.Append(s);
    EXPECT_GE(log.Count(LogLevel::Warning, "Sequence:"), 3);
}

TEST_F(SequenceTest, TweenInsideASequenceCannotBeKilledOnItsOwn) {
    LogCapture log;
    Tween part = tweens.Scale(tr, 2.0f, 0.5f).OnComplete(Done());
    Sequence s = tweens.NewSequence();
    s.Append(part);
    part.Kill();
    EXPECT_TRUE(part.IsActive());
    EXPECT_EQ(log.Count(LogLevel::Warning, "kill the sequence"), 1);
    // 0.75 s is past the end of the 0.5 s part, so it completes through its sequence in spite of
    // the attempted kill.
    Run(3, 0.25f);
    EXPECT_EQ(rx->completes, 1);
    EXPECT_FALSE(part.IsActive());
}

TEST_F(SequenceTest, NestedSequencePlaysInsideItsParent) {
    tr->SetLocalScale(Vector3(0.0f));
    Sequence inner = tweens.NewSequence();
    inner.Append(tweens.Scale(tr, 2.0f, 0.5f).SetEase(Ease::Linear))
        .Append(tweens.Scale(tr, 1.0f, 0.5f).SetEase(Ease::Linear));
    Sequence outer = tweens.NewSequence();
    outer.AppendInterval(0.5f).Append(inner).OnComplete(Done());
    // 0.5 s of waiting plus the inner sequence's two halves; these times are exact in binary, so
    // plain equality works.
    EXPECT_EQ(outer.duration(), 1.5f);
    Run(1, 0.5f);
    // The inner sequence starts at this moment, and the scale is still at its start value.
    EXPECT_EQ(tr->localScale(), Vector3(0.0f));
    Run(1, 0.5f);
    // Here the first inner part ends and the second takes 2 as its start value.
    EXPECT_EQ(tr->localScale(), Vector3(2.0f));
    Run(1, 0.5f);
    EXPECT_EQ(tr->localScale(), Vector3(1.0f));
    EXPECT_EQ(rx->completes, 1);
}

}  // namespace
}  // namespace eng

namespace eng {
namespace {

// Acts on tweens from inside their callbacks.
class Meddler : public tweentest::Receiver {
    ENG_OBJECT(Meddler, tweentest::Receiver)
public:
    // Set once the tween exists, since its own callbacks may be what kills it.
    Tween victim;
    void KillVictim() { victim.Kill(); }
    void CompleteVictim() { victim.Kill(true); }
};

class SequenceCallbacks : public tweentest::TweenFixture {
protected:
    // Runs the base set-up first, then gives the Meddler an object of its own, apart from the ones
    // being tweened.
    void SetUp() override {
        TweenFixture::SetUp();
        meddler = scene.CreateGameObject("m")->AddComponent<Meddler>();
    }
    Meddler* meddler = nullptr;
};

TEST_F(SequenceCallbacks, SequenceKilledByOneOfItsPartsPlaysNothingMore) {
    GameObject* other = scene.CreateGameObject("b");
    Sequence s = tweens.NewSequence();
    s.Append(tweens.Move(tr, {1, 0, 0}, 0.5f)
                 .OnComplete(Delegate<void()>(meddler, &Meddler::KillVictim)))
        .Append(tweens.Move(other->transform(), {1, 0, 0}, 0.5f))
        .AppendCallback(Done())
        .OnComplete(Done());
    // The handle exists only now, but no callback can run before the first step.
    meddler->victim = s;
    // 5 s would cover the whole sequence in one step, so the kill has to take effect in the middle
    // of that step.
    Run(1, 5.0f);
    EXPECT_EQ(tr->position(), Vector3(1, 0, 0));
    // The second part never started, though its time lies within the same step.
    EXPECT_EQ(other->transform()->position(), Vector3(0.0f));
    EXPECT_EQ(rx->completes, 0);
    EXPECT_FALSE(s.IsActive());
    EXPECT_EQ(tweens.activeCount(), 0);
}

TEST_F(SequenceCallbacks, TweenKilledFromItsOwnUpdateNeverCompletes) {
    Tween t = tweens.Move(tr, {1, 0, 0}, 1.0f)
                  .OnUpdate(Delegate<void()>(meddler, &Meddler::KillVictim))
                  .OnComplete(Done());
    meddler->victim = t;
    // The first update kills the tween at 0.5 s; the other steps go past its 1 s end to show that
    // nothing completes later.
    Run(5, 0.5f);
    EXPECT_EQ(rx->completes, 0);
    EXPECT_FALSE(t.IsActive());
}

TEST_F(SequenceCallbacks, CompletingAnotherTweenFromACallbackRunsItsCompletionOnce) {
    GameObject* other = scene.CreateGameObject("b");
    Tween victim = tweens.Move(other->transform(), {3, 0, 0}, 10.0f).OnComplete(Done());
    meddler->victim = victim;
    tweens.DelayedCall(0.5f, Delegate<void()>(meddler, &Meddler::CompleteVictim));
    // Only 1 s passes while the victim would need 10, so it can reach its target only through the
    // completing kill at 0.5 s.
    Run(4, 0.25f);
    EXPECT_EQ(other->transform()->position(), Vector3(3, 0, 0));
    EXPECT_EQ(rx->completes, 1);
}

TEST_F(SequenceCallbacks, PartDelayCountsOnTheTimeline) {
    Sequence s = tweens.NewSequence();
    s.Append(tweens.Move(tr, {1, 0, 0}, 0.5f).SetEase(Ease::Linear).SetDelay(0.5f));
    // The part's delay counts towards the length: 0.5 s of waiting and 0.5 s of movement.
    EXPECT_EQ(s.duration(), 1.0f);
    Run(1, 0.5f);
    EXPECT_EQ(tr->position(), Vector3(0.0f));
    Run(1, 0.25f);
    // At 0.75 s the move is 0.25 s into its 0.5 s.
    EXPECT_NEAR(tr->position().x, 0.5f, 1e-5f);
}

TEST_F(SequenceCallbacks, EmptySequenceWithOnlyACallbackRunsItAndCompletes) {
    Sequence s = tweens.NewSequence();
    s.AppendCallback(Delegate<void()>(rx, &tweentest::Receiver::Updated)).OnComplete(Done());
    // The timeline has no length, so a step of zero seconds already runs the callback and
    // completes it.
    Run(1, 0.0f);
    EXPECT_EQ(rx->updates, 1);
    EXPECT_EQ(rx->completes, 1);
}

TEST_F(SequenceCallbacks, CompletingAForeverLoopEndsAtItsTargetOnce) {
    Tween t = tweens.Scale(tr, 2.0f, 1.0f).SetLoops(-1, LoopType::Yoyo).OnComplete(Done());
    // 1.2 s in, the yoyo is on its second pass and going back towards the start.
    Run(3, 0.4f);
    t.Kill(true);
    // Completing goes to the target value, not to the start value that the backward pass was
    // heading for.
    EXPECT_EQ(tr->localScale(), Vector3(2.0f));
    EXPECT_EQ(rx->completes, 1);
}

}  // namespace
}  // namespace eng
