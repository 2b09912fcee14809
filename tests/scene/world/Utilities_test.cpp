/*
 * Exercises three scene helpers on bare objects: a grid that turns an index into a place between
 * two markers, a tap detector that passes on one kind of collider event, and a crate that opens on
 * a tap. The crate builds on the detector, which it exposes as CheckClick after Init. Small
 * counting structs receive the callbacks, so the tests can tell one call from two.
 */
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/log/Log.h"
#include "scene/BoxOpenProxy.h"
#include "scene/CheckClickProxy.h"
#include "scene/ResLayoutProxy.h"
#include "tests/scene/world/SceneFixture.h"

namespace {

using SceneUtilities = SceneFixture;

// The markers are children found by name, so "start" and "end" must keep exactly these names.
eng::GameObject* Layout(eng::Scene& scene, eng::Vector3 start, eng::Vector3 end) {
    eng::GameObject* go = scene.CreateGameObject("layout");
    scene.CreateGameObject("start", go->transform())->transform()->SetLocalPosition(start);
    scene.CreateGameObject("end", go->transform())->transform()->SetLocalPosition(end);
    return go;
}

TEST_F(SceneUtilities, GridFillsARowAlongXThenTheNextRowTowardsMinusZThenALayerHigher) {
    ResLayoutProxy layout(Layout(scene, {0, 0, 0}, {2, 0, -1}), {1, 0.5f, 1});
    // Both ends count as places: a span of 2 in x with cells of 1 gives 3 columns, a span of 1 in
    // z gives 2 rows, and so 6 places per layer.
    EXPECT_EQ(layout.colCount, 3);
    EXPECT_EQ(layout.rowCount, 2);
    EXPECT_EQ(layout.layerCount, 6);
    struct Case {
        int index;
        eng::Vector3 pos;
    };
    // Index 11 is 6 + 5: layer 1, and within it 5 = 1 * 3 + 2, so row 1 and column 2, which is (2,
    // 0.5, -1). A negative index gives the start.
    const Case cases[] = {
        {-1, {0, 0, 0}}, {0, {0, 0, 0}},    {2, {2, 0, 0}},      {3, {0, 0, -1}},
        {4, {1, 0, -1}}, {6, {0, 0.5f, 0}}, {11, {2, 0.5f, -1}},
    };
    for (const Case& c : cases) {
        const eng::Vector3 p = layout.GetPos(c.index);
        EXPECT_NEAR(p.x, c.pos.x, 1e-5f) << c.index;
        EXPECT_NEAR(p.y, c.pos.y, 1e-5f) << c.index;
        EXPECT_NEAR(p.z, c.pos.z, 1e-5f) << c.index;
    }
}

TEST_F(SceneUtilities, GridWithoutPlacesGivesTheStartForEveryIndex) {
    struct Case {
        const char* label;
        eng::Vector3 start, end, offset;
    };
    // Columns grow towards plus x and rows towards minus z, so the first two cases span a negative
    // distance. In the third, a cell size of zero leaves nothing to divide the span by.
    const Case cases[] = {
        {"end before start in x", {1, 0, 0}, {0, 0, -1}, {1, 0, 1}},
        {"end behind start in z", {0, 0, -1}, {2, 0, 0}, {1, 0, 1}},
        {"zero cell size", {0, 0, 0}, {2, 0, -1}, {0, 0, 0}},
    };
    for (const Case& c : cases) {
        ResLayoutProxy layout(Layout(scene, c.start, c.end), c.offset);
        for (int index : {0, 1, 7}) {
            EXPECT_EQ(layout.GetPos(index), c.start) << c.label << " " << index;
        }
    }
    // The capture has to exist before the layout is built to be sure of catching its line. With no
    // start marker to fall back on, the position is the origin.
    eng::LogCapture cap;
    ResLayoutProxy bare(scene.CreateGameObject("no markers"), {1, 0, 1});
    EXPECT_EQ(bare.GetPos(3), eng::Vector3(0.0f));
    EXPECT_EQ(cap.Count("ResLayoutProxy: no child start under no markers"), 1);
}

struct Counter {
    int calls = 0;
    void Hit() { ++calls; }
};

TEST_F(SceneUtilities, TapDetectorFiresOnlyOnItsOwnReleaseType) {
    struct Case {
        CheckClickType type;
        int down, up, upAsButton;
    };
    const Case cases[] = {
        {CheckClickType::Down, 1, 0, 0},
        {CheckClickType::Up, 0, 1, 0},
        {CheckClickType::UpAsButton, 0, 0, 1},
    };
    for (const Case& c : cases) {
        CheckClickProxy* tap = scene.CreateGameObject("tap")->AddComponent<CheckClickProxy>();
        Counter n;
        tap->SetData(CheckClickProxy::Action(&n, &Counter::Hit), c.type);
        // The same object and method registered again must not add a call; otherwise the matching
        // event would count 2.
        tap->SetData(CheckClickProxy::Action(&n, &Counter::Hit), c.type);  // not twice
        tap->OnColliderDown();
        EXPECT_EQ(n.calls, c.down);
        tap->OnColliderUp();
        EXPECT_EQ(n.calls, c.down + c.up);
        tap->OnColliderUpAsButton();
        EXPECT_EQ(n.calls, c.down + c.up + c.upAsButton);
        // One removal is enough after the two SetData calls. It also matters for lifetime: the tap
        // object stays in the scene while n ends with this pass of the loop.
        tap->ClearData(CheckClickProxy::Action(&n, &Counter::Hit));
        tap->OnColliderDown();
        tap->OnColliderUp();
        tap->OnColliderUpAsButton();
        EXPECT_EQ(n.calls, c.down + c.up + c.upAsButton) << "removed";
    }
}

struct CrateOwner {
    int opened = 0;
    int recycled = 0;
    void Open() { ++opened; }
    void Recycle() { ++recycled; }
};

TEST_F(SceneUtilities, ACrateTappedTwiceOpensOnceAndIsRecycledOnce) {
    BoxOpenProxy* crate = scene.CreateGameObject("crate")->AddComponent<BoxOpenProxy>();
    CrateOwner owner;
    crate->Init(BoxOpenProxy::Action(&owner, &CrateOwner::Open),
                BoxOpenProxy::Action(&owner, &CrateOwner::Recycle));
    ASSERT_NE(crate->CheckClick, nullptr);
    // The first tap both opens and recycles the crate, with no Recycle call from the test. The
    // second finds no callbacks left.
    crate->CheckClick->OnColliderUpAsButton();
    crate->CheckClick->OnColliderUpAsButton();
    EXPECT_EQ(owner.opened, 1);
    EXPECT_EQ(owner.recycled, 1);
    crate->Recycle();
    EXPECT_EQ(owner.recycled, 1) << "the callbacks are forgotten after the first recycle";

    // Taken again, the crate opens again once.
    crate->Init(BoxOpenProxy::Action(&owner, &CrateOwner::Open),
                BoxOpenProxy::Action(&owner, &CrateOwner::Recycle));
    // Calls the tap handler directly instead of going through the detector. Both counts rise from
    // 1 to 2, so Init has armed the crate for one more opening.
    crate->ClickCallback();
    EXPECT_EQ(owner.opened, 2);
    EXPECT_EQ(owner.recycled, 2);
}

}  // namespace
