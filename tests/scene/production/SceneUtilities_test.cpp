// The three small scene utilities: the tap detector on a collider (which notification fires
// it, windows in front), the tap-to-open crate (pop tweens, one opening, the owner's recycle)
// and the grid layout of places.
#include "tests/scene/production/StationFixture.h"

#include "engine/physics/BoxCollider.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/GraphicRaycaster.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "scene/ResLayoutProxy.h"

namespace stations {
namespace {

// Counts the callbacks a tap detector or a crate makes.
struct Counter {
    int n = 0;
    // An Action pairs this method with one counter, so actions on two counters are different
    // callbacks, while two built on the same counter are equal.
    void Hit() { ++n; }
};

class TapDetector : public StationFixture {
protected:
    void SetUp() override { Boot(); }

    // A 2 x 2 x 2 tappable box at `pos` with a detector of `type` counting into `into`.
    CheckClickProxy* MakeTappable(const eng::Vector3& pos, CheckClickType type, Counter& into) {
        eng::GameObject* go = app->scene().CreateGameObject("Tappable");
        go->transform()->SetPosition(pos);
        // The box reaches 1 unit from `pos` each way, which the drags below must leave to count as
        // released elsewhere.
        go->AddComponent<eng::BoxCollider>()->size = eng::Vector3(2.0f);
        auto* proxy = go->AddComponent<CheckClickProxy>();
        proxy->SetData(CheckClickProxy::Action(&into, &Counter::Hit), type);
        return proxy;
    }
    // Runs frames until the script has played out. The script is a local of the test, so the
    // pointer system must let go of it before this returns; one more frame then runs without it.
    void Play(eng::ScriptedInput& script) {
        eng::PointerSystem::Instance().SetScript(&script);
        while (!script.done()) app->Frame();
        eng::PointerSystem::Instance().SetScript(nullptr);
        Frames(1);
    }
    // An interface panel covering the screen point `at` (a camera-space canvas).
    void WindowOver(const eng::Vector2& at) {
        eng::GameObject* camGo = app->scene().CreateGameObject("UICamera");
        auto* ui = camGo->AddComponent<eng::Camera>();
        ui->orthographic = true;
        ui->orthographicSize = 5.0f;
        ui->depth = 10;
        // The interface camera stands far below the world, so the window can cover the scene only
        // on the screen, not in space.
        ui->transform()->SetPosition({0, -100, 0});
        eng::GameObject* canvasGo =
            app->scene().CreateGameObject("Canvas", std::make_unique<eng::RectTransform>());
        auto* canvas = canvasGo->AddComponent<eng::Canvas>();
        canvas->renderMode = eng::RenderMode::ScreenSpaceCamera;
        canvas->worldCamera = ui;
        canvas->planeDistance = 100.0f;
        canvasGo->AddComponent<eng::CanvasScaler>();
        canvasGo->AddComponent<eng::GraphicRaycaster>();
        eng::GameObject* panel = app->scene().CreateGameObject(
            "Window", std::make_unique<eng::RectTransform>(), canvasGo->transform());
        auto* rt = panel->transform()->As<eng::RectTransform>();
        rt->SetSizeDelta({300, 300});
        // The anchored position counts from the canvas centre and `at` from the screen corner, so
        // half the screen is taken off. On an 800 x 600 screen the point (500, 200) becomes (100,
        // -100), with one canvas unit to a pixel.
        rt->SetAnchoredPosition(
            {at.x - eng::Screen::width() * 0.5f, at.y - eng::Screen::height() * 0.5f});
        // The raycaster finds graphics, not bare rectangles; without an image the window would let
        // the pointer through.
        panel->AddComponent<eng::Image>();
    }
};

TEST_F(TapDetector, EachTypeFiresOnItsOwnNotification) {
    const eng::Vector3 at{2, 0, -6};
    const eng::Vector3 away{16, 0, -6};
    // A plain tap fires all three types, so only the drag tells them apart: UpAsButton also needs
    // the release to be over the box.
    const struct {
        CheckClickType type;
        int onTap, onDragAway;
    } cases[] = {
        {CheckClickType::Down, 1, 1},
        {CheckClickType::Up, 1, 1},  // released anywhere, as long as it was pressed here
        {CheckClickType::UpAsButton, 1, 0},
    };
    for (const auto& c : cases) {
        Counter hits;
        CheckClickProxy* proxy = MakeTappable(at, c.type, hits);
        TapAt(at);
        EXPECT_EQ(hits.n, c.onTap) << static_cast<int>(c.type);
        // Cleared so that the drag is counted apart from the tap.
        hits.n = 0;
        eng::ScriptedInput drag;
        drag.Drag(ScreenAt(at), ScreenAt(away), 6);
        Play(drag);
        EXPECT_EQ(hits.n, c.onDragAway) << static_cast<int>(c.type);
        // The next case puts its box in the same place, and this one's callback points at a
        // counter that ends with the loop pass, so it must take no more taps.
        proxy->gameObject()->SetActive(false);
    }
}

TEST_F(TapDetector, ACallbackIsAddedOnceAndRemovedByClearData) {
    Counter hits;
    const eng::Vector3 at{2, 0, -6};
    CheckClickProxy* proxy = MakeTappable(at, CheckClickType::UpAsButton, hits);
    // SetData adds to the callbacks already there. The one given twice still runs once per tap,
    // and the second counter joins it.
    proxy->SetData(CheckClickProxy::Action(&hits, &Counter::Hit));
    Counter other;
    proxy->SetData(CheckClickProxy::Action(&other, &Counter::Hit));
    TapAt(at);
    EXPECT_EQ(hits.n, 1);
    EXPECT_EQ(other.n, 1);
    // The action is built anew here, so it is matched by target and method; afterwards only
    // `other` goes on counting, from 1 to 2.
    proxy->ClearData(CheckClickProxy::Action(&hits, &Counter::Hit));
    Counter never;
    proxy->ClearData(CheckClickProxy::Action(&never, &Counter::Hit));  // not there: ignored
    TapAt(at);
    EXPECT_EQ(hits.n, 1);
    EXPECT_EQ(other.n, 2);
}

TEST_F(TapDetector, AFingerReleasedOverAWindowDoesNotReachTheScene) {
    Counter hits;
    const eng::Vector3 at{2, 0, -6};
    // Type Up fires wherever the pointer is released, so only the window can be what stops it.
    MakeTappable(at, CheckClickType::Up, hits);
    const eng::Vector2 window = ScreenAt(eng::Vector3(16, 0, -6));
    WindowOver(window);
    eng::ScriptedInput drag;
    drag.Drag(ScreenAt(at), window, 6, eng::PointerKind::Finger);
    Play(drag);
    EXPECT_EQ(hits.n, 0);
    // Released beside the window it fires.
    eng::ScriptedInput beside;
    // This release is off the box as well, which ends at z -5, but over no window; it shows that
    // the drag itself was good.
    beside.Drag(ScreenAt(at), ScreenAt(eng::Vector3(2, 0, 0)), 6, eng::PointerKind::Finger);
    Play(beside);
    EXPECT_EQ(hits.n, 1);
}

class Crate : public StationFixture {
protected:
    void SetUp() override {
        Boot();
        go = ObjectPool::Instance().Get("Production_lock", false);
        go->transform()->SetPosition({2, 0, -6});  // clear of the stations
        crate = go->AddComponent<BoxOpenProxy>();
        crate->Init(BoxOpenProxy::Action(&clicks, &Counter::Hit),
                    BoxOpenProxy::Action(this, &Crate::Recycled));
    }
    // Plays the owner's part: returning the object to the pool happens here, which lets the last
    // test step get the same object again.
    void Recycled() {
        ++recycles;
        ObjectPool::Instance().Recycle(go, true);
    }
    eng::GameObject* go = nullptr;
    BoxOpenProxy* crate = nullptr;
    Counter clicks;
    int recycles = 0;
};

TEST_F(Crate, ItPopsInAndOutInAQuarterSecondAndCallsBackAtTheEnd) {
    crate->Show(true);
    // Show sets the scale to 0 at once, before any frame has run, so the crate never flashes at
    // full size.
    EXPECT_NEAR(go->transform()->localScale().x, 0.0f, 1e-5f);
    Seconds(0.25f);
    EXPECT_NEAR(go->transform()->localScale().x, 1.0f, 1e-4f);
    Counter done;
    crate->Show(false, BoxOpenProxy::Action(&done, &Counter::Hit));
    // 0.1 s is inside the 0.25 s hide, so the crate is still visible and the callback waits; the
    // further 0.2 s carries it past the end.
    Seconds(0.1f);
    EXPECT_EQ(done.n, 0);
    EXPECT_GT(go->transform()->localScale().x, 0.05f);
    Seconds(0.2f);
    EXPECT_EQ(done.n, 1);
    EXPECT_NEAR(go->transform()->localScale().x, 0.0f, 1e-4f);
    // A show during a hide stops the hide: its callback never runs.
    Counter stopped;
    crate->Show(false, BoxOpenProxy::Action(&stopped, &Counter::Hit));
    crate->Show(true);
    // Longer than a whole hide, so a callback that was still pending would have run by now.
    Seconds(0.3f);
    EXPECT_EQ(stopped.n, 0);
    EXPECT_NEAR(go->transform()->localScale().x, 1.0f, 1e-4f);
}

TEST_F(Crate, ATapOpensItOncePuffsAndHandsItBackToItsOwner) {
    crate->Show(true);
    // The pop-in is over by now, so the tap meets a crate of full size.
    Seconds(0.3f);
    // Kept before the tap, because the tap sends the crate back to the pool and the puff is
    // compared with where it stood.
    const eng::Vector3 at = go->transform()->position();
    TapAt(at + eng::Vector3(0, 0.4f, 0));
    EXPECT_EQ(clicks.n, 1);
    EXPECT_EQ(recycles, 1);
    EXPECT_FALSE(crate->canClick);
    // With canClick off, direct calls must do nothing either; otherwise the owner would be paid
    // twice or the object pooled twice.
    crate->ClickCallback();
    crate->Recycle();
    EXPECT_EQ(clicks.n, 1);
    EXPECT_EQ(recycles, 1);
    // The puff plays where the crate was, 0.8 large, for a second.
    eng::Transform* pool = ObjectPool::Instance().PoolTrans();
    eng::GameObject* smoke = nullptr;
    // Playing puffs stay under the pool's transform beside the idle ones of the same name, so
    // being active is what marks the one in use.
    for (int i = 0; i < pool->childCount(); ++i) {
        eng::GameObject* c = pool->GetChild(i)->gameObject();
        if (c->name() == "RoundSmoke(Clone)" && c->activeSelf()) smoke = c;
    }
    ASSERT_NE(smoke, nullptr);
    ExpectNear(smoke->transform()->position(), at, "puff on the crate");
    EXPECT_NEAR(smoke->transform()->localScale().x, 0.8f, 1e-5f);
    Seconds(1.05f);
    EXPECT_FALSE(smoke->activeSelf());
    // Given a new owner, the same crate opens again; its own tap detector is not doubled.
    Counter second;
    eng::GameObject* again = ObjectPool::Instance().Get("Production_lock", false);
    ASSERT_EQ(again, go);
    // Init has to make the crate clickable again, and it accepts an empty recycle action.
    crate->Init(BoxOpenProxy::Action(&second, &Counter::Hit), {});
    crate->ClickCallback();
    EXPECT_EQ(second.n, 1);
    std::vector<CheckClickProxy*> detectors;
    go->GetComponents(detectors);
    // The detector from the first use stayed on the pooled object; a second one would report each
    // tap twice.
    EXPECT_EQ(detectors.size(), 1u);
}

struct LayoutCase {
    const char* label;
    // The markers are opposite corners of one layer. The offset is the spacing: x between columns,
    // z between rows, y between layers, with rows running towards smaller z.
    eng::Vector3 start, end, offset;
    int cols, rows;
    int index;
    eng::Vector3 pos;
};
// Worked through for the first rows: 2 / 1 + 1 = 3 columns and 1 / 1 + 1 = 2 rows, so 6 places a
// layer. Index 4 is row 1, column 1, at (1, 0, -1); index 7 is layer 1, column 1, raised by the
// offset's y. A negative index gives the start, and so does a layout with 0 columns and rows,
// where no division may happen.
const LayoutCase kLayouts[] = {
    {"first place", {0, 0, 0}, {2, 0, -1}, {1, 0, 1}, 3, 2, 0, {0, 0, 0}},
    {"along the row", {0, 0, 0}, {2, 0, -1}, {1, 0, 1}, 3, 2, 2, {2, 0, 0}},
    {"second row", {0, 0, 0}, {2, 0, -1}, {1, 0, 1}, 3, 2, 4, {1, 0, -1}},
    {"next layer, flat", {0, 0, 0}, {2, 0, -1}, {1, 0, 1}, 3, 2, 6, {0, 0, 0}},
    {"next layer, raised", {0, 0, 0}, {2, 0, -1}, {1, 0.75f, 1}, 3, 2, 7, {1, 0.75f, 0}},
    {"offset start", {1, 0.5f, 2}, {3, 0.5f, 1}, {1, 0, 1}, 3, 2, 5, {3, 0.5f, 1}},
    {"negative index", {1, 0, 2}, {3, 0, 1}, {1, 0, 1}, 3, 2, -3, {1, 0, 2}},
    {"default cells",
     {0, 0, 0},
     {0.9f, 0, -0.45f},
     {0.45f, 0.75f, 0.45f},
     3,
     2,
     5,
     {0.9f, 0, -0.45f}},
    {"end before start", {0, 0, 0}, {-1, 0, 1}, {1, 0, 1}, 0, 0, 3, {0, 0, 0}},
};

class Layout : public StationFixture {
protected:
    void SetUp() override { Boot(); }
};

TEST_F(Layout, PlacesFillARowThenTheNextRowThenTheNextLayer) {
    for (const LayoutCase& c : kLayouts) {
        eng::GameObject* go = app->scene().CreateGameObject("layout");
        go->transform()->SetPosition({50, 0, 50});  // places are in the layout's own frame
        app->scene()
            .CreateGameObject("start", go->transform())
            ->transform()
            ->SetLocalPosition(c.start);
        app->scene().CreateGameObject("end", go->transform())->transform()->SetLocalPosition(c.end);
        // The markers are in place first, because the counts are ready as soon as the layout is
        // constructed.
        ResLayoutProxy layout(go, c.offset);
        EXPECT_EQ(layout.colCount, c.cols) << c.label;
        EXPECT_EQ(layout.rowCount, c.rows) << c.label;
        // layerCount is the number of places in one layer, not the number of layers.
        EXPECT_EQ(layout.layerCount, c.cols * c.rows) << c.label;
        ExpectNear(layout.GetPos(c.index), c.pos, c.label);
    }
}

TEST_F(Layout, MissingMarkersAreLoggedAndCountAsTheOrigin) {
    eng::GameObject* go = app->scene().CreateGameObject("layout");
    app->scene().CreateGameObject("end", go->transform())->transform()->SetLocalPosition({1, 0, 0});
    eng::LogCapture logs;
    ResLayoutProxy layout(go, {1, 0, 1});
    EXPECT_EQ(logs.Count("no child start"), 1);
    // The absent start counts as (0, 0, 0), so an end at x 1 gives 1 / 1 + 1 = 2 columns and, with
    // no distance in z, 1 row. Index 3 is then layer 1, column 1.
    EXPECT_EQ(layout.colCount, 2);
    EXPECT_EQ(layout.rowCount, 1);
    ExpectNear(layout.GetPos(3), {1, 0, 0}, "fourth place: the second layer, flat");
}

}  // namespace
}  // namespace stations
