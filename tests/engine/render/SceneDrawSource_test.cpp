/*
 * Runs SceneDrawSource against a recording renderer that keeps submitted meshes, shadows and the
 * camera in plain fields, so results can be checked without a GPU. A test fills the scene, calls
 * Frame and reads what was recorded. Frame clears the previous draws before the source walks the
 * scene, so the draw lists describe the latest frame, while the list of created meshes keeps
 * growing and shows how often geometry was uploaded. The screen size is global state, which the
 * fixture sets to a square and puts back afterwards.
 */
#include "engine/render/SceneDrawSource.h"

#include <vector>

#include <gtest/gtest.h>
#include <glm/gtc/matrix_transform.hpp>

#include "engine/camera/Camera.h"
#include "engine/camera/Screen.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/core/Transform.h"
#include "engine/log/Log.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/mesh/MeshBuilder.h"
#include "engine/render/mesh/MeshData.h"

namespace eng {
namespace {

// Records what the walker submits. Mesh handles count up from `firstHandle`.
class RecordingRenderer final : public Renderer {
public:
    explicit RecordingRenderer(MeshHandle firstHandle = 1) : firstHandle(firstHandle) {}
    MeshHandle CreateMesh(const MeshData& m) override {
        // The push comes before the handle is computed, so size() is already 1 for the first mesh:
        // starting at 100, the first two handles are 100 and 101. An invalid mesh gets kNoMesh but
        // still counts in `created` and uses up a number.
        created.push_back(m.TriangleCount());
        return m.IsValid() ? firstHandle + static_cast<MeshHandle>(created.size()) - 1 : kNoMesh;
    }
    void DestroyMesh(MeshHandle) override {}
    TextureHandle CreateTexture(TextureFormat, int, int, const uint8_t*, TextureFilter) override {
        return 1;
    }
    bool UpdateTexture(TextureHandle, int, int, int, int, const uint8_t*, int) override {
        return true;
    }
    void DestroyTexture(TextureHandle) override {}
    // `created` is deliberately left alone, because upload counts are compared across several
    // frames. `camera` also keeps its old value, so it is meaningful only while hasCamera is true.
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

    MeshHandle firstHandle;
    std::vector<size_t> created;
    std::vector<MeshDraw> meshes;
    std::vector<BlobShadow> shadows;
    CameraView camera;
    bool hasCamera = false;
};

class SceneDrawSourceTest : public ::testing::Test {
protected:
    // The viewport is 2:1 while Screen is 100x100. The culling tests expect the limits of a square
    // view, so their numbers depend on the Screen size set in SetUp and not on this viewport.
    void Frame() {
        renderer.BeginFrame({200, 100});
        source.Submit(renderer, {200, 100});
        renderer.EndFrame();
    }
    // The position is local, so with a parent it is moved and scaled by the parent's transform.
    GameObject* Renderable(const char* name, const char* mesh, Vector3 at,
                           Transform* parent = nullptr) {
        GameObject* go = scene.CreateGameObject(name, parent);
        go->transform()->SetLocalPosition(at);
        auto* r = go->AddComponent<MeshRenderer>();
        r->SetMesh(mesh);
        return go;
    }
    // A camera at `at` looking along +z (60 degrees vertically, a square screen).
    Camera* AddCamera(Vector3 at = {0, 0, -30}) {
        GameObject* go = scene.CreateGameObject("cam");
        go->transform()->SetPosition(at);
        return go->AddComponent<Camera>();
    }
    Scene scene;
    RecordingRenderer renderer;
    // Members are built in declaration order, so the renderer exists when the source takes it, and
    // the source is destroyed before both the renderer and the scene.
    SceneDrawSource source{renderer};
    void SetUp() override {
        source.SetScene(&scene);
        Screen::SetSize(100, 100);
    }
    void TearDown() override { Screen::SetSize(savedWidth, savedHeight); }
    // Initialised when the fixture is constructed, before SetUp changes the size, so these hold
    // the values TearDown has to restore.
    const int savedWidth = Screen::width(), savedHeight = Screen::height();
};

TEST_F(SceneDrawSourceTest, WithoutACameraNothingOfTheWorldIsDrawn) {
    Renderable("box", "box", {0, 0, 0});
    Frame();
    EXPECT_FALSE(renderer.hasCamera);
    EXPECT_TRUE(renderer.meshes.empty());
}

TEST_F(SceneDrawSourceTest, EnabledRenderersOnActiveObjectsAreDrawnAtTheirWorldTransform) {
    AddCamera();
    GameObject* parent = scene.CreateGameObject("parent");
    parent->transform()->SetLocalPosition({10, 0, 0});
    parent->transform()->SetLocalScale({2, 2, 2});
    GameObject* child = Renderable("child", "sphere", {1, 0, 0}, parent->transform());
    child->GetComponent<MeshRenderer>()->color = Color(1, 0, 0);
    // Both boxes sit at the origin, in plain view of the camera at z = -30, so only the inactive
    // object and the disabled component can keep them out of the list.
    Renderable("hidden", "box", {0, 0, 0})->SetActive(false);
    Renderable("off", "box", {0, 0, 0})->GetComponent<MeshRenderer>()->enabled = false;
    Frame();
    ASSERT_EQ(renderer.meshes.size(), 1u);
    const MeshDraw& d = renderer.meshes[0];
    // The child sits 1 unit to the right of a parent at x = 10 scaled by 2: x = 12.
    EXPECT_NEAR(d.world[3][0], 12.0f, 1e-5);
    // The matrix is indexed [column][row]: column 3 is the translation, and with no rotation
    // [0][0] is the x scale, here the parent's 2 times the child's 1.
    EXPECT_NEAR(d.world[0][0], 2.0f, 1e-5);
    EXPECT_EQ(d.color, Color(1, 0, 0));
}

TEST_F(SceneDrawSourceTest, PrimitiveMeshesUploadOnceAndUnknownNamesLogOnce) {
    LogCapture log;
    AddCamera();
    for (int i = 0; i < 5; ++i) Renderable("b", "capsule", {float(i), 0, 0});
    Renderable("x", "teapot", {0, 0, 0});
    // Repeated frames show that a failed lookup is remembered too: the missing mesh is warned
    // about once, not once per frame.
    for (int f = 0; f < 3; ++f) Frame();
    EXPECT_EQ(renderer.created.size(), 1u);  // one capsule upload for five objects, three frames
    EXPECT_EQ(renderer.meshes.size(), 5u);
    EXPECT_EQ(log.Count(LogLevel::Warning, "no mesh called 'teapot'"), 1);
    // Changing the name re-resolves it.
    scene.Find("x")->GetComponent<MeshRenderer>()->SetMesh("cone");
    Frame();
    EXPECT_EQ(renderer.meshes.size(), 6u);
    EXPECT_EQ(renderer.created.size(), 2u);
}

TEST_F(SceneDrawSourceTest, BlobShadowLiesOnTheGroundUnderTheObjectScaledWithIt) {
    AddCamera();
    GameObject* go = Renderable("worker", "capsule", {3, 1.5f, -2});
    go->transform()->SetLocalScale({1.5f, 1, 1.5f});
    go->GetComponent<MeshRenderer>()->blobShadow = 0.4f;
    source.groundHeight = 0.25f;
    Frame();
    ASSERT_EQ(renderer.shadows.size(), 1u);
    EXPECT_EQ(renderer.shadows[0].center, Vector3(3, 0.25f, -2));
    // The object's x and z carry over and y is replaced by groundHeight; the radius is 0.4 times
    // the horizontal scale 1.5, which gives 0.6.
    EXPECT_NEAR(renderer.shadows[0].radius, 0.6f, 1e-6);
}

TEST_F(SceneDrawSourceTest, TheMainCameraElseTheEnabledCameraOfLowestDepthIsTheWorldCamera) {
    auto* a = scene.CreateGameObject("a")->AddComponent<Camera>();
    auto* b = scene.CreateGameObject("b")->AddComponent<Camera>();
    auto* c = scene.CreateGameObject("c")->AddComponent<Camera>();
    // `c` has the lowest depth but is disabled below, so `b` at -1 wins over `a` at 1. The
    // background colours tell which camera was picked, since they arrive as clearColor.
    a->depth = 1, b->depth = -1, c->depth = -5;
    a->backgroundColor = Color(1, 0, 0);
    b->backgroundColor = Color(0, 1, 0);
    c->SetEnabled(false);
    Frame();
    ASSERT_TRUE(renderer.hasCamera);
    EXPECT_EQ(renderer.camera.clearColor, Color(0, 1, 0));
    // The flag outranks depth: `a` now wins although `b` is still enabled with a lower depth.
    a->isMainCamera = true;
    Frame();
    EXPECT_EQ(renderer.camera.clearColor, Color(1, 0, 0));
}

TEST_F(SceneDrawSourceTest, MeshesWhoseBoundsLeaveTheViewAreCulled) {
    // The camera at the origin looks along +z, 60 degrees across on a square screen: at depth
    // z a point is in view while |x| <= z tan 30. The sphere primitive has radius 0.5.
    AddCamera({0, 0, 0});
    struct Case {
        const char* name;
        Vector3 at;
        float scale;
        bool drawn;
    };
    // The distance outside a side plane is (|x| - z tan 30) * cos 30. For x = 6 at z = 10 that is
    // (6 - 5.77) * 0.87 = 0.2, less than the radius 0.5, so the sphere is drawn; at 6.5 it is 0.63
    // and the sphere is culled. Scale 4 raises the radius to 2, enough to reach back in from 7.5.
    const Case cases[] = {
        {"ahead", {0, 0, 10}, 1, true},
        {"behind", {0, 0, -10}, 1, false},
        {"past the far plane", {0, 0, 1500}, 1, false},
        {"far to the left", {-100, 0, 10}, 1, false},
        {"centre out, edge in", {6.0f, 0, 10}, 1, true},  // 0.2 outside the right plane
        {"just out", {6.5f, 0, 10}, 1, false},            // 0.63 outside it
        {"out but scaled in", {7.5f, 0, 10}, 4, true},    // 1.5 outside, radius 2
        {"above", {0, 8, 10}, 1, false},
    };
    for (const Case& c : cases) {
        GameObject* go = Renderable(c.name, "sphere", c.at);
        go->transform()->SetLocalScale(Vector3(c.scale));
        // The red channel carries the expected outcome, so a wrongly drawn mesh gives itself away
        // in the loop below.
        go->GetComponent<MeshRenderer>()->color = Color(c.drawn ? 1.0f : 0.0f, 0, 0);
    }
    Frame();
    int drawn = 0;
    for (const MeshDraw& d : renderer.meshes) {
        EXPECT_EQ(d.color.r, 1.0f) << "a mesh out of view was drawn at x=" << d.world[3][0]
                                   << " y=" << d.world[3][1] << " z=" << d.world[3][2];
        ++drawn;
    }
    // The count catches the opposite mistake, a visible mesh that was culled: three of the eight
    // cases are drawn and the other five must appear in lastCulled.
    EXPECT_EQ(drawn, 3);
    EXPECT_EQ(source.lastDrawn(), 3);
    EXPECT_EQ(source.lastCulled(), 5);
}

TEST_F(SceneDrawSourceTest, OrthographicViewCullsByItsBox) {
    // Half the view height 5 on a square screen: x and y within +-5 are seen.
    AddCamera({0, 0, 0})->orthographic = true;
    Renderable("edge", "sphere", {0, 5.3f, 10});  // reaches 0.2 into the view
    Renderable("out", "sphere", {5.7f, 0, 10});   // 0.2 short of it
    Renderable("deep", "sphere", {4, -4, 900});   // inside, near the far plane
    Frame();
    // The checks go by index, so they rely on draws arriving in the order the objects were
    // created.
    ASSERT_EQ(renderer.meshes.size(), 2u);
    EXPECT_NEAR(renderer.meshes[0].world[3][1], 5.3f, 1e-6);
    EXPECT_NEAR(renderer.meshes[1].world[3][2], 900.0f, 1e-6);
}

TEST_F(SceneDrawSourceTest, ShadowsOutOfViewAreSkippedAndAShadowInViewStays) {
    AddCamera({0, 0, 0});
    // At depth 10 the view reaches 5.77 up and down: the sphere at y = 8 is out, but its shadow at
    // y = -3 is in. A shadow therefore has to be tested at its own place and not dropped along
    // with its mesh.
    source.groundHeight = -3;
    // Above the view, its shadow on the floor in front of the camera; and one behind it.
    Renderable("high", "sphere", {0, 8, 10})->GetComponent<MeshRenderer>()->blobShadow = 0.4f;
    Renderable("behind", "sphere", {0, 0, -10})->GetComponent<MeshRenderer>()->blobShadow = 0.4f;
    Frame();
    EXPECT_TRUE(renderer.meshes.empty());
    ASSERT_EQ(renderer.shadows.size(), 1u);
    EXPECT_EQ(renderer.shadows[0].center, Vector3(0, -3, 10));
}

TEST_F(SceneDrawSourceTest, LayersOutsideTheCameraMaskAreNotDrawn) {
    Camera* cam = AddCamera();
    // Every bit is set except bit 3, so an object on layer 3 is the one left out.
    cam->cullingMask = ~(1 << 3);
    Renderable("seen", "box", {0, 0, 0});
    Renderable("masked", "box", {1, 0, 0})->SetLayer(3);
    Frame();
    ASSERT_EQ(renderer.meshes.size(), 1u);
    EXPECT_EQ(renderer.meshes[0].world[3][0], 0.0f);
}

TEST_F(SceneDrawSourceTest, RegisteringANameAgainSwapsTheMeshOfRenderersAlreadyUsingIt) {
    LogCapture log;
    AddCamera();
    Renderable("stall", "grill_station", {0, 0, 0});
    Frame();
    EXPECT_TRUE(renderer.meshes.empty());
    EXPECT_EQ(log.Count(LogLevel::Warning, "no mesh called 'grill_station'"), 1);
    const MeshHandle first =
        source.meshes().Register("grill_station", MeshBuilder::Primitive(PrimitiveKind::Box));
    // No SetMesh call happens here: registering the name must be enough for a renderer whose
    // earlier lookup failed to find the mesh.
    Frame();
    ASSERT_EQ(renderer.meshes.size(), 1u);
    EXPECT_EQ(renderer.meshes[0].mesh, first);
    const MeshHandle second =
        source.meshes().Register("grill_station", MeshBuilder::Primitive(PrimitiveKind::Cone));
    // Without different handles the last check would pass even if the old mesh were still drawn.
    ASSERT_NE(second, first);
    Frame();
    ASSERT_EQ(renderer.meshes.size(), 1u);
    EXPECT_EQ(renderer.meshes[0].mesh, second);
}

TEST_F(SceneDrawSourceTest, TwoWalkersOfOneSceneEachDrawTheirOwnRenderersMeshes) {
    AddCamera();
    Renderable("a", "cone", {0, 0, 0});
    Renderable("b", "box", {1, 0, 0});
    // Starting at 100 keeps the two handle ranges apart, so a handle alone shows which renderer
    // created it.
    RecordingRenderer other(100);
    SceneDrawSource second(other);
    second.SetScene(&scene);
    Frame();
    other.BeginFrame({200, 100});
    second.Submit(other, {200, 100});
    ASSERT_EQ(other.meshes.size(), 2u);
    for (const MeshDraw& d : other.meshes) EXPECT_GE(d.mesh, 100u);
    // The first source runs again after the second has resolved the same MeshRenderer components,
    // to show that it does not pick up handles belonging to the other renderer.
    Frame();
    ASSERT_EQ(renderer.meshes.size(), 2u);
    for (const MeshDraw& d : renderer.meshes) EXPECT_LT(d.mesh, 100u);
}

}  // namespace
}  // namespace eng
