#include "MeshScene.h"

#include <algorithm>
#include <cmath>

#include <glm/gtc/matrix_transform.hpp>

#include "engine/anim/AnimationSystem.h"
#include "engine/anim/ParticleSystem.h"
#include "engine/anim/TrailRenderer.h"
#include "engine/camera/Camera.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/render/mesh/MeshBuilder.h"

namespace showcase {

using eng::Color;
using eng::Matrix4;
using eng::MeshBuilder;
using eng::Vector3;

namespace {

Matrix4 At(Vector3 p, float yawDeg = 0, Vector3 scale = Vector3(1)) {
    Matrix4 m = glm::translate(Matrix4(1.0f), p);
    m = glm::rotate(m, glm::radians(yawDeg), Vector3(0, 1, 0));
    return glm::scale(m, scale);
}

Color Hex(uint32_t rgb) {
    return Color::FromRgb(rgb);
}

const Vector3 kEye(0, 13.5f, 11.0f);
constexpr float kCoinFlight = 1.2f;  // seconds from the zombie to the top bar
constexpr float kPrewarm = 2.0f;     // seconds of effects simulated before the first frame

// The coin's arc from the zombie towards the top bar, `t` 0..1.
Vector3 CoinAt(float t) {
    const Vector3 from(0.0f, 1.6f, 2.0f), to(-1.6f, 3.2f, 0.4f);
    return from + (to - from) * t + Vector3(0, std::sin(t * 3.14159f) * 0.8f, 0);
}

}  // namespace

bool MeshScene::Load(eng::Renderer& r) {
    auto add = [&](const eng::MeshData& m, Vector3 p, float yaw, float shadow) {
        const eng::MeshHandle h = r.CreateMesh(m);
        if (h == eng::kNoMesh) return false;
        items_.push_back({h, p, yaw, shadow});
        return true;
    };
    bool ok = true;
    // Floor: a dark plot with a rounded restaurant floor of two-tone tiles on it.
    MeshBuilder floor;
    floor.AddRoundedBox({7.4f, 0.3f, 9.4f}, 0.15f, 2, Hex(0x2A2E44), At({0, -0.15f, 0}));
    for (int x = 0; x < 6; ++x)
        for (int z = 0; z < 8; ++z)
            floor.AddPlane({1.0f, 1.0f}, Hex((x + z) % 2 ? 0x3B3F58 : 0x454A66),
                           At({-2.5f + x, 0.001f, -3.5f + z}));
    ok &= add(floor.Take(), {0, 0, 0}, 0, 0);

    // The seven primitives in a grid, one palette colour each.
    MeshBuilder b;
    b.AddBox({0.9f, 0.9f, 0.9f}, Hex(0xA0673A), At({0, 0.45f, 0}));
    ok &= add(b.Take(), {-2.0f, 0, -1.6f}, 20, 0);
    b.AddRoundedBox({0.9f, 0.9f, 0.9f}, 0.2f, 3, Hex(0x8A93A3), At({0, 0.45f, 0}));
    ok &= add(b.Take(), {0.0f, 0, -1.6f}, -15, 0);
    b.AddCylinder(0.45f, 1.0f, 20, Hex(0xFF7A30), At({0, 0.5f, 0}));
    ok &= add(b.Take(), {2.0f, 0, -1.6f}, 0, 0);
    b.AddCone(0.5f, 1.1f, 18, Hex(0x8FCB6B), At({0, 0.55f, 0}));
    ok &= add(b.Take(), {-2.0f, 0, 0.3f}, 0, 0);
    b.AddSphere(0.5f, 20, 12, Hex(0xFFD447), At({0, 0.5f, 0}));
    ok &= add(b.Take(), {0.0f, 0, 0.3f}, 0, 0.6f);
    b.AddCapsule(0.3f, 1.2f, 16, 4, Hex(0x4FA3E0), At({0, 0.6f, 0}));
    ok &= add(b.Take(), {2.0f, 0, 0.3f}, 0, 0.45f);
    b.AddPlane({1.0f, 1.0f}, Hex(0xE0607E), At({0, 0.02f, 0}));
    ok &= add(b.Take(), {-2.0f, 0, 2.1f}, 30, 0);

    // A zombie cook: chunky capsule body, big head, dot eyes, stubby arms, chef hat.
    MeshBuilder z;
    z.AddCapsule(0.28f, 0.8f, 16, 4, Hex(0xF2F2F2), At({0, 0.42f, 0}));   // apron body
    z.AddSphere(0.3f, 16, 10, Hex(0x8FCB6B), At({0, 1.0f, 0}));           // head
    z.AddSphere(0.05f, 8, 6, Hex(0x1E2235), At({-0.11f, 1.05f, 0.27f}));  // eyes
    z.AddSphere(0.05f, 8, 6, Hex(0x1E2235), At({0.11f, 1.05f, 0.27f}));
    z.AddCapsule(0.08f, 0.4f, 10, 3, Hex(0x6FA64F), At({-0.34f, 0.55f, 0.05f}, 0, Vector3(1)));
    z.AddCapsule(0.08f, 0.4f, 10, 3, Hex(0x6FA64F), At({0.34f, 0.55f, 0.05f}));
    z.AddCylinder(0.2f, 0.22f, 14, Hex(0xFFFFFF), At({0, 1.38f, 0}));  // chef hat
    z.AddSphere(0.24f, 14, 8, Hex(0xFFFFFF), At({0, 1.52f, 0}));
    ok &= add(z.Take(), {0.0f, 0, 2.0f}, -20, 0.5f);

    // A grill station: wooden counter, metal top and glowing embers.
    MeshBuilder g;
    g.AddRoundedBox({1.3f, 0.7f, 0.8f}, 0.06f, 1, Hex(0x7A4B27), At({0, 0.35f, 0}));
    g.AddBox({1.2f, 0.08f, 0.7f}, Hex(0x5B6270), At({0, 0.74f, 0}));
    for (int i = 0; i < 4; ++i)
        g.AddBox({0.06f, 0.03f, 0.62f}, Hex(0x8A93A3), At({-0.45f + i * 0.3f, 0.8f, 0}));
    g.AddSphere(0.07f, 8, 6, Hex(0xFFC24B), At({-0.2f, 0.8f, 0.1f}));
    g.AddSphere(0.07f, 8, 6, Hex(0xFF7A30), At({0.15f, 0.8f, -0.12f}));
    ok &= add(g.Take(), {2.0f, 0, 2.1f}, -10, 0);

    // The graveyard patch: mounds and headstones.
    for (int i = 0; i < 3; ++i) {
        MeshBuilder grave;
        grave.AddSphere(0.5f, 14, 8, Hex(0x5A4636),
                        At({0, 0, 0.2f}, 0, Vector3(1.0f, 0.35f, 1.6f)));
        grave.AddRoundedBox({0.7f, 0.9f, 0.18f}, 0.12f, 2, Hex(0x8086A9), At({0, 0.4f, -0.55f}));
        grave.AddBox({0.4f, 0.06f, 0.03f}, Hex(0x5B6270), At({0, 0.6f, -0.45f}));
        ok &= add(grave.Take(), {-1.5f + 1.5f * i, 0, -3.3f}, -8.0f + 8.0f * i, 0);
    }
    // Customers in their shirts.
    const uint32_t shirts[] = {0xE0607E, 0xF2C94C, 0x9B7FE6};
    for (int i = 0; i < 3; ++i) {
        MeshBuilder c;
        c.AddCapsule(0.26f, 0.85f, 14, 4, Hex(shirts[i]), At({0, 0.43f, 0}));
        c.AddSphere(0.26f, 14, 8, Hex(0xF1C7A5), At({0, 1.0f, 0}));
        c.AddSphere(0.04f, 6, 4, Hex(0x1E2235), At({-0.09f, 1.04f, 0.24f}));
        c.AddSphere(0.04f, 6, 4, Hex(0x1E2235), At({0.09f, 1.04f, 0.24f}));
        ok &= add(c.Take(), {-1.0f + i * 1.1f, 0, 3.6f - (i % 2) * 0.3f}, 10.0f - 10.0f * i, 0.42f);
    }
    // The effects: the world camera's eye (trails turn to face it), embers over the grill
    // and the coin's trail, warmed up so the first frame already shows them in full flow.
    eng::GameObject* eye = effectScene_.CreateGameObject("eye");
    eye->transform()->SetPosition(kEye);
    eye->AddComponent<eng::Camera>()->isMainCamera = true;
    eng::GameObject* grill = effectScene_.CreateGameObject("embers");
    grill->transform()->SetPosition({2.0f, 0.85f, 2.1f});
    auto* embers = grill->AddComponent<eng::ParticleSystem>();
    embers->maxParticles = 64;
    embers->rateOverTime = 10.0f;
    embers->startLifetime = {1.2f, 1.8f};
    embers->startSpeed = {0.9f, 1.3f};
    embers->startSize = {0.3f, 0.4f};
    embers->sizeOverLifetime = {1.0f, 0.4f};
    embers->shape = eng::ParticleShape::Cone;
    embers->shapeAngle = 15.0f;
    embers->shapeRadius = 0.4f;
    embers->simulationSpace = eng::SimulationSpace::World;
    embers->startColor = Hex(0xFF7A30);
    embers->startColorB = Hex(0xFFC24B);
    embers->lifetimeColorEnd = Color(1, 1, 1, 0);
    embers->additive = true;
    embers->seed = 5;
    embers->Play();
    eng::GameObject* coin = effectScene_.CreateGameObject("coin");
    coin->transform()->SetPosition(CoinAt(0));
    coin_ = coin->transform();
    trail_ = coin->AddComponent<eng::TrailRenderer>();
    trail_->time = 0.5f;
    trail_->startWidth = 0.26f;
    trail_->endWidth = 0.04f;
    trail_->startColor = Color::FromRgb(0xFFD447, 0.75f);
    trail_->endColor = Color::FromRgb(0xFFD447, 0.15f);
    trail_->minVertexDistance = 0.05f;
    trail_->maxPoints = 64;
    for (int i = 1; i <= static_cast<int>(kPrewarm * 60); ++i)
        StepEffects(static_cast<float>(i) / 60.0f - kPrewarm, 1.0f / 60.0f);
    return ok;
}

void MeshScene::StepEffects(float time, float dt) {
    const float t = kPrewarm + time;
    const float fraction = std::fmod(t / kCoinFlight, 1.0f);
    coin_->SetPosition(CoinAt(fraction));
    // A new flight starts from the zombie: the old ribbon must not join the two ends.
    if (fraction < lastFraction_) trail_->Clear();
    lastFraction_ = fraction;
    eng::AnimationSystem::Instance().AdvanceEffects(dt, dt);
}

void MeshScene::Draw(eng::Renderer& r, const eng::Viewport& vp, float time) {
    eng::CameraView cam;
    const float aspect = vp.height > 0 ? static_cast<float>(vp.width) / vp.height : 0.5625f;
    cam.projection = glm::perspective(glm::radians(40.0f), aspect, 0.1f, 100.0f);
    cam.view = glm::lookAt(Vector3(0, 13.5f, 11.0f), Vector3(0, 0, 0.1f), Vector3(0, 1, 0));
    cam.clearColor = Color::FromRgb(0x1E2235);
    r.SetCamera(cam);
    for (const Item& it : items_) {
        eng::MeshDraw d;
        d.mesh = it.mesh;
        const float bob = it.shadow > 0 ? 0.04f * std::sin(time * 3.0f + it.position.x) : 0.0f;
        d.world = At(it.position + Vector3(0, bob > 0 ? bob : 0, 0), it.yaw);
        r.SubmitMesh(d);
        if (it.shadow > 0)
            r.SubmitBlobShadow({{it.position.x, 0.0f, it.position.z}, it.shadow, 0.45f});
    }
    // Embers and the coin's trail, from the effect components.
    StepEffects(time, std::max(0.0f, time - lastTime_));
    lastTime_ = time;
    effects_.Submit(r, vp);
    // A world-space station panel with a 60 % progress bar over the grill, tilted towards the
    // camera; its canvas units are world units.
    eng::CanvasDesc panel;
    panel.space = eng::CanvasSpace::World;
    panel.transform = glm::rotate(glm::translate(Matrix4(1.0f), Vector3(2.0f, 1.75f, 2.0f)),
                                  glm::radians(-35.0f), Vector3(1, 0, 0));
    r.BeginCanvas(panel);
    const eng::CanvasQuad plate[] = {
        eng::CanvasQuad::FromRect({-0.7f, -0.16f, 1.4f, 0.32f}, Color::FromRgb(0x2E2A3A, 0.9f)),
        eng::CanvasQuad::FromRect({-0.6f, -0.07f, 1.2f, 0.14f}, Color::FromRgb(0x5B6270)),
        eng::CanvasQuad::FromRect({-0.6f, -0.07f, 1.2f * 0.6f, 0.14f}, Color::FromRgb(0x4CC26A)),
    };
    r.SubmitQuads(plate);
    r.EndCanvas();
}

}  // namespace showcase
