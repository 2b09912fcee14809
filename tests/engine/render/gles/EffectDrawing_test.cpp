// Effects through the GLES renderer: an additive ember burst drawn by the effects walker
// lights up the screen where the particle system is, and nowhere else.
#include <cstdlib>
#include <vector>

#include <gtest/gtest.h>

#include "engine/anim/AnimationSystem.h"
#include "engine/anim/ParticleSystem.h"
#include "engine/camera/Camera.h"
#include "engine/camera/Screen.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/core/Transform.h"
#include "engine/platform/sdl/SdlWindow.h"
#include "engine/render/EffectDrawSource.h"
#include "engine/render/SceneDrawSource.h"
#include "engine/render/gles/GlesRenderer.h"
#include "tests/engine/render/gles/OffscreenWindow.h"

namespace eng {
namespace {

TEST(EffectDrawing, AdditiveEmberBurstIsBrightWhereTheSystemIs) {
    auto window = test::OpenOffscreenWindow(160, 120);
    if (!window) GTEST_SKIP() << "no GLES 3.0 context can be created on this machine";
    auto renderer = GlesRenderer::Create();
    ASSERT_TRUE(renderer);

    Scene scene;
    Scene::SetInstance(&scene);
    Screen::SetSize(160, 120);
    GameObject* cam = scene.CreateGameObject("camera");
    cam->transform()->SetPosition({0, 0, -6});
    cam->AddComponent<Camera>()->backgroundColor = Color(0, 0, 0);
    // Embers on the right-hand side of the view, in the upper half.
    GameObject* fx = scene.CreateGameObject("embers");
    fx->transform()->SetPosition({2.0f, 1.0f, 0});
    auto* ps = fx->AddComponent<ParticleSystem>();
    ps->playOnAwake = false;
    ps->rateOverTime = 0;
    ps->shape = ParticleShape::Sphere;
    ps->shapeRadius = 0.3f;
    ps->startSpeed = {0, 0};
    ps->startSize = {0.5f, 0.5f};
    ps->startLifetime = {5, 5};
    ps->startColor = ps->startColorB = Color::FromRgb(0xFF7A30);
    ps->additive = true;
    ps->seed = 3;
    ps->Play();
    ps->Emit(30);
    AnimationSystem::Instance().AdvanceEffects(0.01f, 0.01f);

    SceneDrawSource sceneSource(*renderer);
    sceneSource.SetScene(&scene);
    EffectDrawSource effects(nullptr);
    renderer->BeginFrame({160, 120});
    sceneSource.Submit(*renderer, {160, 120});
    effects.Submit(*renderer, {160, 120});
    renderer->EndFrame();
    std::vector<uint8_t> px;
    int w = 0, h = 0;
    ASSERT_TRUE(renderer->ReadPixels(px, w, h));
    ASSERT_EQ(w, 160);
    // Where the system is on screen (pixels from the lower-left; the read rows go top-down).
    const Vector3 s = cam->GetComponent<Camera>()->WorldToScreenPoint(fx->transform()->position());
    const int sx = static_cast<int>(s.x), sy = h - 1 - static_cast<int>(s.y);
    ASSERT_GT(sx, w / 2);
    ASSERT_LT(sy, h / 2);
    int bright = 0, brightFar = 0;
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            const uint8_t* p = px.data() + (static_cast<size_t>(y) * w + x) * 4;
            const bool lit = p[0] > 120 && p[0] > p[2] + 40;  // orange on black
            if (!lit) continue;
            const int dx = x - sx, dy = y - sy;
            (dx * dx + dy * dy < 30 * 30 ? bright : brightFar) += 1;
        }
    EXPECT_GT(bright, 40);
    EXPECT_EQ(brightFar, 0);
    Scene::SetInstance(nullptr);
}

}  // namespace
}  // namespace eng
