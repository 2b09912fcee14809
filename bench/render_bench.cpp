// Frame cost of the GLES renderer offscreen: 1,000 lit meshes plus a full interface screen
// (top bar, boost buttons, a clipped list of station rows, bottom bar, labels from a glyph
// atlas), with draw calls, triangles and C++ heap allocations per frame as counters. Without
// a GPU: the same interface through the quad batcher alone, and the scene walker over 1,000
// mesh renderers (about half of them outside the camera's view) into the null renderer.
#include <benchmark/benchmark.h>

#include <vector>

#include <glm/gtc/matrix_transform.hpp>

#include "engine/camera/Camera.h"
#include "engine/camera/Screen.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/core/Transform.h"
#include "engine/platform/sdl/SdlWindow.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/NullRenderer.h"
#include "engine/render/QuadBatcher.h"
#include "engine/render/SceneDrawSource.h"
#include "engine/render/gles/GlesRenderer.h"
#include "engine/render/mesh/MeshBuilder.h"
#include "tests/support/AllocationCounter.h"

namespace {

using namespace eng;

constexpr int kW = 540, kH = 960;

struct Fixture {
    std::unique_ptr<SdlWindow> window;
    std::unique_ptr<GlesRenderer> renderer;
    MeshHandle meshes[7] = {};
    TextureHandle sprites = kNoTexture, glyphs = kNoTexture;
    std::vector<CanvasQuad> ui;

    bool Open() {
        if (window) return renderer != nullptr;
        setenv("SDL_VIDEODRIVER", "offscreen", 1);
        WindowOptions o;
        o.width = kW;
        o.height = kH;
        o.allowOffscreen = true;
        o.hidden = true;
        window = SdlWindow::Open(o);
        if (!window) return false;
        renderer = GlesRenderer::Create();
        if (!renderer) return false;
        const PrimitiveKind kinds[7] = {PrimitiveKind::Box,      PrimitiveKind::RoundedBox,
                                        PrimitiveKind::Cylinder, PrimitiveKind::Cone,
                                        PrimitiveKind::Sphere,   PrimitiveKind::Capsule,
                                        PrimitiveKind::Plane};
        for (int i = 0; i < 7; ++i)
            meshes[i] =
                renderer->CreateMesh(MeshBuilder::Primitive(kinds[i], Color(0.8f, 0.7f, 0.6f)));
        std::vector<uint8_t> rgba(1024 * 1024 * 4, 200), cov(1024 * 1024, 180);
        sprites = renderer->CreateTexture(TextureFormat::RGBA8, 1024, 1024, rgba.data());
        glyphs = renderer->CreateTexture(TextureFormat::R8, 1024, 1024, cov.data());
        BuildInterface();
        return true;
    }

    void Sprite(float x, float y, float w, float h, Color c, const Rect* clip = nullptr) {
        CanvasQuad q = CanvasQuad::FromRect({x, y, w, h}, c, sprites, {0.1f, 0.1f}, {0.2f, 0.2f});
        if (clip) q.clipped = true, q.clip = *clip;
        ui.push_back(q);
    }
    // A label of `n` glyph quads, 0.55 em advance.
    void Label(float x, float y, float size, int n, Color c, const Rect* clip = nullptr) {
        for (int i = 0; i < n; ++i) {
            CanvasQuad q = CanvasQuad::FromRect({x + i * size * 0.55f, y, size * 0.5f, size}, c,
                                                glyphs, {0.3f, 0.3f}, {0.32f, 0.33f});
            if (clip) q.clipped = true, q.clip = *clip;
            ui.push_back(q);
        }
    }
    // A nine-sliced panel arrives as nine quads from the interface side.
    void Panel(float x, float y, float w, float h, Color c, const Rect* clip = nullptr) {
        const float b = 16;
        const float xs[4] = {x, x + b, x + w - b, x + w}, ys[4] = {y, y + b, y + h - b, y + h};
        for (int j = 0; j < 3; ++j)
            for (int i = 0; i < 3; ++i)
                Sprite(xs[i], ys[j], xs[i + 1] - xs[i], ys[j + 1] - ys[j], c, clip);
    }

    void BuildInterface() {
        const Color panel = Color::FromRgb(0xFFF6E5), buy = Color::FromRgb(0x4CC26A),
                    ink = Color::FromRgb(0x2E2A3A), gold = Color::FromRgb(0xFFD447);
        // Top bar: coins, income, settings.
        Panel(10, kH - 70, 300, 60, panel);
        Sprite(20, kH - 62, 44, 44, gold);
        Label(72, kH - 55, 30, 9, ink);
        Label(72, kH - 80, 18, 12, ink);
        Sprite(kW - 64, kH - 64, 52, 52, panel);
        // Boost buttons down the right side, each with an icon, a timer label and a red dot.
        for (int i = 0; i < 3; ++i) {
            const float y = kH - 180 - i * 90;
            Panel(kW - 96, y, 86, 80, buy);
            Sprite(kW - 80, y + 22, 54, 54, gold);
            Label(kW - 90, y + 4, 16, 7, Color::White());
            Sprite(kW - 24, y + 64, 18, 18, Color::FromRgb(0xFF4D4D));
        }
        // A production panel with a clipped list of eight station rows.
        Panel(20, 140, kW - 40, 420, panel);
        Label(40, 520, 28, 16, ink);
        const Rect mask{30, 150, kW - 60, 350};
        for (int r = 0; r < 8; ++r) {
            const float y = 480 - r * 70.0f;
            Panel(36, y, kW - 72, 64, Color::FromRgb(0xF4E6CC), &mask);
            Sprite(44, y + 8, 48, 48, gold, &mask);
            Label(100, y + 34, 20, 14, ink, &mask);
            Label(100, y + 10, 16, 18, Color::FromRgb(0x007C69), &mask);
            for (int s = 0; s < 3; ++s)
                Sprite(330 + s * 20.0f, y + 36, 18, 18, Color::FromRgb(0xD7FAFF), &mask);
            Panel(kW - 160, y + 8, 110, 48, buy, &mask);
            Label(kW - 150, y + 20, 20, 7, Color::White(), &mask);
        }
        // Bottom bar: five buttons with labels.
        for (int i = 0; i < 5; ++i) {
            const float x = 10 + i * 106.0f;
            Panel(x, 10, 100, 110, i == 2 ? buy : panel);
            Sprite(x + 22, 46, 56, 56, gold);
            Label(x + 8, 16, 18, 8, ink);
        }
    }

    void Frame(int meshCount) {
        renderer->BeginFrame({kW, kH});
        CameraView cam;
        cam.view = glm::lookAt(Vector3(0, 30, 24), Vector3(0), Vector3(0, 1, 0));
        cam.projection = glm::perspective(glm::radians(45.0f), float(kW) / kH, 0.5f, 200.0f);
        renderer->SetCamera(cam);
        for (int i = 0; i < meshCount; ++i) {
            MeshDraw d;
            d.mesh = meshes[i % 7];
            d.world = glm::translate(Matrix4(1.0f), Vector3((i % 40) - 20.0f, 0, (i / 40) - 12.0f));
            d.color = Color(0.5f + (i % 3) * 0.2f, 0.7f, 0.6f);
            renderer->SubmitMesh(d);
            if (i % 10 == 0)
                renderer->SubmitBlobShadow({{(i % 40) - 20.0f, 0, (i / 40) - 12.0f}, 0.5f, 0.4f});
        }
        if (!ui.empty()) {
            renderer->BeginCanvas(CanvasDesc::ScreenPixels({kW, kH}));
            renderer->SubmitQuads(ui);
            renderer->EndCanvas();
        }
        renderer->EndFrame();
        renderer
            ->Finish();  // llvmpipe draws on worker threads: wait so the time is the whole frame
    }
};

Fixture& Shared() {
    static Fixture f;
    return f;
}

void Run(benchmark::State& state, int meshes, bool withUi) {
    Fixture& f = Shared();
    if (!f.Open()) {
        state.SkipWithError("no GLES context offscreen");
        return;
    }
    std::vector<CanvasQuad> saved;
    if (!withUi) saved.swap(f.ui);
    for (int i = 0; i < 5; ++i) f.Frame(meshes);  // warm-up: buffers reach their size
    gg::test::AllocationScope allocations;
    for (auto _ : state) f.Frame(meshes);
    const long allocs = allocations.count();
    const RenderStats s = f.renderer->Stats();
    state.counters["draw_calls"] = s.drawCalls;
    state.counters["triangles"] = s.triangles;
    state.counters["ui_quads"] = static_cast<double>(withUi ? f.ui.size() : 0);
    state.counters["allocs_per_frame"] = static_cast<double>(allocs) / state.iterations();
    if (!withUi) saved.swap(f.ui);
}

void BM_MeshesAndInterface(benchmark::State& state) {
    Run(state, 1000, true);
}
void BM_MeshesOnly(benchmark::State& state) {
    Run(state, 1000, false);
}
void BM_InterfaceOnly(benchmark::State& state) {
    Run(state, 0, true);
}

struct AllLive final : TextureCheck {
    bool IsLive(TextureHandle) const override { return true; }
};

// The interface screen's batching and vertex building, without a GPU.
void BM_QuadBatching(benchmark::State& state) {
    Fixture f;  // no window: only the interface quads, with made-up atlas handles
    f.sprites = 3;
    f.glyphs = 4;
    f.BuildInterface();
    QuadBatcher batcher;
    AllLive live;
    auto frame = [&] {
        batcher.BeginFrame();
        batcher.BeginCanvas(CanvasDesc::ScreenPixels({kW, kH}));
        batcher.AddCanvasQuads(f.ui);
        batcher.EndCanvas();
        batcher.Build(live, 1, 2);
    };
    for (int i = 0; i < 5; ++i) frame();
    gg::test::AllocationScope allocations;
    for (auto _ : state) {
        frame();
        benchmark::DoNotOptimize(batcher.vertices().data());
    }
    state.counters["batches"] = static_cast<double>(batcher.batches().size());
    state.counters["quads"] = batcher.quadCount();
    state.counters["allocs_per_frame"] =
        static_cast<double>(allocations.count()) / state.iterations();
}

// 1,000 mesh renderers on a 40 x 25 grid, a tenth with blob shadows, seen by a camera
// looking down the middle of the grid (about a third of the grid is in view).
void BuildProps(Scene& scene) {
    Screen::SetSize(kW, kH);
    GameObject* cam = scene.CreateGameObject("camera");
    cam->transform()->SetPosition({0, 12, -20});
    cam->transform()->SetEulerAngles({30, 0, 0});
    cam->AddComponent<Camera>()->isMainCamera = true;
    const char* kinds[7] = {"box", "rounded_box", "cylinder", "cone", "sphere", "capsule", "plane"};
    for (int i = 0; i < 1000; ++i) {
        GameObject* go = scene.CreateGameObject("prop");
        go->transform()->SetPosition({(i % 40) * 2.0f - 40.0f, 0, (i / 40) * 2.0f - 10.0f});
        auto* r = go->AddComponent<MeshRenderer>();
        r->SetMesh(kinds[i % 7]);
        if (i % 10 == 0) r->blobShadow = 0.4f;
    }
}

void WalkProps(benchmark::State& state, Renderer& renderer, GlesRenderer* gpu) {
    Scene scene;
    BuildProps(scene);
    SceneDrawSource source(renderer);
    source.SetScene(&scene);
    auto frame = [&] {
        renderer.BeginFrame({kW, kH});
        source.Submit(renderer, {kW, kH});
        renderer.EndFrame();
        if (gpu) gpu->Finish();
    };
    for (int i = 0; i < 5; ++i) frame();
    gg::test::AllocationScope allocations;
    for (auto _ : state) frame();
    const RenderStats s = renderer.Stats();
    state.counters["meshes_drawn"] = s.meshes;
    state.counters["triangles"] = s.triangles;
    state.counters["allocs_per_frame"] =
        static_cast<double>(allocations.count()) / state.iterations();
}

// The walker alone: resolve, cull and submit into the null renderer.
void BM_SceneWalk(benchmark::State& state) {
    NullRenderer renderer;
    WalkProps(state, renderer, nullptr);
}

// The same scene walked and drawn by the GLES renderer offscreen.
void BM_SceneFrame(benchmark::State& state) {
    Fixture& f = Shared();
    if (!f.Open()) {
        state.SkipWithError("no GLES context offscreen");
        return;
    }
    WalkProps(state, *f.renderer, f.renderer.get());
}

BENCHMARK(BM_MeshesAndInterface)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_MeshesOnly)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_InterfaceOnly)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_QuadBatching)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_SceneWalk)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_SceneFrame)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
