// Rectangle layout: sizes and positions from anchors, pivot, anchored position and size
// delta, and the two-way link between localPosition and anchoredPosition.
#include <gtest/gtest.h>

#include "engine/core/Scene.h"
#include "engine/ui/RectTransform.h"

namespace eng {
namespace {

// The parent stays at the origin with no rotation and scale 1 unless a test changes it, so the
// child's world coordinates are then also its coordinates in the parent's space.
class RectTransformTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The RectTransform handed over becomes the object's transform, which is why
        // As<RectTransform> can return it on the next line.
        parentGo = scene.CreateGameObject("Parent", std::make_unique<RectTransform>());
        parent = parentGo->transform()->As<RectTransform>();
        parent->SetSizeDelta({400, 300});  // pivot (0.5, 0.5): rect (-200, -150) .. (200, 150)
        // Created under the parent from the start, so its anchors are fractions of the 400 x 300
        // box.
        childGo = scene.CreateGameObject("Child", std::make_unique<RectTransform>(), parent);
        child = childGo->transform()->As<RectTransform>();
    }
    Scene scene{false};
    GameObject* parentGo = nullptr;
    RectTransform* parent = nullptr;
    GameObject* childGo = nullptr;
    RectTransform* child = nullptr;
};

// anchorMin to sizeDelta are the inputs; size, localPosition and rect are what they must give.
// rect is x, y, width, height measured from the child's own pivot. For "middle band, pivot right",
// the anchors span half of 400, so the width is 200 + 10 = 210. The pivot picks the right end of
// that span, x = -200 + 0.75 * 400 = 100, and the rect runs from -210 to 0.
struct AnchorCase {
    const char* label;
    Vector2 anchorMin, anchorMax, pivot, anchoredPosition, sizeDelta;
    Vector2 size, localPosition;
    Rect rect;
};

// Parent 400 x 300 centred on its pivot. Expected values worked out by hand from the
// anchor rules.
const AnchorCase kAnchorCases[] = {
    {"centred",
     {.5f, .5f},
     {.5f, .5f},
     {.5f, .5f},
     {10, 20},
     {100, 50},
     {100, 50},
     {10, 20},
     {-50, -25, 100, 50}},
    {"stretched with margins",
     {0, 0},
     {1, 1},
     {.5f, .5f},
     {0, 0},
     {-20, -40},
     {380, 260},
     {0, 0},
     {-190, -130, 380, 260}},
    {"top-left corner, pivot top-left",
     {0, 1},
     {0, 1},
     {0, 1},
     {5, -5},
     {50, 50},
     {50, 50},
     {-195, 145},
     {0, -50, 50, 50}},
    {"bottom strip",
     {0, 0},
     {1, 0},
     {.5f, 0},
     {0, 10},
     {0, 80},
     {400, 80},
     {0, -140},
     {-200, 0, 400, 80}},
    {"middle band, pivot right",
     {.25f, .5f},
     {.75f, .5f},
     {1, .5f},
     {0, 0},
     {10, 20},
     {210, 20},
     {100, 0},
     {-210, -10, 210, 20}},
    {"right edge stretch",
     {1, 0},
     {1, 1},
     {1, .5f},
     {-4, 0},
     {30, 0},
     {30, 300},
     {196, 0},
     {-30, -150, 30, 300}},
};

TEST_F(RectTransformTest, AnchorsPivotAndSizeGiveTheRectangleAndPlace) {
    for (const AnchorCase& c : kAnchorCases) {
        SCOPED_TRACE(c.label);
        // One child serves all the cases, so each must set all four inputs or it would inherit
        // values from the one before. The anchored position goes last because changing the pivot
        // rewrites it to hold the box in place.
        child->SetAnchors(c.anchorMin, c.anchorMax);
        child->SetPivot(c.pivot);
        child->SetSizeDelta(c.sizeDelta);
        child->SetAnchoredPosition(c.anchoredPosition);
        EXPECT_FLOAT_EQ(child->size().x, c.size.x);
        EXPECT_FLOAT_EQ(child->size().y, c.size.y);
        EXPECT_FLOAT_EQ(child->localPosition().x, c.localPosition.x);
        EXPECT_FLOAT_EQ(child->localPosition().y, c.localPosition.y);
        EXPECT_EQ(child->rect(), c.rect);
    }
}

TEST_F(RectTransformTest, MovingTheTransformDirectlyChangesAnchoredPosition) {
    child->SetAnchors({0, 1}, {0, 1});
    child->SetAnchoredPosition({10, -10});
    // Anchor reference is the parent's top-left corner (-200, 150).
    child->SetLocalPosition({-150, 100, 0});
    // (-150, 100) less the reference (-200, 150) gives (50, -50), replacing the (10, -10) set
    // before.
    EXPECT_EQ(child->anchoredPosition(), Vector2(50, -50));
}

TEST_F(RectTransformTest, ParentResizeKeepsAnchoredPositionAndMovesTheChild) {
    child->SetAnchors({0, 1}, {0, 1});
    child->SetAnchoredPosition({10, -10});
    // Moves the parent's top-left corner from (-200, 150) to (-300, 250), so the child must end at
    // (-290, 240) with its offset unchanged.
    parent->SetSizeDelta({600, 500});
    // Brings localPosition in line with the new parent size before it is read.
    child->Sync();
    EXPECT_EQ(child->anchoredPosition(), Vector2(10, -10));
    EXPECT_FLOAT_EQ(child->localPosition().x, -300 + 10);
    EXPECT_FLOAT_EQ(child->localPosition().y, 250 - 10);
}

TEST_F(RectTransformTest, StretchedChildFollowsParentSize) {
    child->SetAnchors({0, 0}, {1, 1});
    child->SetSizeDelta({-10, -10});
    parent->SetSizeDelta({100, 60});
    // 100 - 10 and 60 - 10. Sync is not called, so size() itself has to take the parent's new size
    // into account.
    EXPECT_EQ(child->size(), Vector2(90, 50));
}

TEST_F(RectTransformTest, StretchedChildTakesTheSizeOfANewParent) {
    GameObject* other = scene.CreateGameObject("Other", std::make_unique<RectTransform>());
    other->transform()->As<RectTransform>()->SetSizeDelta({100, 50});
    child->SetAnchors({0, 0}, {1, 1});
    child->SetSizeDelta({0, 0});
    EXPECT_EQ(child->size(), Vector2(400, 300));
    child->SetParent(other->transform(), false);
    EXPECT_EQ(child->size(), Vector2(100, 50));
    GameObject* grandchild =
        scene.CreateGameObject("Grandchild", std::make_unique<RectTransform>(), child);
    auto* g = grandchild->transform()->As<RectTransform>();
    // Covers the left half of the child's width and all of its height.
    g->SetAnchors({0, 0}, {0.5f, 1});
    g->SetSizeDelta({0, 0});
    other->transform()->As<RectTransform>()->SetSizeDelta({60, 20});
    // The resize passes through two levels: the child stretches to 60 x 20 and the grandchild
    // takes half of that width. Neither is touched directly, so a size remembered from before the
    // resize would show here.
    EXPECT_EQ(g->size(), Vector2(30, 20));
}

TEST_F(RectTransformTest, ChangingThePivotKeepsTheBoxInPlace) {
    child->SetSizeDelta({100, 40});
    child->SetAnchoredPosition({0, 0});  // box (-50, -20) .. (50, 20)
    // The pivot moves from the centre to the lower-left corner, by (-50, -20) for a 100 x 40 box.
    // The anchored position has to shift by the same amount or the corners would move.
    child->SetPivot({0, 0});
    Vector3 corners[4];
    child->GetWorldCorners(corners);
    EXPECT_FLOAT_EQ(corners[0].x, -50);
    EXPECT_FLOAT_EQ(corners[0].y, -20);
    EXPECT_FLOAT_EQ(corners[2].x, 50);
    EXPECT_FLOAT_EQ(corners[2].y, 20);
    EXPECT_EQ(child->anchoredPosition(), Vector2(-50, -20));
}

TEST_F(RectTransformTest, OffsetsAreTheEdgesRelativeToTheAnchorCorners) {
    child->SetAnchors({0, 0}, {1, 1});
    child->SetOffsetMin({10, 20});
    // Must move only the upper-right edges, since offsetMin is still expected to be (10, 20). The
    // width becomes 400 - 10 - 30 = 360 and the height 300 - 20 - 40 = 240.
    child->SetOffsetMax({-30, -40});
    EXPECT_EQ(child->size(), Vector2(400 - 40, 300 - 60));
    EXPECT_EQ(child->offsetMin(), Vector2(10, 20));
    EXPECT_EQ(child->offsetMax(), Vector2(-30, -40));
    // Box from (-200 + 10, -150 + 20) to (200 - 30, 150 - 40) in the parent.
    EXPECT_FLOAT_EQ(child->localPosition().x, (-190 + 170) * 0.5f);
    EXPECT_FLOAT_EQ(child->localPosition().y, (-130 + 110) * 0.5f);
}

TEST_F(RectTransformTest, WorldCornersFollowParentScaleAndPosition) {
    parent->SetLocalPosition({1000, 0, 5});
    parent->SetLocalScale({2, 2, 1});
    child->SetSizeDelta({10, 20});
    // In the parent the box runs from (0, -10) to (10, 10). Doubled and moved by 1000 in x, it
    // reaches from (1000, -20) to (1020, 20), and z 5 comes from the parent alone.
    child->SetAnchoredPosition({5, 0});
    Vector3 c[4];
    child->GetWorldCorners(c);
    // Lower-left, upper-left, upper-right, lower-right.
    EXPECT_EQ(c[0], Vector3(1000 + 2 * 0, -20, 5));
    EXPECT_EQ(c[1], Vector3(1000, 20, 5));
    EXPECT_EQ(c[2], Vector3(1020, 20, 5));
    EXPECT_EQ(c[3], Vector3(1020, -20, 5));
}

TEST_F(RectTransformTest, ReparentingKeepingWorldPlaceRecomputesAnchoredPosition) {
    GameObject* other = scene.CreateGameObject("Other", std::make_unique<RectTransform>());
    auto* o = other->transform()->As<RectTransform>();
    o->SetSizeDelta({100, 100});
    o->SetLocalPosition({50, 50, 0});
    child->SetAnchoredPosition({60, 70});
    // With true the world place (60, 70) is kept. The new parent's centre is at (50, 50), which
    // leaves (10, 20) as the anchored position.
    child->SetParent(o, true);
    EXPECT_EQ(child->anchoredPosition(), Vector2(10, 20));
    EXPECT_EQ(child->position(), Vector3(60, 70, 0));
}

TEST_F(RectTransformTest, CloneKeepsLayoutValues) {
    child->SetAnchors({0, 0}, {1, 0});
    child->SetPivot({0.5f, 0});
    child->SetSizeDelta({-20, 44});
    child->SetAnchoredPosition({3, 9});
    Scene live;
    // The copy goes into another scene and is given no parent here, so the checks compare the
    // stored layout values rather than a size, which for stretched anchors would depend on a
    // parent.
    GameObject* copy = live.Instantiate(childGo);
    auto* c = copy->transform()->As<RectTransform>();
    ASSERT_NE(c, nullptr);
    EXPECT_EQ(c->anchorMin(), Vector2(0, 0));
    EXPECT_EQ(c->anchorMax(), Vector2(1, 0));
    EXPECT_EQ(c->sizeDelta(), Vector2(-20, 44));
    EXPECT_EQ(c->anchoredPosition(), Vector2(3, 9));
}

}  // namespace
}  // namespace eng
