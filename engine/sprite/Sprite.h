#pragma once
// A named picture inside a sprite atlas page: where it sits in the page (pixels and texture
// coordinates), how it stretches when sliced, and how big it is meant to be drawn.
#include <string>

#include "engine/core/Math.h"

namespace eng {

// Pixel rectangle in an atlas page, in image space: origin at the top-left pixel of the page,
// y growing downwards (the row order of the PNG and of the pixel buffer).
struct SpriteRect {
    int x = 0, y = 0, width = 0, height = 0;
    friend constexpr bool operator==(const SpriteRect&, const SpriteRect&) = default;
};

// Texture coordinates of a sprite: (u0, v0) is its top-left corner, (u1, v1) its bottom-right
// one. v = 0 is the first row of the page's pixel buffer, so a renderer that uploads the rows
// in buffer order samples the sprite upright.
struct SpriteUv {
    float u0 = 0, v0 = 0, u1 = 0, v1 = 0;
    friend constexpr bool operator==(const SpriteUv&, const SpriteUv&) = default;
};

// Nine-slice border in sprite pixels, measured inwards from each edge. All zero means the
// sprite does not slice.
struct SpriteBorder {
    int left = 0, bottom = 0, right = 0, top = 0;
    constexpr bool IsZero() const { return left == 0 && bottom == 0 && right == 0 && top == 0; }
    friend constexpr bool operator==(const SpriteBorder&, const SpriteBorder&) = default;
};

// One sprite of a SpriteAtlas. Sprites are owned by their atlas and stay valid until the atlas
// is loaded again or destroyed.
struct Sprite {
    std::string name;
    SpriteRect rect;               // in atlas page pixels
    SpriteUv uv;                   // the same rectangle in 0..1 texture coordinates
    SpriteBorder border;           // nine-slice border in atlas page pixels
    float pixelsPerUnit = 100.0f;  // atlas page pixels per interface unit
    Vector2 nativeSize{0, 0};      // authored size in reference-screen pixels (1080 x 1920)

    bool IsSliced() const { return !border.IsZero(); }

    // Texture coordinates of the sprite's lower-left and upper-right corners, for quads that
    // start at their lower-left corner (the page's first row is the top of the picture).
    Vector2 UvLowerLeft() const { return {uv.u0, uv.v1}; }
    Vector2 UvUpperRight() const { return {uv.u1, uv.v0}; }
};

}  // namespace eng
