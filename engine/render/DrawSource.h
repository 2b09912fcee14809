#pragma once
#include "engine/render/Renderer.h"

namespace eng {

// Something that fills a frame's draw lists: the scene walker (camera, meshes, shadows,
// particles, world canvases), the interface walker (screen canvases), a debug overlay. The
// render phase calls every source between the renderer's BeginFrame and EndFrame, in the
// order they were added.
class DrawSource {
public:
    virtual ~DrawSource() = default;
    virtual void Submit(Renderer& renderer, const Viewport& viewport) = 0;
};

}  // namespace eng
