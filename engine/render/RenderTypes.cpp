/*
 * Converts colours to and from packed bytes and fills in two common canvas records, a pixel-unit
 * screen canvas and an axis-aligned quad; the functions share no state.
 */
#include "engine/render/RenderTypes.h"

#include <algorithm>
#include <cmath>

namespace eng {

namespace {
// Rounds to nearest instead of truncating: 0.5 gives 127.5 and so 128, and a byte unpacked by
// UnpackColor packs back to itself.
uint32_t ToByte(float v) {
    return static_cast<uint32_t>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255.0f));
}
}  // namespace

uint32_t PackColor(const Color& c) {
    return ToByte(c.r) | (ToByte(c.g) << 8) | (ToByte(c.b) << 16) | (ToByte(c.a) << 24);
}

Color UnpackColor(uint32_t p) {
    return {(p & 0xFF) / 255.0f, ((p >> 8) & 0xFF) / 255.0f, ((p >> 16) & 0xFF) / 255.0f,
            ((p >> 24) & 0xFF) / 255.0f};
}

CanvasDesc CanvasDesc::ScreenPixels(const Viewport& viewport, int sortingOrder) {
    CanvasDesc d;
    d.space = CanvasSpace::Screen;
    // A zero or negative size, as a minimised window may report, becomes 1 so the scale below
    // stays finite. At width 800, x = 400 maps to 0.
    const float w = viewport.width > 0 ? static_cast<float>(viewport.width) : 1.0f;
    const float h = viewport.height > 0 ? static_cast<float>(viewport.height) : 1.0f;
    // Pixels -> clip: x' = 2x/w - 1, y' = 2y/h - 1 (column-major like glm).
    d.transform = Matrix4(1.0f);
    d.transform[0][0] = 2.0f / w;
    d.transform[1][1] = 2.0f / h;
    d.transform[3][0] = -1.0f;
    d.transform[3][1] = -1.0f;
    d.sortingOrder = sortingOrder;
    return d;
}

CanvasQuad CanvasQuad::FromRect(const Rect& r, const Color& color, TextureHandle texture,
                                Vector2 uvMin, Vector2 uvMax) {
    // `clipped` stays false, so a caller wanting a clip sets it afterwards.
    CanvasQuad q;
    q.corners[0] = {r.x, r.y};
    q.corners[1] = {r.xMax(), r.y};
    q.corners[2] = {r.xMax(), r.yMax()};
    q.corners[3] = {r.x, r.yMax()};
    q.color = color;
    q.texture = texture;
    q.uvMin = uvMin;
    q.uvMax = uvMax;
    return q;
}

}  // namespace eng
