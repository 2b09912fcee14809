// Vertical layout groups: padding, spacing, alignment of children that do not fill the box,
// children sized by the group, opted-out children, inactive children, and size fitters on
// labels and nested groups.
#include "UiFixture.h"
#include "engine/ui/ContentSizeFitter.h"
#include "engine/ui/Text.h"
#include "engine/ui/VerticalLayoutGroup.h"

namespace uitest {
namespace {

class LayoutGroupTest : public UiFixture {
protected:
    void SetUp() override {
        UiFixture::SetUp();
        box = MakeRect("Box", {0, 0}, {400, 600});  // rect (-200, -300) .. (200, 300)
        group = box->AddComponent<VerticalLayoutGroup>();
        group->padding = {10, 20, 30, 40};  // left, right, top, bottom
        group->spacing = 5;
        a = Rt(MakeRect("A", {0, 0}, {100, 50}, box));
        b = Rt(MakeRect("B", {0, 0}, {200, 70}, box));
    }
    // A child's box in the group's space: x of its left edge, y of its top edge.
    Vector2 TopLeft(RectTransform* rt) {
        Vector3 c[4];
        rt->GetWorldCorners(c);
        const Vector3 p = box->transform()->InverseTransformPoint(c[1]);
        return {p.x, p.y};
    }
    void Layout() { UiSystem::UpdateCanvases(); }

    GameObject* box = nullptr;
    VerticalLayoutGroup* group = nullptr;
    RectTransform* a = nullptr;
    RectTransform* b = nullptr;
};

struct AlignCase {
    TextAnchor align;
    float ax, bx;  // left edges
    float top;     // top edge of the first child
};
// Inner box: x -190 .. 180 (370 wide), y from 270 down to -260 (530 high); children use
// 50 + 5 + 70 = 125 of it, leaving 405.
const AlignCase kAlign[] = {
    {TextAnchor::UpperLeft, -190, -190, 270},
    {TextAnchor::UpperCenter, -190 + 135, -190 + 85, 270},
    {TextAnchor::UpperRight, 180 - 100, 180 - 200, 270},
    {TextAnchor::MiddleLeft, -190, -190, 270 - 202.5f},
    {TextAnchor::LowerRight, 80, -20, 270 - 405},
};

TEST_F(LayoutGroupTest, ChildrenStackFromTheTopInsideThePaddingByAlignment) {
    for (const AlignCase& c : kAlign) {
        SCOPED_TRACE(static_cast<int>(c.align));
        group->childAlignment = c.align;
        UiSystem::MarkChanged(group);  // a plain field: the group says it changed
        Layout();
        EXPECT_NEAR(TopLeft(a).x, c.ax, 1e-3f);
        EXPECT_NEAR(TopLeft(b).x, c.bx, 1e-3f);
        EXPECT_NEAR(TopLeft(a).y, c.top, 1e-3f);
        EXPECT_NEAR(TopLeft(b).y, c.top - 55, 1e-3f);
    }
}

TEST_F(LayoutGroupTest, ControlledChildrenTakeTheWidthAndShareSpareHeight) {
    group->controlChildWidth = true;
    group->childForceExpandWidth = true;
    group->controlChildHeight = true;
    group->childForceExpandHeight = true;
    Layout();
    EXPECT_FLOAT_EQ(a->size().x, 370);
    EXPECT_FLOAT_EQ(b->size().x, 370);
    // 405 spare split in two.
    EXPECT_FLOAT_EQ(a->size().y, 50 + 202.5f);
    EXPECT_FLOAT_EQ(b->size().y, 70 + 202.5f);
    EXPECT_NEAR(TopLeft(b).y, 270 - 252.5f - 5, 1e-3f);
}

TEST_F(LayoutGroupTest, OptedOutAndInactiveChildrenAreSkipped) {
    GameObject* skip = MakeRect("Overlay", {33, 44}, {10, 10}, box);
    skip->AddComponent<LayoutElement>()->ignoreLayout = true;
    a->gameObject()->SetActive(false);
    Layout();
    EXPECT_NEAR(TopLeft(b).y, 270, 1e-3f);
    EXPECT_EQ(Rt(skip)->anchoredPosition(), Vector2(33, 44));
    EXPECT_FLOAT_EQ(group->preferredHeight(), 30 + 40 + 70);
}

TEST_F(LayoutGroupTest, FitterGrowsTheGroupToItsChildrenAndLabelsToTheirText) {
    box->AddComponent<ContentSizeFitter>()->verticalFit = FitMode::PreferredSize;
    GameObject* labelGo = MakeRect("Label", {0, 0}, {100, 10}, box);
    auto* label = labelGo->AddComponent<Text>();
    label->fontSize = 20;
    label->SetText("one two three");  // 10 per character: wraps to two lines in 100
    labelGo->AddComponent<ContentSizeFitter>()->verticalFit = FitMode::PreferredSize;
    Layout();
    // Two lines of the stand-in: 2 x 1.2 x 20.
    EXPECT_NEAR(Rt(labelGo)->size().y, 48, 1e-3f);
    EXPECT_NEAR(Rt(box)->size().y, 30 + 50 + 5 + 70 + 5 + 48 + 40, 1e-3f);
    // A label made longer grows on the next pass.
    label->SetText("one two three four five");
    Layout();
    EXPECT_NEAR(Rt(labelGo)->size().y, 72, 1e-3f);
}

}  // namespace
}  // namespace uitest
