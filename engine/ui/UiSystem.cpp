#include "engine/ui/UiSystem.h"

#include <algorithm>
#include <bit>

#include "engine/camera/Camera.h"
#include "engine/camera/Screen.h"
#include "engine/core/GameObject.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/ContentSizeFitter.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectMask2D.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiDrawList.h"
#include "engine/ui/UiQuadWriter.h"
#include "engine/ui/UiSprites.h"
#include "engine/ui/VerticalLayoutGroup.h"

namespace eng {

namespace {

struct State {
    std::vector<Canvas*> canvases;   // registered, in registration order
    std::vector<Canvas*> drawOrder;  // reached by the last pass, sorted
    std::vector<IUiTickable*> tickables;
    std::vector<const Canvas*> listed;   // quads written by the last build
    std::vector<const Canvas*> laidOut;  // roots laid out by the last update
    // What every canvas depends on; a change marks them all.
    int screenWidth = -1, screenHeight = -1;
    const TextLayoutEngine* textEngine = nullptr;
    uint32_t textGeneration = 0;
    uint64_t spritesVersion = 0;
    // The list the last build wrote and the resolver it used: its unchanged batches are kept.
    const UiDrawList* lastOut = nullptr;
    const UiTextureResolver* lastResolver = nullptr;
    int tickDepth = 0;  // > 0 while Tick walks the list
    bool tickHoles = false;
};

State& S() {
    static State s;
    return s;
}

// What flows down the hierarchy during the collect walk.
struct Context {
    Canvas* canvas = nullptr;
    Matrix4 canvasInverse{1.0f};
    float alpha = 1.0f;
    bool blocks = true;
    bool clipped = false;
    Rect clip{};
};

Rect Intersect(const Rect& a, const Rect& b) {
    const float x0 = std::max(a.x, b.x), y0 = std::max(a.y, b.y);
    const float x1 = std::min(a.xMax(), b.xMax()), y1 = std::min(a.yMax(), b.yMax());
    return {x0, y0, std::max(0.0f, x1 - x0), std::max(0.0f, y1 - y0)};
}

// Appends `from` to `to`, growing `to` to powers of two as push_back would: a range insert
// grows to the exact size, which would allocate again at every new high of the quad count.
void AppendGrowing(std::vector<CanvasQuad>& to, const std::vector<CanvasQuad>& from) {
    const size_t total = to.size() + from.size();
    if (total > to.capacity()) to.reserve(std::max(std::bit_ceil(total), 2 * to.capacity()));
    to.insert(to.end(), from.begin(), from.end());
}

// The nearest enabled canvas on `t`'s object or above it.
Canvas* CanvasAbove(Transform* t) {
    for (Transform* p = t; p; p = p->parent()) {
        GameObject* go = p->gameObject();
        for (int i = 1; i < go->componentCount(); ++i)
            if (auto* c = go->GetComponentAt(i)->As<Canvas>(); c && c->isActiveAndEnabled())
                return c;
    }
    return nullptr;
}

// Marks everything when the screen, the text engine's glyph places or the sprite atlases
// changed since the last pass.
void NoticeSharedChanges() {
    State& s = S();
    const TextLayoutEngine* engine = &Text::DefaultEngine();
    const uint32_t generation = engine->Generation();
    const uint64_t sprites = UiSprites::Version();
    if (Screen::width() == s.screenWidth && Screen::height() == s.screenHeight &&
        engine == s.textEngine && generation == s.textGeneration && sprites == s.spritesVersion)
        return;
    s.screenWidth = Screen::width();
    s.screenHeight = Screen::height();
    s.textEngine = engine;
    s.textGeneration = generation;
    s.spritesVersion = sprites;
    UiSystem::MarkAllDirty();
}

// Sizes first, children before parents, so a parent's fitter sees its children's new sizes.
void FitSizes(Transform* t) {
    if (!t->gameObject()->activeInHierarchy()) return;
    for (int i = 0; i < t->childCount(); ++i) FitSizes(t->GetChild(i));
    GameObject* go = t->gameObject();
    for (int i = 1; i < go->componentCount(); ++i) {
        Component* c = go->GetComponentAt(i);
        if (!c->GetType().IsA(ContentSizeFitter::StaticType())) continue;
        auto* f = static_cast<ContentSizeFitter*>(c);
        if (f->isActiveAndEnabled()) f->Apply();
    }
}

}  // namespace

// The layout and collect walk; a friend of Canvas and Graphic.
class UiPass {
public:
    static void CollectChildren(Transform* t, const Context& ctx) {
        for (int i = 0; i < t->childCount(); ++i) Collect(t->GetChild(i), ctx);
    }

    static void BeginCanvas(Canvas* c, Canvas* parent, Context& ctx) {
        c->graphics_.clear();
        c->parentCanvas_ = parent;
        c->inPass_ = true;
        c->laying_ = true;
        if (parent) c->tree_.clear();
        c->treeIndex_ = static_cast<int>(S().drawOrder.size());
        S().drawOrder.push_back(c);
        ctx.canvas = c;
        ctx.canvasInverse = glm::inverse(c->transform()->localToWorldMatrix());
        if (ctx.clipped && parent) {
            // A clip inherited from the parent canvas is re-expressed in this canvas's units
            // (as the bounds of its mapped corners).
            const Matrix4 m = ctx.canvasInverse * parent->transform()->localToWorldMatrix();
            const Rect& r = ctx.clip;
            const Vector4 pts[4] = {{r.x, r.y, 0, 1},
                                    {r.xMax(), r.y, 0, 1},
                                    {r.xMax(), r.yMax(), 0, 1},
                                    {r.x, r.yMax(), 0, 1}};
            float x0 = 1e30f, y0 = 1e30f, x1 = -1e30f, y1 = -1e30f;
            for (const Vector4& q : pts) {
                const Vector4 p = m * q;
                x0 = std::min(x0, p.x);
                y0 = std::min(y0, p.y);
                x1 = std::max(x1, p.x);
                y1 = std::max(y1, p.y);
            }
            ctx.clip = {x0, y0, x1 - x0, y1 - y0};
        }
    }

    static void Collect(Transform* t, Context ctx) {
        GameObject* go = t->gameObject();
        if (!go->activeInHierarchy()) return;
        auto* rt = t->As<RectTransform>();
        if (rt) rt->Sync();

        // Graphics beyond the first few on one object are not drawn (one is the rule).
        constexpr int kMaxGraphics = 4;
        Graphic* graphics[kMaxGraphics];
        int graphicCount = 0;
        RectMask2D* mask = nullptr;
        for (int i = 1; i < go->componentCount(); ++i) {
            Component* c = go->GetComponentAt(i);
            // One virtual call per component: its type answers every "is a" below.
            const TypeInfo& type = c->GetType();
            if (!type.IsA(Behaviour::StaticType()) ||
                !static_cast<Behaviour*>(c)->isActiveAndEnabled())
                continue;
            if (type.IsA(Graphic::StaticType())) {
                if (graphicCount < kMaxGraphics)
                    graphics[graphicCount++] = static_cast<Graphic*>(c);
            } else if (type.IsA(Canvas::StaticType())) {
                if (c != ctx.canvas) BeginCanvas(static_cast<Canvas*>(c), ctx.canvas, ctx);
            } else if (type.IsA(CanvasGroup::StaticType())) {
                const auto* g = static_cast<CanvasGroup*>(c);
                const float a = std::clamp(g->alpha(), 0.0f, 1.0f);
                if (g->ignoreParentGroups) {
                    ctx.alpha = a;
                    ctx.blocks = g->blocksRaycasts;
                } else {
                    ctx.alpha *= a;
                    ctx.blocks = ctx.blocks && g->blocksRaycasts;
                }
            } else if (type.IsA(RectMask2D::StaticType())) {
                mask = static_cast<RectMask2D*>(c);
            } else if (type.IsA(VerticalLayoutGroup::StaticType())) {
                static_cast<VerticalLayoutGroup*>(c)->Arrange();
            }
        }

        if (rt) {
            rt->canvas_ = ctx.canvas;
            rt->canvasHandle_ = ctx.canvas ? ctx.canvas->handle() : ObjectHandle{};
        }
        if (ctx.canvas && rt && (graphicCount > 0 || mask)) {
            const Matrix4 toCanvas = ctx.canvasInverse * t->localToWorldMatrix();
            const Rect r = rt->rect();
            const Vector4 local[4] = {{r.x, r.y, 0, 1},
                                      {r.xMax(), r.y, 0, 1},
                                      {r.xMax(), r.yMax(), 0, 1},
                                      {r.x, r.yMax(), 0, 1}};
            Vector2 corners[4];
            float x0 = 1e30f, y0 = 1e30f, x1 = -1e30f, y1 = -1e30f;
            for (int i = 0; i < 4; ++i) {
                const Vector4 p = toCanvas * local[i];
                corners[i] = {p.x, p.y};
                x0 = std::min(x0, p.x);
                y0 = std::min(y0, p.y);
                x1 = std::max(x1, p.x);
                y1 = std::max(y1, p.y);
            }
            const Rect bounds{x0, y0, x1 - x0, y1 - y0};
            for (int i = 0; i < graphicCount; ++i) {
                Graphic* g = graphics[i];
                const bool culled =
                    ctx.clipped && (bounds.x > ctx.clip.xMax() || bounds.xMax() < ctx.clip.x ||
                                    bounds.y > ctx.clip.yMax() || bounds.yMax() < ctx.clip.y ||
                                    ctx.clip.width <= 0 || ctx.clip.height <= 0);
                // Its own quads stand while nothing they are made from moved.
                if (g->canvas_ != ctx.canvas || g->inheritedAlpha_ != ctx.alpha ||
                    g->clipped_ != ctx.clipped || g->clip_ != ctx.clip || g->culled_ != culled ||
                    g->toCanvas_ != toCanvas || g->laidRect_ != r)
                    g->quadsDirty_ = true;
                g->canvas_ = ctx.canvas;
                g->canvasHandle_ = ctx.canvas->handle();
                g->depth_ = static_cast<int>(ctx.canvas->graphics_.size());
                g->inheritedAlpha_ = ctx.alpha;
                g->blocks_ = ctx.blocks;
                g->clipped_ = ctx.clipped;
                g->clip_ = ctx.clip;
                g->culled_ = culled;
                g->toCanvas_ = toCanvas;
                g->laidRect_ = r;
                for (int k = 0; k < 4; ++k) g->corners_[k] = corners[k];
                ctx.canvas->graphics_.push_back(g);
            }
            if (mask) {
                ctx.clip = ctx.clipped ? Intersect(ctx.clip, bounds) : bounds;
                ctx.clipped = true;
            }
        } else {
            for (int i = 0; i < graphicCount; ++i) {
                graphics[i]->canvas_ = nullptr;
                graphics[i]->depth_ = -1;
            }
        }
        CollectChildren(t, ctx);
    }

    // Screen canvases by camera depth (overlays last), then layer, order and hierarchy; world
    // canvases first (the renderer sorts those by distance itself).
    static int Group(const Canvas* c) {
        switch (c->effectiveRenderMode()) {
            case RenderMode::WorldSpace:
                return 0;
            case RenderMode::ScreenSpaceCamera:
                return 1;
            default:
                return 2;
        }
    }

    static bool DrawsBefore(const Canvas* a, const Canvas* b) {
        const int ga = Group(a), gb = Group(b);
        if (ga != gb) return ga < gb;
        if (ga == 1 && a->cameraDepth_ != b->cameraDepth_) return a->cameraDepth_ < b->cameraDepth_;
        if (a->layerKey_ != b->layerKey_) return a->layerKey_ < b->layerKey_;
        if (a->orderKey_ != b->orderKey_) return a->orderKey_ < b->orderKey_;
        return a->treeIndex_ < b->treeIndex_;
    }

    static void Update();
    static void LayOut(Canvas* root);
    static bool NeedsLayout(const Canvas* root);
    static void ListCanvas(Canvas* c, UiTextureResolver* resolver);
    static void Build(UiDrawList& out, UiTextureResolver* resolver);
    static void Unregister(Canvas* c);
};

void UiSystem::UpdateCanvases() {
    UiPass::Update();
}

bool UiPass::NeedsLayout(const Canvas* root) {
    if (root->layoutDirty_ || root->tree_.empty()) return true;
    for (const Canvas* c : root->tree_)
        if (c->layoutDirty_) return true;
    return false;
}

void UiPass::LayOut(Canvas* root) {
    State& s = S();
    s.laidOut.push_back(root);
    // Writes made by the layout itself are its result, not a new change.
    root->laying_ = true;
    for (Canvas* c : root->tree_) c->laying_ = true;
    FitSizes(root->transform());
    const size_t first = s.drawOrder.size();
    Context ctx;
    BeginCanvas(root, nullptr, ctx);
    Collect(root->transform(), ctx);
    for (Canvas* c : root->tree_) c->laying_ = false;
    root->tree_.assign(s.drawOrder.begin() + static_cast<std::ptrdiff_t>(first), s.drawOrder.end());
    for (Canvas* c : root->tree_) {
        c->laying_ = false;
        c->layoutDirty_ = false;
    }
}

void UiPass::Update() {
    State& s = S();
    NoticeSharedChanges();
    for (Canvas* c : s.canvases) c->inPass_ = false;
    s.drawOrder.clear();
    s.laidOut.clear();
    for (size_t i = 0; i < s.canvases.size(); ++i) {
        Canvas* c = s.canvases[i];
        if (!c->isActiveAndEnabled() || !c->isRootCanvas()) continue;
        c->UpdateRootGeometry();
        // Labels are rasterised for the pixels a canvas unit covers: a new scale redoes them.
        if (const float scale = c->textPixelScale(); scale != c->laidTextScale_) {
            c->laidTextScale_ = scale;
            c->MarkDirty();
            for (Canvas* n : c->tree_) n->MarkDirty();
        }
        if (NeedsLayout(c)) {
            LayOut(c);
            continue;
        }
        // Unchanged: last pass's graphics and tree stand.
        for (Canvas* n : c->tree_) {
            n->inPass_ = true;
            n->treeIndex_ = static_cast<int>(s.drawOrder.size());
            s.drawOrder.push_back(n);
        }
    }
    // Sort keys: nested canvases inherit their parent's unless they override.
    for (Canvas* c : s.drawOrder) {
        const Canvas* root = c->rootCanvas();
        Camera* cam = root->eventCamera();
        c->cameraDepth_ = cam ? cam->depth : 0.0f;
        if (!c->parentCanvas_ || c->overrideSorting) {
            c->layerKey_ = c->sortingLayer;
            c->orderKey_ = c->sortingOrder;
        } else {
            c->layerKey_ = c->parentCanvas_->layerKey_;
            c->orderKey_ = c->parentCanvas_->orderKey_;
        }
    }
    // Insertion sort keeps hierarchy order on ties and allocates nothing.
    auto& d = s.drawOrder;
    for (size_t i = 1; i < d.size(); ++i) {
        Canvas* c = d[i];
        size_t j = i;
        while (j > 0 && DrawsBefore(c, d[j - 1])) {
            d[j] = d[j - 1];
            --j;
        }
        d[j] = c;
    }
    for (size_t i = 0; i < d.size(); ++i) d[i]->sortRank_ = static_cast<int>(i);
}

void UiSystem::LayoutSubtree(Transform* root) {
    if (!root) return;
    FitSizes(root);
    if (auto* rt = root->As<RectTransform>()) rt->ForceUpdateTree();
}

const std::vector<Canvas*>& UiSystem::canvasesInDrawOrder() {
    return S().drawOrder;
}

void UiSystem::BuildDrawList(UiDrawList& out, UiTextureResolver* resolver) {
    UiPass::Build(out, resolver);
}

void UiPass::ListCanvas(Canvas* c, UiTextureResolver* resolver) {
    c->quads_.clear();
    for (Graphic* g : c->graphics()) {
        if (c->allGraphicsDirty_ || g->quadsDirty_) {
            g->quads_.clear();
            if (!g->culled()) {
                UiQuadWriter writer(g->quads_, resolver);
                const Color& tint = g->tint();
                writer.Begin(g->toCanvas_, {tint.r, tint.g, tint.b, tint.a * g->inheritedAlpha()},
                             g->clipped(), g->clipRect());
                g->PopulateQuads(writer);
            }
            g->quadsDirty_ = false;
        }
        AppendGrowing(c->quads_, g->quads_);
    }
    c->allGraphicsDirty_ = false;
    c->listDirty_ = false;
    c->listedNow_ = true;
    S().listed.push_back(c);
}

void UiPass::Build(UiDrawList& out, UiTextureResolver* resolver) {
    State& s = S();
    if (resolver != s.lastResolver) {
        // Texture handles come from the resolver: another one redoes every quad.
        s.lastResolver = resolver;
        for (Canvas* c : s.canvases) c->MarkDirty();
    }
    Update();
    s.listed.clear();
    for (Canvas* c : s.drawOrder) {
        c->listedNow_ = false;
        if (c->listDirty_) ListCanvas(c, resolver);
    }
    // The leading batches that are the same canvases with the same quads as last time stay.
    size_t keep = 0;
    if (&out == s.lastOut) {
        const size_t n = std::min(out.batches.size(), s.drawOrder.size());
        while (keep < n && out.batches[keep].canvas == s.drawOrder[keep] &&
               !s.drawOrder[keep]->listedNow_)
            ++keep;
    }
    size_t quadEnd = keep ? out.batches[keep - 1].firstQuad + out.batches[keep - 1].quadCount : 0;
    if (quadEnd > out.quads.size()) keep = quadEnd = 0;  // emptied by its owner meanwhile
    out.batches.erase(out.batches.begin() + static_cast<std::ptrdiff_t>(keep), out.batches.end());
    out.quads.erase(out.quads.begin() + static_cast<std::ptrdiff_t>(quadEnd), out.quads.end());
    for (size_t i = keep; i < s.drawOrder.size(); ++i) {
        const Canvas* c = s.drawOrder[i];
        UiCanvasBatch& b = out.batches.emplace_back();
        b.canvas = c;
        b.firstQuad = static_cast<uint32_t>(out.quads.size());
        b.quadCount = static_cast<uint32_t>(c->quads_.size());
        AppendGrowing(out.quads, c->quads_);
    }
    // Placement follows cameras and the screen every frame; it costs no quads.
    for (UiCanvasBatch& b : out.batches) {
        b.desc = b.canvas->Describe();
        b.desc.sortingOrder = b.canvas->sortRank();
    }
    s.lastOut = &out;
}

void UiSystem::MarkDirty(Transform* t) {
    if (!t || S().canvases.empty()) return;
    // Objects that are not drawn cannot change the picture; enabling them marks it.
    if (!t->gameObject()->activeInHierarchy()) return;
    if (auto* rt = t->As<RectTransform>();
        rt && rt->canvas_ && Object::IsAlive(rt->canvasHandle_)) {
        rt->canvas_->MarkDirty();
        return;
    }
    if (Canvas* c = CanvasAbove(t)) c->MarkDirty();
}

void UiSystem::MarkMoved(RectTransform* t) {
    // A move changes where graphics sit, not what they are: the layout pass sees which ones
    // moved, and only those write their quads again.
    if (!t || S().canvases.empty() || !t->gameObject()->activeInHierarchy()) return;
    if (t->canvas_ && Object::IsAlive(t->canvasHandle_)) {
        t->canvas_->MarkMoved();
        return;
    }
    if (Canvas* c = CanvasAbove(t)) c->MarkDirty();
}

void UiSystem::MarkLook(Graphic* g, bool layoutToo) {
    // Only this graphic's quads change (and, with `layoutToo`, what its size asks of layout).
    if (!g || S().canvases.empty() || !g->gameObject()->activeInHierarchy()) return;
    if (!g->canvas_ || !Object::IsAlive(g->canvasHandle_)) {
        MarkDirty(g->transform());
        return;
    }
    g->quadsDirty_ = true;
    g->canvas_->listDirty_ = true;
    if (layoutToo) g->canvas_->MarkMoved();
}

void UiSystem::MarkSubtreeDirty(Transform* t) {
    if (!t || S().canvases.empty()) return;
    MarkDirty(t);
    for (Canvas* c : S().canvases)
        if (c->transform()->IsChildOf(t)) c->MarkDirty();
}

void UiSystem::MarkSubtreeMoved(Transform* t) {
    if (!t || S().canvases.empty()) return;
    if (auto* rt = t->As<RectTransform>())
        MarkMoved(rt);
    else
        MarkDirty(t);
    for (Canvas* c : S().canvases)
        if (c->transform()->IsChildOf(t)) c->MarkMoved();
}

void UiSystem::MarkChanged(const Component* component) {
    if (component) MarkSubtreeDirty(component->transform());
}

void UiSystem::MarkAllDirty() {
    for (Canvas* c : S().canvases) c->MarkDirty();
}

const std::vector<const Canvas*>& UiSystem::canvasesListedLastBuild() {
    return S().listed;
}

const std::vector<const Canvas*>& UiSystem::rootsLaidOutLastUpdate() {
    return S().laidOut;
}

void UiSystem::RegisterCanvas(Canvas* c) {
    auto& v = S().canvases;
    if (std::find(v.begin(), v.end(), c) == v.end()) v.push_back(c);
}

void UiSystem::UnregisterCanvas(Canvas* c) {
    UiPass::Unregister(c);
}

void UiPass::Unregister(Canvas* c) {
    State& s = S();
    auto it = std::find(s.canvases.begin(), s.canvases.end(), c);
    if (it != s.canvases.end()) s.canvases.erase(it);
    auto d = std::find(s.drawOrder.begin(), s.drawOrder.end(), c);
    if (d != s.drawOrder.end()) s.drawOrder.erase(d);
    // The tree it was part of is laid out again; the canvases it held become roots or join
    // another tree.
    for (Canvas* root : s.canvases) {
        auto t = std::find(root->tree_.begin(), root->tree_.end(), c);
        if (t == root->tree_.end()) continue;
        root->tree_.erase(t);
        root->MarkDirty();
    }
    for (Canvas* n : c->tree_)
        if (n != c) n->MarkDirty();
    if (s.lastOut) {
        // The last list may still name it; nothing reuses a batch of a canvas that is gone.
        s.lastOut = nullptr;
    }
}

void UiSystem::RegisterTickable(IUiTickable* t) {
    auto& v = S().tickables;
    if (std::find(v.begin(), v.end(), t) == v.end()) v.push_back(t);
}

void UiSystem::UnregisterTickable(IUiTickable* t) {
    State& s = S();
    auto it = std::find(s.tickables.begin(), s.tickables.end(), t);
    if (it == s.tickables.end()) return;
    if (s.tickDepth > 0) {
        // Tick is walking the list: leave a hole, compacted when the walk ends.
        *it = nullptr;
        s.tickHoles = true;
    } else {
        s.tickables.erase(it);
    }
}

void UiSystem::Tick(float dt) {
    State& s = S();
    ++s.tickDepth;
    // By index: tickables registered during the walk are ticked in the same frame;
    // unregistered ones leave holes.
    for (size_t i = 0; i < s.tickables.size(); ++i)
        if (IUiTickable* t = s.tickables[i]) t->UiTick(dt);
    if (--s.tickDepth == 0 && s.tickHoles) {
        s.tickables.erase(std::remove(s.tickables.begin(), s.tickables.end(), nullptr),
                          s.tickables.end());
        s.tickHoles = false;
    }
}

}  // namespace eng
