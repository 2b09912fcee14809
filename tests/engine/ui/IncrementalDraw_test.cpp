// Only the canvases something changed in are laid out and listed again; the draw list that
// results is the same as one built from scratch. The world: three root canvases (the
// fixture's camera canvas "Canvas", an overlay "Hud" and an overlay "Popup") and a canvas
// "Inner" nested in "Popup", each with a few images and a label.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "UiFixture.h"
#include "engine/tween/TweenManager.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/ContentSizeFitter.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiDrawList.h"
#include "engine/ui/VerticalLayoutGroup.h"

namespace uitest {
namespace {

// Counts layouts and lets a test move the glyph generation, as a full glyph atlas does.
class CountingTextEngine final : public TextLayoutEngine {
public:
    // The real work goes to the fixed-advance engine. The generation is written last so that it
    // replaces whatever the inner layout left there.
    void Layout(const TextRequest& request, TextLayout& out) override {
        ++layouts;
        inner.Layout(request, out);
        out.generation = generation;
    }
    float LineHeight(const TextStyle& style) override { return inner.LineHeight(style); }
    // Must return the same value that Layout stamps on its results: a layout whose stamp differs
    // from it counts as out of date and is made again.
    uint32_t Generation() const override { return generation; }

    FixedAdvanceTextEngine inner;
    uint32_t generation = 0;
    int layouts = 0;
};

class IncrementalDrawTest : public UiFixture {
protected:
    // The base SetUp has to run first, since it makes the scene and the camera canvas that
    // everything below is attached to.
    void SetUp() override {
        UiFixture::SetUp();
        hudGo = MakeCanvas("Hud", RenderMode::ScreenSpaceOverlay);
        popupGo = MakeCanvas("Popup", RenderMode::ScreenSpaceOverlay);
        popupGo->GetComponent<Canvas>()->sortingOrder = 5;
        hud = hudGo->GetComponent<Canvas>();
        popup = popupGo->GetComponent<Canvas>();

        // The icon is created first on this canvas, so its quad is the first of the first batch.
        // The tween test reads it there.
        icon = MakeImage("icon", {-100, 0}, {80, 80});
        panel = MakeImage("panel", {100, 0}, {200, 100});
        label = MakeLabel("label", {0, 200}, canvasGo);
        coin = MakeLabel("coin", {0, 0}, hudGo);
        MakeImage("coinBg", {0, -100}, {300, 60}, hudGo);

        // The group sits on Popup's window, above the nested canvas, so a change to its alpha or
        // rectangle concerns two canvases at once.
        group = MakeRect("window", {0, 0}, {600, 600}, popupGo);
        windowGroup = group->AddComponent<CanvasGroup>();
        MakeImage("frame", {0, 0}, {600, 600}, group);
        innerGo = MakeRect("Inner", {0, 0}, {400, 400}, group);
        innerGo->AddComponent<Canvas>();
        inner = innerGo->GetComponent<Canvas>();
        innerImage = MakeImage("innerImage", {0, 0}, {100, 100}, innerGo);

        // A box on the Hud that fits a stack of a label and an image.
        fitted = MakeRect("fitted", {0, 300}, {300, 10}, hudGo);
        auto* stack = fitted->AddComponent<VerticalLayoutGroup>();
        stack->controlChildHeight = true;
        fitted->AddComponent<ContentSizeFitter>()->verticalFit = FitMode::PreferredSize;
        stacked = MakeLabel("stacked", {0, 0}, fitted);
        MakeImage("underLabel", {0, 0}, {300, 40}, fitted);

        Build();  // the first frame lays out and lists everything
        Build();  // settled
    }

    Text* MakeLabel(std::string_view name, Vector2 pos, GameObject* parent) {
        auto* t = MakeRect(name, pos, {300, 60}, parent)->AddComponent<Text>();
        t->fontSize = 30;
        t->SetText("12.5K");
        return t;
    }

    // Builds into the same list every time. Canvases that did not change rely on what earlier
    // builds left there, so a test must not swap the list between frames.
    void Build() { UiSystem::BuildDrawList(list, nullptr); }

    // Sorted by name, so that the expected lists need not follow draw order. Repeats are kept: a
    // canvas listed twice in one build would fail the comparison.
    std::vector<std::string> Listed() const {
        std::vector<std::string> names;
        for (const Canvas* c : UiSystem::canvasesListedLastBuild()) names.emplace_back(c->name());
        std::sort(names.begin(), names.end());
        return names;
    }

    // The same frame drawn from scratch into a fresh list.
    void ExpectSameAsFullRebuild() {
        UiDrawList fresh;
        // Marking everything dirty makes this build lay out and list all canvases again, so the
        // fresh list owes nothing to earlier frames. It also replaces the record of the last
        // build, so callers read Listed() before calling this.
        UiSystem::MarkAllDirty();
        UiSystem::BuildDrawList(fresh, nullptr);
        // A failed ASSERT leaves only this helper, not the calling test. It protects the indexing
        // below, as does the one on the quad counts.
        ASSERT_EQ(list.batches.size(), fresh.batches.size());
        for (size_t i = 0; i < fresh.batches.size(); ++i) {
            const UiCanvasBatch& a = list.batches[i];
            const UiCanvasBatch& b = fresh.batches[i];
            EXPECT_EQ(a.canvas, b.canvas) << i;
            EXPECT_EQ(a.desc.sortingOrder, b.desc.sortingOrder) << i;
            EXPECT_EQ(a.desc.transform, b.desc.transform) << i;
            ASSERT_EQ(a.quadCount, b.quadCount) << b.canvas->name();
            const auto qa = list.QuadsOf(a);
            const auto qb = fresh.QuadsOf(b);
            for (size_t k = 0; k < qb.size(); ++k) {
                // Compared exactly, without a tolerance: skipping work must not alter a single
                // coordinate.
                for (int c = 0; c < 4; ++c) EXPECT_EQ(qa[k].corners[c], qb[k].corners[c]);
                EXPECT_EQ(qa[k].uvMin, qb[k].uvMin);
                EXPECT_EQ(qa[k].uvMax, qb[k].uvMax);
                EXPECT_EQ(qa[k].color, qb[k].color);
                EXPECT_EQ(qa[k].clipped, qb[k].clipped);
                EXPECT_EQ(qa[k].clip, qb[k].clip);
            }
        }
        // The list under test stays the one the renderer keeps getting.
        Build();
    }

    GameObject* fitted = nullptr;
    Text* stacked = nullptr;
    GameObject* hudGo = nullptr;
    GameObject* popupGo = nullptr;
    GameObject* group = nullptr;
    GameObject* innerGo = nullptr;
    GameObject* icon = nullptr;
    GameObject* panel = nullptr;
    GameObject* innerImage = nullptr;
    Canvas* hud = nullptr;
    Canvas* popup = nullptr;
    Canvas* inner = nullptr;
    CanvasGroup* windowGroup = nullptr;
    Text* label = nullptr;
    Text* coin = nullptr;
    // Lives as long as the test and is handed to every Build(), the way a renderer would keep one
    // list across frames.
    UiDrawList list;
};

// SetUp's second Build() is the unchanged frame under test. The four batches are the three root
// canvases and Inner, which has its own batch although it is nested.
TEST_F(IncrementalDrawTest, AnUnchangedFrameLaysOutAndListsNothing) {
    EXPECT_TRUE(UiSystem::canvasesListedLastBuild().empty());
    EXPECT_TRUE(UiSystem::rootsLaidOutLastUpdate().empty());
    EXPECT_EQ(list.batches.size(), 4u);
    ExpectSameAsFullRebuild();
}

// The cases run in order on one world and build on each other: the image is disabled before it is
// enabled, the icon hidden before it is shown, and the panel destroyed last because earlier cases
// still use it. A new case has to make a real change to the state the previous ones leave.
TEST_F(IncrementalDrawTest, EachKindOfChangeListsExactlyTheCanvasItTouches) {
    struct Case {
        const char* label;
        std::function<void()> change;
        std::vector<std::string> listed;  // sorted
    };
    const std::vector<Case> cases = {
        {"anchored position",
         [&] {
             Rt(icon)->SetAnchoredPosition({-120, 10});
         },
         {"Canvas"}},
        {"size",
         [&] {
             Rt(panel)->SetSizeDelta({220, 90});
         },
         {"Canvas"}},
        {"local scale through Transform",
         [&] {
             icon->transform()->SetLocalScale({2, 2, 1});
         },
         {"Canvas"}},
        {"rotation of a parent",
         [&] {
             hudGo->transform()->Find("coin")->SetLocalEulerAngles({0, 0, 30});
         },
         {"Hud"}},
        {"text", [&] { coin->SetText("99.9K"); }, {"Hud"}},
        {"longer text in a fitted stack",
         [&] { stacked->SetText("three lines of text in a box of three hundred units"); },
         {"Hud"}},
        {"sibling order", [&] { panel->transform()->SetAsFirstSibling(); }, {"Canvas"}},
        {"colour", [&] { panel->GetComponent<Image>()->SetColor(Color(1, 0, 0, 1)); }, {"Canvas"}},
        {"tint", [&] { label->SetTint(Color(0.5f, 0.5f, 0.5f, 1)); }, {"Canvas"}},
        {"fill",
         [&] {
             auto* img = icon->GetComponent<Image>();
             img->type = ImageType::Filled;
             // The type above is assigned as a plain field; the setter is what reports the change
             // to the canvas.
             img->SetFillAmount(0.5f);
         },
         {"Canvas"}},
        {"sprite", [&] { panel->GetComponent<Image>()->SetSprite(nullptr, nullptr); }, {"Canvas"}},
        {"image disabled", [&] { panel->GetComponent<Image>()->SetEnabled(false); }, {"Canvas"}},
        {"image enabled", [&] { panel->GetComponent<Image>()->SetEnabled(true); }, {"Canvas"}},
        {"object hidden", [&] { icon->SetActive(false); }, {"Canvas"}},
        {"object shown", [&] { icon->SetActive(true); }, {"Canvas"}},
        {"new image",
         [&] {
             MakeImage("badge", {0, 50}, {20, 20}, hudGo);
         },
         {"Hud"}},
        {"reparented to another canvas",
         [&] { icon->transform()->SetParent(hudGo->transform(), false); },
         {"Canvas", "Hud"}},
        {"group alpha reaches the nested canvas",
         [&] { windowGroup->SetAlpha(0.5f); },
         {"Inner", "Popup"}},
        {"inside the nested canvas only",
         [&] {
             Rt(innerImage)->SetAnchoredPosition({30, 0});
         },
         {"Inner"}},
        {"nested canvas moved by its parent's rectangle",
         [&] {
             // Inner is listed too although nothing inside it was touched, because its placement
             // depends on the window around it.
             Rt(group)->SetSizeDelta({500, 500});
         },
         {"Inner", "Popup"}},
        {"a plain field, then MarkChanged",
         [&] {
             coin->fontSize = 40;
             UiSystem::MarkChanged(coin);
         },
         {"Hud"}},
        {"destroyed image", [&] { scene.DestroyImmediate(panel); }, {"Canvas"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        c.change();
        Build();
        // Has to come before the full rebuild, which overwrites the record of what was listed.
        EXPECT_EQ(Listed(), c.listed);
        ExpectSameAsFullRebuild();
        // The comparison marked everything dirty but ended with a Build() of its own, so this one
        // must find nothing left to do.
        Build();
        EXPECT_TRUE(UiSystem::canvasesListedLastBuild().empty()) << "settles after one frame";
    }
}

TEST_F(IncrementalDrawTest, ALabelThatGrowsInAFittedStackResizesTheStack) {
    const float before = Rt(fitted)->size().y;
    // At font size 30 the fixed-advance engine gives 15 units per character, or 20 characters to a
    // line of 300. This text breaks into three lines where "12.5K" took one, so the label, the
    // stack and the fitted box must all grow in the same Build().
    stacked->SetText("three lines of text in a box of three hundred units");
    Build();
    EXPECT_GT(Rt(fitted)->size().y, before);
    ExpectSameAsFullRebuild();
}

// A new screen size, a new language and a new text engine each affect all canvases, the nested one
// included. After each of the last two the old setting is restored and built once, so the next
// step starts from a settled state.
TEST_F(IncrementalDrawTest, ChangesThatReachEveryCanvasListThemAll) {
    const std::vector<std::string> all = {"Canvas", "Hud", "Inner", "Popup"};
    Screen::SetSize(720, 1280);
    Build();
    EXPECT_EQ(Listed(), all);
    ExpectSameAsFullRebuild();

    Text::SetLanguage(TextLanguage::German);
    Build();
    EXPECT_EQ(Listed(), all);
    // The language is static state shared by all labels, so it is put back or later tests would
    // run in German.
    Text::SetLanguage(TextLanguage::English);
    Build();

    CountingTextEngine engine;
    Text::SetDefaultEngine(&engine);
    Build();
    EXPECT_EQ(Listed(), all);
    // The engine is a local of this test and was installed by pointer, so it has to be taken out
    // before it goes out of scope.
    Text::SetDefaultEngine(nullptr);
    Build();
}

// Layout works on whole root trees while listing works on single canvases: moving an image in
// Inner lays out Popup, its root, but lists Inner alone.
TEST_F(IncrementalDrawTest, LayoutRunsOnlyForTheRootWhoseTreeChanged) {
    Rt(innerImage)->SetAnchoredPosition({10, 10});
    UiSystem::UpdateCanvases();
    ASSERT_EQ(UiSystem::rootsLaidOutLastUpdate().size(), 1u);
    EXPECT_EQ(UiSystem::rootsLaidOutLastUpdate()[0], popup);
    // Pointer phase and drawing both run the pass; the second finds nothing new to lay out
    // but still lists what the first laid out.
    Build();
    EXPECT_TRUE(UiSystem::rootsLaidOutLastUpdate().empty());
    EXPECT_EQ(Listed(), std::vector<std::string>{"Inner"});
}

// At 60 frames a second the half-second tweens last 30 frames, so all 20 frames fall within them
// and each one has a change to show. The move touches Canvas, the fade touches Popup and Inner,
// and Hud stays out of it.
TEST_F(IncrementalDrawTest, TweensOnATransformOrAGroupAlphaShowEveryFrame) {
    TweenManager tweens;
    tweens.LocalMove(icon->transform(), {-100, 300, 0}, 0.5f);
    tweens.Fade(windowGroup, 0.0f, 0.5f);
    Vector2 lastCorner = list.QuadsOf(list.batches[0])[0].corners[0];
    for (int frame = 0; frame < 20; ++frame) {
        SCOPED_TRACE(frame);
        tweens.Update(1.0f / 60.0f, 1.0f / 60.0f);
        Build();
        EXPECT_EQ(Listed(), (std::vector<std::string>{"Canvas", "Inner", "Popup"}));
        // The moved icon is the first quad of the camera canvas; it climbs every frame.
        const Vector2 corner = list.QuadsOf(list.batches[0])[0].corners[0];
        // Strictly greater, so a frame that drew a stale position would fail.
        EXPECT_GT(corner.y, lastCorner.y);
        lastCorner = corner;
    }
    ExpectSameAsFullRebuild();
}

TEST_F(IncrementalDrawTest, ScrollingListsTheScrollViewsCanvasOnly) {
    GameObject* view = MakeImage("view", {0, 0}, {300, 200}, hudGo);
    view->AddComponent<RectMask2D>();
    auto* scroll = view->AddComponent<ScrollRect>();
    GameObject* content = MakeRect("content", {0, 0}, {300, 600}, view);
    scroll->content = Rt(content);
    // Five rows 100 units apart, centred in content 600 high. The view shows 200 of it, which
    // leaves 400 units to scroll.
    for (int i = 0; i < 5; ++i) MakeImage("row", {0, 200.0f - i * 100}, {280, 90}, content);
    Build();
    Build();
    // The new objects must have settled first, or the listing below could come from their creation
    // and not from the scroll.
    ASSERT_TRUE(UiSystem::canvasesListedLastBuild().empty());
    // The content starts centred, which is halfway, so 0.25 really moves it.
    scroll->SetVerticalNormalizedPosition(0.25f);
    Build();
    EXPECT_EQ(Listed(), std::vector<std::string>{"Hud"});
    ExpectSameAsFullRebuild();
}

// A glyph atlas that filled up and was reset moved every glyph: labels lay out again even
// though their text did not change.
TEST_F(IncrementalDrawTest, LabelsLayOutAgainWhenTheGlyphGenerationChanges) {
    CountingTextEngine engine;
    Text::SetDefaultEngine(&engine);
    Build();
    // The first build with the new engine lays out every label, which sets the baseline. An
    // unchanged frame must add nothing to it, and a new generation must cost the same number
    // again, hence twice the count.
    const int before = engine.layouts;
    EXPECT_GT(before, 0);
    Build();
    EXPECT_EQ(engine.layouts, before);
    engine.generation = 7;
    Build();
    EXPECT_EQ(engine.layouts, before * 2);
    // The label now carries the new stamp, so it matches the engine again and will not be laid out
    // on the next frame.
    EXPECT_EQ(label->layout().generation, 7u);
    Text::SetDefaultEngine(nullptr);
}

}  // namespace
}  // namespace uitest
