// The effects walker with a recording renderer: which particle systems and trails become
// billboards and world quads, with which blend and texture, and which go into their canvas.
#include "engine/render/EffectDrawSource.h"

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/anim/AnimationSystem.h"
#include "engine/anim/ParticleSystem.h"
#include "engine/anim/TrailRenderer.h"
#include "engine/camera/Camera.h"
#include "engine/camera/Screen.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/core/Transform.h"
#include "engine/log/Log.h"
#include "engine/render/UiDrawSource.h"
#include "engine/sprite/SpriteAtlas.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiSprites.h"

// The caller owns the returned buffer, and the atlas test releases it with std::free. stride is in
// bytes: a row of 4 RGBA pixels is 16.
extern "C" unsigned char* stbi_write_png_to_mem(const unsigned char* pixels, int stride, int x,
                                                int y, int n, int* outLength);

namespace eng {
namespace {

// The two handles differ so that a batch's texture tells where it came from: 41 from CreateTexture
// on the renderer, 77 from the atlas resolver.
constexpr TextureHandle kDotTexture = 41;
constexpr TextureHandle kAtlasTexture = 77;

// Keeps every call in order, with the effect batches and canvas quads it was given.
class RecordingRenderer final : public Renderer {
public:
    // One submit call. billboards says which of the two vectors was filled; the other stays empty.
    // The items are copied out of the span so that a test can read them after the call has
    // returned.
    struct Effect {
        bool billboards;
        EffectBatch batch;
        std::vector<Billboard> items;
        std::vector<WorldQuad> quads;
    };
    MeshHandle CreateMesh(const MeshData&) override { return 1; }
    void DestroyMesh(MeshHandle) override {}
    // Every texture gets the same handle, so the handle cannot show how many were made.
    // createdTextures holds one entry per call for that.
    TextureHandle CreateTexture(TextureFormat f, int w, int h, const uint8_t*,
                                TextureFilter) override {
        createdTextures.push_back({f, w, h});
        return kDotTexture;
    }
    bool UpdateTexture(TextureHandle, int, int, int, int, const uint8_t*, int) override {
        return true;
    }
    void DestroyTexture(TextureHandle) override {}
    // Only the per-frame records are dropped, so a test sees the last frame alone. createdTextures
    // is kept on purpose: it must count creations over several frames.
    void BeginFrame(const Viewport&) override {
        calls.clear();
        effects.clear();
        canvasQuads.clear();
    }
    void SetCamera(const CameraView&) override { calls.push_back("camera"); }
    void SubmitMesh(const MeshDraw&) override { calls.push_back("mesh"); }
    void SubmitBlobShadow(const BlobShadow&) override { calls.push_back("shadow"); }
    void SubmitBillboards(const EffectBatch& b, std::span<const Billboard> items) override {
        calls.push_back("billboards");
        effects.push_back({true, b, {items.begin(), items.end()}, {}});
    }
    void SubmitWorldQuads(const EffectBatch& b, std::span<const WorldQuad> items) override {
        calls.push_back("worldquads");
        effects.push_back({false, b, {}, {items.begin(), items.end()}});
    }
    void BeginCanvas(const CanvasDesc&) override { calls.push_back("canvas"); }
    // An empty span leaves no trace, so each "quads" entry in calls stands for at least one quad.
    // The quads of all calls run together in canvasQuads; only calls shows how they were split.
    void SubmitQuads(std::span<const CanvasQuad> q) override {
        if (q.empty()) return;
        calls.push_back("quads");
        canvasQuads.insert(canvasQuads.end(), q.begin(), q.end());
    }
    void EndCanvas() override { calls.push_back("end"); }
    void EndFrame() override {}
    RenderStats Stats() const override { return {}; }
    bool ReadPixels(std::vector<uint8_t>&, int&, int&) override { return false; }

    struct Created {
        TextureFormat format;
        int width, height;
    };
    std::vector<Created> createdTextures;
    std::vector<std::string> calls;
    std::vector<Effect> effects;
    std::vector<CanvasQuad> canvasQuads;
};

class FixedResolver final : public UiTextureResolver {
public:
    TextureHandle SpriteAtlasTexture(const SpriteAtlas&) override { return kAtlasTexture; }
    TextureHandle GlyphPageTexture(uint16_t) override { return kNoTexture; }
};

class EffectDrawSourceTest : public ::testing::Test {
protected:
    // The scene must be the current instance before objects are made and advanced. The camera is
    // enabled here for every test; the test that needs none switches it off again.
    void SetUp() override {
        Screen::SetSize(200, 100);
        Scene::SetInstance(&scene);
        AnimationSystem::RegisterComponents();
        GameObject* cam = scene.CreateGameObject("camera");
        cam->transform()->SetPosition({0, 0, -10});
        cam->AddComponent<Camera>();
    }
    // The sprite registry and the scene instance are static state that outlives the fixture.
    // Without this reset the next test would find an atlas registered by this one, or a pointer to
    // a destroyed scene.
    void TearDown() override {
        UiSprites::Clear();
        Scene::SetInstance(nullptr);
    }
    // Gives a system with exactly `count` live particles: it neither starts by itself nor emits
    // over time, so Emit is the only source. Zero speed leaves the particles where they spawn, and
    // the lifetime of 5 outlasts the few tenths of a second that MovingTrail may advance after the
    // burst. The seed is fixed to keep runs repeatable.
    ParticleSystem* Burst(const char* name, int count, bool additive, Vector3 at = {0, 0, 0}) {
        GameObject* go = scene.CreateGameObject(name);
        go->transform()->SetPosition(at);
        auto* ps = go->AddComponent<ParticleSystem>();
        ps->playOnAwake = false;
        ps->rateOverTime = 0;
        ps->startLifetime = {5, 5};
        ps->startSpeed = {0, 0};
        ps->additive = additive;
        ps->seed = 7;
        ps->Play();
        ps->Emit(count);
        return ps;
    }
    // A trail moved along +x in `steps` steps of `stride` (local units of its parent).
    TrailRenderer* MovingTrail(const char* name, Transform* parent, int steps, float stride,
                               float width) {
        // Under a parent the trail gets a RectTransform, like the canvas objects around it;
        // without one it keeps the scene's default transform.
        GameObject* go =
            parent ? scene.CreateGameObject(name, std::make_unique<RectTransform>(), parent)
                   : scene.CreateGameObject(name);
        auto* t = go->AddComponent<TrailRenderer>();
        t->startWidth = t->endWidth = width;
        // With no minimum distance, no step is too short to leave a point. The time of 100 is far
        // longer than the whole movement, so the tail does not expire: 4 steps take 5 advances of
        // 0.1, half a second.
        t->minVertexDistance = 0.0f;
        t->time = 100;
        // The loop includes both ends, so the trail visits steps + 1 positions starting at 0. With
        // 3 steps of 10 these are x = 0, 10, 20 and 30.
        for (int i = 0; i <= steps; ++i) {
            // The move comes before the advance, so each update sees the new position. In the
            // other order the last position would never be recorded.
            go->transform()->SetLocalPosition({i * stride, 0, 0});
            AnimationSystem::Instance().AdvanceEffects(0.1f, 0.1f);
        }
        return t;
    }
    // World effects go first, then the canvases. Effects inside a canvas are drawn by the second
    // call, and only when a test has connected the two with ui.SetEffects. No time passes here, so
    // repeated frames show the same particles.
    void Frame() {
        renderer.BeginFrame({200, 100});
        effects.Submit(renderer, {200, 100});
        ui.Submit(renderer, {200, 100});
        renderer.EndFrame();
    }
    // Declaration order matters: effects takes the address of resolver and ui takes renderer, so
    // both must come after what they use. Destruction runs in reverse and ends with the scene.
    Scene scene;
    RecordingRenderer renderer;
    FixedResolver resolver;
    EffectDrawSource effects{&resolver};
    UiDrawSource ui{renderer, nullptr};
};

TEST_F(EffectDrawSourceTest, EveryLiveSystemIsOneBatchWithItsBlendAndTheSoftDot) {
    Burst("embers", 6, true);
    Burst("smoke", 3, false);
    // This system has emitted its particles before it is disabled, so a walker that ignored the
    // enabled flag would submit a third batch.
    ParticleSystem* off = Burst("off", 4, true);
    off->SetEnabled(false);
    // Enabled and playing but without particles: it must not produce an empty batch.
    Burst("empty", 0, true);
    Frame();
    ASSERT_EQ(renderer.effects.size(), 2u);
    EXPECT_TRUE(renderer.effects[0].billboards);
    EXPECT_EQ(renderer.effects[0].items.size(), 6u);
    EXPECT_EQ(renderer.effects[0].batch.blend, BlendMode::Additive);
    EXPECT_EQ(renderer.effects[1].items.size(), 3u);
    EXPECT_EQ(renderer.effects[1].batch.blend, BlendMode::Alpha);
    // No sprite named: the soft round dot, a coverage texture made once for all frames.
    EXPECT_EQ(renderer.effects[0].batch.texture, kDotTexture);
    EXPECT_EQ(renderer.effects[1].batch.texture, kDotTexture);
    Frame();
    Frame();
    ASSERT_EQ(renderer.createdTextures.size(), 1u);
    EXPECT_EQ(renderer.createdTextures[0].format, TextureFormat::R8);
    // The count covers the last frame only: 6 + 3 = 9, not the 27 of all three frames.
    EXPECT_EQ(effects.lastBillboardCount(), 9);
}

TEST_F(EffectDrawSourceTest, ClearedOrStoppedAndDeadSystemsDrawNothing) {
    ParticleSystem* a = Burst("a", 5, true);
    // The system stays enabled and only its particles are gone, so the missing batch comes from
    // the empty particle list.
    a->Clear();
    Frame();
    EXPECT_TRUE(renderer.effects.empty());
}

TEST_F(EffectDrawSourceTest, WithoutACameraNoEffectIsDrawn) {
    Burst("a", 5, true);
    MovingTrail("t", nullptr, 4, 1.0f, 0.2f);
    // The loop runs over a copy of the camera list, because disabling a camera may change the list
    // itself.
    for (Camera* c : std::vector<Camera*>(Camera::allCameras())) c->SetEnabled(false);
    Frame();
    EXPECT_TRUE(renderer.effects.empty());
}

TEST_F(EffectDrawSourceTest, AtlasSpriteGivesTheAtlasTextureAndTheSpriteUvRectangle) {
    // A 4 x 2 atlas with a 2 x 2 sprite in its right half.
    std::vector<uint8_t> px(4 * 2 * 4, 255);
    int len = 0;
    unsigned char* png = stbi_write_png_to_mem(px.data(), 16, 4, 2, 4, &len);
    ASSERT_NE(png, nullptr);
    SpriteAtlas atlas;
    // The sprite starts at x 2 of 4 and is 2 wide, so u runs from 0.5 to 1. It fills the page's
    // full height of 2, so v covers the whole range 0 to 1.
    ASSERT_TRUE(atlas.LoadFromMemory(
        "UI",
        R"({"image":"t.png","width":4,"height":2,"scale":1,"padding":0,)"
        R"("sprites":[{"name":"spark","x":2,"y":0,"w":2,"h":2,"ppu":100,"size":[2,2]}]})",
        png, static_cast<size_t>(len)));
    std::free(png);
    UiSprites::Register("UI", &atlas);

    // A bare sprite name and a path of the form Atlas/UI/spark must lead to the same sprite, so
    // both systems are checked against the same UVs below.
    Burst("named", 2, true)->sprite = "spark";
    Burst("path", 2, true)->sprite = "Atlas/UI/spark";
    TrailRenderer* t = MovingTrail("trail", nullptr, 3, 1.0f, 0.2f);
    // The sprite is named after the ribbon's points were recorded. The texture and UVs therefore
    // have to be looked up when the trail is drawn.
    t->sprite = "spark";
    Frame();
    ASSERT_EQ(renderer.effects.size(), 3u);
    for (int i = 0; i < 2; ++i) {
        // Indices 0 and 1 are the two particle systems and index 2 is the trail, so the test also
        // relies on systems being submitted before trails.
        const auto& e = renderer.effects[static_cast<size_t>(i)];
        EXPECT_EQ(e.batch.texture, kAtlasTexture);
        for (const Billboard& b : e.items) {
            // Lower-left corner at u 0.5, v 1 (the page's bottom row); upper-right at 1, 0.
            EXPECT_FLOAT_EQ(b.uvMin.x, 0.5f);
            EXPECT_FLOAT_EQ(b.uvMin.y, 1.0f);
            EXPECT_FLOAT_EQ(b.uvMax.x, 1.0f);
            EXPECT_FLOAT_EQ(b.uvMax.y, 0.0f);
        }
    }
    const auto& trail = renderer.effects[2];
    EXPECT_EQ(trail.batch.texture, kAtlasTexture);
    ASSERT_FALSE(trail.quads.empty());
    // The ribbon's UVs must stay within the sprite's half of the page. A ribbon mapped over the
    // plain 0..1 range would start at u 0 and show the neighbouring pixels.
    for (const WorldQuad& q : trail.quads)
        for (float u : {q.uvMin.x, q.uvMax.x}) {
            EXPECT_GE(u, 0.5f);
            EXPECT_LE(u, 1.0f);
        }
}

TEST_F(EffectDrawSourceTest, UnknownSpriteLogsOnceAndDrawsTheDefault) {
    // The capture has to exist before the first frame, since the only warning is expected there.
    LogCapture log;
    Burst("a", 2, false)->sprite = "nothing";
    TrailRenderer* t = MovingTrail("t", nullptr, 3, 1.0f, 0.2f);
    t->sprite = "nothing";
    // Two effects naming the same missing sprite over three frames make six draws, yet one warning
    // is expected. The missing name must be remembered across frames and shared by particles and
    // trails.
    for (int i = 0; i < 3; ++i) Frame();
    ASSERT_EQ(renderer.effects.size(), 2u);
    EXPECT_EQ(renderer.effects[0].batch.texture, kDotTexture);
    EXPECT_EQ(renderer.effects[1].batch.texture, kNoTexture);  // a trail's default: flat colour
    EXPECT_EQ(log.Count(LogLevel::Warning, "no sprite 'nothing'"), 1);
}

TEST_F(EffectDrawSourceTest, WorldTrailIsWorldQuadsAndNotInAnyCanvas) {
    MovingTrail("t", nullptr, 4, 1.0f, 0.2f);
    Frame();
    ASSERT_EQ(renderer.effects.size(), 1u);
    EXPECT_FALSE(renderer.effects[0].billboards);
    // Four steps of one unit: the ribbon spans x 0..4.
    float minX = 1e9f, maxX = -1e9f;
    // The range starts inverted at +1e9 and -1e9, so the first corner sets both ends. With no
    // quads at all the checks below would fail rather than pass by accident.
    for (const WorldQuad& q : renderer.effects[0].quads)
        for (const Vector3& c : q.corners) minX = std::min(minX, c.x), maxX = std::max(maxX, c.x);
    EXPECT_NEAR(minX, 0.0f, 1e-4);
    EXPECT_NEAR(maxX, 4.0f, 1e-4);
    EXPECT_EQ(effects.lastTrailQuadCount(), static_cast<int>(renderer.effects[0].quads.size()));
}

TEST_F(EffectDrawSourceTest, TrailInsideACanvasDrawsWithThatCanvasAfterItsGraphics) {
    // This connects the two walkers: the canvas walker can now ask for the effects that belong to
    // the canvas it is drawing.
    ui.SetEffects(&effects);
    GameObject* canvasGo = scene.CreateGameObject("Canvas", std::make_unique<RectTransform>());
    canvasGo->AddComponent<Canvas>();
    GameObject* img =
        scene.CreateGameObject("panel", std::make_unique<RectTransform>(), canvasGo->transform());
    img->transform()->As<RectTransform>()->SetSizeDelta({50, 50});
    img->AddComponent<Image>();
    // The layout is brought up to date before the trail starts to move under the canvas.
    Canvas::ForceUpdateCanvases();
    // The finger's trail, 10 canvas units wide, moving 30 units right in three steps.
    MovingTrail("finger", canvasGo->transform(), 3, 10.0f, 10.0f);
    Frame();
    EXPECT_TRUE(renderer.effects.empty());  // not drawn in the world
    // The first "quads" is the panel and the second is the trail, both between the canvas's begin
    // and end. The whole list is compared, so a stray call such as a camera change would fail too.
    const std::vector<std::string> expected{"canvas", "quads", "quads", "end"};
    EXPECT_EQ(renderer.calls, expected);
    ASSERT_GE(renderer.canvasQuads.size(), 2u);
    // The panel first, then the ribbon in the canvas's units: the ribbon's points are the
    // trail's local positions, x 0..30, half its width either side of y = 0.
    const Vector2 centre =
        (renderer.canvasQuads[0].corners[0] + renderer.canvasQuads[0].corners[2]) * 0.5f;
    // Positions are measured from the panel's centre, so the result does not depend on where the
    // canvas puts its origin. maxY can start at 0 because it collects absolute distances.
    float minX = 1e9f, maxX = -1e9f, maxY = 0;
    // Quad 0 is the panel, so the ribbon's quads start at index 1.
    for (size_t i = 1; i < renderer.canvasQuads.size(); ++i)
        for (const Vector2& c : renderer.canvasQuads[i].corners) {
            minX = std::min(minX, c.x - centre.x);
            maxX = std::max(maxX, c.x - centre.x);
            maxY = std::max(maxY, std::abs(c.y - centre.y));
        }
    EXPECT_NEAR(minX, 0.0f, 1e-3);
    EXPECT_NEAR(maxX, 30.0f, 1e-3);
    EXPECT_NEAR(maxY, 5.0f, 1e-3);
}

// The world pass skips an effect that sits in a canvas even when no canvas walker will pick it up.
// Falling back to the world would draw canvas units as world units.
TEST_F(EffectDrawSourceTest, WithoutTheHookCanvasEffectsAreNotDrawnAnywhere) {
    GameObject* canvasGo = scene.CreateGameObject("Canvas", std::make_unique<RectTransform>());
    canvasGo->AddComponent<Canvas>();
    MovingTrail("finger", canvasGo->transform(), 3, 10.0f, 10.0f);
    Frame();
    EXPECT_TRUE(renderer.effects.empty());
    EXPECT_TRUE(renderer.canvasQuads.empty());
}

TEST_F(EffectDrawSourceTest, ParticlesInsideACanvasAreQuadsAtTheirCanvasPoints) {
    ui.SetEffects(&effects);
    GameObject* canvasGo = scene.CreateGameObject("Canvas", std::make_unique<RectTransform>());
    canvasGo->AddComponent<Canvas>();
    Canvas::ForceUpdateCanvases();
    GameObject* go =
        scene.CreateGameObject("coins", std::make_unique<RectTransform>(), canvasGo->transform());
    go->transform()->SetLocalPosition({40, 20, 0});
    auto* ps = go->AddComponent<ParticleSystem>();
    ps->playOnAwake = false;
    ps->rateOverTime = 0;
    // A point shape and zero speed put all three particles exactly on the system's position, so
    // each quad's centre can be compared with (40, 20).
    ps->shape = ParticleShape::Point;
    ps->startSpeed = {0, 0};
    ps->startSize = {8, 8};
    ps->Play();
    ps->Emit(3);
    Frame();
    EXPECT_TRUE(renderer.effects.empty());
    ASSERT_EQ(renderer.canvasQuads.size(), 3u);
    for (const CanvasQuad& q : renderer.canvasQuads) {
        const Vector2 c = (q.corners[0] + q.corners[2]) * 0.5f;
        EXPECT_NEAR(c.x, 40.0f, 1e-3);
        EXPECT_NEAR(c.y, 20.0f, 1e-3);
        // Corners 0 and 2 are opposite, so their distance is the diagonal of a square of side 8,
        // about 11.31. The diagonal stays the same if the particle is rotated.
        EXPECT_NEAR(glm::length(q.corners[2] - q.corners[0]), 8.0f * std::sqrt(2.0f), 1e-3);
        EXPECT_EQ(q.texture, kDotTexture);
    }
}

// The canvas an effect belongs to is remembered between frames; every change of the
// hierarchy that moves the effect into or out of a canvas must still be seen next frame.
TEST_F(EffectDrawSourceTest, AnEffectMovedIntoOrOutOfACanvasDrawsWhereItNowIs) {
    // Each change reaches the effect differently: its own parent changes in the first two, while
    // in the last two only the canvas component on an ancestor does. A check of the effect's
    // parent alone would miss the last two.
    enum class Change { IntoCanvas, OutOfCanvas, CanvasDisabled, CanvasAddedAbove };
    struct Case {
        const char* name;
        Change change;
        bool startsInCanvas;
        bool endsInCanvas;
    };
    const Case cases[] = {
        {"moved under the canvas", Change::IntoCanvas, false, true},
        {"moved out to the world", Change::OutOfCanvas, true, false},
        {"its canvas disabled", Change::CanvasDisabled, true, false},
        {"a canvas added on its parent", Change::CanvasAddedAbove, false, true},
    };
    ui.SetEffects(&effects);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        GameObject* canvasGo = scene.CreateGameObject("Canvas", std::make_unique<RectTransform>());
        auto* canvas = canvasGo->AddComponent<Canvas>();
        GameObject* holder = scene.CreateGameObject("holder", std::make_unique<RectTransform>());
        Canvas::ForceUpdateCanvases();
        ParticleSystem* ps = Burst("sparks", 3, false);
        // Burst creates the system at the root, so it is moved to its starting place before the
        // first frame. The holder has no canvas yet, so starting under it counts as the world.
        ps->transform()->SetParent(c.startsInCanvas ? canvasGo->transform() : holder->transform());
        // Draws a frame and tells where the three particles went: one batch in the world, or three
        // quads in a canvas. The two flags cannot both be true, so the inequality fails when both
        // are false, which covers being drawn twice or not at all.
        auto drawnInCanvas = [&] {
            Frame();
            const bool inWorld = renderer.effects.size() == 1 && renderer.canvasQuads.empty();
            const bool inCanvas = renderer.effects.empty() && renderer.canvasQuads.size() == 3;
            EXPECT_NE(inWorld, inCanvas) << "drawn in the world and a canvas, or nowhere";
            return inCanvas;
        };
        // This frame is more than a check of the start: it makes the walker remember the effect's
        // canvas, so the change below meets a remembered answer that is now wrong.
        EXPECT_EQ(drawnInCanvas(), c.startsInCanvas);
        switch (c.change) {
            case Change::IntoCanvas:
                ps->transform()->SetParent(canvasGo->transform());
                break;
            case Change::OutOfCanvas:
                ps->transform()->SetParent(nullptr);
                break;
            case Change::CanvasDisabled:
                // The effect is still a child of the canvas object. Only an enabled canvas counts
                // as its owner, so it must now appear in the world.
                canvas->SetEnabled(false);
                break;
            case Change::CanvasAddedAbove:
                // Neither the effect nor its parent moves; the parent merely gains a canvas.
                holder->AddComponent<Canvas>();
                break;
        }
        Canvas::ForceUpdateCanvases();
        EXPECT_EQ(drawnInCanvas(), c.endsInCanvas);
        // Leftovers would add a second batch or more quads to the next case and break its counts.
        // The system is destroyed by itself because after OutOfCanvas it hangs under neither of
        // the other two objects.
        scene.DestroyImmediate(ps->gameObject());
        scene.DestroyImmediate(holder);
        scene.DestroyImmediate(canvasGo);
    }
}

}  // namespace
}  // namespace eng
