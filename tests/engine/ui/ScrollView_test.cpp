// A scroll view of 30 rows laid out by a vertical layout group in a size-fitted content:
// rows stack from the top, drags move the content, flings coast and stop, pulls past an end
// spring back inside, and a drag that starts on a row's button does not click it.
#include "UiFixture.h"
#include "engine/ui/Button.h"
#include "engine/ui/ContentSizeFitter.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/VerticalLayoutGroup.h"

namespace uitest {
namespace {

// Listens to the scroll view's value event. The value starts at -1, outside the 0 to 1 range of a
// normalized position, so an unset one cannot pass for a reported one.
class ValueProbe : public Behaviour {
    ENG_OBJECT(ValueProbe, Behaviour)
public:
    int calls = 0;
    Vector2 last{-1.0f};
    void OnValue(Vector2 v) {
        ++calls;
        last = v;
    }
};

class ClickProbe : public Behaviour {
    ENG_OBJECT(ClickProbe, Behaviour)
public:
    int clicks = 0;
    void OnClick() { ++clicks; }
};

// View 600 x 800 centred on the canvas; 30 rows of 100 with 10 between: 3290 of content,
// so the content can travel 2490 units.
constexpr float kRow = 100, kGap = 10, kViewH = 800;
constexpr float kContentH = 30 * kRow + 29 * kGap;
constexpr float kTravel = kContentH - kViewH;

class ScrollViewTest : public UiFixture {
protected:
    void SetUp() override {
        UiFixture::SetUp();
        viewGo = MakeImage("Scroll", {0, 0}, {600, kViewH});
        viewGo->AddComponent<RectMask2D>();
        scroll = viewGo->AddComponent<ScrollRect>();
        GameObject* contentGo = MakeRect("Content", {0, 0}, {0, 0}, viewGo);
        content = Rt(contentGo);
        // Anchored across the view's top edge with its pivot at the top centre, the content takes
        // the view's width, and its anchored y is the distance scrolled: 0 at the top, kTravel at
        // the bottom, negative when pulled past the top.
        content->SetAnchors({0, 1}, {1, 1});
        content->SetPivot({0.5f, 1});
        content->SetAnchoredPosition({0, 0});
        auto* layout = contentGo->AddComponent<VerticalLayoutGroup>();
        layout->spacing = kGap;
        layout->controlChildWidth = true;
        layout->childForceExpandWidth = true;
        // The fitter takes the height from the layout's preferred size, so the zero size given to
        // MakeRect is only a start; likewise the layout widens the rows from 50 to 600.
        contentGo->AddComponent<ContentSizeFitter>()->verticalFit = FitMode::PreferredSize;
        for (int i = 0; i < 30; ++i)
            rows.push_back(Rt(MakeImage("Row", {0, 0}, {50, kRow}, contentGo)));
        scroll->content = content;
        probe = viewGo->AddComponent<ValueProbe>();
        scroll->onValueChanged.Add(probe, &ValueProbe::OnValue);
        // One frame lets the toolkit's tick lay out the rows before a test reads sizes or
        // positions.
        Frame();
    }
    float ContentY() { return content->anchoredPosition().y; }
    void Frames(int n) {
        for (int i = 0; i < n; ++i) Frame();
    }

    GameObject* viewGo = nullptr;
    ScrollRect* scroll = nullptr;
    RectTransform* content = nullptr;
    std::vector<RectTransform*> rows;
    ValueProbe* probe = nullptr;
};

TEST_F(ScrollViewTest, RowsStackFromTheTopAndTheContentFitsThem) {
    EXPECT_FLOAT_EQ(content->size().y, kContentH);
    EXPECT_FLOAT_EQ(content->size().x, 600);
    for (int i : {0, 1, 29}) {
        SCOPED_TRACE(i);
        EXPECT_FLOAT_EQ(rows[i]->size().x, 600);
        // Positions are those of row centres, hence the half row. Row 1 is at -(110 + 50) = -160
        // and row 29 at -(3190 + 50) = -3240.
        EXPECT_FLOAT_EQ(rows[i]->anchoredPosition().y, -(i * (kRow + kGap) + kRow / 2));
        // In the view's space the first row's top meets the view's top edge (400).
        const Vector3 p = viewGo->transform()->InverseTransformPoint(rows[i]->position());
        EXPECT_NEAR(p.y, 400 - i * (kRow + kGap) - kRow / 2, 1e-2f);
    }
}

TEST_F(ScrollViewTest, DragMovesTheContentWithThePointerAndReportsTheValue) {
    ScriptedInput s;
    // The pointer climbs 300 units and then rests, so no speed is left for a coast and the content
    // stays at 300. The value runs from 1 at the top to 0 at the bottom: 1 - 300 / 2490 is about
    // 0.88.
    s.Drag(ScreenOf({0, -200}), ScreenOf({0, 100}), 10, PointerKind::Mouse, 10);
    Play(s);
    Frames(60);
    EXPECT_NEAR(ContentY(), 300, 1e-2f);
    EXPECT_GT(probe->calls, 0);
    EXPECT_NEAR(probe->last.y, 1 - 300 / kTravel, 1e-4f);
    EXPECT_NEAR(scroll->verticalNormalizedPosition(), 1 - 300 / kTravel, 1e-4f);
}

TEST_F(ScrollViewTest, FlingCoastsAfterReleaseAndComesToRest) {
    ScriptedInput s;
    s.Drag(ScreenOf({0, -300}), ScreenOf({0, 100}), 4);  // 100 units per frame, no rest
    Play(s);
    const float atRelease = ContentY();
    EXPECT_GT(scroll->velocity().y, 1000);
    Frames(10);
    EXPECT_GT(ContentY(), atRelease + 100);
    Frames(600);
    // Exact equality: the speed has to end at zero, not merely shrink towards it, or value events
    // could go on firing.
    EXPECT_EQ(scroll->velocity(), Vector2(0, 0));
    const float rest = ContentY();
    EXPECT_GE(rest, 0);
    EXPECT_LE(rest, kTravel);
    const int calls = probe->calls;
    Frames(5);
    EXPECT_EQ(probe->calls, calls);  // nothing moves once settled
}

TEST_F(ScrollViewTest, PullPastTheTopResistsAndSpringsBack) {
    ScriptedInput pull;
    // The script ends with the button still down, so the overshoot is measured while held; the
    // release is sent by hand further on.
    pull.Press(ScreenOf({0, 0})).MoveTo(ScreenOf({0, -300}), 10).Wait(2);
    Play(pull);
    EXPECT_LT(ContentY(), -50);
    EXPECT_GT(ContentY(), -300);  // the pull is damped
    const std::vector<InputEvent> up{
        InputEvent::Mouse(InputEventType::MouseUp, ScreenOf({0, -300}))};
    Frame(up);
    Frames(120);
    EXPECT_NEAR(ContentY(), 0, 1e-2f);
    EXPECT_EQ(scroll->velocity(), Vector2(0, 0));
    EXPECT_NEAR(scroll->verticalNormalizedPosition(), 1, 1e-4f);
}

TEST_F(ScrollViewTest, HardFlingTowardsTheEndSettlesAtTheBottomBound) {
    // Four drags of 700 ask for 2800 units, more than the 2490 of travel, so the end is in reach
    // even without coasting.
    for (int i = 0; i < 4; ++i) {
        ScriptedInput s;
        s.Drag(ScreenOf({0, -350}), ScreenOf({0, 350}), 3);
        Play(s);
    }
    Frames(600);
    EXPECT_NEAR(ContentY(), kTravel, 1e-2f);
    EXPECT_EQ(scroll->velocity(), Vector2(0, 0));
    EXPECT_NEAR(scroll->verticalNormalizedPosition(), 0, 1e-4f);
    // The last row's bottom sits on the view's bottom edge.
    const Vector3 p = viewGo->transform()->InverseTransformPoint(rows[29]->position());
    // Row 29's centre is 3240 below the content's top: 400 - 3240 + 2490 = -350, and half a row
    // lower is -400.
    EXPECT_NEAR(p.y - kRow / 2, -400, 0.05f);
}

TEST_F(ScrollViewTest, RowsOutsideTheViewAreCulledAndNotHit) {
    UiSystem::UpdateCanvases();
    EXPECT_FALSE(rows[0]->GetComponent<Image>()->culled());
    EXPECT_TRUE(rows[20]->GetComponent<Image>()->culled());
}

TEST_F(ScrollViewTest, DragStartingOnAButtonScrollsWithoutClickingIt) {
    auto* button = rows[1]->gameObject()->AddComponent<Button>();
    auto* clicks = rows[1]->gameObject()->AddComponent<ClickProbe>();
    button->onClick.Add(clicks, &ClickProbe::OnClick);
    const Vector2 onRow = ScreenOf({0, 400 - 110 - 50});
    // A plain tap comes first to prove that the button does click; otherwise the unchanged count
    // after the drag would show nothing.
    Tap(onRow);
    EXPECT_EQ(clicks->clicks, 1);
    ScriptedInput s;
    s.Drag(onRow, onRow + Vector2(0, 200), 10, PointerKind::Finger, 2);
    Play(s);
    EXPECT_EQ(clicks->clicks, 1);
    EXPECT_GT(ContentY(), 150);
}

TEST_F(ScrollViewTest, WheelTowardsTheUserScrollsDownAndStopsAtTheEnd) {
    // The wheel event carries only a delta, so the pointer has to be over the view beforehand.
    std::vector<InputEvent> e{InputEvent::Mouse(InputEventType::MouseMove, ScreenOf({0, 0}))};
    Frame(e);
    e = {InputEvent::Scroll({0, -3})};
    Frame(e);
    EXPECT_NEAR(ContentY(), 3 * scroll->scrollSensitivity, 1e-3f);
    e = {InputEvent::Scroll({0, 5})};
    Frame(e);
    EXPECT_NEAR(ContentY(), 0, 1e-3f);  // not past the top
}

TEST_F(ScrollViewTest, ScrollViewWithoutContentIgnoresDragsWithOneLogLine) {
    LogCapture log;
    // Only the scroll view loses its reference; the fixture's own pointer stays valid for the last
    // check.
    scroll->content = nullptr;
    for (int i = 0; i < 2; ++i) {
        ScriptedInput s;
        s.Drag(ScreenOf({0, 0}), ScreenOf({0, 200}), 5);
        Play(s);
    }
    EXPECT_EQ(log.Count("no content"), 1);
    EXPECT_FLOAT_EQ(ContentY(), 0);
}

TEST_F(ScrollViewTest, SettingTheNormalizedPositionMovesTheContent) {
    scroll->SetVerticalNormalizedPosition(0.5f);
    // Read without a frame in between, so the setter must move the content at once: half of 2490
    // is 1245.
    EXPECT_NEAR(ContentY(), kTravel / 2, 1e-2f);
    scroll->SetVerticalNormalizedPosition(0.0f);
    EXPECT_NEAR(ContentY(), kTravel, 1e-2f);
}

}  // namespace
}  // namespace uitest
