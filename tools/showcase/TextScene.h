#pragma once
#include <memory>
#include <vector>

#include "ShowcaseScene.h"
#include "engine/render/AtlasTextures.h"
#include "engine/render/text/FontTextEngine.h"

namespace showcase {

// One line of sample text in each of the game's fifteen languages, shaped and rasterised by
// the engine's text engine into its glyph atlas and drawn as interface quads.
class TextScene final : public ShowcaseScene {
public:
    bool Load(eng::Renderer& renderer) override;
    void Draw(eng::Renderer& renderer, const eng::Viewport& viewport, float time) override;

private:
    void LayOut(const eng::Viewport& viewport);

    std::unique_ptr<eng::FontTextEngine> text_;
    std::unique_ptr<eng::AtlasTextures> textures_;
    std::vector<eng::TextLayout> names_, samples_;
    std::vector<eng::CanvasQuad> quads_;
    eng::Viewport laidOutFor_{};
    uint32_t generation_ = ~0u;
};

}  // namespace showcase
