/*
 * Shows one screen of text rows, a language name above a sample sentence, using a font engine
 * whose glyphs live in atlas pages. Load creates the engine and the texture side, and LayOut turns
 * the samples into a cached list of quads. Draw rebuilds that list only when the viewport size or
 * the engine's generation changes, then uploads the glyphs and submits the quads. Glyph quads hold
 * an atlas page index until Draw swaps in the real texture handle.
 */
#include "TextScene.h"

#include <algorithm>

namespace showcase {

using namespace eng;

namespace {

struct Sample {
    TextLanguage language;
    const char* name;
    const char* line;
};

// Each language's own name and a line in the game's voice.
const Sample kSamples[] = {
    {TextLanguage::English, "English", "The night grill is open! Tap a grave to wake a cook."},
    {TextLanguage::ChineseSimplified, "简体中文", "夜间烧烤开张啦！点击坟墓，唤醒骨头厨师。"},
    {TextLanguage::ChineseTraditional, "繁體中文", "夜間燒烤開張囉！點擊墳墓，喚醒骨頭廚師。"},
    {TextLanguage::German, "Deutsch", "Der Nachtgrill hat geöffnet! Tippe auf ein Grab."},
    {TextLanguage::Spanish, "Español", "¡La parrilla nocturna está abierta! Toca una tumba."},
    {TextLanguage::French, "Français", "Le grill de nuit est ouvert ! Touchez une tombe."},
    {TextLanguage::Indonesian, "Bahasa Indonesia", "Panggangan malam sudah buka! Ketuk makamnya."},
    {TextLanguage::Italian, "Italiano", "La griglia notturna è aperta! Tocca una tomba."},
    {TextLanguage::Japanese, "日本語", "夜のグリルが開店！お墓をタップしてコックを起こそう。"},
    {TextLanguage::Korean, "한국어", "야간 그릴 오픈! 무덤을 눌러 요리사를 깨우세요."},
    {TextLanguage::Portuguese, "Português", "A grelha noturna está aberta! Toque num túmulo."},
    {TextLanguage::Russian, "Русский", "Ночной гриль открыт! Нажми на могилу."},
    {TextLanguage::Thai, "ไทย", "ร้านปิ้งย่างกลางคืนเปิดแล้ว! แตะหลุมศพเพื่อปลุกพ่อครัว"},
    {TextLanguage::Turkish, "Türkçe", "Gece ızgarası açık! Aşçıyı uyandırmak için mezara dokun."},
    {TextLanguage::Vietnamese, "Tiếng Việt", "Quán nướng đêm đã mở cửa! Chạm vào ngôi mộ nhé."},
};
// Rows share the viewport height equally, so a new sample makes each row shorter: 15 samples at
// height 960 give 64 each.
constexpr int kRows = sizeof(kSamples) / sizeof(kSamples[0]);

}  // namespace

bool TextScene::Load(Renderer& renderer) {
    text_ = std::make_unique<FontTextEngine>();
    textures_ = std::make_unique<AtlasTextures>(renderer);
    // LayOut writes these by row index without growing them, so they need one slot per sample
    // before the first Draw.
    names_.resize(kRows);
    samples_.resize(kRows);
    return true;
}

// Sizes are written for a 540 wide view and scaled by width: at 1080 the scale is 2, the margin 36
// and the name font 26.
void TextScene::LayOut(const Viewport& vp) {
    const float margin = 18.0f * vp.width / 540.0f;
    const float rowH = static_cast<float>(vp.height) / kRows;
    const float scale = vp.width / 540.0f;
    quads_.clear();
    for (int i = 0; i < kRows; ++i) {
        // Canvas y grows upward, so row 0 starts at the full height and later rows step down: 960,
        // 896, 832 for a height of 960.
        const float top = vp.height - i * rowH;
        // Alternate row bands behind the lines.
        quads_.push_back(CanvasQuad::FromRect({0, top - rowH, float(vp.width), rowH},
                                              Color::FromRgb(i % 2 ? 0x1E2235 : 0x262B42)));
        TextRequest name;
        name.text = kSamples[i].name;
        name.style.fontSize = 13.0f * scale;
        name.style.color = Color::FromRgb(0x8A93A3);
        name.style.language = kSamples[i].language;
        name.style.wrap = false;
        name.width = vp.width - 2 * margin;
        name.height = rowH;
        text_->Layout(name, names_[i]);
        // The copy keeps the language, width and height set for the name; only the text and style
        // fields below differ.
        TextRequest line = name;
        line.text = kSamples[i].line;
        line.style.fontSize = 19.0f * scale;
        line.style.color = Color::FromRgb(0xFFF6E5);
        line.style.bold = i == 0;
        line.style.wrap = true;
        text_->Layout(line, samples_[i]);
        const float nameTop = top - 5.0f * scale;
        const float lineTop = nameTop - 17.0f * scale;
        for (int pass = 0; pass < 2; ++pass) {
            const TextLayout& l = pass == 0 ? names_[i] : samples_[i];
            const float boxTop = pass == 0 ? nameTop : lineTop;
            for (const TextGlyphQuad& g : l.glyphs) {
                // Glyph y runs down from the box top, so the bottom edge is boxTop - y1 and the v
                // coordinates are swapped. With boxTop 955, y0 2 and y1 12, the quad spans 943 to
                // 953.
                CanvasQuad q =
                    CanvasQuad::FromRect({margin + g.x0, boxTop - g.y1, g.x1 - g.x0, g.y1 - g.y0},
                                         g.color, kNoTexture, {g.u0, g.v1}, {g.u1, g.v0});
                q.texture = static_cast<TextureHandle>(g.atlasPage);  // resolved after the upload
                quads_.push_back(q);
            }
        }
    }
    // Draw compares these two values to decide whether the cached quads still hold.
    laidOutFor_ = vp;
    generation_ = text_->Generation();
}

void TextScene::Draw(Renderer& renderer, const Viewport& vp, float) {
    if (vp.width != laidOutFor_.width || vp.height != laidOutFor_.height ||
        generation_ != text_->Generation())
        LayOut(vp);
    // Must follow LayOut, which may add glyphs, and precede the GlyphPage lookups below.
    textures_->SyncGlyphs(text_->Atlas());
    renderer.BeginCanvas(CanvasDesc::ScreenPixels(vp));
    const TextureHandle page0 = textures_->GlyphPage(0);
    // Iterates by copy so quads_ keeps its page indices; writing handles back would make the next
    // frame look them up as pages.
    for (CanvasQuad q : quads_) {
        // Bands carry no texture; glyph quads name their atlas page in `texture` until here.
        if (q.corners[2].x - q.corners[0].x >= vp.width - 1) {
            q.texture = kNoTexture;
        } else {
            const TextureHandle t = textures_->GlyphPage(static_cast<int>(q.texture));
            q.texture = t != kNoTexture ? t : page0;
        }
        renderer.SubmitQuads({&q, 1});
    }
    renderer.EndCanvas();
    text_->EndFrame();
}

}  // namespace showcase
