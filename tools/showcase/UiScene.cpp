#include "UiScene.h"

#include <string>

#include "engine/log/Log.h"

namespace showcase {

using namespace eng;

namespace {
Color Hex(uint32_t rgb, float a = 1.0f) {
    return Color::FromRgb(rgb, a);
}
}  // namespace

bool UiScene::Load(Renderer& renderer) {
    if (!atlas_.Load(std::string(GG_CONTENT_DIR) + "/Atlas/UI")) {
        Log::Error("Showcase: the UI atlas is missing; build the atlas_ui target first");
        return false;
    }
    text_ = std::make_unique<FontTextEngine>();
    textures_ = std::make_unique<AtlasTextures>(renderer);
    sprites_ = textures_->Sprites(atlas_);
    return sprites_ != kNoTexture;
}

void UiScene::Image(std::string_view name, Rect r, Color c, const Rect* clip) {
    const Sprite* s = atlas_.Find(name);
    if (!s) {
        Log::Warningf("Showcase: no sprite '{}'", name);
        return;
    }
    CanvasQuad q = CanvasQuad::FromRect(r, c, sprites_, s->UvLowerLeft(), s->UvUpperRight());
    if (clip) q.clipped = true, q.clip = *clip;
    quads_.push_back(q);
    glyphPage_.push_back(-1);
}

void UiScene::Sliced(std::string_view name, Rect r, Color c, const Rect* clip) {
    const Sprite* s = atlas_.Find(name);
    if (!s) {
        Log::Warningf("Showcase: no sprite '{}'", name);
        return;
    }
    if (!s->IsSliced()) return Image(name, r, c, clip);
    // Borders keep their size (in reference pixels); the middle stretches.
    const float bl = s->border.left * scale_, br = s->border.right * scale_;
    const float bb = s->border.bottom * scale_, bt = s->border.top * scale_;
    const float xs[4] = {r.x, r.x + bl, r.xMax() - br, r.xMax()};
    const float ys[4] = {r.y, r.y + bb, r.yMax() - bt, r.yMax()};
    const float w = static_cast<float>(s->rect.width), h = static_cast<float>(s->rect.height);
    const float du = s->uv.u1 - s->uv.u0, dv = s->uv.v1 - s->uv.v0;
    const float us[4] = {s->uv.u0, s->uv.u0 + du * s->border.left / w,
                         s->uv.u1 - du * s->border.right / w, s->uv.u1};
    // v grows downwards in the page: the sprite's bottom edge is v1.
    const float vs[4] = {s->uv.v1, s->uv.v1 - dv * s->border.bottom / h,
                         s->uv.v0 + dv * s->border.top / h, s->uv.v0};
    for (int j = 0; j < 3; ++j)
        for (int i = 0; i < 3; ++i) {
            if (xs[i + 1] <= xs[i] || ys[j + 1] <= ys[j]) continue;
            CanvasQuad q =
                CanvasQuad::FromRect({xs[i], ys[j], xs[i + 1] - xs[i], ys[j + 1] - ys[j]}, c,
                                     sprites_, {us[i], vs[j]}, {us[i + 1], vs[j + 1]});
            if (clip) q.clipped = true, q.clip = *clip;
            quads_.push_back(q);
            glyphPage_.push_back(-1);
        }
}

void UiScene::Label(std::string_view text, Rect r, float size, Color c, TextAnchor align, bool bold,
                    const Rect* clip) {
    TextRequest req;
    req.text = text;
    req.style.fontSize = size * scale_;
    req.style.color = c;
    req.style.alignment = align;
    req.style.bold = bold;
    req.style.wrap = false;
    req.width = r.width;
    req.height = r.height;
    text_->Layout(req, layout_);
    for (const TextGlyphQuad& g : layout_.glyphs) {
        CanvasQuad q = CanvasQuad::FromRect({r.x + g.x0, r.yMax() - g.y1, g.x1 - g.x0, g.y1 - g.y0},
                                            g.color, kNoTexture, {g.u0, g.v1}, {g.u1, g.v0});
        if (clip) q.clipped = true, q.clip = *clip;
        quads_.push_back(q);
        glyphPage_.push_back(g.atlasPage);
    }
}

void UiScene::Build(const Viewport& vp) {
    quads_.clear();
    glyphPage_.clear();
    scale_ = vp.width / 1080.0f;
    const float W = static_cast<float>(vp.width), H = static_cast<float>(vp.height);
    const float k = scale_ * 2;  // layout below is in 540-wide points
    auto R = [&](float x, float y, float w, float h) { return Rect{x * k, y * k, w * k, h * k}; };
    const Color ink = Hex(0x2E2A3A), cream = Hex(0xFFF6E5);

    // Backdrop: the night sky with a soft vignette.
    Image("white_square", {0, 0, W, H}, Hex(0x1E2235));
    Image("vignette", {0, 0, W, H}, Color(1, 1, 1, 0.6f));

    // Top bar: coin balance pill, income, settings.
    Sliced("pill_dark", R(12, 900, 250, 48));
    Image("coin", R(8, 896, 56, 56));
    Label("1.25M", R(64, 900, 190, 48), 44, cream, TextAnchor::MiddleLeft);
    Sliced("pill_cream", R(12, 860, 200, 34));
    Label("+12.5K / s", R(20, 860, 184, 34), 28, Hex(0x007C69));
    Image("button_round_cream", R(476, 896, 56, 56));
    Image("icon_settings", R(486, 906, 36, 36));
    Image("dot_red", R(516, 930, 18, 18), Color::White());

    // Boost buttons down the right edge: ad button with icon and timer, badge count.
    const char* boosts[3] = {"icon_income_boost", "icon_speed_boost", "icon_free_cash"};
    const char* timers[3] = {"x2 04:59", "x2 READY", "FREE"};
    for (int i = 0; i < 3; ++i) {
        const float y = 760 - i * 92.0f;
        Sliced(i == 1 ? "button_ad_pressed" : "button_ad", R(452, y, 80, 84));
        Image(boosts[i], R(466, y + 26, 52, 52));
        Label(timers[i], R(452, y + 4, 80, 24), 22, Color::White());
    }
    Sliced("badge_count", R(508, 822, 32, 26));
    Label("3", R(508, 822, 32, 26), 24, Color::White());

    // The production panel: title, stars, progress bar (filled image), buttons in states.
    Sliced("panel_cream", R(16, 440, 420, 390));
    Sliced("panel_title", R(70, 800, 312, 52));
    Label("Ribeye Grill", R(70, 804, 312, 46), 40, cream);
    Image("product_ribeye_steak", R(36, 690, 96, 96));
    Image("badge_level", R(104, 684, 40, 44));
    Label("12", R(104, 688, 40, 36), 26, Color::White());
    for (int s = 0; s < 5; ++s)
        Image(s < 3 ? "star_lit" : "star_unlit", R(150 + s * 40.0f, 748, 36, 36));
    Label("Profit per dish", R(150, 712, 260, 30), 28, ink, TextAnchor::MiddleLeft, false);
    Label("1,250", R(150, 684, 260, 30), 32, Hex(0x007C69), TextAnchor::MiddleLeft);
    // Horizontal fill at 62 %: the fill is the bar's sliced sprite cut by a clip rectangle.
    const Rect bar = R(36, 640, 380, 30);
    Sliced("bar_bg", bar);
    const Rect fillArea = R(40, 643, 372, 24);
    const Rect fillClip{fillArea.x, fillArea.y, fillArea.width * 0.62f, fillArea.height};
    Sliced("bar_fill_gold", fillArea, Color::White(), &fillClip);
    Label("Lv 12 / 25", bar, 24, ink);
    for (int s = 0; s < 5; ++s)
        Image(s < 2 ? "bar_step_on" : "bar_step_off", R(96 + s * 60.0f, 606, 40, 30));
    Sliced("button_buy", R(36, 464, 180, 86));
    Image("coin", R(50, 480, 40, 40));
    Label("Upgrade", R(90, 506, 120, 36), 32, Color::White());
    Label("8.4K", R(90, 472, 120, 32), 30, Color::White());
    Sliced("button_disabled", R(236, 464, 180, 86));
    Image("icon_lock", R(250, 486, 40, 40));
    Label("Max 5x", R(290, 490, 120, 36), 30, Hex(0xD7DAE8));
    Label("Not enough coins", R(36, 554, 380, 30), 26, Hex(0x8086A9), TextAnchor::MiddleCenter,
          false);

    // A scroll view: rows clipped by a rectangular mask (one row half scrolled out).
    const Rect viewport = R(16, 150, 420, 270);
    Sliced("panel_inner", R(16, 150, 420, 270), Hex(0xFFF6E5));
    const Rect mask = R(24, 158, 404, 254);
    const char* products[5] = {"product_sausage", "product_hot_dog", "product_kebab",
                               "product_lobster_tail", "product_wagyu_steak"};
    const char* names[5] = {"Sausage", "Hot Dog", "Kebab", "Lobster Tail", "Wagyu Steak"};
    for (int i = 0; i < 5; ++i) {
        const float y = 350 - i * 74.0f + 30;  // scrolled: the first row is partly above the mask
        Sliced("panel_row", R(28, y, 396, 68), Color::White(), &mask);
        Image(products[i], R(36, y + 6, 56, 56), Color::White(), &mask);
        Label(names[i], R(100, y + 34, 200, 30), 28, ink, TextAnchor::MiddleLeft, true, &mask);
        Label(i < 3 ? "Owned" : "Locked", R(100, y + 6, 200, 26), 24,
              i < 3 ? Hex(0x007C69) : Hex(0x8086A9), TextAnchor::MiddleLeft, false, &mask);
        Sliced(i < 3 ? "button_buy" : "button_disabled", R(316, y + 10, 100, 48), Color::White(),
               &mask);
        Label(i < 3 ? "Buy" : "???", R(316, y + 14, 100, 40), 26, Color::White(),
              TextAnchor::MiddleCenter, true, &mask);
    }
    (void)viewport;

    // Toggles, a faded group (CanvasGroup alpha 0.45), the flying chest and the finger.
    Image("toggle_on", R(448, 520, 72, 40));
    Image("toggle_off", R(448, 472, 72, 40));
    Sliced("panel_cream", R(448, 300, 84, 150), Color(1, 1, 1, 0.45f));
    Image("icon_lock", R(466, 380, 48, 48), Color(1, 1, 1, 0.45f));
    Label("Soon", R(448, 320, 84, 40), 26, Color(ink.r, ink.g, ink.b, 0.45f));
    Image("chest_closed", R(452, 196, 80, 72));
    Sliced("bubble_tooltip", R(300, 90, 230, 92));
    Label("Tap to open!", R(310, 120, 210, 50), 28, ink);

    // Bottom bar with the upgrade and world buttons; the finger points at the middle one.
    Sliced("panel_bottom_bar", R(0, 0, 540, 86));
    const char* icons[4] = {"icon_upgrade", "icon_world", "icon_renovate", "icon_offline_income"};
    const char* labels[4] = {"Upgrades", "Worlds", "Renovate", "Offline"};
    for (int i = 0; i < 4; ++i) {
        const float x = 20 + i * 130.0f;
        Sliced(i == 1 ? "button_secondary_pressed" : "button_secondary", R(x, 8, 110, 70));
        Image(icons[i], R(x + 35, 34, 40, 40));
        Label(labels[i], R(x, 14, 110, 22), 20, Color::White());
    }
    Image("dot_red", R(124, 64, 18, 18));
    Image("finger", R(180, 26, 64, 72));

    builtFor_ = vp;
    generation_ = text_->Generation();
}

void UiScene::Draw(Renderer& renderer, const Viewport& vp, float) {
    if (vp.width != builtFor_.width || vp.height != builtFor_.height ||
        generation_ != text_->Generation())
        Build(vp);
    textures_->SyncGlyphs(text_->Atlas());
    renderer.BeginCanvas(CanvasDesc::ScreenPixels(vp));
    for (size_t i = 0; i < quads_.size(); ++i) {
        CanvasQuad q = quads_[i];
        if (glyphPage_[i] >= 0) q.texture = textures_->GlyphPage(glyphPage_[i]);
        renderer.SubmitQuads({&q, 1});
    }
    renderer.EndCanvas();
    text_->EndFrame();
}

}  // namespace showcase
