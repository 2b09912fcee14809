#include "engine/render/SceneDrawSource.h"

#include <vector>

#include <gtest/gtest.h>
#include <glm/gtc/matrix_transform.hpp>

#include "engine/camera/Camera.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/core/Transform.h"
#include "engine/log/Log.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/mesh/MeshData.h"

namespace eng {
namespace {

// Records what the walker submits.
class RecordingRenderer final : public Renderer {
public:
    MeshHandle CreateMesh(const MeshData& m) override {
        created.push_back(m.TriangleCount());
        return m.IsValid() ? static_cast<MeshHandle>(created.size()) : kNoMesh;
    }
    void DestroyMesh(MeshHandle) override {}
    TextureHandle CreateTexture(TextureFormat, int, int, const uint8_t*, TextureFilter) override {
        return 1;
    }
    bool UpdateTexture(TextureHandle, int, int, int, int, const uint8_t*, int) override {
        return true;
    }
    void DestroyTexture(TextureHandle) override {}
    void BeginFrame(const Viewport&) override {
        meshes.clear();
        shadows.clear();
        hasCamera = false;
    }
    void SetCamera(const CameraView& c) override {
        camera = c;
        hasCamera = true;
    }
    void SubmitMesh(const MeshDraw& d) override { meshes.push_back(d); }
    void SubmitBlobShadow(const BlobShadow& s) override { shadows.push_back(s); }
    void SubmitBillboards(const EffectBatch&, std::span<const Billboard>) override {}
    void SubmitWorldQuads(const EffectBatch&, std::span<const WorldQuad>) override {}
    void BeginCanvas(const CanvasDesc&) override {}
    void SubmitQuads(std::span<const CanvasQuad>) override {}
    void EndCanvas() override {}
    void EndFrame() override {}
    RenderStats Stats() const override { return {}; }
    bool ReadPixels(std::vector<uint8_t>&, int&, int&) override { return false; }

    std::vector<size_t> created;
    std::vector<MeshDraw> meshes;
    std::vector<BlobShadow> shadows;
    CameraView camera;
    bool hasCamera = false;
};

class SceneDrawSourceTest : public ::testing::Test {
protected:
    void Frame() {
        renderer.BeginFrame({200, 100});
        source.Submit(renderer, {200, 100});
        renderer.EndFrame();
    }
    GameObject* Renderable(const char* name, const char* mesh, Vector3 at,
                           Transform* parent = nullptr) {
        GameObject* go = scene.CreateGameObject(name, parent);
        go->transform()->SetLocalPosition(at);
        auto* r = go->AddComponent<MeshRenderer>();
        r->mesh = mesh;
        return go;
    }
    Scene scene;
    RecordingRenderer renderer;
    SceneDrawSource source{renderer};
    void SetUp() override { source.SetScene(&scene); }
};

TEST_F(SceneDrawSourceTest, WithoutACameraNothingOfTheWorldIsDrawn) {
    Renderable("box", "box", {0, 0, 0});
    Frame();
    EXPECT_FALSE(renderer.hasCamera);
    EXPECT_TRUE(renderer.meshes.empty());
}

TEST_F(SceneDrawSourceTest, EnabledRenderersOnActiveObjectsAreDrawnAtTheirWorldTransform) {
    scene.CreateGameObject("cam")->AddComponent<Camera>();
    GameObject* parent = scene.CreateGameObject("parent");
    parent->transform()->SetLocalPosition({10, 0, 0});
    parent->transform()->SetLocalScale({2, 2, 2});
    GameObject* child = Renderable("child", "sphere", {1, 0, 0}, parent->transform());
    child->GetComponent<MeshRenderer>()->color = Color(1, 0, 0);
    Renderable("hidden", "box", {0, 0, 0})->SetActive(false);
    Renderable("off", "box", {0, 0, 0})->GetComponent<MeshRenderer>()->enabled = false;
    Frame();
    ASSERT_EQ(renderer.meshes.size(), 1u);
    const MeshDraw& d = renderer.meshes[0];
    // The child sits 1 unit to the right of a parent at x = 10 scaled by 2: x = 12.
    EXPECT_NEAR(d.world[3][0], 12.0f, 1e-5);
    EXPECT_NEAR(d.world[0][0], 2.0f, 1e-5);
    EXPECT_EQ(d.color, Color(1, 0, 0));
}

TEST_F(SceneDrawSourceTest, PrimitiveMeshesUploadOnceAndUnknownNamesLogOnce) {
    LogCapture log;
    scene.CreateGameObject("cam")->AddComponent<Camera>();
    for (int i = 0; i < 5; ++i) Renderable("b", "capsule", {float(i), 0, 0});
    Renderable("x", "teapot", {0, 0, 0});
    for (int f = 0; f < 3; ++f) Frame();
    EXPECT_EQ(renderer.created.size(), 1u);  // one capsule upload for five objects, three frames
    EXPECT_EQ(renderer.meshes.size(), 5u);
    EXPECT_EQ(log.Count(LogLevel::Warning, "no mesh called 'teapot'"), 1);
    // Changing the name re-resolves it.
    scene.Find("x")->GetComponent<MeshRenderer>()->mesh = "cone";
    Frame();
    EXPECT_EQ(renderer.meshes.size(), 6u);
    EXPECT_EQ(renderer.created.size(), 2u);
}

TEST_F(SceneDrawSourceTest, BlobShadowLiesOnTheGroundUnderTheObjectScaledWithIt) {
    scene.CreateGameObject("cam")->AddComponent<Camera>();
    GameObject* go = Renderable("worker", "capsule", {3, 1.5f, -2});
    go->transform()->SetLocalScale({1.5f, 1, 1.5f});
    go->GetComponent<MeshRenderer>()->blobShadow = 0.4f;
    source.groundHeight = 0.25f;
    Frame();
    ASSERT_EQ(renderer.shadows.size(), 1u);
    EXPECT_EQ(renderer.shadows[0].center, Vector3(3, 0.25f, -2));
    EXPECT_NEAR(renderer.shadows[0].radius, 0.6f, 1e-6);
}

TEST_F(SceneDrawSourceTest, TheMainCameraElseTheEnabledCameraOfLowestDepthIsTheWorldCamera) {
    auto* a = scene.CreateGameObject("a")->AddComponent<Camera>();
    auto* b = scene.CreateGameObject("b")->AddComponent<Camera>();
    auto* c = scene.CreateGameObject("c")->AddComponent<Camera>();
    a->depth = 1, b->depth = -1, c->depth = -5;
    a->backgroundColor = Color(1, 0, 0);
    b->backgroundColor = Color(0, 1, 0);
    c->SetEnabled(false);
    Frame();
    ASSERT_TRUE(renderer.hasCamera);
    EXPECT_EQ(renderer.camera.clearColor, Color(0, 1, 0));
    a->isMainCamera = true;
    Frame();
    EXPECT_EQ(renderer.camera.clearColor, Color(1, 0, 0));
}

}  // namespace
}  // namespace eng
