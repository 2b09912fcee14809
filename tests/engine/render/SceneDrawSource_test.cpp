#include "engine/render/SceneDrawSource.h"

#include <vector>

#include <gtest/gtest.h>
#include <glm/gtc/matrix_transform.hpp>

#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/core/Transform.h"
#include "engine/log/Log.h"
#include "engine/render/Camera.h"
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
    Scene scene{false};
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

TEST_F(SceneDrawSourceTest, TheEnabledCameraOfLowestDepthIsTheWorldCamera) {
    auto* a = scene.CreateGameObject("a")->AddComponent<Camera>();
    auto* b = scene.CreateGameObject("b")->AddComponent<Camera>();
    auto* c = scene.CreateGameObject("c")->AddComponent<Camera>();
    a->depth = 1, b->depth = -1, c->depth = -5;
    c->enabled = false;
    b->backgroundColor = Color(0, 1, 0);
    Frame();
    ASSERT_TRUE(renderer.hasCamera);
    EXPECT_EQ(renderer.camera.clearColor, Color(0, 1, 0));
}

TEST(Camera, LooksAlongItsForwardWithXToTheRight) {
    Scene scene(false);
    GameObject* go = scene.CreateGameObject("cam");
    go->transform()->SetPosition({0, 0, -10});
    auto* cam = go->AddComponent<Camera>();
    const Vector2 screen(200, 100);
    // Straight ahead lands in the centre, 10 units in front.
    const Vector3 centre = cam->WorldToScreenPoint({0, 0, 0}, screen);
    EXPECT_NEAR(centre.x, 100, 1e-3);
    EXPECT_NEAR(centre.y, 50, 1e-3);
    EXPECT_NEAR(centre.z, 10, 1e-4);
    // +x is to the right of the screen, +y up; behind the camera has negative depth.
    EXPECT_GT(cam->WorldToScreenPoint({1, 0, 0}, screen).x, 100);
    EXPECT_GT(cam->WorldToScreenPoint({0, 1, 0}, screen).y, 50);
    EXPECT_LT(cam->WorldToScreenPoint({0, 0, -20}, screen).z, 0);
    // A ray through the centre runs along the camera's forward.
    const Camera::Ray r = cam->ScreenPointToRay({100, 50}, screen);
    EXPECT_NEAR(r.direction.z, 1.0f, 1e-4);
    EXPECT_NEAR(r.origin.x, 0.0f, 1e-4);
    // A turned camera: rotated 90 degrees about y, forward is +x.
    go->transform()->SetEulerAngles({0, 90, 0});
    EXPECT_NEAR(cam->ScreenPointToRay({100, 50}, screen).direction.x, 1.0f, 1e-4);
    // Round trip: the ray through a point's screen position passes through the point.
    const Vector3 p(4, 2, 3);
    const Vector3 sp = cam->WorldToScreenPoint(p, screen);
    const Camera::Ray through = cam->ScreenPointToRay({sp.x, sp.y}, screen);
    const Vector3 toP = glm::normalize(p - through.origin);
    EXPECT_NEAR(glm::dot(toP, through.direction), 1.0f, 1e-4);
}

TEST(Camera, OrthographicHalfHeightIsItsSizeAndBadValuesFallBack) {
    Scene scene(false);
    auto* cam = scene.CreateGameObject("ui")->AddComponent<Camera>();
    cam->orthographic = true;
    cam->orthographicSize = 5;
    // A point 5 units up at any distance sits at the top edge.
    EXPECT_NEAR(cam->WorldToScreenPoint({0, 5, 100}, {100, 200}).y, 200, 1e-3);
    EXPECT_NEAR(cam->WorldToScreenPoint({0, 5, 3}, {100, 200}).y, 200, 1e-3);
    cam->orthographic = false;
    cam->fieldOfView = 0;
    cam->nearClipPlane = 5;
    cam->farClipPlane = 1;
    EXPECT_EQ(cam->projectionMatrix(2.0f),
              glm::perspective(glm::radians(60.0f), 2.0f, 0.3f, 1000.0f));
}

}  // namespace
}  // namespace eng
