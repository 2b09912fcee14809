#include "engine/ui/UiQuadWriter.h"

#include "engine/ui/UiDrawList.h"

namespace eng {

void UiQuadWriter::Begin(const Matrix4& m, const Color& multiply, bool clipped, const Rect& clip) {
    // Only the part of the matrix that acts in the canvas plane matters: quads are flat.
    ax_ = {m[0][0], m[0][1]};
    ay_ = {m[1][0], m[1][1]};
    o_ = {m[3][0], m[3][1]};
    multiply_ = multiply;
    clipped_ = clipped;
    clip_ = clip;
}

Vector2 UiQuadWriter::Map(Vector2 p) const {
    return o_ + ax_ * p.x + ay_ * p.y;
}

void UiQuadWriter::AddQuad(const Vector2 corners[4], Vector2 uvMin, Vector2 uvMax,
                           const Color& color, TextureHandle texture) {
    CanvasQuad& q = out_.emplace_back();
    for (int i = 0; i < 4; ++i) q.corners[i] = Map(corners[i]);
    q.uvMin = uvMin;
    q.uvMax = uvMax;
    q.color = {color.r * multiply_.r, color.g * multiply_.g, color.b * multiply_.b,
               color.a * multiply_.a};
    q.texture = texture;
    q.clipped = clipped_;
    q.clip = clip_;
}

void UiQuadWriter::AddRect(const Rect& r, Vector2 uvMin, Vector2 uvMax, const Color& color,
                           TextureHandle texture) {
    const Vector2 c[4] = {{r.x, r.y}, {r.xMax(), r.y}, {r.xMax(), r.yMax()}, {r.x, r.yMax()}};
    AddQuad(c, uvMin, uvMax, color, texture);
}

void UiQuadWriter::AddRightTriangle(Vector2 corner, Vector2 alongX, Vector2 alongY, Vector2 uvScale,
                                    Vector2 uvOffset, const Color& color, TextureHandle texture) {
    // Corner order alongX, corner, alongY, alongX: the first edge runs in x (same v), the
    // second in y (same u), so the quad's bilinear uv layout matches the triangle exactly and
    // the repeated corner makes the second triangle empty.
    const Vector2 c[4] = {alongX, corner, alongY, alongX};
    const Vector2 uvMin = uvOffset + uvScale * alongX;
    const Vector2 uvMax = uvOffset + uvScale * alongY;
    AddQuad(c, uvMin, uvMax, color, texture);
}

TextureHandle UiQuadWriter::AtlasTexture(const SpriteAtlas* atlas) const {
    return resolver_ && atlas ? resolver_->SpriteAtlasTexture(*atlas) : kNoTexture;
}

TextureHandle UiQuadWriter::GlyphTexture(uint16_t page) const {
    return resolver_ ? resolver_->GlyphPageTexture(page) : kNoTexture;
}

}  // namespace eng
