/*
 * Draws a sprite, or a flat colour when there is none, as simple, sliced or filled quads. The
 * sprite comes either from a path or directly from the caller, and Resolve keeps the cached
 * pointer valid for both before it is used. PopulateQuads resolves, fits the rectangle to the
 * sprite's aspect if asked, and hands over to one of the Add methods, which rely on that work and
 * read sprite_ without resolving again. Changing the sprite marks layout as well when the image's
 * size feeds it; changing the fill marks only the quads.
 */
#include "engine/ui/Image.h"

#include <algorithm>
#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/log/Log.h"
#include "engine/sprite/SpriteAtlas.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiQuadWriter.h"
#include "engine/ui/UiSprites.h"

namespace eng {

namespace {
const EnumEntry kTypeNames[] = {{"Simple", 0}, {"Sliced", 1}, {"Filled", 2}};
const EnumEntry kFillNames[] = {{"Horizontal", 0}, {"Vertical", 1}, {"Radial360", 2}};

// Canvas units per atlas pixel: atlases are rasterised at pixelsPerUnit / 100 pixels per
// reference pixel.
float UnitsPerPixel(const Sprite& s) {
    // With pixelsPerUnit 200 one atlas pixel covers 0.5 units. Zero or a negative value falls back
    // to 1, which avoids the division.
    return s.pixelsPerUnit > 0.0f ? 100.0f / s.pixelsPerUnit : 1.0f;
}

// Texture coordinates as an axis-aligned map of local positions over `r`: v0 is the sprite's
// top, so v falls as y rises.
struct UvMap {
    Vector2 scale, offset;
    UvMap(const Rect& r, const SpriteUv& uv) {
        // A rectangle without width or height gets scale 0 instead of a division by zero.
        scale = {r.width != 0 ? (uv.u1 - uv.u0) / r.width : 0.0f,
                 r.height != 0 ? (uv.v0 - uv.v1) / r.height : 0.0f};
        offset = {uv.u0 - r.x * scale.x, uv.v1 - r.y * scale.y};
    }
    Vector2 At(Vector2 p) const { return offset + scale * p; }
};

SpriteUv FullUv() {
    return {0, 1, 1, 0};
}
}  // namespace

void Image::Reflect(TypeBuilder<Image>& t) {
    t.Field("sprite", &Image::spritePath_)
        .Field("imageType", &Image::type, kTypeNames)
        .Field("fillMethod", &Image::fillMethod, kFillNames)
        .Field("fillAmount", &Image::fillAmount_)
        .Field("fillOrigin", &Image::fillOrigin)
        .Field("fillClockwise", &Image::fillClockwise)
        .Field("fillCenter", &Image::fillCenter)
        .Field("preserveAspect", &Image::preserveAspect);
}

void Image::SetFillAmount(float v) {
    // NaN is caught first because clamp would let it through, and NaN never equals the stored
    // value, so each call would mark the image again.
    const float f = std::isnan(v) ? 0.0f : std::clamp(v, 0.0f, 1.0f);
    if (f == fillAmount_) return;
    fillAmount_ = f;
    SetLookDirty(false);
}

// Brings sprite_ and atlas_ up to date, and has to run before either is read. A directly set
// sprite is looked up again only after its atlas was reloaded; a path is looked up until it is
// found and again after a reload.
void Image::Resolve() {
    if (direct_) {
        // A reloaded atlas invalidates sprite pointers: find the sprite again by name.
        if (atlas_ && atlas_->revision() != revision_) {
            sprite_ = atlas_->Find(spriteName_);
            revision_ = atlas_->revision();
        }
        return;
    }
    if (spritePath_.empty()) {
        atlas_ = nullptr;
        sprite_ = nullptr;
        return;
    }
    std::string_view path = spritePath_;
    // The prefix is optional: "Atlas/menu/ok" and "menu/ok" both mean sprite "ok" in atlas "menu".
    // Only the first remaining slash splits, so a sprite name may contain slashes.
    if (path.starts_with("Atlas/")) path.remove_prefix(6);
    const size_t slash = path.find('/');
    const SpriteAtlas* a =
        slash == std::string_view::npos ? nullptr : UiSprites::FindAtlas(path.substr(0, slash));
    if (a && a == atlas_ && a->revision() == revision_) return;
    const Sprite* s = a ? a->Find(path.substr(slash + 1)) : nullptr;
    if (!s) {
        // The lookup is repeated on each call while the sprite is missing; the flag keeps the log
        // to one line until another path is set.
        if (!resolved_)
            Log::Errorf("Image: sprite '{}' on '{}' not found; drawn as flat colour", spritePath_,
                        name());
        resolved_ = true;
        atlas_ = nullptr;
        sprite_ = nullptr;
        return;
    }
    resolved_ = true;
    atlas_ = a;
    sprite_ = s;
    revision_ = a->revision();
}

const Sprite* Image::sprite() {
    Resolve();
    return sprite_;
}

const SpriteAtlas* Image::atlas() {
    Resolve();
    return sprite_ ? atlas_ : nullptr;
}

void Image::SetSprite(const SpriteAtlas* atlas, const Sprite* sprite) {
    direct_ = true;
    // Atlas and sprite are kept as a pair: if either is null, both become null.
    atlas_ = sprite ? atlas : nullptr;
    sprite_ = atlas ? sprite : nullptr;
    revision_ = atlas_ ? atlas_->revision() : 0;
    // The name is what Resolve uses to find the sprite again once a reload has made the pointer
    // invalid.
    if (sprite_)
        spriteName_ = sprite_->name;
    else
        spriteName_.clear();
    spritePath_.clear();
    SetLookDirty(SizeFeedsLayout());
}

bool Image::SetSprite(std::string_view path) {
    direct_ = false;
    resolved_ = false;
    // Forgetting the atlas keeps Resolve from taking its early return, which compares only atlas
    // and revision and would miss a new sprite name in the same atlas.
    atlas_ = nullptr;
    sprite_ = nullptr;
    spritePath_.assign(path.data(), path.size());
    Resolve();
    SetLookDirty(SizeFeedsLayout());
    // An empty path is a valid way to remove the sprite and counts as success.
    return path.empty() || sprite_ != nullptr;
}

void Image::SetNativeSize() {
    const Sprite* s = sprite();
    RectTransform* rt = rectTransform();
    if (!s || !rt) return;
    // Without a native size the atlas rectangle is converted: 64 x 32 pixels at pixelsPerUnit 200
    // become 32 x 16 units.
    const Vector2 size = s->nativeSize.x > 0 && s->nativeSize.y > 0
                             ? s->nativeSize
                             : Vector2(s->rect.width, s->rect.height) * UnitsPerPixel(*s);
    rt->SetAnchorMax(rt->anchorMin());
    rt->SetSizeDelta(size);
}

float Image::preferredWidth() {
    const Sprite* s = sprite();
    // Without a sprite the image asks for 0, not for the base class's -1, which would mean no
    // preference.
    return s ? s->nativeSize.x : 0.0f;
}

float Image::preferredHeight() {
    const Sprite* s = sprite();
    return s ? s->nativeSize.y : 0.0f;
}

void Image::PopulateQuads(UiQuadWriter& w) {
    RectTransform* rt = rectTransform();
    if (!rt) return;
    Rect r = rt->rect();
    // Written as a negated comparison so that NaN is rejected along with zero and negative sizes.
    if (!(r.width > 0) || !(r.height > 0)) return;
    Resolve();
    const TextureHandle tex = sprite_ ? w.AtlasTexture(atlas_) : kNoTexture;
    if (preserveAspect && sprite_ && sprite_->rect.width > 0 && sprite_->rect.height > 0 &&
        type != ImageType::Sliced) {
        // Fit inside the rectangle, keeping the pivot's place.
        const float aspect =
            static_cast<float>(sprite_->rect.width) / static_cast<float>(sprite_->rect.height);
        const Vector2 pivot = rt->pivot();
        // The rectangle is wider than the sprite, so the width shrinks. A square sprite in 200 x
        // 100 becomes 100 wide and, with pivot.x 0.5, moves right by 50.
        if (r.width / r.height > aspect) {
            const float w2 = r.height * aspect;
            r.x += (r.width - w2) * pivot.x;
            r.width = w2;
        } else {
            const float h2 = r.width / aspect;
            r.y += (r.height - h2) * pivot.y;
            r.height = h2;
        }
    }
    switch (type) {
        case ImageType::Sliced:
            // A sprite without borders is drawn as one stretched quad instead.
            if (sprite_ && sprite_->IsSliced()) {
                AddSliced(w, r, tex);
                return;
            }
            AddSimple(w, r, tex);
            return;
        case ImageType::Filled:
            AddFilled(w, r, tex);
            return;
        default:
            AddSimple(w, r, tex);
            return;
    }
}

void Image::AddSimple(UiQuadWriter& w, const Rect& r, TextureHandle tex) {
    const SpriteUv uv = sprite_ ? sprite_->uv : FullUv();
    w.AddRect(r, {uv.u0, uv.v1}, {uv.u1, uv.v0}, color_, tex);
}

// Cuts the rectangle into a 3 x 3 grid: corners keep their size, edges stretch along one axis and
// the centre along both. Needs a sprite, which PopulateQuads has checked.
void Image::AddSliced(UiQuadWriter& w, const Rect& r, TextureHandle tex) {
    const Sprite& s = *sprite_;
    const float k = UnitsPerPixel(s);
    float left = s.border.left * k, right = s.border.right * k;
    float bottom = s.border.bottom * k, top = s.border.top * k;
    // Borders wider than the rectangle shrink together so the ends still meet.
    if (left + right > r.width && left + right > 0) {
        // Borders of 30 and 30 in a width of 40 are scaled by 2/3 to 20 and 20. The middle column
        // is then empty and is skipped below.
        const float f = r.width / (left + right);
        left *= f;
        right *= f;
    }
    if (bottom + top > r.height && bottom + top > 0) {
        const float f = r.height / (bottom + top);
        bottom *= f;
        top *= f;
    }
    const float xs[4] = {r.x, r.x + left, r.xMax() - right, r.xMax()};
    const float ys[4] = {r.y, r.y + bottom, r.yMax() - top, r.yMax()};
    const float du = s.rect.width > 0 ? (s.uv.u1 - s.uv.u0) / s.rect.width : 0.0f;
    const float dv = s.rect.height > 0 ? (s.uv.v1 - s.uv.v0) / s.rect.height : 0.0f;
    // Texture borders use unscaled atlas pixels, so a shrunken border shows its whole picture
    // squeezed, not cropped.
    const float us[4] = {s.uv.u0, s.uv.u0 + s.border.left * du, s.uv.u1 - s.border.right * du,
                         s.uv.u1};
    // v grows downwards in the page: the bottom row of the quad is the sprite's last row.
    const float vs[4] = {s.uv.v1, s.uv.v1 - s.border.bottom * dv, s.uv.v0 + s.border.top * dv,
                         s.uv.v0};
    for (int y = 0; y < 3; ++y) {
        for (int x = 0; x < 3; ++x) {
            if (x == 1 && y == 1 && !fillCenter) continue;
            const Rect cell{xs[x], ys[y], xs[x + 1] - xs[x], ys[y + 1] - ys[y]};
            if (cell.width <= 0 || cell.height <= 0) continue;
            w.AddRect(cell, {us[x], vs[y]}, {us[x + 1], vs[y + 1]}, color_, tex);
        }
    }
}

void Image::AddFilled(UiQuadWriter& w, const Rect& r, TextureHandle tex) {
    if (fillAmount_ <= 0.0f) return;
    const SpriteUv uv = sprite_ ? sprite_->uv : FullUv();
    if (fillMethod == FillMethod::Radial360) {
        AddRadial(w, r, tex);
        return;
    }
    // The map spans the whole rectangle, so a partial fill uncovers part of the sprite instead of
    // squeezing it.
    const UvMap map(r, uv);
    Rect part = r;
    if (fillMethod == FillMethod::Horizontal) {
        part.width = r.width * fillAmount_;
        // Origin 1 fills from the far edge: width 200 at 0.25 gives a strip 50 wide starting at
        // 150.
        if (fillOrigin == 1) part.x = r.xMax() - part.width;
    } else {
        part.height = r.height * fillAmount_;
        if (fillOrigin == 1) part.y = r.yMax() - part.height;
    }
    w.AddRect(part, map.At({part.x, part.y}), map.At({part.xMax(), part.yMax()}), color_, tex);
}

// Sweeps up to four quadrants around the centre, each covered by a rectangle, a right triangle or
// both. The angle is measured in a square stretched to the rectangle, so a fill of 0.125 ends
// exactly in a corner whatever the proportions.
void Image::AddRadial(UiQuadWriter& w, const Rect& r, TextureHandle tex) {
    const SpriteUv uv = sprite_ ? sprite_->uv : FullUv();
    const UvMap map(r, uv);
    const Vector2 c = r.center();
    const Vector2 half(r.width * 0.5f, r.height * 0.5f);
    // Start directions by fillOrigin: bottom, right, top, left. Values outside 0 to 3 are clamped.
    static constexpr Vector2 kOrigins[4] = {{0, -1}, {1, 0}, {0, 1}, {-1, 0}};
    Vector2 d0 = kOrigins[std::clamp(fillOrigin, 0, 3)];
    // A quarter turn in the fill direction (y is up: clockwise takes bottom to left).
    auto turn = [this](Vector2 d) {
        return fillClockwise ? Vector2(d.y, -d.x) : Vector2(-d.y, d.x);
    };
    // Frame coordinates (u along d0, v along d1, both 0..1 across the quadrant) to local.
    auto at = [&](Vector2 d1, float u, float v) {
        const Vector2 n = d0 * u + d1 * v;
        return Vector2(c.x + n.x * half.x, c.y + n.y * half.y);
    };
    // Each quarter turn swaps which arm of the triangle lies along x, so the two are sorted before
    // they reach the writer.
    auto triangle = [&](Vector2 corner, Vector2 a, Vector2 b) {
        // The vertex sharing the corner's y runs along x.
        const bool aAlongX = std::abs(a.y - corner.y) <= std::abs(a.x - corner.x);
        w.AddRightTriangle(corner, aAlongX ? a : b, aAlongX ? b : a, map.scale, map.offset, color_,
                           tex);
    };
    auto rect = [&](Vector2 p, Vector2 q) {
        // The two points are opposite corners in an order that changes with the quadrant, so the
        // lower-left one is worked out here.
        const Rect box{std::min(p.x, q.x), std::min(p.y, q.y), std::abs(q.x - p.x),
                       std::abs(q.y - p.y)};
        if (box.width <= 0 || box.height <= 0) return;
        w.AddRect(box, map.At({box.x, box.y}), map.At({box.xMax(), box.yMax()}), color_, tex);
    };
    constexpr float kQuarter = 1.57079632679f;
    float remaining = fillAmount_ * 4.0f * kQuarter;
    // At 0.3 the sweep is 108 degrees: one full quadrant, then 18 degrees of the next.
    for (int q = 0; q < 4 && remaining > 0.0f; ++q, d0 = turn(d0)) {
        const Vector2 d1 = turn(d0);
        const float phi = std::min(remaining, kQuarter);
        remaining -= phi;
        // The tolerance absorbs rounding from the repeated subtraction and keeps a nearly full
        // quadrant away from the tangent.
        if (phi >= kQuarter - 1e-6f) {
            rect(at(d1, 0, 0), at(d1, 1, 1));
        } else if (phi <= kQuarter * 0.5f) {
            // Up to half a quadrant the ray leaves through the outer side at height t, about 0.325
            // for 18 degrees, and one triangle is enough.
            const float t = std::tan(phi);
            if (t > 0) triangle(at(d1, 1, 0), at(d1, 0, 0), at(d1, 1, t));
        } else {
            // Past the half the ray leaves through the far side at k, about 0.577 for 60 degrees:
            // a triangle reaches up to k and a rectangle covers the rest.
            const float k = 1.0f / std::tan(phi);
            triangle(at(d1, k, 0), at(d1, 0, 0), at(d1, k, 1));
            rect(at(d1, k, 0), at(d1, 1, 1));
        }
    }
}

}  // namespace eng
