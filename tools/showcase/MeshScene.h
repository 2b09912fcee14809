#pragma once
#include <vector>

#include "ShowcaseScene.h"

namespace showcase {

// Every primitive and a few composed props on the restaurant floor, lit by the key light,
// seen by a perspective camera from above at an angle, in the game's palette.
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
};

}  // namespace showcase
