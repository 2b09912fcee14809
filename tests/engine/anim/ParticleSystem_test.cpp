// Particle systems: bursts and rates, lifetimes, Stop and Clear, the pool limit, spaces,
// determinism and the billboards the renderer gets.
#include <gtest/gtest.h>

#include "engine/anim/ParticleSystem.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/log/Log.h"

namespace eng {
namespace {

// Tests step their systems by hand through Advance, so emission and ageing depend only on the step
// lengths written in each test.
class Particles : public ::testing::Test {
protected:
    // A system that emits only what the test asks for, with fixed lifetimes.
    ParticleSystem* Make(const char* name = "fx") {
        GameObject* go = scene.CreateGameObject(name);
        auto* ps = go->AddComponent<ParticleSystem>();
        // A system added to an active object is already playing, so it is stopped and emptied
        // before the settings change. Tests that want emission over time call Play themselves.
        ps->Stop();
        ps->Clear();
        ps->rateOverTime = 0.0f;
        ps->startLifetime = {1.0f, 1.0f};
        ps->seed = 42;
        return ps;
    }
    // Many short steps are not the same as one long step: fractions of particles are carried from
    // frame to frame and motion is integrated per step.
    void Run(ParticleSystem* ps, int frames, float dt) {
        for (int i = 0; i < frames; ++i) ps->Advance(dt);
    }
    Scene scene;
};

TEST_F(Particles, BurstsEmitTheirCountAtTheirTimesOfEachCycle) {
    ParticleSystem* ps = Make();
    ps->duration = 1.0f;
    ps->startLifetime = {5.0f, 5.0f};
    // Times and counts pair up by index: 10 particles at 0.0 and 5 at 0.5. The step ending exactly
    // at 0.5 includes that burst, giving 15, and the second cycle's burst brings 25 by 1.01. The
    // lifetime of 5 keeps expiry out of the counts.
    ps->burstTimes = {0.0f, 0.5f};
    ps->burstCounts = {10, 5};
    ps->Play();
    ps->Advance(0.25f);
    EXPECT_EQ(ps->particleCount(), 10);
    ps->Advance(0.25f);
    EXPECT_EQ(ps->particleCount(), 15);
    ps->Advance(0.5f);  // the next cycle starts at 1.0 with its burst at 0
    EXPECT_EQ(ps->particleCount(), 15);
    ps->Advance(0.01f);
    EXPECT_EQ(ps->particleCount(), 25);
}

TEST_F(Particles, OneLongStepRunsTheBurstsOfEveryCycleItCovers) {
    ParticleSystem* ps = Make();
    ps->duration = 1.0f;
    ps->startLifetime = {100.0f, 100.0f};
    ps->burstTimes = {0.5f};
    ps->burstCounts = {3};
    ps->Play();
    // A single call has to walk through three cycle ends and into a fourth cycle: 4 bursts of 3
    // make 12. The lifetime of 100 keeps the earliest ones alive to be counted.
    ps->Advance(3.75f);  // bursts at 0.5, 1.5, 2.5 and 3.5
    EXPECT_EQ(ps->particleCount(), 12);
}

TEST_F(Particles, RateOverTimeEmitsWholeParticlesAndCarriesTheFraction) {
    ParticleSystem* ps = Make();
    // 8 * 0.03125 is exactly 0.25 in binary, so the carried fraction has no rounding error: 4
    // frames give 1 particle and 40 frames give 10.
    ps->rateOverTime = 8.0f;
    ps->startLifetime = {100.0f, 100.0f};
    ps->Play();
    Run(ps, 4, 0.03125f);  // 0.25 particles a frame
    EXPECT_EQ(ps->particleCount(), 1);
    Run(ps, 36, 0.03125f);
    EXPECT_EQ(ps->particleCount(), 10);
}

TEST_F(Particles, ParticlesExpireAtTheEndOfTheirLifetime) {
    ParticleSystem* ps = Make();
    ps->burstTimes = {0.0f};
    ps->burstCounts = {20};
    // Each lifetime falls between 0.5 and 1.0. At age 0.49 none can have expired, and at 1.01 none
    // can be left. With looping off, no later cycle repeats the burst.
    ps->startLifetime = {0.5f, 1.0f};
    ps->looping = false;
    ps->Play();
    // A step of zero length still fires the burst at time 0, which gives the particles a known
    // birth time.
    ps->Advance(0.0f);
    EXPECT_EQ(ps->particleCount(), 20);
    ps->Advance(0.49f);
    EXPECT_EQ(ps->particleCount(), 20);
    ps->Advance(0.52f);
    EXPECT_EQ(ps->particleCount(), 0);
}

TEST_F(Particles, StopEndsEmissionButLetsTheLivingPlayOut) {
    ParticleSystem* ps = Make();
    ps->rateOverTime = 100.0f;
    ps->Play();
    Run(ps, 5, 0.1f);
    const int alive = ps->particleCount();
    EXPECT_GT(alive, 0);
    // After Stop, isPlaying speaks of emission only, while IsAlive stays true as long as particles
    // remain. The steps that follow add up to 1.05, just past the fixed lifetime of 1.0.
    ps->Stop();
    EXPECT_FALSE(ps->isPlaying());
    EXPECT_TRUE(ps->IsAlive());
    ps->Advance(0.05f);
    EXPECT_LE(ps->particleCount(), alive);
    EXPECT_GT(ps->particleCount(), 0);
    Run(ps, 10, 0.1f);
    EXPECT_EQ(ps->particleCount(), 0);
    EXPECT_FALSE(ps->IsAlive());
}

TEST_F(Particles, ClearEmptiesAtOnceAndPlayingGoesOn) {
    ParticleSystem* ps = Make();
    ps->rateOverTime = 100.0f;
    ps->Play();
    Run(ps, 3, 0.1f);
    // Unlike Stop, Clear removes the living particles but leaves emission running, so the next
    // step fills the system again.
    ps->Clear();
    EXPECT_EQ(ps->particleCount(), 0);
    EXPECT_TRUE(ps->isPlaying());
    ps->Advance(0.1f);
    EXPECT_GT(ps->particleCount(), 0);
}

TEST_F(Particles, NonLoopingSystemStopsAfterOneCycle) {
    ParticleSystem* ps = Make();
    ps->looping = false;
    ps->duration = 1.0f;
    ps->rateOverTime = 10.0f;
    ps->startLifetime = {0.2f, 0.2f};
    ps->Play();
    // Ten steps of 0.1 use up the one cycle of 1.0 and playback ends by itself. Advance must still
    // age what is left, and the second ten steps outlast the 0.2 lifetime.
    Run(ps, 10, 0.1f);
    EXPECT_FALSE(ps->isPlaying());
    Run(ps, 10, 0.1f);
    EXPECT_EQ(ps->particleCount(), 0);
}

TEST_F(Particles, PoolLimitDropsWhatDoesNotFit) {
    ParticleSystem* ps = Make();
    ps->maxParticles = 8;
    ps->burstTimes = {0.0f};
    ps->burstCounts = {50};
    ps->Play();
    ps->Advance(0.1f);
    EXPECT_EQ(ps->particleCount(), 8);
}

TEST_F(Particles, BadPoolSizeIsClampedWithALogLine) {
    LogCapture capture;
    // The capture is created first so that it is listening when the clamp logs.
    ParticleSystem* ps = Make();
    ps->maxParticles = -3;
    // The limit is corrected when particles are emitted, and the corrected value is written back
    // to the field. Of the 5 requested, 1 fits. Emit works here although the system is stopped.
    ps->Emit(5);
    EXPECT_EQ(ps->particleCount(), 1);
    EXPECT_EQ(ps->maxParticles, 1);
    EXPECT_EQ(capture.Count(LogLevel::Warning, "maxParticles -3"), 1);
}

TEST_F(Particles, SameSeedGivesTheSameParticles) {
    ParticleSystem* a = Make("a");
    ParticleSystem* b = Make("b");
    // Both systems get the same settings and the same steps, so they draw the same random sequence
    // and can be compared exactly, without a tolerance.
    for (ParticleSystem* ps : {a, b}) {
        ps->shape = ParticleShape::Sphere;
        ps->startSpeed = {1.0f, 3.0f};
        ps->startSize = {0.1f, 0.5f};
        ps->rateOverTime = 50.0f;
        ps->Play();
        Run(ps, 20, 0.05f);
    }
    // These must be ASSERTs: the loop and the later particle(0) calls index into both systems,
    // which needs equal and non-empty pools.
    ASSERT_EQ(a->particleCount(), b->particleCount());
    ASSERT_GT(a->particleCount(), 10);
    for (int i = 0; i < a->particleCount(); ++i) {
        EXPECT_EQ(a->particle(i).position, b->particle(i).position);
        EXPECT_EQ(a->particle(i).size, b->particle(i).size);
    }
    ParticleSystem* c = Make("c");
    c->seed = 43;
    c->shape = ParticleShape::Sphere;
    c->startSpeed = {1.0f, 3.0f};
    c->rateOverTime = 50.0f;
    c->Play();
    Run(c, 20, 0.05f);
    EXPECT_NE(c->particle(0).position, a->particle(0).position);
}

TEST_F(Particles, ConeEmitsUpwardsWithinItsAngle) {
    ParticleSystem* ps = Make();
    ps->shape = ParticleShape::Cone;
    ps->shapeAngle = 30.0f;
    ps->shapeRadius = 0.5f;
    ps->startSpeed = {2.0f, 2.0f};
    // Emit without Advance leaves the particles as they were spawned, so the checks see the
    // shape's own output.
    ps->Emit(200);
    for (int i = 0; i < ps->particleCount(); ++i) {
        const Particle& p = ps->particle(i);
        EXPECT_NEAR(glm::length(p.velocity), 2.0f, 1e-4f);
        // The speed is 2, so velocity.y / 2 is the cosine of the angle to straight up. Within 30
        // degrees it is at least 0.866.
        EXPECT_GE(p.velocity.y / 2.0f, std::cos(glm::radians(30.0f)) - 1e-4f);
        EXPECT_LE(glm::length(Vector2(p.position.x, p.position.z)), 0.5f + 1e-5f);
        EXPECT_EQ(p.position.y, 0.0f);
    }
}

TEST_F(Particles, GravityAndConstantVelocityMoveParticles) {
    ParticleSystem* ps = Make();
    ps->shape = ParticleShape::Point;
    ps->startSpeed = {0.0f, 0.0f};
    ps->gravityModifier = 1.0f;
    ps->velocity = {1.0f, 0.0f, 0.0f};
    ps->startLifetime = {10.0f, 10.0f};
    ps->Emit(1);
    Run(ps, 10, 0.1f);
    const Particle& p = ps->particle(0);
    // One second of gravity gives -9.81, and the constant velocity adds 1.0 to x over the same
    // time. The height depends on step order: updating velocity before position gives -5.3955,
    // while the reverse order would give 0.1 * 0.981 * 45, about -4.41.
    EXPECT_NEAR(p.velocity.y, -9.81f, 1e-4f);
    EXPECT_NEAR(p.position.x, 1.0f, 1e-5f);
    // Semi-implicit steps: 0.1 * 0.981 * (1 + 2 + ... + 10).
    EXPECT_NEAR(p.position.y, -0.1f * 0.981f * 55.0f, 1e-4f);
}

TEST_F(Particles, WorldSpaceParticlesStayWhenTheObjectMovesAndLocalOnesFollow) {
    ParticleSystem* world = Make("w");
    ParticleSystem* local = Make("l");
    for (ParticleSystem* ps : {world, local}) {
        ps->shape = ParticleShape::Point;
        ps->startSpeed = {0.0f, 0.0f};
        ps->startLifetime = {10.0f, 10.0f};
    }
    world->simulationSpace = SimulationSpace::World;
    world->transform()->SetPosition({5, 0, 0});
    local->transform()->SetPosition({5, 0, 0});
    // Both emit at x = 5 before their objects move back to 0, so only the simulation space can
    // make the results differ.
    world->Emit(1);
    local->Emit(1);
    world->transform()->SetPosition({0, 0, 0});
    local->transform()->SetPosition({0, 0, 0});
    std::vector<Billboard> out;
    // BuildBillboards appends to the vector, so index 0 is the world system's particle and index 1
    // the local one's.
    world->BuildBillboards(out);
    local->BuildBillboards(out);
    ASSERT_EQ(out.size(), 2u);
    EXPECT_EQ(out[0].center, Vector3(5, 0, 0));
    EXPECT_EQ(out[1].center, Vector3(0, 0, 0));
}

TEST_F(Particles, BillboardsCarrySizeAndColourOverLifetimeAndTheObjectsScale) {
    ParticleSystem* ps = Make();
    ps->shape = ParticleShape::Point;
    ps->startSpeed = {0.0f, 0.0f};
    ps->startSize = {2.0f, 2.0f};
    ps->startLifetime = {1.0f, 1.0f};
    ps->sizeOverLifetime = {1.0f, 0.0f};
    // Equal start colours leave no range to pick from, so the expected colour is fixed.
    ps->startColor = ps->startColorB = Color(1, 0.5f, 0.25f, 1);
    ps->lifetimeColorStart = Color(1, 1, 1, 1);
    ps->lifetimeColorEnd = Color(1, 1, 1, 0);
    ps->transform()->SetLocalScale(Vector3(0.4f));
    ps->Emit(1);
    ps->Advance(0.25f);
    std::vector<Billboard> out;
    ps->BuildBillboards(out);
    ASSERT_EQ(out.size(), 1u);
    // At a quarter of its life the size factor has gone from 1 towards 0 as far as 0.75: 2 * 0.75
    // * 0.4 = 0.6. Alpha fades the same way, and green stays 0.5 because the lifetime colour
    // multiplies it by 1.
    EXPECT_NEAR(out[0].size, 2.0f * 0.75f * 0.4f, 1e-5f);
    EXPECT_NEAR(out[0].color.a, 0.75f, 1e-5f);
    EXPECT_NEAR(out[0].color.g, 0.5f, 1e-5f);
}

TEST_F(Particles, PlayOnAwakeStartsWhenTheObjectIsShownAndHidingClearsIt) {
    // Make would stop the system, so this test builds it directly, on an object hidden beforehand,
    // to see when playback begins.
    GameObject* go = scene.CreateGameObject("fx");
    go->SetActive(false);
    auto* ps = go->AddComponent<ParticleSystem>();
    EXPECT_FALSE(ps->isPlaying());
    go->SetActive(true);
    EXPECT_TRUE(ps->isPlaying());
    ps->Advance(0.5f);
    EXPECT_GT(ps->particleCount(), 0);
    go->SetActive(false);
    EXPECT_EQ(ps->particleCount(), 0);
}

}  // namespace
}  // namespace eng

namespace eng {
namespace {

TEST(ParticleLimits, HugeRateFillsThePoolAndNoMore) {
    Scene scene;
    auto* ps = scene.CreateGameObject("fx")->AddComponent<ParticleSystem>();
    ps->maxParticles = 50;
    // At 60 frames a second this asks for about 1.7e10 particles a frame, more than a 32-bit int
    // holds, so the request has to be cut to the pool's free room. The 0.05 lifetime makes the
    // pool empty and refill within the ten frames.
    ps->rateOverTime = 1e12f;
    ps->startLifetime = {0.05f, 0.05f};
    for (int i = 0; i < 10; ++i) ps->Advance(1.0f / 60.0f);
    EXPECT_EQ(ps->particleCount(), 50);
}

}  // namespace
}  // namespace eng
