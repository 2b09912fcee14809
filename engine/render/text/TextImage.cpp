/*
 * Composites laid-out glyph quads into an RGBA8 buffer in memory and can save that buffer as a
 * PNG. Draw scales each quad to pixels, samples its atlas page at the pixel centres inside it and
 * passes the sampled coverage to Blend; FillRect takes the same route with full coverage. Blend
 * does no bounds check, so both callers clip to the image before they loop.
 */
#include "engine/render/text/TextImage.h"

#include <algorithm>
#include <cmath>

#include <stb/stb_image_write.h>

#include "engine/log/Log.h"
#include "engine/render/GlyphAtlas.h"

namespace eng {

namespace {

uint8_t ToByte(float v) {
    // Clamping keeps the cast in range, and lround rounds halves up here: 0.5 gives 127.5 and is
    // stored as 128.
    return uint8_t(std::lround(std::clamp(v, 0.0f, 1.0f) * 255.0f));
}

// Bilinear sample of an R8 page at normalised (u, v), texel centres at half-integers.
float Sample(const uint8_t* page, int size, float u, float v) {
    // Shifting by half a texel puts texel centres on whole numbers. With size 4 and u = 0.5, x is
    // 1.5, so texels 1 and 2 each count for half.
    const float x = u * float(size) - 0.5f, y = v * float(size) - 0.5f;
    const int x0 = int(std::floor(x)), y0 = int(std::floor(y));
    const float fx = x - float(x0), fy = y - float(y0);
    auto texel = [&](int tx, int ty) -> float {
        // Neighbours beyond the page count as zero coverage, so a glyph at the page border fades
        // out and nothing outside the buffer is read.
        if (tx < 0 || ty < 0 || tx >= size || ty >= size) return 0.0f;
        return float(page[size_t(ty) * size_t(size) + size_t(tx)]) / 255.0f;
    };
    const float top = texel(x0, y0) * (1 - fx) + texel(x0 + 1, y0) * fx;
    const float bottom = texel(x0, y0 + 1) * (1 - fx) + texel(x0 + 1, y0 + 1) * fx;
    return top * (1 - fy) + bottom * fy;
}

}  // namespace

TextImage::TextImage(int width, int height, const Color& background)
    : width_(std::clamp(width, 1, 8192)), height_(std::clamp(height, 1, 8192)) {
    pixels_.resize(size_t(width_) * size_t(height_) * 4);
    for (size_t i = 0; i < pixels_.size(); i += 4) {
        pixels_[i] = ToByte(background.r);
        pixels_[i + 1] = ToByte(background.g);
        pixels_[i + 2] = ToByte(background.b);
        pixels_[i + 3] = ToByte(background.a);
    }
}

uint32_t TextImage::At(int x, int y) const {
    // A fully transparent black pixel also reads as 0, so the result alone cannot tell it from a
    // point outside.
    if (x < 0 || y < 0 || x >= width_ || y >= height_) return 0;
    const uint8_t* p = &pixels_[(size_t(y) * size_t(width_) + size_t(x)) * 4];
    return (uint32_t(p[0]) << 24) | (uint32_t(p[1]) << 16) | (uint32_t(p[2]) << 8) | p[3];
}

void TextImage::Blend(int x, int y, const Color& color, float coverage) {
    const float a = std::clamp(color.a * coverage, 0.0f, 1.0f);
    if (a <= 0) return;
    uint8_t* p = &pixels_[(size_t(y) * size_t(width_) + size_t(x)) * 4];
    const float da = float(p[3]) / 255.0f;
    // Source-over with straight alpha needs the division by outA. White at half coverage over a
    // clear pixel gives alpha 0.5 and colour 0.5 / 0.5 = 1, so edges stay white; over opaque black
    // it gives grey 128.
    const float outA = a + da * (1 - a);
    auto mix = [&](float src, uint8_t dst) {
        return outA > 0 ? (src * a + float(dst) / 255.0f * da * (1 - a)) / outA : 0.0f;
    };
    p[0] = ToByte(mix(color.r, p[0]));
    p[1] = ToByte(mix(color.g, p[1]));
    p[2] = ToByte(mix(color.b, p[2]));
    p[3] = ToByte(outA);
}

void TextImage::FillRect(float x0, float y0, float x1, float y1, const Color& color) {
    // Floor and ceil take in each pixel the rectangle touches, at full strength: 1.2 to 2.1 fills
    // columns 1 and 2.
    const int ix0 = std::max(0, int(std::floor(x0))), iy0 = std::max(0, int(std::floor(y0)));
    const int ix1 = std::min(width_, int(std::ceil(x1))),
              iy1 = std::min(height_, int(std::ceil(y1)));
    for (int y = iy0; y < iy1; ++y)
        for (int x = ix0; x < ix1; ++x) Blend(x, y, color, 1.0f);
}

void TextImage::Draw(const TextLayout& layout, const GlyphAtlas* atlas, float originX,
                     float originY, float scale) {
    for (const TextGlyphQuad& q : layout.glyphs) {
        const float px0 = originX + q.x0 * scale, py0 = originY + q.y0 * scale;
        const float px1 = originX + q.x1 * scale, py1 = originY + q.y1 * scale;
        const uint8_t* page = atlas ? atlas->PagePixels(q.atlasPage) : nullptr;
        if (!page) {
            FillRect(px0, py0, px1, py1, q.color);
            continue;
        }
        // An empty or flipped quad has no pixels to sample, and a zero size would divide by zero
        // below.
        if (px1 <= px0 || py1 <= py0) continue;
        const int ix0 = std::max(0, int(std::floor(px0))), iy0 = std::max(0, int(std::floor(py0)));
        const int ix1 = std::min(width_, int(std::ceil(px1)));
        const int iy1 = std::min(height_, int(std::ceil(py1)));
        for (int y = iy0; y < iy1; ++y) {
            const float ty = (float(y) + 0.5f - py0) / (py1 - py0);
            // A pixel counts only if its centre lies in the quad: with py0 = 1.6, row 1 has its
            // centre at 1.5 and is skipped.
            if (ty < 0 || ty > 1) continue;
            const float v = q.v0 + (q.v1 - q.v0) * ty;
            for (int x = ix0; x < ix1; ++x) {
                const float tx = (float(x) + 0.5f - px0) / (px1 - px0);
                if (tx < 0 || tx > 1) continue;
                const float u = q.u0 + (q.u1 - q.u0) * tx;
                Blend(x, y, q.color, Sample(page, atlas->PageSize(), u, v));
            }
        }
    }
}

bool TextImage::WritePng(const std::string& path) const {
    if (stbi_write_png(path.c_str(), width_, height_, 4, pixels_.data(), width_ * 4) == 0) {
        Log::Errorf("Text: cannot write image '{}'", path);
        return false;
    }
    return true;
}

}  // namespace eng
