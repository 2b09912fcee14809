#pragma once
// The sink a Graphic writes its quads into while the draw list is built. Positions are in the
// graphic's own local units (its RectTransform's rect space); the writer maps them into canvas
// units, multiplies colours by the alpha inherited from canvas groups and the graphic's tint,
// attaches the clip rectangle of the enclosing RectMask2D and resolves textures.
#include <cstdint>
#include <vector>

#include "engine/render/RenderTypes.h"

namespace eng {

class SpriteAtlas;
class UiTextureResolver;

class UiQuadWriter {
public:
    UiQuadWriter(std::vector<CanvasQuad>& out, UiTextureResolver* resolver)
        : out_(out), resolver_(resolver) {}

    // Set by the draw-list builder before each graphic.
    void Begin(const Matrix4& localToCanvas, const Color& multiply, bool clipped, const Rect& clip);

    // A quad over the local rectangle `r`; uvMin goes to its lower-left corner.
    void AddRect(const Rect& r, Vector2 uvMin, Vector2 uvMax, const Color& color,
                 TextureHandle texture);
    // A quad with free corners (lower-left, lower-right, upper-right, upper-left order).
    void AddQuad(const Vector2 corners[4], Vector2 uvMin, Vector2 uvMax, const Color& color,
                 TextureHandle texture);
    // A right triangle drawn as a quad with a repeated corner: `corner` is the vertex at the
    // right angle, `alongX` shares its y and `alongY` its x (local units). The uv of each
    // vertex is given by its position through `uvAt` (an axis-aligned map).
    void AddRightTriangle(Vector2 corner, Vector2 alongX, Vector2 alongY, Vector2 uvScale,
                          Vector2 uvOffset, const Color& color, TextureHandle texture);

    TextureHandle AtlasTexture(const SpriteAtlas* atlas) const;
    TextureHandle GlyphTexture(uint16_t page) const;

    size_t count() const { return out_.size(); }

private:
    Vector2 Map(Vector2 p) const;

    std::vector<CanvasQuad>& out_;
    UiTextureResolver* resolver_;
    Vector2 ax_{1, 0}, ay_{0, 1}, o_{0, 0};
    Color multiply_ = Color::White();
    bool clipped_ = false;
    Rect clip_{};
};

}  // namespace eng
