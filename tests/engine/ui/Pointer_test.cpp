// Pointers reaching the interface: clicks on buttons at their screen positions, what hides or
// lets them through, the press response and IsPointerOverGameObject.
#include "UiFixture.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"

namespace uitest {
namespace {

// Counts clicks through a bound method, as game code registers them.
class ClickCounter : public Behaviour {
    ENG_OBJECT(ClickCounter, Behaviour)
public:
    int clicks = 0;
    void OnClick() { ++clicks; }
};

// A hit tester with a camera of its own, as a window layer may name one.
class TargetedRaycaster : public GraphicRaycaster {
    ENG_OBJECT(TargetedRaycaster, GraphicRaycaster)
public:
    // While this is null the inherited camera choice applies. It is read on each eventCamera call,
    // so a test can set it after AddComponent has returned.
    Camera* target = nullptr;
    Camera* eventCamera() const override {
        return target ? target : GraphicRaycaster::eventCamera();
    }
};

// Click counts live on each button rather than in the fixture, so a test with overlapping buttons
// can tell which one took a tap. They add up over a test, so an unchanged count is how a later tap
// is shown to have missed.
class PointerTest : public UiFixture {
protected:
    // Puts the image, the Button and its ClickCounter on one game object. The image is the graphic
    // that pointers hit, and sharing the object is what lets Clicks find the counter from the
    // button alone.
    Button* MakeButton(std::string_view name, Vector2 pos, Vector2 size,
                       GameObject* parent = nullptr) {
        GameObject* go = MakeImage(name, pos, size, parent);
        auto* b = go->AddComponent<Button>();
        auto* counter = go->AddComponent<ClickCounter>();
        b->onClick.Add(counter, &ClickCounter::OnClick);
        return b;
    }
    // Only for buttons built by MakeButton: the counter is dereferenced without a null check.
    static int Clicks(Button* b) { return b->GetComponent<ClickCounter>()->clicks; }
};

TEST_F(PointerTest, ButtonReceivesAScriptedClickAtItsScreenPosition) {
    // The box spans x 120 to 280 and y -340 to -260, so (270, -330) is 10 units inside the corner
    // and x 290 is 10 units past the right edge.
    Button* b = MakeButton("Buy", {200, -300}, {160, 80});
    UiSystem::UpdateCanvases();
    Tap(ScreenOf({200, -300}));
    EXPECT_EQ(Clicks(b), 1);
    Tap(ScreenOf({270, -330}));  // inside, near the corner
    EXPECT_EQ(Clicks(b), 2);
    Tap(ScreenOf({290, -300}));  // just outside the right edge
    EXPECT_EQ(Clicks(b), 2);
}

TEST_F(PointerTest, ButtonHiddenBehindAnotherDoesNotReceiveTheClick) {
    Button* back = MakeButton("Back", {0, 0}, {300, 300});
    // Made second under the same parent, so it lies in front. It reaches 100 units from the centre
    // and the back one 150, which puts (10, 10) inside both and (120, 120) inside the back one
    // alone.
    Button* front = MakeButton("Front", {0, 0}, {200, 200});
    Tap(ScreenOf({10, 10}));
    EXPECT_EQ(Clicks(back), 0);
    EXPECT_EQ(Clicks(front), 1);
    Tap(ScreenOf({120, 120}));  // only the back one is there
    EXPECT_EQ(Clicks(back), 1);
}

TEST_F(PointerTest, PlainImageInFrontBlocksTheButtonBehind) {
    Button* b = MakeButton("Button", {0, 0}, {100, 100});
    // The cover carries no Button, so this shows that a graphic takes the pointer even when
    // nothing on it handles a click.
    MakeImage("Cover", {0, 0}, {400, 400});
    Tap(ScreenOf({0, 0}));
    EXPECT_EQ(Clicks(b), 0);
}

TEST_F(PointerTest, CoverThatIsNoRaycastTargetLetsTheClickThrough) {
    Button* b = MakeButton("Button", {0, 0}, {100, 100});
    MakeImage("Cover", {0, 0}, {400, 400})->GetComponent<Image>()->SetRaycastTarget(false);
    Tap(ScreenOf({0, 0}));
    EXPECT_EQ(Clicks(b), 1);
}

TEST_F(PointerTest, CanvasGroupThatDoesNotBlockRaycastsLetsTheClickThrough) {
    Button* b = MakeButton("Button", {0, 0}, {100, 100});
    GameObject* window = MakeRect("Window", {0, 0}, {600, 600});
    auto* group = window->AddComponent<CanvasGroup>();
    // The window itself has no graphic. This button is what covers the first one, and it answers
    // to the group only because it is the window's child.
    Button* covering = MakeButton("Covering", {0, 0}, {400, 400}, window);
    group->blocksRaycasts = false;
    Tap(ScreenOf({0, 0}));
    EXPECT_EQ(Clicks(b), 1);
    EXPECT_EQ(Clicks(covering), 0);
    // Only the flag changes between the two taps. The first button stays at the 1 it earned
    // before, and the covering button now gets its first click.
    group->blocksRaycasts = true;
    Tap(ScreenOf({0, 0}));
    EXPECT_EQ(Clicks(b), 1);
    EXPECT_EQ(Clicks(covering), 1);
}

TEST_F(PointerTest, NotInteractableButtonOrGroupSwallowsTheClick) {
    Button* b = MakeButton("Button", {0, 0}, {100, 100});
    b->interactable = false;
    Tap(ScreenOf({0, 0}));
    EXPECT_EQ(Clicks(b), 0);
    // Switched back on so that the second half depends on the group's flag alone.
    b->interactable = true;
    GameObject* panel = MakeRect("Panel", {0, 0}, {300, 300});
    panel->AddComponent<CanvasGroup>()->interactable = false;
    // With false the button keeps its local placement. The panel is centred like the canvas, so
    // the button still lies under the tap and a missing click cannot come from it having moved.
    b->transform()->SetParent(panel->transform(), false);
    Tap(ScreenOf({0, 0}));
    EXPECT_EQ(Clicks(b), 0);
}

TEST_F(PointerTest, ReleasingAwayFromTheButtonIsNoClick) {
    Button* b = MakeButton("Button", {0, 0}, {100, 100});
    ScriptedInput s;
    // The press lands on the button's centre, but the release is at x 300, far beyond its right
    // edge at x 50.
    s.Drag(ScreenOf({0, 0}), ScreenOf({300, 0}), 5);
    Play(s);
    EXPECT_EQ(Clicks(b), 0);
}

TEST_F(PointerTest, TopmostCanvasTakesTheClickWhateverItsCreationOrder) {
    // The canvas with the higher order is created first on purpose. If creation order decided, the
    // later "Lower" canvas would take the tap and both expectations would fail.
    GameObject* upper = MakeCanvas("Upper", RenderMode::ScreenSpaceCamera, uiCamera);
    upper->GetComponent<Canvas>()->sortingOrder = 2;
    Button* onUpper = MakeButton("OnUpper", {0, 0}, {100, 100}, upper);
    GameObject* lower = MakeCanvas("Lower", RenderMode::ScreenSpaceCamera, uiCamera);
    lower->GetComponent<Canvas>()->sortingOrder = 1;
    Button* onLower = MakeButton("OnLower", {0, 0}, {100, 100}, lower);
    Tap(ScreenOf({0, 0}));
    EXPECT_EQ(Clicks(onUpper), 1);
    EXPECT_EQ(Clicks(onLower), 0);
}

TEST_F(PointerTest, OverlayCanvasIsHitAtScreenPixels) {
    Screen::SetSize(540, 960);
    GameObject* overlay = MakeCanvas("Overlay", RenderMode::ScreenSpaceOverlay);
    Button* b = MakeButton("B", {-400, 800}, {100, 100}, overlay);  // canvas units (x0.5 on screen)
    // Tap is given raw pixels here, without ScreenOf. The screen centre is (270, 480) and the
    // offset (-400, 800) halves to (-200, 400), giving pixel (70, 880), the button's centre.
    Tap({270 - 200, 480 + 400});
    EXPECT_EQ(Clicks(b), 1);
}

TEST_F(PointerTest, WorldCanvasButtonIsHitThroughThePerspectiveCamera) {
    GameObject* camGo = scene.CreateGameObject("WorldCamera");
    camGo->transform()->SetLocalPosition({0, 0, -10});
    Camera* world = camGo->AddComponent<Camera>();
    world->fieldOfView = 60;
    GameObject* panel = MakeCanvas("StationPanel", RenderMode::WorldSpace, world);
    panel->transform()->SetLocalPosition({2, 1, 0});
    panel->transform()->SetLocalScale({0.01f, 0.01f, 0.01f});  // 100 units = 1 world unit
    // At scale 0.01 around (2, 1) the button covers x 1.5 to 2.5 and y 0.5 to 1.5 in the world. So
    // (2.4, 1.4) is inside and (2.6, 1) misses by 0.1.
    Button* b = MakeButton("btnUpgrade", {0, 0}, {100, 100}, panel);
    UiSystem::UpdateCanvases();
    Tap(Vector2(world->WorldToScreenPoint({2.4f, 1.4f, 0})));
    EXPECT_EQ(Clicks(b), 1);
    Tap(Vector2(world->WorldToScreenPoint({2.6f, 1, 0})));
    EXPECT_EQ(Clicks(b), 1);
    // A window of the interface over the same screen point takes the tap instead.
    MakeImage("Window", {0, 0}, {1080, 1920});
    // This is the button's own centre, so only the window can keep the count at 1.
    Tap(Vector2(world->WorldToScreenPoint({2, 1, 0})));
    EXPECT_EQ(Clicks(b), 1);
}

TEST_F(PointerTest, AHitTesterWithItsOwnEventCameraMapsPointersThroughIt) {
    GameObject* leftGo = scene.CreateGameObject("CanvasCamera");
    leftGo->transform()->SetLocalPosition({0, 0, -10});
    Camera* canvasCamera = leftGo->AddComponent<Camera>();
    GameObject* rightGo = scene.CreateGameObject("TargetCamera");
    // The two cameras stand 5 units apart, so the button at x 2 is right of centre for one and
    // left of centre for the other. The same world point therefore gives two different screen
    // points, which the two taps rely on.
    rightGo->transform()->SetLocalPosition({5, 0, -10});
    Camera* targetCamera = rightGo->AddComponent<Camera>();
    GameObject* panel = MakeCanvas("Panel", RenderMode::WorldSpace, canvasCamera);
    panel->transform()->SetLocalPosition({2, 1, 0});
    panel->transform()->SetLocalScale({0.01f, 0.01f, 0.01f});
    // The stock raycaster has to go first. Left in place, it would still map pointers through the
    // canvas's camera, and the second tap would count as a click.
    scene.DestroyImmediate(panel->GetComponent<GraphicRaycaster>());
    panel->AddComponent<TargetedRaycaster>()->target = targetCamera;
    Button* b = MakeButton("btn", {0, 0}, {100, 100}, panel);
    UiSystem::UpdateCanvases();
    // Where the hit tester's camera sees the button, it is hit ...
    Tap(Vector2(targetCamera->WorldToScreenPoint({2, 1, 0})));
    EXPECT_EQ(Clicks(b), 1);
    // ... and where only the canvas's own camera would see it, it is not.
    Tap(Vector2(canvasCamera->WorldToScreenPoint({2, 1, 0})));
    EXPECT_EQ(Clicks(b), 1);
}

TEST_F(PointerTest, ColorTintDimsWhilePressedAndWhenNotInteractable) {
    Button* b = MakeButton("Button", {0, 0}, {100, 100});
    b->transition = ButtonTransition::ColorTint;
    Image* img = b->GetComponent<Image>();
    ScriptedInput s;
    // A press with no release keeps the pointer down after the script has ended, so the pressed
    // tint can be read.
    s.Press(ScreenOf({0, 0}));
    Play(s);
    EXPECT_EQ(img->tint(), b->pressedColor);
    std::vector<InputEvent> up{InputEvent::Mouse(InputEventType::MouseUp, ScreenOf({0, 0}))};
    Frame(up);
    Frame();
    EXPECT_EQ(img->tint(), b->normalColor);
    // A plain field with no setter call: the next frame has to notice the change and apply the
    // disabled tint.
    b->interactable = false;
    Frame();
    EXPECT_EQ(img->tint(), b->disabledColor);
    EXPECT_EQ(img->color(), Color::White());  // the graphic's own colour is untouched
}

TEST_F(PointerTest, GraphicDestroyedAfterTheLayoutPassIsNeverHit) {
    GameObject* a = MakeImage("A", {0, 0}, {100, 100});
    GameObject* b = MakeImage("B", {0, 0}, {100, 100});
    UiSystem::UpdateCanvases();
    ASSERT_EQ(canvas->graphics().size(), 2u);
    // No layout pass runs between this and the checks below, so the canvas has to drop the
    // destroyed graphic from its list at once. A stale entry would leave a dangling pointer for
    // the raycast to follow.
    scene.DestroyImmediate(b);
    EXPECT_EQ(canvas->graphics().size(), 1u);
    std::vector<RaycastResult> hits;
    const RaycastResult top = EventSystem::Instance().RaycastAll(ScreenOf({0, 0}), hits);
    EXPECT_EQ(top.gameObject(), a);
    a->SetActive(false);
    // Deactivating takes effect without a layout pass too. Only the returned result is checked,
    // not what the reused vector holds.
    EXPECT_FALSE(EventSystem::Instance().RaycastAll(ScreenOf({0, 0}), hits).valid());
}

TEST_F(PointerTest, MaskedButtonIsHitOnlyInsideTheMask) {
    GameObject* mask = MakeRect("Mask", {0, 0}, {200, 200});
    mask->AddComponent<RectMask2D>();
    Button* b = MakeButton("Half", {100, 0}, {100, 100}, mask);  // x 50..150, mask to 100
    // x 125 is within the button but beyond the mask's right edge at 100, while x 75 is within
    // both.
    Tap(ScreenOf({125, 0}));
    EXPECT_EQ(Clicks(b), 0);
    Tap(ScreenOf({75, 0}));
    EXPECT_EQ(Clicks(b), 1);
}

TEST_F(PointerTest, NestedCanvasWithItsOwnOrderIsHitAboveLaterCanvases) {
    GameObject* popupGo = MakeRect("Popup", {0, 0}, {300, 300});
    auto* popup = popupGo->AddComponent<Canvas>();
    popup->overrideSorting = true;
    // 10 beats the 5 of "Later", although this canvas is nested in one whose order is 0.
    popup->sortingOrder = 10;
    popupGo->AddComponent<GraphicRaycaster>();
    Button* inPopup = MakeButton("InPopup", {0, 0}, {100, 100}, popupGo);
    GameObject* later = MakeCanvas("Later", RenderMode::ScreenSpaceCamera, uiCamera);
    later->GetComponent<Canvas>()->sortingOrder = 5;
    Button* onLater = MakeButton("OnLater", {0, 0}, {100, 100}, later);
    Tap(ScreenOf({0, 0}));
    EXPECT_EQ(Clicks(inPopup), 1);
    EXPECT_EQ(Clicks(onLater), 0);
    // sortingOrder still holds 10 but no longer counts once the override is off, so the 5 of
    // "Later" wins.
    popup->overrideSorting = false;  // back to its parent's order 0: below "Later"
    Tap(ScreenOf({0, 0}));
    EXPECT_EQ(Clicks(onLater), 1);
}

TEST_F(PointerTest, TopmostOnlyRaycasterReportsOneHitPerCanvas) {
    MakeImage("A", {0, 0}, {100, 100});
    GameObject* b = MakeImage("B", {0, 0}, {100, 100});
    // Spans x 250 to 350 and so misses the origin. It shows that the two hits come from testing
    // positions, not from listing the canvas's graphics.
    MakeImage("Elsewhere", {300, 0}, {100, 100});
    UiSystem::UpdateCanvases();
    std::vector<RaycastResult> hits;
    auto* rc = canvasGo->GetComponent<GraphicRaycaster>();
    rc->Raycast(ScreenOf({0, 0}), hits);
    ASSERT_EQ(hits.size(), 2u);
    EXPECT_EQ(hits[0].gameObject(), b);  // greatest depth first
    EXPECT_GT(hits[0].depth, hits[1].depth);
    // Emptied so that the size checked next counts the hits of the second call alone.
    hits.clear();
    rc->topmostOnly = true;
    rc->Raycast(ScreenOf({0, 0}), hits);
    ASSERT_EQ(hits.size(), 1u);
    EXPECT_EQ(hits[0].gameObject(), b);
}

TEST_F(PointerTest, PressShrinksTheButtonWhileHeldAndRestoresItAfter) {
    Button* b = MakeButton("Button", {0, 0}, {100, 100});
    // A starting scale other than 1 shows that the shrink multiplies the button's own scale, 2 x
    // 0.92 = 1.84, and that the release brings back that scale rather than 1.
    b->transform()->SetLocalScale({2, 2, 2});
    ScriptedInput s;
    s.Press(ScreenOf({0, 0})).Wait(20);
    Play(s);
    EXPECT_NEAR(b->transform()->localScale().x, 2 * 0.92f, 1e-5f);
    s = ScriptedInput{};
    s.Release().Wait(20);
    // The release belongs to the press of the earlier script.
    std::vector<InputEvent> up{InputEvent::Mouse(InputEventType::MouseUp, ScreenOf({0, 0}))};
    Frame(up);
    // Gives the scale frames in which to return before it is compared.
    for (int i = 0; i < 20; ++i) Frame();
    EXPECT_EQ(b->transform()->localScale(), Vector3(2, 2, 2));
    EXPECT_EQ(Clicks(b), 1);
}

TEST_F(PointerTest, IsPointerOverGameObjectFollowsThePrimaryPointer) {
    MakeImage("Panel", {0, 0}, {200, 200});
    auto& es = EventSystem::Instance();
    std::vector<InputEvent> e{InputEvent::Finger(InputEventType::TouchDown, 3, ScreenOf({0, 0}))};
    Frame(e);
    EXPECT_TRUE(es.IsPointerOverGameObject(3));
    // With no argument the primary pointer is asked about, here the only finger down.
    EXPECT_TRUE(es.IsPointerOverGameObject());
    e = {InputEvent::Finger(InputEventType::TouchMove, 3, ScreenOf({400, 0}))};
    Frame(e);
    EXPECT_FALSE(es.IsPointerOverGameObject(3));
    e = {InputEvent::Finger(InputEventType::TouchUp, 3, ScreenOf({0, 0}))};
    Frame(e);
    EXPECT_TRUE(es.IsPointerOverGameObject(3));  // still answers on the frame it ends
    // An empty frame lets the ended touch pass before the mouse is asked about, since a finger
    // still answers on the frame it lifts.
    Frame();
    // The mouse alone: hover counts.
    e = {InputEvent::Mouse(InputEventType::MouseMove, ScreenOf({500, 500}))};
    Frame(e);
    EXPECT_FALSE(es.IsPointerOverGameObject());
    e = {InputEvent::Mouse(InputEventType::MouseMove, ScreenOf({10, 10}))};
    Frame(e);
    EXPECT_TRUE(es.IsPointerOverGameObject());
}

// Removes itself from the button and hides the button from inside the click.
class Remover : public Behaviour {
    ENG_OBJECT(Remover, Behaviour)
public:
    Button* button = nullptr;
    int calls = 0;
    // Runs while onClick is calling its handlers, so it changes the handler list and deactivates
    // its own object in the middle of that call. The count goes up first, so every entry is
    // recorded.
    void OnClick() {
        ++calls;
        button->onClick.Remove(this, &Remover::OnClick);
        button->gameObject()->SetActive(false);
    }
};

TEST_F(PointerTest, ClickHandlerRemovingItselfDuringTheClickIsSafe) {
    Button* b = MakeButton("Button", {0, 0}, {100, 100});
    // Sits on the button's own object, so hiding the button also deactivates the component whose
    // handler is still running.
    auto* r = b->gameObject()->AddComponent<Remover>();
    r->button = b;
    b->onClick.Add(r, &Remover::OnClick);
    Tap(ScreenOf({0, 0}));
    // Finds the handler removed and the button hidden, so the count stays at 1.
    Tap(ScreenOf({0, 0}));
    EXPECT_EQ(r->calls, 1);
}

}  // namespace
}  // namespace uitest
