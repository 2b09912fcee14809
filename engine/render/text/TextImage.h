#pragma once
// A CPU reference rasteriser for text: an RGBA8 image into which laid-out glyph quads are
// composited from the glyph atlas (bilinear sampling, source-over blending), as the GPU renderer
// draws them. Used by tests to check layouts structurally and by tools to write previews.
#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/Math.h"
#include "engine/ui/TextMetrics.h"

namespace eng {

class GlyphAtlas;

class TextImage {
public:
    // `width` x `height` pixels (each clamped to [1, 8192]), filled with `background`.
    TextImage(int width, int height, const Color& background = Color::Clear());

    int width() const { return width_; }
    int height() const { return height_; }
    // 4 bytes per pixel (R, G, B, A, straight alpha), rows top to bottom.
    const std::vector<uint8_t>& pixels() const { return pixels_; }
    // The colour at (x, y) as 8-bit components packed 0xRRGGBBAA; 0 outside the image.
    uint32_t At(int x, int y) const;

    void FillRect(float x0, float y0, float x1, float y1, const Color& color);
    // Composites `layout` with its box's upper-left corner at (originX, originY) pixels, one
    // canvas unit = `scale` pixels. Quads sample `atlas`; with no atlas (a stand-in layout) each
    // quad is drawn as a solid box.
    void Draw(const TextLayout& layout, const GlyphAtlas* atlas, float originX, float originY,
              float scale = 1.0f);
    // Writes a PNG; false (logged) when the file cannot be written.
    bool WritePng(const std::string& path) const;

private:
    void Blend(int x, int y, const Color& color, float coverage);

    int width_;
    int height_;
    std::vector<uint8_t> pixels_;
};

}  // namespace eng
