/*
 * Turns the animation system's live particles and trails into quads along two routes, split by the
 * canvas that hosts each effect. Submit sends the effects with no enabled canvas above them to the
 * renderer as world billboards and ribbons, while AppendCanvasEffects converts those hosted by one
 * given canvas into that canvas's units. Both routes find the host through CachedHost and get
 * their texture and UV rectangle from Resolve, which falls back to a default look when a sprite
 * cannot be had. They share the scratch buffer billboards_, so neither may run inside the other.
 */
#include "engine/render/EffectDrawSource.h"

#include <algorithm>
#include <cmath>

#include "engine/anim/AnimationSystem.h"
#include "engine/anim/ParticleSystem.h"
#include "engine/anim/TrailRenderer.h"
#include "engine/camera/Camera.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/log/Log.h"
#include "engine/sprite/SpriteAtlas.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/UiDrawList.h"
#include "engine/ui/UiSprites.h"

namespace eng {

namespace {

constexpr std::string_view kEffectAtlas = "UI";

// Maps a UV inside 0..1 into the sprite's rectangle lo..hi.
Vector2 Remap(const Vector2& uv, const Vector2& lo, const Vector2& hi) {
    // Linear per axis: with lo 0.25 and hi 0.5, a uv of 0.5 lands on 0.375.
    return lo + uv * (hi - lo);
}

}  // namespace

const Canvas* EffectDrawSource::HostCanvas(const Component& c) {
    // A disabled nested canvas hands its graphics to the canvas above it; effects follow.
    for (const Transform* t = c.transform(); t; t = t->parent())
        if (const Canvas* canvas = t->gameObject()->GetComponent<Canvas>())
            if (canvas->enabled()) return canvas;
    return nullptr;
}

template <class Effect>
const Canvas* EffectDrawSource::CachedHost(const Effect& effect) {
    // The version, not the pointer, tells whether the cache holds, because null is a valid cached
    // answer meaning the effect is in the world. One structure change makes each effect walk its
    // parents again the next time it is asked.
    const uint64_t version = Transform::structureVersion();
    if (effect.hostVersion_ != version) {
        effect.hostCanvas_ = HostCanvas(effect);
        effect.hostVersion_ = version;
    }
    return effect.hostCanvas_;
}

TextureHandle EffectDrawSource::Dot(Renderer& renderer) {
    // A failed creation is remembered too, so it is neither retried nor logged again for each
    // effect in each frame; callers then get kNoTexture.
    if (dot_ != kNoTexture || dotFailed_) return dot_;
    // A round coverage mask, full in the middle and fading to nothing at the rim, so a
    // particle reads as a glowing point rather than a square. Made once per renderer.
    constexpr int kSize = 32;
    uint8_t pixels[kSize * kSize];
    for (int y = 0; y < kSize; ++y)
        for (int x = 0; x < kSize; ++x) {
            // Samples at pixel centres, so the mask is symmetric: columns 0 and 31 give -0.96875
            // and 0.96875.
            const float dx = (x + 0.5f) / kSize * 2 - 1, dy = (y + 0.5f) / kSize * 2 - 1;
            // Corner pixels lie further than 1 from the centre; without the clamp t would go
            // negative there and the cast to a byte would wrap.
            const float t = std::max(0.0f, 1.0f - std::sqrt(dx * dx + dy * dy));
            // With r the distance from the centre, t * (2 - t) equals 1 - r * r inside the circle:
            // at r = 0.5 that is 0.75, stored as 191.
            pixels[y * kSize + x] = static_cast<uint8_t>(std::lround(255.0f * t * (2.0f - t)));
        }
    dot_ = renderer.CreateTexture(TextureFormat::R8, kSize, kSize, pixels);
    if (dot_ == kNoTexture) {
        dotFailed_ = true;
        Log::Warning("Effects: the particle dot texture cannot be made; particles draw square");
    }
    return dot_;
}

EffectDrawSource::Look EffectDrawSource::Resolve(Renderer& renderer, const std::string& sprite,
                                                 bool dot) {
    Look look;
    if (sprite.empty()) {
        if (dot) look.texture = Dot(renderer);
        return look;
    }
    const SpriteAtlas* atlas = nullptr;
    const Sprite* s = nullptr;
    // A slash marks a full path that names its own atlas; a plain name is looked up in
    // kEffectAtlas.
    if (sprite.find('/') != std::string::npos) {
        UiSprites::Resolve(sprite, atlas, s);
    } else if ((atlas = UiSprites::FindAtlas(kEffectAtlas))) {
        s = atlas->Find(sprite);
    }
    // The sprite is tested first because atlas may still be null when none was found.
    const TextureHandle texture =
        s && textures_ ? textures_->SpriteAtlasTexture(*atlas) : kNoTexture;
    if (!s || texture == kNoTexture) {
        // A missing sprite and a missing texture share this path and this list, so a name is
        // logged once whichever of the two failed.
        if (std::find(warned_.begin(), warned_.end(), sprite) == warned_.end()) {
            warned_.push_back(sprite);
            Log::Warningf("Effects: no sprite '{}' in the effect atlas; drawing the default",
                          sprite);
        }
        // The UVs stay at the full 0..1 range, which is what the dot and the flat colour need.
        if (dot) look.texture = Dot(renderer);
        return look;
    }
    look.texture = texture;
    look.uvMin = s->UvLowerLeft();
    look.uvMax = s->UvUpperRight();
    return look;
}

void EffectDrawSource::Submit(Renderer& renderer, const Viewport&) {
    // Reset before the camera check, so a frame without a camera reports zero and not the counts
    // of the frame before.
    lastBillboards_ = 0;
    lastTrailQuads_ = 0;
    const Camera* camera = Camera::main();
    if (!camera && !Camera::allCameras().empty()) camera = Camera::allCameras().front();
    if (!camera) return;
    const Vector3 eye = camera->transform()->position();
    const AnimationSystem& effects = AnimationSystem::Instance();

    effects.ForEachParticleSystem([&](const ParticleSystem& ps) {
        // Hosted systems are left to AppendCanvasEffects; submitting them here as well would draw
        // them twice.
        if (ps.particleCount() == 0 || CachedHost(ps)) return;
        billboards_.clear();
        ps.BuildBillboards(billboards_);
        const Look look = Resolve(renderer, ps.sprite, true);
        // The built UVs are fractions of the whole sprite, so they must be narrowed to its
        // rectangle or the particle would show the entire atlas.
        for (Billboard& b : billboards_) {
            b.uvMin = Remap(b.uvMin, look.uvMin, look.uvMax);
            b.uvMax = Remap(b.uvMax, look.uvMin, look.uvMax);
        }
        lastBillboards_ += static_cast<int>(billboards_.size());
        // The span points into billboards_, which the next system clears and refills, so the
        // renderer must be done with it when this call returns.
        renderer.SubmitBillboards(ps.batch(look.texture), billboards_);
    });
    effects.ForEachTrail([&](const TrailRenderer& t) {
        if (CachedHost(t)) return;
        worldQuads_.clear();
        t.BuildQuads(eye, worldQuads_);
        // Leaving before Resolve keeps a trail with nothing to show from requesting a texture or
        // logging its sprite.
        if (worldQuads_.empty()) return;
        const Look look = Resolve(renderer, t.sprite, false);
        for (WorldQuad& q : worldQuads_) {
            q.uvMin = Remap(q.uvMin, look.uvMin, look.uvMax);
            q.uvMax = Remap(q.uvMax, look.uvMin, look.uvMax);
        }
        lastTrailQuads_ += static_cast<int>(worldQuads_.size());
        renderer.SubmitWorldQuads({look.texture, BlendMode::Alpha}, worldQuads_);
    });
}

void EffectDrawSource::AppendCanvasEffects(Renderer& renderer, const Canvas& canvas,
                                           std::vector<CanvasQuad>& out) {
    const AnimationSystem& effects = AnimationSystem::Instance();
    // Canvas units are the canvas object's local space.
    bool haveMatrix = false;
    Matrix4 worldToCanvas{1.0f};
    // The inverse is worked out at most once per call, and only when an effect really belongs to
    // this canvas; most canvases may have none.
    auto matrix = [&]() -> const Matrix4& {
        if (!haveMatrix) {
            worldToCanvas = glm::inverse(canvas.transform()->localToWorldMatrix());
            haveMatrix = true;
        }
        return worldToCanvas;
    };
    effects.ForEachTrail([&](const TrailRenderer& t) {
        if (CachedHost(t) != &canvas) return;
        // The caller's vector may already hold quads of the canvas itself; only those from this
        // index on belong to the trail and may be retextured.
        const size_t first = out.size();
        t.BuildCanvasQuads(matrix(), out);
        const Look look = Resolve(renderer, t.sprite, false);
        for (size_t i = first; i < out.size(); ++i) {
            CanvasQuad& q = out[i];
            q.texture = look.texture;
            q.uvMin = Remap(q.uvMin, look.uvMin, look.uvMax);
            q.uvMax = Remap(q.uvMax, look.uvMin, look.uvMax);
        }
    });
    // Runs after the trails, so within one canvas the particle quads follow all trail quads in the
    // output.
    effects.ForEachParticleSystem([&](const ParticleSystem& ps) {
        if (ps.particleCount() == 0 || CachedHost(ps) != &canvas) return;
        billboards_.clear();
        ps.BuildBillboards(billboards_);
        const Look look = Resolve(renderer, ps.sprite, true);
        const Matrix4& m = matrix();
        // The length of the matrix's first column is the world-to-canvas scale along x, used for
        // both axes on the assumption of uniform scale. A canvas scaled by 2 gives 0.5, so a
        // particle of size 4 gets a half extent h of 1.
        const float scale = glm::length(Vector3(m[0]));
        for (const Billboard& b : billboards_) {
            // The billboard lies flat in the canvas plane, facing the interface camera.
            const Vector2 c(m * Vector4(b.center, 1.0f));
            const float h = b.size * 0.5f * scale;
            // ax and ay are the rotated half axes, ay being ax turned a quarter turn. With
            // rotation 0 and h = 1 they are (1, 0) and (0, 1), and the corners run (-1, -1), (1,
            // -1), (1, 1), (-1, 1) around c.
            const Vector2 ax(std::cos(b.rotation) * h, std::sin(b.rotation) * h);
            const Vector2 ay(-ax.y, ax.x);
            CanvasQuad q;
            q.corners[0] = c - ax - ay;
            q.corners[1] = c + ax - ay;
            q.corners[2] = c + ax + ay;
            q.corners[3] = c - ax + ay;
            q.color = b.color;
            q.texture = look.texture;
            q.uvMin = Remap(b.uvMin, look.uvMin, look.uvMax);
            q.uvMax = Remap(b.uvMax, look.uvMin, look.uvMax);
            out.push_back(q);
        }
    });
}

}  // namespace eng
