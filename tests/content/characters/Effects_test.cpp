// Pooled effects are shown for a fixed time and then recycled: each must finish by itself
// within that time, and the table's effects must wait to be played.
#include <gtest/gtest.h>

#include <vector>

#include "tests/content/characters/CharacterFixture.h"

namespace chartest {
namespace {

using eng::ParticleSystem;

class CharacterEffects : public CharacterFixture {
protected:
    // A null object gives an empty list, so a template that failed to build is caught by the
    // callers' checks on the list's size.
    static std::vector<ParticleSystem*> Systems(eng::GameObject* go) {
        std::vector<ParticleSystem*> out;
        if (go) go->GetComponentsInChildren(out, true);
        return out;
    }
    // Advances every system of `systems`; returns the most particles alive at any step.
    static int Run(const std::vector<ParticleSystem*>& systems, float seconds) {
        // The peak is of the sum over the systems in a step, so it can't tell which of them
        // emitted.
        int most = 0;
        for (float t = 0; t < seconds; t += 1.0f / 60.0f) {
            int alive = 0;
            for (ParticleSystem* ps : systems) {
                ps->Advance(1.0f / 60.0f);
                alive += ps->particleCount();
            }
            most = std::max(most, alive);
        }
        return most;
    }
};

TEST_F(CharacterEffects, PooledBurstsPlayWhenShownAndEndWithinTheirSecond) {
    // ObjectPool::PlayFx shows these for 1 second, then recycles them.
    for (const char* path : {"Prefab/Particle/FX_gold", "Prefab/Particle/RoundSmoke"}) {
        SCOPED_TRACE(path);
        eng::GameObject* fx = Build(path);
        const auto systems = Systems(fx);
        ASSERT_FALSE(systems.empty());
        for (ParticleSystem* ps : systems) {
            // A looping system would keep emitting and never pass the IsAlive check after its
            // second.
            EXPECT_FALSE(ps->looping);
            EXPECT_TRUE(ps->isPlaying());  // shown: plays by itself
        }
        // Requires more than 5 particles at once, so an effect that ends in time only because it
        // showed nothing fails too.
        EXPECT_GT(Run(systems, 1.0f), 5);
        for (ParticleSystem* ps : systems) EXPECT_FALSE(ps->IsAlive());
    }
}

TEST_F(CharacterEffects, TableEffectsWaitToBePlayedThenEndWithinASecondAndAHalf) {
    for (const char* path : {"Prefab/Particle/fx_dirty", "Prefab/Particle/fx_Soul"}) {
        SCOPED_TRACE(path);
        const auto systems = Systems(Build(path));
        ASSERT_EQ(systems.size(), 1u);
        // Half a second of stepping without Play must not produce a single particle.
        EXPECT_EQ(Run(systems, 0.5f), 0);  // shown with its table: nothing yet
        systems[0]->Play();
        EXPECT_GT(Run(systems, 1.5f), 5);
        EXPECT_FALSE(systems[0]->IsAlive());
    }
}

TEST_F(CharacterEffects, BirthThrowsUpDirtAndSoulsThatSettleOnTheirOwn) {
    eng::GameObject* cook = Build("Prefab/Cashier/Cashier");
    ASSERT_NE(cook, nullptr);
    eng::Animator* body = ChildComponent<eng::Animator>(cook, "waiter/player");
    eng::Transform* fx = Child(cook, "waiter/player/birthFx");
    ASSERT_TRUE(body && fx);
    const auto systems = Systems(fx->gameObject());
    ASSERT_EQ(systems.size(), 2u);
    body->SetSpeed(1.25f);
    int most = 0;
    // One peak per system, so that a busy system can't hide one that never emitted.
    std::vector<int> peak(systems.size(), 0);
    for (float t = 0; t < 3.0f; t += 1.0f / 60.0f) {
        // The body steps first, so a change it makes to an effect's activation is seen by the
        // check below in the same step.
        body->Advance(1.0f / 60.0f);
        for (size_t i = 0; i < systems.size(); ++i) {
            // An inactive effect is not advanced, so its particles can't appear before its object
            // is shown.
            if (!systems[i]->gameObject()->activeInHierarchy()) continue;
            systems[i]->Advance(1.0f / 60.0f);
            peak[i] = std::max(peak[i], systems[i]->particleCount());
        }
    }
    for (size_t i = 0; i < systems.size(); ++i) {
        EXPECT_GT(peak[i], 3) << systems[i]->gameObject()->name();
        // By the end of the three seconds nothing may be left alive, without a call that stops the
        // systems.
        EXPECT_FALSE(systems[i]->IsAlive()) << systems[i]->gameObject()->name();
    }
    (void)most;
}

TEST_F(CharacterEffects, IncomeTextShrinksAwayBeforeItIsRecycledAtTwoSeconds) {
    eng::GameObject* earn = Build("Prefab/Particle/FxEarn");
    ASSERT_NE(earn, nullptr);
    eng::Animator* anim = earn->GetComponent<eng::Animator>();
    eng::Transform* canvas = Child(earn, "Canvas");
    ASSERT_TRUE(anim && canvas);
    // Taken before the first step, because the rise is checked relative to the authored height.
    const float startY = canvas->localPosition().y;
    for (int i = 0; i < 60; ++i) anim->Advance(1.0f / 60.0f);
    EXPECT_GT(canvas->localPosition().y, startY + 0.3f);  // rising
    EXPECT_GT(canvas->localScale().x, 0.0f);
    // With the 60 steps above this makes 118 / 60 = 1.97 s, two steps short of the recycling.
    for (int i = 0; i < 58; ++i) anim->Advance(1.0f / 60.0f);
    // Compared exactly: the text must have reached zero scale, not merely be small, or it would
    // vanish with a visible jump.
    EXPECT_EQ(canvas->localScale().x, 0.0f);  // gone at 1.97 s
}

}  // namespace
}  // namespace chartest
