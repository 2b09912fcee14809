#pragma once
#include "engine/render/Renderer.h"

namespace showcase {

// One screen of the showcase: builds its resources once, then submits its draw lists every
// frame. `time` is seconds since start, for gentle motion when run interactively.
class ShowcaseScene {
public:
    virtual ~ShowcaseScene() = default;
    virtual bool Load(eng::Renderer& renderer) = 0;
    virtual void Draw(eng::Renderer& renderer, const eng::Viewport& viewport, float time) = 0;
};

}  // namespace showcase
