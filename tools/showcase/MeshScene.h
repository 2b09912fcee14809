#pragma once
#include <vector>

#include "ShowcaseScene.h"

namespace showcase {

// Every primitive and a few composed props on the restaurant floor, lit by the key light,
// seen by a perspective camera from above at an angle, in the game's palette; embers rise
// from the grill (additive billboards), a coin leaves a trail, and a world-space panel with
// a progress bar floats over the grill.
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
    std::vector<Item> items_;
    eng::TextureHandle spark_ = eng::kNoTexture;
    std::vector<eng::Billboard> sparks_;
    std::vector<eng::WorldQuad> trail_;
};

}  // namespace showcase
