/*
 * Submissions are copied into per-kind lists during the frame, and Build turns them into verts_
 * and batches_ in one go. World quads pass through AppendWorldQuad straight into the stream, while
 * screen quads are staged in parallel arrays, assigned to batches by overlap and copied in behind
 * the world quads by FlushScreenQuads. A frame runs from BeginFrame through the camera, effects
 * and canvases to Build, and canvas quads are accepted only while a canvas is open. Effects and
 * canvases refer to the shared lists by first index and count, so those lists may reallocate while
 * they fill.
 */
#include "engine/render/QuadBatcher.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include <glm/geometric.hpp>

namespace eng {

namespace {

// Finite bounds close to the float limit: an unclipped quad carries a clip rectangle like any
// other, and kZeroLocal lies well inside it.
constexpr float kNoClip[4] = {-3.0e38f, -3.0e38f, 3.0e38f, 3.0e38f};
const Vector2 kZeroLocal[4] = {{0, 0}, {0, 0}, {0, 0}, {0, 0}};

bool Overlaps(const QuadBatcher::Box2& a, const QuadBatcher::Box2& b) {
    // Strict: quads that only share an edge do not cover each other's pixels.
    return a.x0 < b.x1 && b.x0 < a.x1 && a.y0 < b.y1 && b.y0 < a.y1;
}

QuadBatcher::Box2 Union(const QuadBatcher::Box2& a, const QuadBatcher::Box2& b) {
    return {std::min(a.x0, b.x0), std::min(a.y0, b.y0), std::max(a.x1, b.x1), std::max(a.y1, b.y1)};
}

// Needs n of at least 1, because the box starts from p[0]. z is ignored.
QuadBatcher::Box2 BoxOf(const Vector3* p, int n) {
    QuadBatcher::Box2 b{p[0].x, p[0].y, p[0].x, p[0].y};
    for (int k = 1; k < n; ++k) {
        b.x0 = std::min(b.x0, p[k].x), b.y0 = std::min(b.y0, p[k].y);
        b.x1 = std::max(b.x1, p[k].x), b.y1 = std::max(b.y1, p[k].y);
    }
    return b;
}

// Appends exactly four vertices, which is what lets the rest of the code find quad i at vertices
// 4i to 4i + 3. The UVs run around the rectangle in the same order as the corners.
void WriteQuad(std::vector<QuadVertex>& out, const Vector3 (&p)[4], Vector2 uvMin, Vector2 uvMax,
               uint32_t color, const Vector2 (&local)[4], const float (&clip)[4]) {
    const Vector2 uv[4] = {uvMin, {uvMax.x, uvMin.y}, uvMax, {uvMin.x, uvMax.y}};
    for (int k = 0; k < 4; ++k) {
        QuadVertex v;
        v.x = p[k].x, v.y = p[k].y, v.z = p[k].z;
        v.u = uv[k].x, v.v = uv[k].y;
        v.color = color;
        v.lx = local[k].x, v.ly = local[k].y;
        std::memcpy(v.clip, clip, sizeof v.clip);
        out.push_back(v);
    }
}

}  // namespace

QuadBatcher::QuadBatcher() {
    canvasQuads_.reserve(4096);
    verts_.reserve(4 * 4096);
    screenVerts_.reserve(4 * 4096);
    screenBoxes_.reserve(4096);
    screenNext_.reserve(4096);
    screenBatches_.reserve(64);
    // 4096 / 16 full chunks plus 64 for partly filled ones, as a batch has at most one of those
    // (its last) and 64 batches are reserved above.
    chunks_.reserve(4096 / kChunkQuads + 64);
    batches_.reserve(256);
    canvases_.reserve(32);
    canvasOrder_.reserve(32);
}

// [SECTION] Submission ------------------------------------------------------------------

void QuadBatcher::BeginFrame() {
    hasCamera_ = false;
    blobs_.clear();
    billboards_.clear();
    worldQuads_.clear();
    effects_.clear();
    canvases_.clear();
    canvasQuads_.clear();
    openCanvas_ = -1;
}

void QuadBatcher::SetCamera(const Matrix4& view, const Vector3& eye) {
    view_ = view;
    eye_ = eye;
    hasCamera_ = true;
}

void QuadBatcher::AddBlobShadow(const BlobShadow& shadow) {
    // Written as negated comparisons so that a NaN radius or opacity is refused along with zero
    // and negative ones.
    if (!(shadow.radius > 0.0f) || !(shadow.opacity > 0.0f)) return;
    blobs_.push_back(shadow);
}

void QuadBatcher::AddBillboards(const EffectBatch& batch, std::span<const Billboard> items) {
    if (items.empty()) return;
    // The start index must be taken before the insert below: with 10 billboards stored and 5
    // arriving, the range is first 10, count 5.
    effects_.push_back({batch, static_cast<uint32_t>(billboards_.size()),
                        static_cast<uint32_t>(items.size()), true});
    billboards_.insert(billboards_.end(), items.begin(), items.end());
}

void QuadBatcher::AddWorldQuads(const EffectBatch& batch, std::span<const WorldQuad> items) {
    if (items.empty()) return;
    effects_.push_back({batch, static_cast<uint32_t>(worldQuads_.size()),
                        static_cast<uint32_t>(items.size()), false});
    worldQuads_.insert(worldQuads_.end(), items.begin(), items.end());
}

void QuadBatcher::BeginCanvas(const CanvasDesc& canvas) {
    // A canvas left open is closed first; otherwise its quadCount would stay 0 and its quads would
    // not be built.
    if (openCanvas_ >= 0) EndCanvas();
    PendingCanvas c;
    c.desc = canvas;
    c.firstQuad = static_cast<uint32_t>(canvasQuads_.size());
    canvases_.push_back(c);
    openCanvas_ = static_cast<int>(canvases_.size()) - 1;
}

bool QuadBatcher::AddCanvasQuads(std::span<const CanvasQuad> quads) {
    if (openCanvas_ < 0) return false;
    canvasQuads_.insert(canvasQuads_.end(), quads.begin(), quads.end());
    return true;
}

void QuadBatcher::EndCanvas() {
    if (openCanvas_ < 0) return;
    PendingCanvas& c = canvases_[openCanvas_];
    c.quadCount = static_cast<uint32_t>(canvasQuads_.size()) - c.firstQuad;
    openCanvas_ = -1;
}

// [SECTION] Building --------------------------------------------------------------------

TextureHandle QuadBatcher::Resolve(TextureHandle texture) const {
    // textures_ is set only while Build runs, so this may be called only from there.
    return texture != kNoTexture && textures_->IsLive(texture) ? texture : fallback_;
}

void QuadBatcher::AppendWorldQuad(const Vector3 (&p)[4], Vector2 uvMin, Vector2 uvMax,
                                  uint32_t color, const Vector2 (&local)[4], const float (&clip)[4],
                                  TextureHandle texture, BlendMode blend) {
    // Resolved before the batch comparison, so quads with different dead handles all become the
    // fallback and can share a batch.
    texture = Resolve(texture);
    WriteQuad(verts_, p, uvMin, uvMax, color, local, clip);
    const auto quadIndex = static_cast<uint32_t>(verts_.size() / 4 - 1);
    if (!batches_.empty()) {
        QuadBatch& last = batches_.back();
        if (last.texture == texture && last.blend == blend && last.pass == QuadPass::World &&
            last.firstQuad + last.quadCount == quadIndex) {
            ++last.quadCount;
            return;
        }
    }
    batches_.push_back({quadIndex, 1, texture, blend, QuadPass::World});
}

void QuadBatcher::BuildWorldEffects(TextureHandle blob) {
    // Blob shadows, lifted a hair above the ground so they do not fight the floor.
    for (const BlobShadow& s : blobs_) {
        const Vector3 c = s.center + Vector3(0, 0.01f, 0);
        const float r = s.radius;
        // Counter-clockwise seen from above (+y), starting at -x, +z.
        const Vector3 p[4] = {c + Vector3(-r, 0, r), c + Vector3(r, 0, r), c + Vector3(r, 0, -r),
                              c + Vector3(-r, 0, -r)};
        AppendWorldQuad(p, {0, 0}, {1, 1}, PackColor({0, 0, 0, s.opacity}), kZeroLocal, kNoClip,
                        blob, BlendMode::Alpha);
    }
    // Billboards face the camera: its right and up axes are the view matrix' rows.
    const Vector3 right(view_[0][0], view_[1][0], view_[2][0]);
    // glm indexes as [column][row], so fixing the second index reads a row. The rows are unit
    // world axes only if the view has no scale.
    const Vector3 up(view_[0][1], view_[1][1], view_[2][1]);
    // Additive effects first, all of them: adding light commutes, so their order among
    // themselves never shows, and the fire of every station then costs one draw call instead
    // of one per station between the alpha-blended effects (smoke), which follow in their
    // submission order.
    for (const BlendMode pass : {BlendMode::Additive, BlendMode::Alpha}) {
        for (const PendingEffect& e : effects_) {
            // Anything that is not Additive falls into the second pass, so each effect is appended
            // exactly once.
            if ((e.batch.blend == BlendMode::Additive) != (pass == BlendMode::Additive)) continue;
            AppendEffect(e, right, up);
        }
    }
}

void QuadBatcher::AppendEffect(const PendingEffect& e, const Vector3& right, const Vector3& up) {
    for (uint32_t i = 0; i < e.count; ++i) {
        if (e.billboard) {
            const Billboard& b = billboards_[e.first + i];
            const float h = b.size * 0.5f;
            // The half size is folded into the sine and cosine, so ax and ay are half edges. With
            // size 2 and rotation 0 they equal right and up, and the corners lie one unit either
            // way from the centre; a quarter turn gives ax = up and ay = -right.
            const float cs = std::cos(b.rotation) * h, sn = std::sin(b.rotation) * h;
            const Vector3 ax = right * cs + up * sn, ay = up * cs - right * sn;
            const Vector3 p[4] = {b.center - ax - ay, b.center + ax - ay, b.center + ax + ay,
                                  b.center - ax + ay};
            AppendWorldQuad(p, b.uvMin, b.uvMax, PackColor(b.color), kZeroLocal, kNoClip,
                            e.batch.texture, e.batch.blend);
        } else {
            const WorldQuad& q = worldQuads_[e.first + i];
            AppendWorldQuad(q.corners, q.uvMin, q.uvMax, PackColor(q.color), kZeroLocal, kNoClip,
                            e.batch.texture, e.batch.blend);
        }
    }
}

void QuadBatcher::SortCanvases() {
    // World canvases back to front (farthest first), then screen ones by layer with
    // submission order breaking ties. World canvases need the camera.
    canvasOrder_.clear();
    for (uint32_t i = 0; i < canvases_.size(); ++i) {
        PendingCanvas& c = canvases_[i];
        if (c.desc.space == CanvasSpace::World) {
            if (!hasCamera_) continue;
            // Column 3 of the transform is the canvas origin in world space, so the distance is
            // measured to that point and not to the nearest corner.
            const Vector3 origin(c.desc.transform[3]);
            c.sortKey = glm::length(origin - eye_);
        }
        canvasOrder_.push_back(i);
    }
    // std::sort with the index as the last key: as stable as stable_sort, without its buffer.
    std::sort(canvasOrder_.begin(), canvasOrder_.end(), [this](uint32_t a, uint32_t b) {
        const PendingCanvas& x = canvases_[a];
        const PendingCanvas& y = canvases_[b];
        if (x.desc.space != y.desc.space) return x.desc.space == CanvasSpace::World;
        if (x.desc.space == CanvasSpace::World) {
            if (x.sortKey != y.sortKey) return x.sortKey > y.sortKey;
        } else if (x.desc.sortingOrder != y.desc.sortingOrder) {
            return x.desc.sortingOrder < y.desc.sortingOrder;
        }
        return a < b;
    });
}

void QuadBatcher::Build(const TextureCheck& textures, TextureHandle fallback, TextureHandle blob) {
    // Closing sets the quadCount that the loop below relies on.
    if (openCanvas_ >= 0) EndCanvas();
    textures_ = &textures;
    fallback_ = fallback;
    verts_.clear();
    batches_.clear();
    if (hasCamera_) BuildWorldEffects(blob);
    SortCanvases();
    screenVerts_.clear();
    screenBoxes_.clear();
    screenNext_.clear();
    screenBatches_.clear();
    chunks_.clear();
    // World canvases come first in canvasOrder_, so every world quad is in verts_ before the flush
    // appends the screen quads.
    for (uint32_t ci : canvasOrder_) {
        const PendingCanvas& c = canvases_[ci];
        const bool world = c.desc.space == CanvasSpace::World;
        for (uint32_t i = 0; i < c.quadCount; ++i) {
            const CanvasQuad& q = canvasQuads_[c.firstQuad + i];
            Vector3 p[4];
            for (int k = 0; k < 4; ++k) {
                const Vector4 v = c.desc.transform * Vector4(q.corners[k], 0.0f, 1.0f);
                // The divide matters only for projective transforms, as an affine one gives w = 1.
                // A zero w is replaced by 1 to avoid dividing by zero.
                p[k] = Vector3(v) / (v.w != 0.0f ? v.w : 1.0f);
            }
            float clip[4];
            if (q.clipped) {
                // Left in canvas units, like the untransformed corners stored as lx, ly, so the
                // clip test also holds on a rotated canvas.
                clip[0] = q.clip.x, clip[1] = q.clip.y, clip[2] = q.clip.xMax(),
                clip[3] = q.clip.yMax();
            } else {
                std::memcpy(clip, kNoClip, sizeof clip);
            }
            if (world)
                AppendWorldQuad(p, q.uvMin, q.uvMax, PackColor(q.color), q.corners, clip, q.texture,
                                BlendMode::Alpha);
            else
                StageScreenQuad(c.desc.transform, p, q, clip);
        }
    }
    FlushScreenQuads();
    // The check belongs to the caller and may not outlive this call.
    textures_ = nullptr;
}

// Stages one quad and links it to a batch. Its box, used only for overlap tests, is taken after
// the transform and cut down to the transformed clip rectangle, so hidden parts do not block
// batching.
void QuadBatcher::StageScreenQuad(const Matrix4& transform, const Vector3 (&p)[4],
                                  const CanvasQuad& q, const float (&clip)[4]) {
    Box2 box = BoxOf(p, 4);
    if (q.clipped) {
        const Vector2 cc[4] = {
            {clip[0], clip[1]}, {clip[2], clip[1]}, {clip[2], clip[3]}, {clip[0], clip[3]}};
        Vector3 cp[4];
        for (int k = 0; k < 4; ++k) cp[k] = Vector3(transform * Vector4(cc[k], 0.0f, 1.0f));
        const Box2 cb = BoxOf(cp, 4);
        box = {std::max(box.x0, cb.x0), std::max(box.y0, cb.y0), std::min(box.x1, cb.x1),
               std::min(box.y1, cb.y1)};
        // Touching counts as clipped: a box of x 0..1 against a clip of x 1..2 leaves x0 = x1 = 1.
        // Returning before the pushes below keeps the staged arrays aligned.
        if (box.x0 >= box.x1 || box.y0 >= box.y1) return;  // clipped away entirely
    }
    const TextureHandle texture = Resolve(q.texture);
    // One index serves screenBoxes_, screenNext_ and, times four, screenVerts_, so all three must
    // grow together.
    const auto index = static_cast<uint32_t>(screenBoxes_.size());
    WriteQuad(screenVerts_, p, q.uvMin, q.uvMax, PackColor(q.color), q.corners, clip);
    screenBoxes_.push_back(box);
    screenNext_.push_back(kEndOfList);

    // Every quad must still come after each earlier quad it overlaps. Walking back from the
    // newest batch, the quad may join any batch of its texture until one whose quads it
    // overlaps; the earliest such batch wins. The walk is bounded so a screen of many
    // batches stays linear.
    int target = -1;
    int steps = 0;
    // Stopping at 64 batches costs at most an extra draw call, since a quad without a target opens
    // a new last batch, which is drawn after everything staged so far.
    for (int bi = static_cast<int>(screenBatches_.size()) - 1; bi >= 0 && steps < 64;
         --bi, ++steps) {
        const ScreenBatch& b = screenBatches_[bi];
        // The texture is tested before the overlap because joining a batch it overlaps is fine:
        // the quad goes to the tail and draws later. For sprite, label, sprite, label in two
        // separate widgets, the second sprite passes the first label and joins batch 0, and the
        // second label joins batch 1.
        if (b.texture == texture) target = bi;
        if (OverlapsAnyQuadOf(b, box)) break;
    }
    if (target < 0) {
        const auto chunk = static_cast<uint32_t>(chunks_.size());
        chunks_.push_back({box, index, 1, kEndOfList});
        screenBatches_.push_back({texture, box, index, index, chunk, chunk});
        return;
    }
    ScreenBatch& b = screenBatches_[target];
    screenNext_[b.tail] = index;
    b.tail = index;
    b.bounds = Union(b.bounds, box);
    Chunk& last = chunks_[b.lastChunk];
    if (last.count < kChunkQuads) {
        last.bounds = Union(last.bounds, box);
        ++last.count;
    } else {
        // The link is written before push_back, which may move chunks_ and leave `last` dangling.
        // A batch's 17th quad is the first to get here.
        last.next = static_cast<uint32_t>(chunks_.size());
        b.lastChunk = last.next;
        chunks_.push_back({box, index, 1, kEndOfList});
    }
}

// Rejects by batch bounds, then chunk bounds, and compares single quads only in chunks that
// survive both.
bool QuadBatcher::OverlapsAnyQuadOf(const ScreenBatch& b, const Box2& box) const {
    if (!Overlaps(b.bounds, box)) return false;
    for (uint32_t c = b.firstChunk; c != kEndOfList; c = chunks_[c].next) {
        const Chunk& chunk = chunks_[c];
        if (!Overlaps(chunk.bounds, box)) continue;
        // The walk is bounded by count because screenNext_ runs on into the batch's next chunk.
        uint32_t qi = chunk.head;
        for (uint32_t n = 0; n < chunk.count; ++n, qi = screenNext_[qi])
            if (Overlaps(screenBoxes_[qi], box)) return true;
    }
    return false;
}

// Follows each batch's list so that its scattered quads become contiguous in verts_, as one draw
// range requires. Batches keep their creation order, which the overlap walk depends on.
void QuadBatcher::FlushScreenQuads() {
    for (const ScreenBatch& b : screenBatches_) {
        const auto first = static_cast<uint32_t>(verts_.size() / 4);
        uint32_t count = 0;
        for (uint32_t qi = b.head; qi != kEndOfList; qi = screenNext_[qi], ++count)
            verts_.insert(verts_.end(), screenVerts_.begin() + qi * 4,
                          screenVerts_.begin() + qi * 4 + 4);
        batches_.push_back({first, count, b.texture, BlendMode::Alpha, QuadPass::Screen});
    }
}

}  // namespace eng
