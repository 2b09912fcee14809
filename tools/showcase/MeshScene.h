#pragma once
#include <vector>

#include "ShowcaseScene.h"
#include "engine/core/Scene.h"
#include "engine/render/EffectDrawSource.h"

namespace eng {
class TrailRenderer;
class Transform;
}  // namespace eng

namespace showcase {

// Every primitive and a few composed props on the restaurant floor, lit by the key light,
// seen by a perspective camera from above at an angle, in the game's palette; embers rise
// from the grill (an additive ParticleSystem) and a coin leaves a trail (a TrailRenderer),
// both simulated by the animation system and drawn by the effects walker; a world-space
// panel with a progress bar floats over the grill.
class MeshScene final : public ShowcaseScene {
public:
    bool Load(eng::Renderer& renderer) override;
    void Draw(eng::Renderer& renderer, const eng::Viewport& viewport, float time) override;

private:
    struct Item {
        eng::MeshHandle mesh;
        eng::Vector3 position;
        float yaw;
        float shadow;  // blob shadow radius, 0 for none
    };
    // Moves the coin along its arc to `time` and advances the effects by `dt` seconds.
    void StepEffects(float time, float dt);

    std::vector<Item> items_;
    eng::Scene effectScene_;
    eng::EffectDrawSource effects_{nullptr};
    eng::Transform* coin_ = nullptr;
    eng::TrailRenderer* trail_ = nullptr;
    float lastTime_ = 0.0f;
    float lastFraction_ = 0.0f;
};

}  // namespace showcase
