#pragma once
#include <memory>
#include <string_view>
#include <vector>

#include "ShowcaseScene.h"
#include "engine/render/AtlasTextures.h"
#include "engine/render/text/FontTextEngine.h"
#include "engine/sprite/SpriteAtlas.h"

namespace showcase {

// An interface screen with every widget kind the game uses, drawn from the UI sprite atlas
// and the glyph atlas through the renderer's quad lists: simple, sliced and filled images,
// buttons in their states, labels, a clipped scroll list, toggles, stars, badges, a faded
// group, the tutorial finger. The interface toolkit is not used: this screen lays the quads
// out itself, the way the toolkit's canvas walker will hand them over.
class UiScene final : public ShowcaseScene {
public:
    bool Load(eng::Renderer& renderer) override;
    void Draw(eng::Renderer& renderer, const eng::Viewport& viewport, float time) override;

private:
    void Build(const eng::Viewport& viewport);
    // Rectangles in screen pixels from the lower-left corner.
    void Image(std::string_view sprite, eng::Rect r, eng::Color c = eng::Color::White(),
               const eng::Rect* clip = nullptr);
    void Sliced(std::string_view sprite, eng::Rect r, eng::Color c = eng::Color::White(),
                const eng::Rect* clip = nullptr);
    void Label(std::string_view text, eng::Rect r, float size, eng::Color c,
               eng::TextAnchor align = eng::TextAnchor::MiddleCenter, bool bold = true,
               const eng::Rect* clip = nullptr);

    eng::SpriteAtlas atlas_;
    std::unique_ptr<eng::FontTextEngine> text_;
    std::unique_ptr<eng::AtlasTextures> textures_;
    eng::TextureHandle sprites_ = eng::kNoTexture;
    eng::TextLayout layout_;
    std::vector<eng::CanvasQuad> quads_;
    std::vector<int> glyphPage_;  // per quad: glyph atlas page, or -1 for a sprite quad
    eng::Viewport builtFor_{};
    uint32_t generation_ = ~0u;
    float scale_ = 1.0f;  // screen pixels per reference pixel (1080 wide)
};

}  // namespace showcase
