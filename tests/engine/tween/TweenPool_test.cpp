// The tween pool: handles of ended tweens never reach the tween made next in their slot, the
// pool is sized by its capacity setting and logs when it grows past it, and growth during a
// callback (which moves the records) leaves every running tween intact.
#include <gtest/gtest.h>

#include <vector>

#include "engine/log/Log.h"
#include "tests/engine/tween/TweenFixture.h"

namespace eng {
namespace {

using tweentest::Receiver;
using tweentest::TweenFixture;

using TweenSlots = TweenFixture;

TEST_F(TweenSlots, KilledTweensHandleNeverReachesTheNextTweenInItsSlot) {
    Tween old = tweens.Move(tr, {1, 0, 0}, 1.0f);
    old.Kill();
    // The freed slot is the one the next tween takes; the old handle must not reach it.
    Tween next = tweens.Scale(tr, 2.0f, 1.0f).SetEase(Ease::Linear).OnComplete(Done());
    EXPECT_FALSE(old.IsActive());
    EXPECT_FALSE(old == next);
    old.SetTimeScale(4.0f).SetDelay(3.0f).Pause().OnComplete(nullptr);
    old.Kill();
    old.Kill(true);
    EXPECT_TRUE(next.IsActive());
    EXPECT_TRUE(next.isPlaying());
    EXPECT_EQ(next.timeScale(), 1.0f);
    EXPECT_EQ(next.delay(), 0.0f);
    EXPECT_EQ(old.duration(), 0.0f);
    Run(1, 0.5f);
    EXPECT_NEAR(tr->localScale().x, 1.5f, 1e-5f);
    Run(1, 0.5f);
    EXPECT_EQ(rx->completes, 1);
}

TEST_F(TweenSlots, FinishedSequencesHandleCannotChangeTheNextSequenceInItsSlot) {
    Sequence old = tweens.NewSequence();
    old.AppendInterval(0.1f);
    Run(1, 0.2f);
    ASSERT_FALSE(old.IsActive());
    Sequence next = tweens.NewSequence();
    next.Append(tweens.Move(tr, {1, 0, 0}, 0.5f)).OnComplete(Done());
    old.AppendInterval(10.0f).Append(tweens.Scale(tr, 3.0f, 0.5f)).AppendCallback(Done());
    EXPECT_EQ(next.duration(), 0.5f);
    Run(1, 0.5f);
    EXPECT_EQ(tr->position(), Vector3(1, 0, 0));
    EXPECT_EQ(rx->completes, 1);
    EXPECT_FALSE(next.IsActive());
}

TEST_F(TweenSlots, HandleStaysDeadThroughEveryLaterUseOfItsSlot) {
    // More reuses of one slot than a 16-bit generation can count: the slot is retired before
    // its generation could come round to the first handle's again.
    Tween first = tweens.DelayedCall(1.0f, Done());
    Tween t = first;
    for (int i = 0; i < 70000; ++i) {
        t.Kill();
        t = tweens.DelayedCall(1.0f, Done());
        if (t == first || first.IsActive()) FAIL() << "the first handle came back at reuse " << i;
    }
    first.Kill(true);
    EXPECT_TRUE(t.IsActive());
    EXPECT_EQ(rx->completes, 0);
    EXPECT_EQ(tweens.activeCount(), 1);
}

using TweenCapacity = TweenFixture;

TEST_F(TweenCapacity, GrowingPastTheCapacityLogsAndKeepsEveryTween) {
    LogCapture log;
    std::vector<Tween> made;
    for (int i = 0; i < 16; ++i) made.push_back(tweens.DelayedCall(0.5f, Done()));
    EXPECT_EQ(log.Count("pool grew"), 0);
    made.push_back(tweens.DelayedCall(0.5f, Done()));
    EXPECT_EQ(log.Count(LogLevel::Warning, "Tween: pool grew to 17 tweens"), 1);
    EXPECT_EQ(log.Count("raise the tween capacity setting"), 1);
    for (int i = 0; i < 23; ++i) made.push_back(tweens.DelayedCall(0.5f, Done()));
    for (const Tween& t : made) EXPECT_TRUE(t.IsActive());
    Run(1, 0.5f);
    EXPECT_EQ(rx->completes, 40);
    // Slots are reused afterwards: the same number again needs no further growth.
    log.Clear();
    for (int i = 0; i < 40; ++i) tweens.DelayedCall(0.5f, Done());
    EXPECT_EQ(log.Count("pool grew"), 0);
}

TEST_F(TweenCapacity, ConfigureRaisesTheCapacityAndNeverLowersIt) {
    LogCapture log;
    TweenSettings settings;
    settings.capacity = 64;
    tweens.Configure(settings);
    EXPECT_EQ(tweens.capacity(), 64);
    for (int i = 0; i < 64; ++i) tweens.Move(tr, {1, 0, 0}, 1.0f);
    EXPECT_EQ(log.Count("pool grew"), 0);
    settings.capacity = 8;
    tweens.Configure(settings);
    EXPECT_EQ(tweens.capacity(), 64);
    settings.capacity = -5;  // nonsense counts as the least, which changes nothing here
    tweens.Configure(settings);
    EXPECT_EQ(tweens.capacity(), 64);
    EXPECT_EQ(TweenManager().capacity(), TweenSettings{}.capacity);
}

// Makes a crowd of tweens from inside a tween's own setter, getter or callbacks, so the pool
// grows (and its records move) while that tween is being advanced.
class Crowd : public Receiver {
    ENG_OBJECT(Crowd, Receiver)
public:
    TweenManager* tweens = nullptr;
    int size = 40;
    int made = 0;
    void Make() {
        for (int i = 0; i < size; ++i) tweens->DelayedCall(100.0f, nullptr);
        made += size;
    }
    void SetAndMake(float v) {
        SetValue(v);
        if (made == 0) Make();
    }
    float GetAndMake() {
        Make();
        return 0.25f;
    }
    void DoneAndMake() {
        Done();
        Make();
    }
};

class TweenPoolGrowth : public TweenFixture {
protected:
    void SetUp() override {
        TweenFixture::SetUp();
        crowd = go->AddComponent<Crowd>();
        crowd->tweens = &tweens;
    }
    Delegate<void(float)> Setter() { return Delegate<void(float)>(crowd, &Crowd::SetAndMake); }
    Crowd* crowd = nullptr;
    LogCapture log;  // the growth warnings are expected here
};

TEST_F(TweenPoolGrowth, SetterThatGrowsThePoolLeavesItsTweenRunning) {
    Tween t = tweens.FloatFromTo(Setter(), 0.0f, 1.0f, 1.0f)
                  .SetEase(Ease::Linear)
                  .OnUpdate(Updated())
                  .OnComplete(Done());
    Run(1, 0.25f);
    EXPECT_EQ(crowd->made, 40);
    EXPECT_GE(log.Count("pool grew"), 1);
    EXPECT_EQ(rx->updates, 1);
    EXPECT_NEAR(crowd->value, 0.25f, 1e-6f);
    Run(3, 0.25f);
    EXPECT_EQ(crowd->value, 1.0f);
    EXPECT_EQ(rx->updates, 4);
    EXPECT_EQ(rx->completes, 1);
    EXPECT_FALSE(t.IsActive());
    EXPECT_EQ(tweens.activeCount(), 40);
}

TEST_F(TweenPoolGrowth, GetterThatGrowsThePoolStillGivesTheStartValue) {
    tweens
        .Float(Delegate<float()>(crowd, &Crowd::GetAndMake),
               Delegate<void(float)>(static_cast<Receiver*>(crowd), &Receiver::SetValue), 1.25f,
               1.0f)
        .SetEase(Ease::Linear)
        .OnComplete(Done());
    Run(1, 0.5f);
    EXPECT_EQ(crowd->made, 40);
    EXPECT_NEAR(crowd->value, 0.75f, 1e-6f);  // halfway from 0.25 to 1.25
    Run(1, 0.5f);
    EXPECT_EQ(crowd->value, 1.25f);
    EXPECT_EQ(rx->completes, 1);
}

TEST_F(TweenPoolGrowth, SequencePartThatGrowsThePoolLetsTheSequenceFinish) {
    Sequence s = tweens.NewSequence();
    s.Append(tweens.FloatFromTo(Setter(), 0.0f, 1.0f, 0.5f).SetEase(Ease::Linear))
        .Append(tweens.Move(tr, {2, 0, 0}, 0.5f).SetEase(Ease::Linear))
        .AppendCallback(Delegate<void()>(crowd, &Crowd::DoneAndMake))
        .OnComplete(Done());
    Run(1, 0.25f);
    EXPECT_EQ(crowd->made, 40);
    EXPECT_NEAR(crowd->value, 0.5f, 1e-6f);
    Run(2, 0.25f);
    EXPECT_EQ(crowd->value, 1.0f);
    EXPECT_NEAR(tr->position().x, 1.0f, 1e-5f);
    Run(1, 0.25f);
    EXPECT_EQ(tr->position(), Vector3(2, 0, 0));
    EXPECT_EQ(crowd->made, 80);  // the callback ran once and made its crowd
    EXPECT_EQ(crowd->completes, 1);
    EXPECT_EQ(rx->completes, 1);
    EXPECT_FALSE(s.IsActive());
}

TEST_F(TweenPoolGrowth, CompletionsThatGrowThePoolDuringKillTweensOfRunOnceEach) {
    crowd->size = 20;
    for (int i = 0; i < 3; ++i)
        tweens.Move(tr, {1, 0, 0}, 1.0f).OnComplete(Delegate<void()>(crowd, &Crowd::DoneAndMake));
    EXPECT_EQ(tweens.KillTweensOf(go, true), 3);
    EXPECT_EQ(crowd->completes, 3);
    EXPECT_EQ(crowd->made, 60);
    EXPECT_EQ(tr->position(), Vector3(1, 0, 0));
    EXPECT_EQ(tweens.activeCount(), 60);  // only the crowds, none of them killed
}

}  // namespace
}  // namespace eng
