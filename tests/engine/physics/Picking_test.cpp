// Taps on scene objects: the pointer's ray from the world camera picks the nearest box
// collider (oriented with its object), which hears pressed, released and
// released-over-the-same-collider; a window in front keeps the tap from the scene.
#include "../ui/UiFixture.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/ColliderPicker.h"

namespace uitest {
namespace {

class TapProbe : public Behaviour, public IColliderPointerHandler {
    ENG_OBJECT(TapProbe, Behaviour)
public:
    std::string log;
    void OnColliderDown() override { log += "D"; }
    void OnColliderUp() override { log += "U"; }
    void OnColliderUpAsButton() override { log += "B"; }
};

class PickingTest : public UiFixture {
protected:
    void SetUp() override {
        UiFixture::SetUp();
        GameObject* camGo = scene.CreateGameObject("WorldCamera");
        camGo->transform()->SetLocalPosition({0, 10, -10});
        camGo->transform()->SetLocalEulerAngles({45, 0, 0});
        world = camGo->AddComponent<Camera>();
        world->fieldOfView = 33;
        world->isMainCamera = true;
    }
    TapProbe* MakeBox(std::string_view name, Vector3 pos, Vector3 size = {2, 2, 2}) {
        GameObject* go = scene.CreateGameObject(name);
        go->transform()->SetLocalPosition(pos);
        go->AddComponent<BoxCollider>()->size = size;
        return go->AddComponent<TapProbe>();
    }
    Vector2 ScreenAt(Vector3 p) const { return Vector2(world->WorldToScreenPoint(p)); }
    Camera* world = nullptr;
};

TEST_F(PickingTest, TapOnAColliderIsPressReleaseAndReleaseAsButton) {
    TapProbe* box = MakeBox("Station", {0, 0, 0});
    Tap(ScreenAt({0, 0, 0}));
    EXPECT_EQ(box->log, "DUB");
    Tap(ScreenAt({6, 0, 0}));
    EXPECT_EQ(box->log, "DUB");
}

TEST_F(PickingTest, NearestColliderAlongTheRayTakesTheTap) {
    TapProbe* far = MakeBox("Far", {0, 0, 0});
    // On the line from the camera to the far box, nearer the camera.
    TapProbe* near = MakeBox("Near", {0, 5, -5}, {1, 1, 1});
    Tap(ScreenAt({0, 0, 0}));
    EXPECT_EQ(near->log, "DUB");
    EXPECT_EQ(far->log, "");
}

TEST_F(PickingTest, ReleaseAwayFromThePressedColliderIsNoButtonRelease) {
    TapProbe* box = MakeBox("Station", {0, 0, 0});
    TapProbe* other = MakeBox("Other", {5, 0, 0});
    ScriptedInput s;
    s.Drag(ScreenAt({0, 0, 0}), ScreenAt({5, 0, 0}), 5);
    Play(s);
    EXPECT_EQ(box->log, "DU");
    EXPECT_EQ(other->log, "");
}

TEST_F(PickingTest, TapOnAColliderBehindAWindowDoesNotReachTheScene) {
    TapProbe* covered = MakeBox("Covered", {0, 0, 0});
    TapProbe* open = MakeBox("Open", {5, 0, 0});
    // A window panel over the covered box's screen position only.
    const Vector2 at = ScreenAt({0, 0, 0});
    MakeImage("Window", {at.x - 540, at.y - 960}, {300, 300});
    Tap(at);
    EXPECT_EQ(covered->log, "");
    Tap(ScreenAt({5, 0, 0}));
    EXPECT_EQ(open->log, "DUB");
}

TEST_F(PickingTest, ReleaseOverAWindowEndsThePressWithoutAButtonRelease) {
    TapProbe* box = MakeBox("Station", {0, 0, 0});
    const Vector2 at = ScreenAt({0, 0, 0});
    MakeImage("Window", {at.x - 540 + 400, at.y - 960}, {200, 200});
    ScriptedInput s;
    s.Drag(at, at + Vector2(400, 0), 4);
    Play(s);
    EXPECT_EQ(box->log, "DU");
}

TEST_F(PickingTest, DisabledCollidersAndHiddenLayersAreNotPicked) {
    TapProbe* box = MakeBox("Station", {0, 0, 0});
    box->GetComponent<BoxCollider>()->SetEnabled(false);
    Tap(ScreenAt({0, 0, 0}));
    EXPECT_EQ(box->log, "");
    box->GetComponent<BoxCollider>()->SetEnabled(true);
    box->gameObject()->SetLayer(5);
    world->cullingMask = ~(1 << 5);
    Tap(ScreenAt({0, 0, 0}));
    EXPECT_EQ(box->log, "");
    world->cullingMask = -1;
    Tap(ScreenAt({0, 0, 0}));
    EXPECT_EQ(box->log, "DUB");
}

TEST_F(PickingTest, AColliderScaledToZeroIsNeverPicked) {
    // A crate popping in grows from scale 0: until then it has no volume to be tapped on.
    TapProbe* flat = MakeBox("PoppingIn", {-6, 0, 0});
    flat->transform()->SetLocalScale({0, 0, 0});
    TapProbe* box = MakeBox("Station", {0, 0, 0});
    Tap(ScreenAt({0, 0, 0}));
    EXPECT_EQ(flat->log, "");
    EXPECT_EQ(box->log, "DUB");
}

struct BoxRayCase {
    const char* label;
    Vector3 euler, scale;
    float rayX;
    bool hit;
    float distance;
};
// A 2 x 2 x 2 box at the origin and rays along +z from z = -10. Turned 45 degrees about y it
// is a diamond reaching sqrt(2) in x: at x the ray enters at z = -(sqrt(2) - |x|).
const BoxRayCase kBoxRays[] = {
    {"axis aligned, through", {0, 0, 0}, {1, 1, 1}, 0.9f, true, 9.0f},
    {"axis aligned, beside", {0, 0, 0}, {1, 1, 1}, 1.3f, false, 0},
    {"turned, near the tip", {0, 45, 0}, {1, 1, 1}, 1.3f, true, 10 - (1.41421356f - 1.3f)},
    {"turned, off the tip", {0, 45, 0}, {1, 1, 1}, 1.5f, false, 0},
    {"turned, inner", {0, 45, 0}, {1, 1, 1}, 0.9f, true, 10 - (1.41421356f - 0.9f)},
    {"stretched in x", {0, 0, 0}, {2, 1, 1}, 1.9f, true, 9.0f},
};

TEST(BoxColliderRay, RayMeetsTheOrientedBoxWhereItsFacesAre) {
    Scene scene;
    GameObject* go = scene.CreateGameObject("Box");
    auto* box = go->AddComponent<BoxCollider>();
    box->size = {2, 2, 2};
    for (const BoxRayCase& c : kBoxRays) {
        SCOPED_TRACE(c.label);
        go->transform()->SetLocalEulerAngles(c.euler);
        go->transform()->SetLocalScale(c.scale);
        float d = -1;
        const Ray ray{{c.rayX, 0, -10}, {0, 0, 1}};
        EXPECT_EQ(box->Raycast(ray, 100, d), c.hit);
        if (c.hit) {
            EXPECT_NEAR(d, c.distance, 1e-4f);
        }
    }
    // Behind the origin, or beyond the maximum distance: no hit.
    float d;
    go->transform()->SetLocalScale({1, 1, 1});
    go->transform()->SetLocalEulerAngles({0, 0, 0});
    EXPECT_FALSE(box->Raycast({{0, 0, -10}, {0, 0, -1}}, 100, d));
    EXPECT_FALSE(box->Raycast({{0, 0, -10}, {0, 0, 1}}, 8, d));
    EXPECT_TRUE(box->Raycast({{0, 0, 0}, {0, 0, 1}}, 8, d));
    EXPECT_EQ(d, 0.0f);  // starting inside
}

}  // namespace
}  // namespace uitest
