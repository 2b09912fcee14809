// The scene walker through the GLES renderer: the +z-forward world seen by a Camera
// component (a left-handed view) still culls the right faces and keeps +x on the right.
#include <cstdlib>
#include <vector>

#include <gtest/gtest.h>

#include "engine/camera/Camera.h"
#include "engine/camera/Screen.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/core/Transform.h"
#include "engine/platform/sdl/SdlWindow.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/SceneDrawSource.h"
#include "engine/render/gles/GlesRenderer.h"
#include "tests/engine/render/gles/OffscreenWindow.h"

namespace eng {
namespace {

TEST(SceneDrawing, CameraComponentSeesTheLitNearFaceAndXToTheRight) {
    auto window = test::OpenOffscreenWindow(160, 120);
    if (!window) GTEST_SKIP() << "no GLES 3.0 context can be created on this machine";
    auto renderer = GlesRenderer::Create();
    ASSERT_TRUE(renderer);

    Scene scene;
    Screen::SetSize(160, 120);
    GameObject* cam = scene.CreateGameObject("camera");
    cam->transform()->SetPosition({0, 0, -6});
    cam->AddComponent<Camera>()->backgroundColor = Color(0, 0, 0);
    GameObject* box = scene.CreateGameObject("box");
    auto* r = box->AddComponent<MeshRenderer>();
    r->SetMesh("box");
    r->color = Color(0.8f, 0.8f, 0.8f);
    GameObject* marker = scene.CreateGameObject("marker");
    marker->transform()->SetPosition({2.5f, 0, 0});
    marker->transform()->SetLocalScale({0.8f, 0.8f, 0.8f});
    auto* m = marker->AddComponent<MeshRenderer>();
    m->SetMesh("sphere");
    m->color = Color(1, 0, 0);

    SceneDrawSource source(*renderer);
    source.SetScene(&scene);
    source.lightDirection = {0, 0, 1};  // travelling away from the camera: the near faces are lit
    source.skyAmbient = source.groundAmbient = Color(0.1f, 0.1f, 0.1f);
    renderer->BeginFrame({160, 120});
    source.Submit(*renderer, {160, 120});
    renderer->EndFrame();
    std::vector<uint8_t> px;
    int w = 0, h = 0;
    ASSERT_TRUE(renderer->ReadPixels(px, w, h));
    auto at = [&](int x, int y) { return px.data() + (static_cast<size_t>(y) * w + x) * 4; };
    // The box's near face, fully lit: were the far face's inside drawn instead (culling the
    // wrong side), only the dim ambient would show.
    EXPECT_GT(at(80, 60)[0], 150);
    // The red marker at +x shows on the right-hand side, not the left.
    int redRight = 0, redLeft = 0;
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            const uint8_t* p = at(x, y);
            const bool red = p[0] > 120 && p[1] < 40;
            (x > w / 2 ? redRight : redLeft) += red;
        }
    EXPECT_GT(redRight, 20);
    EXPECT_EQ(redLeft, 0);
}

}  // namespace
}  // namespace eng
