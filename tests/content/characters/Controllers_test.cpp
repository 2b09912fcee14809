// The cook's and customers' controllers: the parameters and clips the restaurant's code asks
// for exist, and the clip events reach the worker once per pass at their authored moment,
// only ever where they cannot disturb a job.
#include <gtest/gtest.h>

#include <cmath>

#include "engine/anim/AnimationClip.h"
#include "tests/content/characters/CharacterFixture.h"

namespace chartest {
namespace {

using eng::AnimatorController;
using eng::AnimatorParameterType;
using Type = AnimatorParameterType;

// Also the unit of the timing tolerances: an event is stamped with the end of the step that raised
// it, so it can read up to one step late.
constexpr float kStep = 1.0f / 120.0f;

struct Param {
    const char* controller;
    const char* name;
    AnimatorParameterType type;
};

// Adds a cook whose body animator the tests step by hand. CookBody fills both pointers below, so a
// test asserts the animator it returns before touching either of them.
class CharacterControllers : public CharacterFixture {
protected:
    // The cook's body animator, with an event recorder beside its AnimEvent.
    eng::Animator* CookBody() {
        // Each call builds another cook and overwrites `cook` and `times`; a test that calls this
        // in a loop has to destroy the previous cook first.
        cook = Build("Prefab/Cashier/Cashier");
        if (!cook) return nullptr;
        eng::Transform* player = cook->transform()->Find("waiter/player");
        if (!player) return nullptr;
        times = player->gameObject()->AddComponent<EventTimes>();
        return player->gameObject()->GetComponent<eng::Animator>();
    }
    // The clip called `name` of `controller`.
    static const eng::AnimationClip* Clip(const AnimatorController& c, std::string_view name) {
        // The first clip of that name wins. The pointer still belongs to the controller, so it is
        // good only while the controller is alive.
        for (const auto& clip : c.clips)
            if (clip->name == name) return clip.get();
        return nullptr;
    }
    eng::GameObject* cook = nullptr;
    EventTimes* times = nullptr;
};

TEST_F(CharacterControllers, EveryParameterTheCodeSetsExistsWithItsKind) {
    const Param params[] = {
        {"anim/Cashier", "Walk", Type::Bool},       {"anim/Cashier", "Carry", Type::Bool},
        {"anim/Cashier", "Cutting", Type::Bool},    {"anim/Cashier", "Cooking", Type::Bool},
        {"anim/Cashier", "WalkSpeed", Type::Float}, {"anim/Cashier", "WorkSpeed", Type::Float},
        {"anim/Customer", "Walk", Type::Bool},      {"anim/Customer", "Talking", Type::Bool},
        {"anim/Customer", "Carry", Type::Bool},     {"anim/Eyes", "idleNum", Type::Int},
    };
    for (const Param& p : params) {
        auto c = AnimatorController::Load(p.controller);
        ASSERT_NE(c, nullptr) << p.controller;
        const int i = c->FindParameter(p.name);
        // A missing name gives a negative index, which the cast below would turn into a huge one,
        // so the test has to stop here.
        ASSERT_GE(i, 0) << p.controller << " " << p.name;
        EXPECT_EQ(c->parameters[static_cast<size_t>(i)].type, p.type) << p.name;
    }
    // The speeds multiply the walking and working clips from 1, not from 0.
    auto cook = AnimatorController::Load("anim/Cashier");
    // The index is used unchecked because the table above has already asserted that both names
    // exist.
    for (const char* speed : {"WalkSpeed", "WorkSpeed"})
        EXPECT_EQ(cook->parameters[static_cast<size_t>(cook->FindParameter(speed))].defaultValue,
                  1.0);
}

TEST_F(CharacterControllers, CookHasTheClipsTheWorkerMeasuresAndTheEventsItListensFor) {
    auto c = AnimatorController::Load("anim/Cashier");
    ASSERT_NE(c, nullptr);
    for (const char* clip :
         {"cut", "cook", "bovines grill", "walk", "idle", "carry", "talk", "sleep", "born"})
        EXPECT_NE(Clip(*c, clip), nullptr) << clip;
    // The cutting cycle is the "cut" clips' length: one chop each.
    const eng::AnimationClip* cut = Clip(*c, "cut");
    ASSERT_NE(cut, nullptr);
    ASSERT_EQ(cut->events.size(), 1u);
    EXPECT_EQ(cut->events[0].name, "Cut");
    EXPECT_GT(cut->length, 0.3f);
    int dig = 0, out = 0, end = 0;
    // Counts over the whole controller, not just the birth clip: a second clip raising one of
    // these names would make its count 2 and fail.
    for (const auto& clip : c->clips)
        for (const auto& e : clip->events) {
            dig += e.name == "DigOut";
            out += e.name == "CarryOut";
            end += e.name == "CarryEnd";
        }
    EXPECT_EQ(dig, 1);
    EXPECT_EQ(out, 1);
    EXPECT_EQ(end, 1);
}

TEST_F(CharacterControllers, BirthRaisesDigOutCarryOutAndCarryEndOnceAtTheirTimes) {
    eng::Animator* body = CookBody();
    ASSERT_NE(body, nullptr);
    const eng::AnimationClip* born = Clip(*body->controller(), "born");
    ASSERT_NE(born, nullptr);
    ASSERT_EQ(born->events.size(), 3u);
    // A worker's body plays at 1.25; a fresh object starts in its birth.
    body->SetSpeed(1.25f);
    EXPECT_EQ(body->currentStateName(), "Born");
    // Six seconds are 720 steps, far longer than the birth, so an event that repeated after it
    // would show up as a fourth hit.
    Play(body, times, 6.0f, kStep);
    ASSERT_EQ(times->hits.size(), 3u);
    for (size_t i = 0; i < 3; ++i) {
        EXPECT_EQ(times->hits[i].name, born->events[i].name);
        // Clip times shrink by the playback speed: an event authored at 0.5 s has to arrive at 0.5
        // / 1.25 = 0.4 s, or within the one step that crosses it.
        EXPECT_NEAR(times->hits[i].time, born->events[i].time / 1.25f, kStep + 1e-4f)
            << born->events[i].name;
    }
    // The birth is over well within the worker's one second of being born.
    EXPECT_LT(born->length / 1.25f, 1.0f);
    EXPECT_NE(body->currentStateName(), "Born");
}

TEST_F(CharacterControllers, CutFiresOncePerCuttingCycleAtTheWorkSpeed) {
    // Table of work speeds: the cycle the worker computes is the "cut" length / 1.25 / speed.
    for (float workSpeed : {1.0f, 2.0f, 0.5f}) {
        SCOPED_TRACE(workSpeed);
        eng::Animator* body = CookBody();
        ASSERT_NE(body, nullptr);
        body->SetSpeed(1.25f);
        Play(body, times, 1.0f, kStep);  // born
        // Drops the birth's events and restarts the clock, so that the hits below are chops only
        // and their times count from the moment cutting is switched on.
        times->hits.clear();
        times->now = 0.0f;
        body->SetFloat("WorkSpeed", workSpeed);
        body->SetBool("Cutting", true);
        const eng::AnimationClip* cut = Clip(*body->controller(), "cut");
        ASSERT_NE(cut, nullptr);
        // For example, a 0.5 s clip at work speed 2 would repeat every 0.5 / 1.25 / 2 = 0.2 s, and
        // at work speed 0.5 every 0.8 s.
        const float cycle = cut->length / 1.25f / workSpeed;
        const float at = cut->events[0].time / 1.25f / workSpeed;
        const float seconds = 6.0f;
        Play(body, times, seconds, kStep);
        // One chop at `at`, then one more for each whole cycle that still fits. With `at` 0.1 and
        // a cycle of 0.4 that is floor(5.89 / 0.4) + 1 = 15. The check allows one either way, for
        // the time taken to enter the cut and for a chop right at the end.
        const int expected = static_cast<int>(std::floor((seconds - at - kStep) / cycle)) + 1;
        EXPECT_NEAR(times->Count("Cut"), expected, 1);
        for (size_t i = 0; i < times->hits.size(); ++i) {
            EXPECT_EQ(times->hits[i].name, "Cut");
            // Each chop lands one cycle after the previous one.
            if (i > 0) {
                // Both times are rounded to step ends, hence a tolerance in steps rather than an
                // exact match.
                EXPECT_NEAR(times->hits[i].time - times->hits[i - 1].time, cycle, 2 * kStep);
            }
        }
        // Without a single chop the loop above checks nothing and hits[0] would be out of range.
        ASSERT_FALSE(times->hits.empty());
        EXPECT_NEAR(times->hits[0].time, at, 2 * kStep);
        // The next pass builds its own cook and overwrites the pointer, so this one has to leave
        // the scene now.
        scene.Destroy(cook);
    }
}

TEST_F(CharacterControllers, NoBirthEventFiresWhileTheWorkerHasAJob) {
    // "CarryOut" would free the worker's table point and "CarryEnd" send it to its customer:
    // during a job neither may fire, nor "DigOut".
    eng::Animator* body = CookBody();
    ASSERT_NE(body, nullptr);
    body->SetSpeed(2.5f);  // speed boost
    Play(body, times, 1.0f, kStep);
    // The birth has raised its three events by now, legitimately; only what follows counts as the
    // job.
    times->hits.clear();
    struct Phase {
        bool walk, carry, cutting, cooking;
    };
    // The phases run in this order on one animator, so each is entered from the one before it.
    // They include standing with no flag set and carrying while something cooks.
    const Phase job[] = {{true, false, false, false},  {false, false, true, false},
                         {false, false, true, true},   {false, false, false, true},
                         {false, true, false, false},  {true, true, false, false},
                         {false, false, false, false}, {false, true, false, true}};
    for (const Phase& p : job) {
        body->SetBool("Walk", p.walk);
        body->SetBool("Carry", p.carry);
        body->SetBool("Cutting", p.cutting);
        body->SetBool("Cooking", p.cooking);
        // Three seconds at speed 2.5 play 7.5 s of animation per phase, enough for short clips to
        // loop and for follow-on states to be reached.
        Play(body, times, 3.0f, kStep);
    }
    EXPECT_EQ(times->Count("DigOut"), 0);
    EXPECT_EQ(times->Count("CarryOut"), 0);
    EXPECT_EQ(times->Count("CarryEnd"), 0);
    // Guards the zeros above: chops were recorded, so the recorder was listening during the job.
    EXPECT_GT(times->Count("Cut"), 0);
}

TEST_F(CharacterControllers, CookBodyFollowsWhatTheWorkerIsDoing) {
    eng::Animator* body = CookBody();
    ASSERT_NE(body, nullptr);
    body->SetSpeed(1.25f);
    // No recorder clock is needed, since only state names are compared here.
    Play(body, nullptr, 1.0f);
    struct Case {
        bool walk, carry, cutting, cooking;
        // Any of these names is accepted, because the controller may move between variants while
        // the flags stay the same.
        std::vector<std::string_view> states;
    };
    const Case cases[] = {
        {true, false, false, false, {"Walk"}},
        {true, true, false, false, {"CarryWalk"}},
        {false, true, false, false, {"CarryIdle"}},
        {false, false, true, false, {"Cut"}},
        {false, false, true, true, {"Cut"}},  // cutting wins while both are on
        {false, false, false, true, {"Cook", "Grill"}},
        {false, false, false, false, {"Idle", "IdleLook", "IdleAfterTalk", "Talk", "Sleep"}},
    };
    // The flags are overwritten without a reset, so each row also tests the transition out of the
    // previous row's state.
    for (const Case& c : cases) {
        body->SetBool("Walk", c.walk);
        body->SetBool("Carry", c.carry);
        body->SetBool("Cutting", c.cutting);
        body->SetBool("Cooking", c.cooking);
        // Half a second is 60 steps, or 0.625 s of animation at speed 1.25: the time allowed to
        // leave the old state.
        Play(body, nullptr, 0.5f);
        const std::string_view now = body->currentStateName();
        EXPECT_NE(std::find(c.states.begin(), c.states.end(), now), c.states.end())
            << "walk " << c.walk << " carry " << c.carry << " cutting " << c.cutting << " cooking "
            << c.cooking << ": " << now;
    }
}

TEST_F(CharacterControllers, CookDozesOffAfterAboutThreeSecondsOfStanding) {
    eng::Animator* body = CookBody();
    ASSERT_NE(body, nullptr);
    body->SetSpeed(1.25f);
    Play(body, nullptr, 1.0f);  // born, then the worker's Idle begins
    // Still awake 3.6 s after being built, and asleep by 4.4 s below. At speed 1.25 this puts the
    // start of sleep between 4.5 and 5.5 s of animation, birth included.
    Play(body, nullptr, 2.6f);
    EXPECT_NE(body->currentStateName(), "Sleep");
    Play(body, nullptr, 0.8f);
    EXPECT_EQ(body->currentStateName(), "Sleep");
    // Sleep must not hold the cook back: the walk has to show within 0.2 s, which is 24 steps.
    body->SetBool("Walk", true);
    Play(body, nullptr, 0.2f);
    EXPECT_EQ(body->currentStateName(), "Walk");
}

TEST_F(CharacterControllers, CustomerBodyFollowsWalkTalkingAndCarry) {
    eng::GameObject* c = Build("Prefab/Customer/Customer");
    ASSERT_NE(c, nullptr);
    eng::Animator* body = ChildComponent<eng::Animator>(c, "customer/player");
    ASSERT_NE(body, nullptr);
    body->SetSpeed(1.5f);
    struct Case {
        bool walk, talking, carry;
        std::vector<std::string_view> states;
    };
    // Idle is listed twice to check that the customer settles again after talking. Carry selects
    // the happy look when standing and the leaving one when walking.
    const Case cases[] = {
        {true, false, false, {"Walk"}},  {false, false, false, {"Idle", "IdleLook", "IdleTap"}},
        {false, true, false, {"Talk"}},  {false, false, false, {"Idle", "IdleLook", "IdleTap"}},
        {false, false, true, {"Happy"}}, {true, false, true, {"Leave"}},
    };
    for (const Case& k : cases) {
        body->SetBool("Walk", k.walk);
        body->SetBool("Talking", k.talking);
        body->SetBool("Carry", k.carry);
        Play(body, nullptr, 0.4f);
        const std::string_view now = body->currentStateName();
        EXPECT_NE(std::find(k.states.begin(), k.states.end(), now), k.states.end()) << now;
    }
}

TEST_F(CharacterControllers, EveryEyeValueShowsItsOwnLookAndCustomerLooksKeepTheEyesOpen) {
    auto eyes = AnimatorController::Load("anim/Eyes");
    ASSERT_NE(eyes, nullptr);
    eng::GameObject* c = Build("Prefab/Customer/Customer");
    ASSERT_NE(c, nullptr);
    eng::Animator* anim = ChildComponent<eng::Animator>(c, "customer/player/rig/body/head/eyes");
    eng::Transform* eyeL = Child(c, "customer/player/rig/body/head/eyes/eye/eyeL");
    ASSERT_TRUE(anim && eyeL);
    std::vector<std::string> states;
    for (int v = 0; v <= 12; ++v) {
        // Starts each value from a rebind instead of from the previous look, so the result does
        // not depend on the order of the values.
        anim->Rebind();
        anim->SetInteger("idleNum", v);
        Play(anim, nullptr, 0.6f);
        // One entry is added per value, so states[v] is the look of value v in the comparisons
        // below.
        states.emplace_back(anim->currentStateName());
        // The vertical scale of the left eye serves as the measure of how far the eyes are open.
        const float open = eyeL->localScale().y;
        if (v == 12) {
            EXPECT_LT(open, 0.2f) << "closed for sleep";
        }
        // The values customers draw (2..7) end with the eyes open.
        if (v >= 2 && v <= 7) {
            EXPECT_GT(open, 0.3f) << v;
        }
    }
    // 0 and 1 share the open look; 2..12 each have one of their own.
    EXPECT_EQ(states[0], states[1]);
    // Starts at 1 because 0 has the same look; comparing 1 to 12 pairwise makes 66 checks.
    for (int a = 1; a <= 12; ++a)
        for (int b = a + 1; b <= 12; ++b) EXPECT_NE(states[a], states[b]) << a << " " << b;
}

}  // namespace
}  // namespace chartest
