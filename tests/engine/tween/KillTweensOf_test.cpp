// KillTweensOf finds tweens through their targets: a tween counts for its transform and that
// transform's object, for its setter's object, and for its linked object (a linked component
// also for the component's object). Killed and finished tweens leave the lookup, a changed
// link moves the tween, and parts of a sequence are killed only with their sequence.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/camera/Camera.h"
#include "engine/log/Log.h"
#include "engine/ui/CanvasGroup.h"
#include "tests/engine/tween/TweenFixture.h"
#include "tests/support/AllocationCounter.h"

namespace eng {
namespace {

using tweentest::Receiver;
using tweentest::TweenFixture;

using KillByTarget = TweenFixture;

// Which calls of KillTweensOf reach a tween of each kind, by the rule above.
TEST_F(KillByTarget, EachKindOfTweenIsFoundThroughEveryTargetItCountsFor) {
    // Both components sit on `go`, so tweens of them are found through `go` but not through its
    // transform.
    auto* group = go->AddComponent<CanvasGroup>();
    auto* camera = go->AddComponent<Camera>();
    GameObject* other = scene.CreateGameObject("other");
    const Delegate<void(float)> setter(rx, &Receiver::SetValue);
    // One row per kind of tween. The flags say whether KillTweensOf finds it through `go`, its
    // transform, the receiver `rx` and the unrelated object, in that order.
    struct Case {
        const char* name;
        // A plain function pointer, so the lambdas in the rows can capture nothing and get all
        // they might need as arguments.
        Tween (*make)(TweenManager&, Transform*, CanvasGroup*, Camera*, Delegate<void(float)>,
                      GameObject*);
        bool byObject, byTransform, byComponent, byOther;
    };
    const Case cases[] = {
        {"move",
         [](TweenManager& t, Transform* tr, CanvasGroup*, Camera*, Delegate<void(float)>,
            GameObject*) {
             return t.Move(tr, {1, 0, 0}, 1.0f);
         },
         true, true, false, false},
        {"value into a behaviour",
         [](TweenManager& t, Transform*, CanvasGroup*, Camera*, Delegate<void(float)> s,
            GameObject*) { return t.FloatFromTo(s, 0.0f, 1.0f, 1.0f); },
         false, false, true, false},
        {"fade",
         [](TweenManager& t, Transform*, CanvasGroup* g, Camera*, Delegate<void(float)>,
            GameObject*) { return t.Fade(g, 0.0f, 1.0f); },
         true, false, false, false},
        {"field of view",
         [](TweenManager& t, Transform*, CanvasGroup*, Camera* c, Delegate<void(float)>,
            GameObject*) { return t.FieldOfView(c, 20.0f, 1.0f); },
         true, false, false, false},
        {"delayed call linked to another object",
         [](TweenManager& t, Transform*, CanvasGroup*, Camera*, Delegate<void(float)>,
            GameObject* o) { return t.DelayedCall(1.0f, nullptr).SetLink(o); },
         false, false, false, true},
        {"scale linked to another object",
         [](TweenManager& t, Transform* tr, CanvasGroup*, Camera*, Delegate<void(float)>,
            GameObject* o) { return t.Scale(tr, 2.0f, 1.0f).SetLink(o); },
         true, true, false, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Must stay in the same order as the flags in `expected`, as both are read with the same
        // index.
        const Object* targets[] = {go, tr, rx, other};
        const bool expected[] = {c.byObject, c.byTransform, c.byComponent, c.byOther};
        for (int k = 0; k < 4; ++k) {
            // A fresh tween for each target, because a kill that succeeds ends it. For "move" the
            // four rounds return 1, 1, 0, 0.
            Tween t = c.make(tweens, tr, group, camera, setter, other);
            ASSERT_TRUE(t.IsActive());
            EXPECT_EQ(tweens.KillTweensOf(targets[k]), expected[k] ? 1 : 0) << "target " << k;
            EXPECT_EQ(t.IsActive(), !expected[k]) << "target " << k;
            // Removes a tween that was rightly not found, which would otherwise still be alive
            // when the next round counts.
            tweens.KillAll();
        }
    }
    // The fade counts for its canvas group too (its setter's object and its link).
    Tween fade = tweens.Fade(group, 0.0f, 1.0f);
    EXPECT_EQ(tweens.KillTweensOf(group), 1);
    EXPECT_FALSE(fade.IsActive());
}

TEST_F(KillByTarget, KilledAndFinishedTweensLeaveTheLookup) {
    GameObject* b = scene.CreateGameObject("b");
    Tween killed = tweens.Move(tr, {1, 0, 0}, 1.0f);
    killed.Kill();
    // A delayed call without a callback is just a timer; its link is the only thing that ties it
    // to `go`.
    tweens.DelayedCall(0.1f, nullptr).SetLink(go);
    Run(1, 0.2f);  // finished
    // The freed slots are reused for tweens of another object.
    Tween onB = tweens.Move(b->transform(), {1, 0, 0}, 1.0f);
    Tween onB2 = tweens.DelayedCall(1.0f, nullptr).SetLink(b);
    // An entry left behind for `go` would now lead to a slot that holds one of b's tweens, and
    // would kill it.
    EXPECT_EQ(tweens.KillTweensOf(go), 0);
    EXPECT_TRUE(onB.IsActive());
    EXPECT_TRUE(onB2.IsActive());
    // One is found through b's transform, the other through its link.
    EXPECT_EQ(tweens.KillTweensOf(b), 2);
    EXPECT_EQ(tweens.activeCount(), 0);
}

TEST_F(KillByTarget, ChangedLinkMovesTheTweenToItsNewTarget) {
    GameObject* a = scene.CreateGameObject("a");
    GameObject* b = scene.CreateGameObject("b");
    Tween t = tweens.DelayedCall(1.0f, Done()).SetLink(a);
    // The second link replaces the first instead of adding to it, so afterwards the tween is found
    // through b alone.
    t.SetLink(b);
    EXPECT_EQ(tweens.KillTweensOf(a), 0);
    EXPECT_EQ(tweens.KillTweensOf(b), 1);
    Tween u = tweens.DelayedCall(1.0f, Done()).SetLink(a);
    // A null link takes the tween out of the lookup without killing it.
    u.SetLink(nullptr);
    EXPECT_EQ(tweens.KillTweensOf(a), 0);
    EXPECT_TRUE(u.IsActive());
}

TEST_F(KillByTarget, PartsOfASequenceAreKilledOnlyWithTheirSequence) {
    LogCapture log;
    Tween part = tweens.Scale(tr, 2.0f, 0.5f);
    Sequence s = tweens.NewSequence();
    s.Append(part).OnComplete(Done());
    part.SetLink(go);  // still a part: filed under nothing
    EXPECT_EQ(tweens.KillTweensOf(go), 0);
    EXPECT_TRUE(s.IsActive());
    EXPECT_TRUE(part.IsActive());
    // One step as long as the part: it reaches its target and the sequence completes, so the
    // refused kill did no harm.
    Run(1, 0.5f);
    EXPECT_EQ(tr->localScale(), Vector3(2.0f));
    EXPECT_EQ(rx->completes, 1);
}

// Logs each completion and, once, makes another tween on the same target from it.
class Completer : public Receiver {
    ENG_OBJECT(Completer, Receiver)
public:
    // Has to be set before DoneAndMake runs, which uses it without a check.
    TweenManager* tweens = nullptr;
    Tween made;
    // Assigned after the tween exists, and before anything can run DoneAndKill.
    Tween victim;
    void DoneAndMake() {
        Mark();
        // The new move has the same transform as a tween being killed, so it would match the
        // running KillTweensOf if that call looked up its targets again. Testing `made` keeps it
        // to one new tween however often the completion runs.
        if (!made) made = tweens->Move(transform(), {9, 0, 0}, 1.0f);
    }
    void DoneAndKill() {
        Mark();
        // A plain kill, so the victim's own completion must not run.
        victim.Kill();
    }
};

TEST_F(KillByTarget, CompletingKillRunsCompletionsInTheOrderTheTweensWereMade) {
    std::vector<std::string> journal;
    Completer* c = go->AddComponent<Completer>();
    c->tweens = &tweens;
    c->journal = &journal;
    // Each tag gets an object and receiver of its own. The journal then names the tween that
    // completed, and the receivers stay apart from the objects whose tweens are counted.
    auto Tagged = [&](const char* tag) {
        auto* r = scene.CreateGameObject(tag)->AddComponent<Receiver>();
        r->journal = &journal;
        r->tag = tag;
        return Delegate<void()>(r, &Receiver::Done);
    };
    GameObject* b = scene.CreateGameObject("b");
    tweens.Scale(tr, 2.0f, 1.0f).OnComplete(Tagged("1"));
    Tween other = tweens.Move(b->transform(), {1, 0, 0}, 1.0f);
    // Made second but linked to b for now; the link moves to `go` only after all the others exist.
    Tween two = tweens.DelayedCall(1.0f, Tagged("2")).SetLink(b);
    // Its completion writes "r:mark", since this receiver's tag is not changed here, and then
    // makes the extra move.
    tweens
        .FloatFromTo(Delegate<void(float)>(static_cast<Receiver*>(c), &Receiver::SetValue), 0, 1,
                     1.0f)
        .SetLink(go)
        .OnComplete(Delegate<void()>(c, &Completer::DoneAndMake));
    Tween third = tweens.DelayedCall(1.0f, Tagged("3"));
    third.SetLink(go);
    tweens.DelayedCall(1.0f, Tagged("4")).SetLink(b);
    tweens.DelayedCall(1.0f, Tagged("5")).SetLink(go);
    two.SetLink(go);  // linked to `go` last, yet made second
    // The five are "1", "2", the float tween, "3" and "5". "4" and the move of b belong to b, and
    // the move made during the call is not counted.
    EXPECT_EQ(tweens.KillTweensOf(go, true), 5);
    const std::vector<std::string> expected{"1:done", "2:done", "r:mark", "3:done", "5:done"};
    // Sorting by the time of linking would put "2" last; the order in which the tweens were made
    // puts it second.
    EXPECT_EQ(journal, expected);
    // The move made by a completion during the call is left running.
    ASSERT_TRUE(c->made.IsActive());
    EXPECT_TRUE(other.IsActive());
    EXPECT_EQ(tweens.activeCount(), 3);  // b's move, "4" and the new move
}

TEST_F(KillByTarget, TweenKilledByAnEarlierCompletionIsNotCountedAgain) {
    Completer* c = go->AddComponent<Completer>();
    // Made first, so it completes first, and its completion kills the scale before the call gets
    // that far.
    tweens.Move(tr, {1, 0, 0}, 1.0f).OnComplete(Delegate<void()>(c, &Completer::DoneAndKill));
    c->victim = tweens.Scale(tr, 2.0f, 1.0f).OnComplete(Done());
    // Both tweens match `go`, but the second is already dead when its turn comes: the call counts
    // 1 and its completion does not run.
    EXPECT_EQ(tweens.KillTweensOf(go, true), 1);
    EXPECT_EQ(rx->completes, 0);
    EXPECT_EQ(tweens.activeCount(), 0);
}

TEST_F(KillByTarget, ManyTargetsEachKeepOnlyTheirOwnTweens) {
    LogCapture log;  // 500 tweens in a pool made for 16
    std::vector<GameObject*> agents;
    // Five moves found through the transform and five timers found through the link give 10 tweens
    // per agent.
    for (int i = 0; i < 50; ++i) {
        agents.push_back(scene.CreateGameObject("agent"));
        for (int k = 0; k < 5; ++k) tweens.Move(agents.back()->transform(), {1, 0, 0}, 1.0f);
        for (int k = 0; k < 5; ++k) tweens.DelayedCall(1.0f, nullptr).SetLink(agents.back());
    }
    // Takes 10 of the 500 and leaves 490. The second call finds nothing, so the entries went with
    // the tweens.
    EXPECT_EQ(tweens.KillTweensOf(agents[17]), 10);
    EXPECT_EQ(tweens.KillTweensOf(agents[17]), 0);
    EXPECT_EQ(tweens.activeCount(), 490);
    // A sample of the other agents, 0, 7, 14 and so on, still has all its tweens.
    for (int i = 0; i < 50; i += 7)
        if (i != 17) {
            EXPECT_EQ(tweens.KillTweensOf(agents[static_cast<size_t>(i)]), 10) << i;
        }
}

TEST(KillByTargetAllocation, KillingAndRemakingTweensOfAgentsAllocatesNothingOnceWarm) {
    Scene scene;
    // Room for 600, while an agent here has at most three alive: one scale and two timers, as the
    // kill every third frame clears both. That is at most 150 for 50 agents, so the pool itself
    // has no need to grow.
    TweenManager tweens(600);
    std::vector<GameObject*> agents;
    for (int i = 0; i < 50; ++i) agents.push_back(scene.CreateGameObject("agent"));
    auto Frame = [&](int frame) {
        for (size_t i = 0; i < agents.size(); ++i) {
            Transform* t = agents[i]->transform();
            // Adding the index puts neighbouring agents at different points of the six-frame
            // pattern, so kills and new tweens mix within one frame.
            const int k = frame + static_cast<int>(i);
            if (k % 3 == 0) tweens.KillTweensOf(agents[i]);
            if (k % 2 == 0) {
                // A pop-in replaces the last one; its linked timer runs on unless killed above.
                tweens.KillTweensOf(t);
                tweens.Scale(t, 1.1f, 0.2f).SetLink(agents[i]);
                tweens.DelayedCall(0.3f, nullptr).SetLink(agents[i]);
            }
        }
        tweens.Update(1.0f / 60.0f, 1.0f / 60.0f);
    };
    // 120 frames are 20 rounds of that pattern, enough for containers to reach their working size
    // before counting starts.
    for (int f = 0; f < 120; ++f) Frame(f);
    // Opened only after the warm-up, so it counts just the 240 frames that follow.
    gg::test::AllocationScope allocations;
    for (int f = 120; f < 360; ++f) Frame(f);
    EXPECT_EQ(allocations.count(), 0);
}

}  // namespace
}  // namespace eng
