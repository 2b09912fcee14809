/*
 * Builds one interface screen as a tree of game objects under a single canvas and draws it every
 * frame. Load reads the atlas, sets up the text engine and draw source, publishes the scene and
 * then calls Build, which places everything through Box, Img and Label; the last two build on the
 * first. Draw passes the viewport size on, moves one radial fill, ticks the interface system and
 * submits the result. The default text engine and the current scene are global pointers to this
 * object's members, so the destructor clears them.
 */
#include "UiScene.h"

#include <cmath>
#include <string>

#include "engine/camera/Camera.h"
#include "engine/camera/Screen.h"
#include "engine/core/GameObject.h"
#include "engine/log/Log.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectMask2D.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiSystem.h"
#include "engine/ui/VerticalLayoutGroup.h"

namespace showcase {

using namespace eng;

namespace {
Color Hex(uint32_t rgb, float a = 1.0f) {
    return Color::FromRgb(rgb, a);
}
// Callers use the result unchecked, so pass only objects created with a RectTransform, as Box
// does.
RectTransform* Rt(GameObject* go) {
    return go->transform()->As<RectTransform>();
}
}  // namespace

// The body runs before the members are destroyed, and text_ goes before scene_ because it is
// declared later. Clearing the pointers here keeps the globals from outliving what they point to.
// The scene pointer is cleared only if it still refers to this scene.
UiScene::~UiScene() {
    Text::SetDefaultEngine(nullptr);
    if (Scene::Instance() == &scene_) Scene::SetInstance(nullptr);
}

bool UiScene::Load(Renderer& renderer) {
    // A failed atlas load returns before any global is set or any object is created, so canvas_
    // and radial_ stay null.
    if (!atlas_.Load(std::string(GG_CONTENT_DIR) + "/Atlas/UI")) {
        Log::Error("Showcase: the UI atlas is missing; build the atlas_ui target first");
        return false;
    }
    text_ = std::make_unique<FontTextEngine>();
    // Set before Build, so an engine is in place when the labels get their text.
    Text::SetDefaultEngine(text_.get());
    ui_ = std::make_unique<UiDrawSource>(renderer, text_.get());
    Scene::SetInstance(&scene_);
    Build();
    return true;
}

// Doubles points into reference units and places the box by its centre. Without a parent it hangs
// under canvas_, which Build must have created by then. A given parent needs a RectTransform whose
// sizeDelta is its full size, since the offset is taken from half of it.
GameObject* UiScene::Box(std::string_view name, float x, float y, float w, float h,
                         GameObject* parent) {
    GameObject* p = parent ? parent : canvas_;
    GameObject* go =
        scene_.CreateGameObject(name, std::make_unique<RectTransform>(), p->transform());
    RectTransform* rt = Rt(go);
    rt->SetSizeDelta({w * 2, h * 2});
    // Points from the parent's lower-left corner -> reference units from its centre.
    const Vector2 parentSize = parent ? Rt(parent)->sizeDelta() : Vector2(1080, 1920);
    // The doubled box has half-width w, so its centre lies at x * 2 + w from the parent's left
    // edge. The coin at (8, 896) sized 56 x 56 on the canvas gets x = 16 + 56 - 540 = -468 and y =
    // 1792 + 56 - 960 = 888.
    rt->SetAnchoredPosition({x * 2 + w - parentSize.x * 0.5f, y * 2 + h - parentSize.y * 0.5f});
    return go;
}

// An unknown sprite name is logged, yet the object and its Image are still created and returned,
// so callers can chain on the result without a null check.
Image* UiScene::Img(std::string_view sprite, float x, float y, float w, float h, GameObject* parent,
                    bool sliced) {
    GameObject* go = Box(sprite, x, y, w, h, parent);
    Image* img = go->AddComponent<Image>();
    const Sprite* s = atlas_.Find(sprite);
    if (!s) Log::Warningf("Showcase: no sprite '{}'", sprite);
    img->SetSprite(&atlas_, s);
    if (sliced) img->type = ImageType::Sliced;
    return img;
}

// The box is doubled by Box, but size goes into fontSize unchanged: 44 in a box 48 points high
// means 44 in 96 units. Text starts centred and unwrapped; callers wanting another alignment set
// it on the returned label.
Text* UiScene::Label(std::string_view text, float x, float y, float w, float h, float size,
                     Color color, bool bold, GameObject* parent) {
    GameObject* go = Box("label", x, y, w, h, parent);
    Text* t = go->AddComponent<Text>();
    t->SetText(text);
    t->fontSize = size;
    t->alignment = TextAnchor::MiddleCenter;
    t->bold = bold;
    t->wrap = false;
    t->SetColor(color);
    return t;
}

// Backgrounds are created before the icons and labels that lie on them; keep that order when
// adding elements.
void UiScene::Build() {
    Camera* cam = scene_.CreateGameObject("UICamera")->AddComponent<Camera>();
    cam->orthographic = true;
    cam->orthographicSize = 5;
    // Must come before the first Box, Img or Label call, because boxes without a parent attach to
    // it.
    canvas_ = scene_.CreateGameObject("Canvas", std::make_unique<RectTransform>());
    Canvas* canvas = canvas_->AddComponent<Canvas>();
    canvas->renderMode = RenderMode::ScreenSpaceCamera;
    canvas->worldCamera = cam;
    canvas->planeDistance = 100;
    canvas_->AddComponent<CanvasScaler>();
    const Color ink = Hex(0x2E2A3A), cream = Hex(0xFFF6E5), white = Color::White();

    Img("white_square", 0, 0, 540, 960)->SetColor(Hex(0x1E2235));
    Img("vignette", 0, 0, 540, 960)->SetColor(Color(1, 1, 1, 0.6f));

    // Top bar: coin balance, income, settings with a red dot.
    Img("pill_dark", 12, 900, 250, 48, nullptr, true);
    Img("coin", 8, 896, 56, 56);
    Label("1.25M", 70, 900, 184, 48, 44, cream)->alignment = TextAnchor::MiddleLeft;
    Img("pill_cream", 12, 860, 200, 34, nullptr, true);
    Label("+12.5K / s", 20, 860, 184, 34, 28, Hex(0x007C69));
    Img("button_round_cream", 476, 896, 56, 56)->gameObject()->AddComponent<Button>();
    Img("icon_settings", 486, 906, 36, 36);
    Img("dot_red", 516, 930, 18, 18);

    // Boost buttons: the first shows its remaining time as a radial fill over the icon.
    const char* boosts[3] = {"icon_income_boost", "icon_speed_boost", "icon_free_cash"};
    const char* timers[3] = {"x2 04:59", "x2 READY", "FREE"};
    for (int i = 0; i < 3; ++i) {
        // Gives 760, 668 and 576: buttons 84 high at a step of 92 leave gaps of 8 points.
        const float y = 760 - i * 92.0f;
        Img(i == 1 ? "button_ad_pressed" : "button_ad", 452, y, 80, 84, nullptr, true)
            ->gameObject()
            ->AddComponent<Button>();
        Image* icon = Img(boosts[i], 466, y + 26, 52, 52);
        if (i == 0) {
            // The same icon is placed twice in the same rectangle: a faint copy below and a
            // full-strength one above. Where the radial fill leaves the upper copy out, the faint
            // one shows. The upper one is kept in radial_ for Draw to animate.
            icon->SetColor(Color(1, 1, 1, 0.35f));
            radial_ = Img(boosts[i], 466, y + 26, 52, 52);
            radial_->type = ImageType::Filled;
            radial_->fillMethod = FillMethod::Radial360;
            radial_->fillOrigin = 2;
            radial_->SetFillAmount(0.7f);
        }
        Label(timers[i], 452, y + 4, 80, 24, 22, white);
    }
    Img("badge_count", 508, 822, 32, 26, nullptr, true);
    Label("3", 508, 822, 32, 26, 24, white);

    // Production panel: title, level badge, stars, sliced bar with a horizontal fill.
    Img("panel_cream", 16, 440, 420, 390, nullptr, true);
    Img("panel_title", 70, 800, 312, 52, nullptr, true);
    Label("Ribeye Grill", 70, 804, 312, 46, 40, cream);
    Img("product_ribeye_steak", 36, 690, 96, 96);
    Img("badge_level", 104, 684, 40, 44);
    Label("12", 104, 688, 40, 36, 26, white);
    for (int s = 0; s < 5; ++s)
        Img(s < 3 ? "star_lit" : "star_unlit", 150 + s * 40.0f, 748, 36, 36);
    Label("Profit per dish", 150, 712, 200, 30, 28, ink, false)->alignment = TextAnchor::MiddleLeft;
    Label("1,250", 150, 684, 200, 30, 32, Hex(0x007C69))->alignment = TextAnchor::MiddleLeft;
    Img("bar_bg", 36, 640, 380, 30, nullptr, true);
    // 62 % progress: the sliced fill keeps its rounded ends inside a mask of that width.
    GameObject* fillMask = Box("FillMask", 40, 643, 372 * 0.62f, 24);
    fillMask->AddComponent<RectMask2D>();
    // Placed at full width inside the narrower mask, so only the right end is cut. The mask is
    // 461.28 units wide, the bar's centre lands at 372 - 230.64 = 141.36, and its left edge at
    // 141.36 - 372 = -230.64, exactly the mask's left edge.
    Img("bar_fill_gold", 0, 0, 372, 24, fillMask, true);
    Label("Lv 12 / 25", 36, 640, 380, 30, 24, ink);
    for (int s = 0; s < 5; ++s)
        Img(s < 2 ? "bar_step_on" : "bar_step_off", 96 + s * 60.0f, 606, 40, 30, nullptr, true);
    Label("Not enough coins", 36, 560, 380, 30, 26, Hex(0x8086A9), false);
    Img("button_buy", 36, 464, 180, 86, nullptr, true)->gameObject()->AddComponent<Button>();
    Img("coin", 50, 480, 40, 40);
    Label("Upgrade", 90, 506, 120, 36, 32, white);
    Label("8.4K", 90, 472, 120, 32, 30, white);
    Img("button_disabled", 236, 464, 180, 86, nullptr, true)->gameObject()->AddComponent<Button>();
    Img("icon_lock", 250, 486, 40, 40);
    Label("Max 5x", 290, 490, 120, 36, 30, Hex(0xD7DAE8));

    // A scroll view: a masked viewport whose content is laid out by a vertical layout group,
    // scrolled a little so the first row is cut by the mask.
    Img("panel_inner", 16, 150, 420, 270, nullptr, true);
    GameObject* view = Box("Viewport", 24, 158, 404, 254);
    view->AddComponent<RectMask2D>();
    // With a height of 370 in a viewport of 254, y = 254 - 370 = -116 lines up the tops. The
    // anchoring below replaces this position, while the size of 808 x 740 units stays.
    GameObject* content = Box("Content", 0, -116, 404, 370, view);
    Rt(content)->SetAnchors({0.5f, 1.0f}, {0.5f, 1.0f});
    Rt(content)->SetPivot({0.5f, 1.0f});
    // Anchor and pivot are both at the top centre, so 0 would put the content's top on the
    // viewport's top. Moving it up by 60 units pushes its first 30 points out of view.
    Rt(content)->SetAnchoredPosition({0, 60});
    auto* layout = content->AddComponent<VerticalLayoutGroup>();
    (void)layout;
    ScrollRect* scroll = view->AddComponent<ScrollRect>();
    scroll->content = Rt(content);
    scroll->viewport = Rt(view);
    const char* products[5] = {"product_sausage", "product_hot_dog", "product_kebab",
                               "product_lobster_tail", "product_wagyu_steak"};
    const char* names[5] = {"Sausage", "Hot Dog", "Kebab", "Lobster Tail", "Wagyu Steak"};
    for (int i = 0; i < 5; ++i) {
        // The position of 0, 0 is only a placeholder, as the layout group arranges the rows.
        // Children use points from the row's own corner: the 56 high icon at y = 7 is centred in
        // the 70 high row. The first three rows are shown as owned, the others as locked.
        GameObject* row = Box("Row", 0, 0, 396, 70, content);
        Image* bg = row->AddComponent<Image>();
        bg->SetSprite(&atlas_, atlas_.Find("panel_row"));
        bg->type = ImageType::Sliced;
        Img(products[i], 8, 7, 56, 56, row);
        Label(names[i], 72, 36, 200, 30, 28, ink, true, row)->alignment = TextAnchor::MiddleLeft;
        Label(i < 3 ? "Owned" : "Locked", 72, 8, 200, 26, 24, i < 3 ? Hex(0x007C69) : Hex(0x8086A9),
              false, row)
            ->alignment = TextAnchor::MiddleLeft;
        Img(i < 3 ? "button_buy" : "button_disabled", 288, 11, 100, 48, row, true)
            ->gameObject()
            ->AddComponent<Button>();
        Label(i < 3 ? "Buy" : "???", 288, 15, 100, 40, 26, white, true, row);
    }

    // Toggles, a faded group, the chest with its tooltip.
    Img("toggle_on", 448, 520, 72, 40);
    Img("toggle_off", 448, 472, 72, 40);
    // The lock and label are parented to this box so that the group's alpha fades them together
    // with the panel.
    GameObject* soon = Box("Soon", 448, 300, 84, 150);
    soon->AddComponent<CanvasGroup>()->SetAlpha(0.45f);
    Image* soonBg = soon->AddComponent<Image>();
    soonBg->SetSprite(&atlas_, atlas_.Find("panel_cream"));
    soonBg->type = ImageType::Sliced;
    Img("icon_lock", 18, 80, 48, 48, soon);
    Label("Soon", 0, 20, 84, 40, 26, ink, true, soon);
    Img("chest_closed", 452, 196, 80, 72);
    Img("bubble_tooltip", 300, 90, 230, 92, nullptr, true);
    Label("Tap to open!", 310, 120, 210, 50, 28, ink);

    // Bottom bar; the finger points at the selected button.
    Img("panel_bottom_bar", 0, 0, 540, 86, nullptr, true);
    const char* icons[4] = {"icon_upgrade", "icon_world", "icon_renovate", "icon_offline_income"};
    const char* labels[4] = {"Upgrades", "Worlds", "Renovate", "Offline"};
    for (int i = 0; i < 4; ++i) {
        // Gives 20, 150, 280 and 410; the last button, 110 wide, ends at 520 and leaves the same
        // margin of 20 as on the left.
        const float x = 20 + i * 130.0f;
        Img(i == 1 ? "button_secondary_pressed" : "button_secondary", x, 8, 110, 70, nullptr, true)
            ->gameObject()
            ->AddComponent<Button>();
        Img(icons[i], x + 35, 34, 40, 40);
        Label(labels[i], x, 14, 110, 22, 20, white);
    }
    Img("dot_red", 124, 64, 18, 18);
    Img("finger", 180, 26, 64, 72);
}

// The screen size is set before the tick so that the tick works with this frame's viewport.
void UiScene::Draw(Renderer& renderer, const Viewport& vp, float time) {
    Screen::SetSize(vp.width, vp.height);
    // Runs from 0.7 down towards 0.65 over ten seconds, then jumps back; at time 5 it is 0.675.
    // The check covers a screen that has not been built.
    if (radial_) radial_->SetFillAmount(0.7f - 0.05f * std::fmod(time, 10.0f) / 10.0f);
    // A fixed step ties the interface's progress to the number of frames drawn, not to real time.
    UiSystem::Tick(1.0f / 60.0f);
    ui_->Submit(renderer, vp);
}

}  // namespace showcase
