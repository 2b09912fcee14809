// The animation components inside the app and inside templates: registered by name with
// their fields, advanced in their phases, removed when disabled.
#include <gtest/gtest.h>

#include "engine/anim/ParticleSystem.h"
#include "engine/anim/TrailRenderer.h"
#include "engine/core/ComponentRegistry.h"
#include "engine/core/Time.h"
#include "engine/platform/App.h"
#include "engine/res/TemplateLoader.h"
#include "tests/engine/anim/AnimFixture.h"

namespace eng {
namespace {

// Rate 0 leaves the two bursts, 4 at 0 s and 2 at 0.5 s, as the source of particles, so a test can
// expect an exact count. With playOnAwake false nothing is emitted until a test calls Play.
constexpr const char* kTemplate = R"({
    "name": "Worker",
    "components": [
        { "type": "Animator", "controller": "anim/worker", "speed": 1.25 },
        { "type": "ParticleSystem", "playOnAwake": false, "maxParticles": 30,
          "shape": "Sphere", "simulationSpace": "World", "burstTimes": [0, 0.5],
          "burstCounts": [4, 2], "rateOverTime": 0, "startColor": "#FF8000", "startLifetime": [0.5, 1] } ],
    "children": [
        { "name": "body", "children": [ { "name": "Knife" } ] },
        { "name": "trail", "components": [ { "type": "TrailRenderer", "time": 0.5,
                                             "startWidth": 0.3, "maxPoints": 16 } ] } ] })";

// Runs a headless App with a fixed seed against the test data. The content root and the controller
// cache are static and outlive a test, so SetUp and TearDown both have to deal with them.
class AnimationInApp : public ::testing::Test {
protected:
    void SetUp() override {
        Resources::SetContentRoot(GG_TEST_DATA_DIR);
        // A controller cached by an earlier test could come from another content root, so the
        // cache is emptied after the root changes and before anything loads.
        AnimatorController::ClearCache();
        AppConfig config;
        config.headless = true;
        config.seed = 3;
        app = std::make_unique<App>(config);
        AnimationSystem::Install(*app);
    }
    void TearDown() override {
        // The app and its scene go first, while the test content root is still set; after that the
        // cache is emptied and the shipped content root put back for later tests.
        app.reset();
        AnimatorController::ClearCache();
        Resources::SetContentRoot(GG_CONTENT_DIR);
    }
    std::unique_ptr<App> app;
};

TEST_F(AnimationInApp, ComponentsAreRegisteredUnderTheirNames) {
    // Addresses are compared, so the lookup has to return the very same type object and not an
    // equal description.
    EXPECT_EQ(ComponentRegistry::Find("Animator"), &Animator::StaticType());
    EXPECT_EQ(ComponentRegistry::Find("ParticleSystem"), &ParticleSystem::StaticType());
    EXPECT_EQ(ComponentRegistry::Find("TrailRenderer"), &TrailRenderer::StaticType());
}

TEST_F(AnimationInApp, TemplateFieldsReachTheComponentsOfEveryClone) {
    // The template is built in a scene of its own, so the clone is what the app's scene holds.
    Scene store(false);
    GameObject* tmpl = TemplateLoader::Build(kTemplate, "worker", store);
    ASSERT_NE(tmpl, nullptr);
    GameObject* w = app->scene().Instantiate(tmpl);
    auto* anim = w->GetComponent<Animator>();
    auto* ps = w->GetComponent<ParticleSystem>();
    auto* trail = w->GetComponentInChildren<TrailRenderer>();
    ASSERT_TRUE(anim && ps && trail);
    EXPECT_EQ(anim->speed(), 1.25f);
    ASSERT_NE(anim->controller(), nullptr);
    // The name comes from inside the controller's data and differs from the path "anim/worker",
    // which shows that the file was really read.
    EXPECT_EQ(anim->controller()->name, "TestWorker");
    EXPECT_FLOAT_EQ(anim->ClipLength("cut"), 1.5f);
    EXPECT_EQ(ps->maxParticles, 30);
    EXPECT_EQ(ps->shape, ParticleShape::Sphere);
    EXPECT_EQ(ps->simulationSpace, SimulationSpace::World);
    EXPECT_EQ(ps->burstCounts, (std::vector<int>{4, 2}));
    EXPECT_EQ(ps->startLifetime, Vector2(0.5f, 1.0f));
    EXPECT_EQ(ps->startColor, Color::FromRgb(0xFF8000));
    EXPECT_FALSE(ps->isPlaying());
    EXPECT_EQ(trail->maxPoints, 16);
    EXPECT_EQ(trail->startWidth, 0.3f);
}

TEST_F(AnimationInApp, FramesAdvanceAnimatorsParticlesAndTrailsInTheirPhases) {
    Scene store(false);
    GameObject* w = app->scene().Instantiate(TemplateLoader::Build(kTemplate, "worker", store));
    auto* log = w->AddComponent<animtest::EventLog>();
    auto* anim = w->GetComponent<Animator>();
    auto* ps = w->GetComponent<ParticleSystem>();
    auto* trail = w->GetComponentInChildren<TrailRenderer>();
    // The template's speed of 1.25 is put back to 1 so that clip time equals the frame time
    // counted below.
    anim->SetSpeed(1.0f);
    anim->Play("Cutting");
    ps->Play();
    // 33 frames reach past the second burst at 0.5 s, while the 0.1 unit moves give the trail new
    // points to record.
    for (int i = 0; i < 33; ++i) {  // 0.55 s at 1/60 s
        trail->transform()->SetPosition({i * 0.1f, 0, 0});
        app->Frame();
    }
    EXPECT_EQ(log->events, std::vector<std::string>{"Cut"});
    // Both bursts have fired, 4 + 2, and none of the particles has expired yet.
    EXPECT_EQ(ps->particleCount(), 6);
    EXPECT_GT(trail->pointCount(), 10);
    // Disabled components drop out of the phases.
    anim->SetEnabled(false);
    ps->SetEnabled(false);
    EXPECT_EQ(AnimationSystem::Instance().animatorCount(), 0);
    EXPECT_EQ(AnimationSystem::Instance().particleSystemCount(), 0);
    for (int i = 0; i < 60; ++i) app->Frame();
    // The further second of frames adds no event, because the disabled animator is no longer
    // advanced.
    EXPECT_EQ(log->events.size(), 1u);
}

TEST_F(AnimationInApp, UnscaledAnimatorPlaysWhileTheGameIsPaused) {
    Scene store(false);
    GameObject* w = app->scene().Instantiate(TemplateLoader::Build(kTemplate, "worker", store));
    auto* anim = w->GetComponent<Animator>();
    anim->SetSpeed(1.0f);
    anim->SetUnscaledTime(true);
    anim->Play("Cutting");
    // The time scale is static, so it has to be set back to 1 below or later tests would run
    // paused.
    Time::SetTimeScale(0.0f);
    for (int i = 0; i < 30; ++i) app->Frame();
    Time::SetTimeScale(1.0f);
    // 30 frames of 1/60 s are half of the 1 s clip. The tolerance absorbs the rounding of 1/60,
    // which has no exact binary form.
    EXPECT_NEAR(anim->normalizedTime(), 0.5f, 1e-3f);
}

}  // namespace
}  // namespace eng
