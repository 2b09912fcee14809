/*
 * Builds the whole element tree in the constructor and then keeps only the coin label and the
 * scroll rect for callers to drive. Each element comes from Rect, which creates and places it
 * under its parent, and Label adds a text to such an element. There is no destructor, so the tree
 * stays in the scene when this struct goes away.
 */
#pragma once
// A screen of about 200 interface elements as the game's main screen and upgrade window make
// them: a coin bar with a label, a bar of three buttons, and a window with a masked scroll list
// of rows (icon, title, cost label and buy button). Built under an existing canvas; shared by
// the interface benchmark, the frame benchmark and the allocation tests.
#include <memory>

#include "engine/core/Scene.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/ContentSizeFitter.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectMask2D.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Text.h"
#include "engine/ui/VerticalLayoutGroup.h"

namespace gg::test {

struct InterfaceScreen {
    // The coin bar and its label make 2, the bottom bar with three buttons of 3 elements makes 10,
    // and the window, scroll area and list make 3. With 37 rows of 5, which is 185, the total is
    // 200. Adding an element to a row changes the total by 37.
    static constexpr int kRows = 37;  // 5 elements each, plus the bars: 200 elements
    eng::Text* coin = nullptr;        // the coin balance label
    eng::ScrollRect* scroll = nullptr;

    InterfaceScreen(eng::Scene& scene, eng::GameObject* canvas) : scene_(scene) {
        using namespace eng;
        GameObject* coinBar = Rect("bgCoin", canvas, {0, 860}, {600, 120});
        coinBar->AddComponent<Image>();
        coin = Label(coinBar, "txtCoin", {0, 0}, {400, 100});
        GameObject* bottom = Rect("Bottom", canvas, {0, -860}, {1080, 200});
        bottom->AddComponent<Image>();
        for (int i = 0; i < 3; ++i) {
            // The centres fall at -360, 0 and 360. Buttons 300 wide leave gaps of 60 between them
            // and 30 at each end of the 1080 wide bar.
            GameObject* b = Rect("btn", bottom, {-360.0f + i * 360, 0}, {300, 160});
            b->AddComponent<Image>();
            b->AddComponent<Button>();
            Label(b, "txt", {0, 0}, {280, 60});
            Rect("imgTip", b, {130, 60}, {40, 40})->AddComponent<Image>();
        }
        GameObject* window = Rect("Win_Upgrade", canvas, {0, 0}, {1000, 1400});
        window->AddComponent<CanvasGroup>();
        window->AddComponent<Image>()->type = ImageType::Sliced;
        GameObject* scrollGo = Rect("Scroll", window, {0, -50}, {900, 1200});
        scrollGo->AddComponent<Image>();
        scrollGo->AddComponent<RectMask2D>();
        scroll = scrollGo->AddComponent<ScrollRect>();
        GameObject* content = Rect("List", scrollGo, {0, 0}, {0, 0});
        auto* crt = content->transform()->As<RectTransform>();
        // The list is anchored along its parent's top edge and has its pivot at its own top, so it
        // takes the parent's width and grows downwards as rows are added. The position is set
        // again afterwards because it is measured from these anchors and this pivot.
        crt->SetAnchors({0, 1}, {1, 1});
        crt->SetPivot({0.5f, 1});
        crt->SetAnchoredPosition({0, 0});
        auto* layout = content->AddComponent<VerticalLayoutGroup>();
        layout->spacing = 12;
        layout->controlChildWidth = true;
        layout->childForceExpandWidth = true;
        // The list starts with no height and gets it from its rows. At their built height of 180
        // with 12 between them, 37 rows need 6660 + 432 = 7092, far more than the 1200 of the
        // scroll area, so there is plenty to scroll and to mask.
        content->AddComponent<ContentSizeFitter>()->verticalFit = FitMode::PreferredSize;
        scroll->content = crt;
        for (int i = 0; i < kRows; ++i) {
            GameObject* row = Rect("bgList", content, {0, 0}, {900, 180});
            row->AddComponent<Image>()->type = ImageType::Sliced;
            Rect("icon", row, {-360, 0}, {140, 140})->AddComponent<Image>();
            Label(row, "listTitle", {-40, 40}, {420, 60})->SetText("Faster grills");
            GameObject* buy = Rect("btnUpgrade", row, {300, 0}, {240, 120});
            buy->AddComponent<Image>()->type = ImageType::Filled;
            buy->AddComponent<Button>();
            Label(buy, "txtCoin", {0, 0}, {220, 80})->SetText("12.5K");
        }
    }

private:
    eng::GameObject* Rect(const char* name, eng::GameObject* parent, eng::Vector2 pos,
                          eng::Vector2 size) {
        // Passing a RectTransform at creation is what makes the cast below valid. The element
        // draws nothing until the caller adds a graphic component.
        eng::GameObject* go = scene_.CreateGameObject(name, std::make_unique<eng::RectTransform>(),
                                                      parent->transform());
        auto* rt = go->transform()->As<eng::RectTransform>();
        rt->SetSizeDelta(size);
        rt->SetAnchoredPosition(pos);
        return go;
    }
    eng::Text* Label(eng::GameObject* parent, const char* name, eng::Vector2 pos,
                     eng::Vector2 size) {
        auto* t = Rect(name, parent, pos, size)->AddComponent<eng::Text>();
        t->fontSize = 40;
        t->alignment = eng::TextAnchor::MiddleCenter;
        // Labels take no part in hit testing, so a press on a button's text reaches the button
        // beneath it.
        t->SetRaycastTarget(false);
        return t;
    }

    eng::Scene& scene_;
};

}  // namespace gg::test
