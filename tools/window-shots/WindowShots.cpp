/*
 * Runs the real game in a hidden offscreen window, opens its windows by name in a chosen language,
 * saves pictures and reports labels that leave their box or need a character no font has. Boot
 * must succeed before Take, since it builds the app, renderer and text engine that State owns.
 * Each entry of the shot table brings functions that open a window, close it and find its root
 * objects; Take runs them around two drawn frames and the label checks. Game time moves only
 * through Frames and Seconds. State's destructor unhooks the global singletons before their
 * targets go.
 */
#include "tools/window-shots/WindowShots.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdlib>
#include <functional>

#include <fmt/core.h>

#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/core/Transform.h"
#include "engine/log/Log.h"
#include "engine/platform/App.h"
#include "engine/platform/AppConfig.h"
#include "engine/platform/EngineSystems.h"
#include "engine/platform/FrameSystem.h"
#include "engine/platform/Platform.h"
#include "engine/platform/WindowOptions.h"
#include "engine/platform/sdl/SdlPlatform.h"
#include "engine/platform/sdl/SdlWindow.h"
#include "engine/render/EffectDrawSource.h"
#include "engine/render/Renderer.h"
#include "engine/render/SceneDrawSource.h"
#include "engine/render/Screenshot.h"
#include "engine/render/UiDrawSource.h"
#include "engine/render/gles/GlesRenderer.h"
#include "engine/render/text/FontTextEngine.h"
#include "engine/store/KeyValueStore.h"
#include "engine/ui/Button.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "framework/GameStateMgr.h"
#include "framework/Launch.h"
#include "framework/LocalSave.h"
#include "framework/StartState.h"
#include "framework/ToolMgr.h"
#include "framework/Util.h"
#include "model/ADRewardType.h"
#include "model/ProductionInfo.h"
#include "refdata/LanguageMgr.h"
#include "refdata/RefLanguage.h"
#include "scene/CameraViewMgr.h"
#include "scene/ProductionAreaView.h"
#include "scene/ProductionPanel.h"
#include "scene/ProductionView.h"
#include "scene/WorldView.h"
#include "scene/WorldViewMgr.h"
#include "sdk/AdManager.h"
#include "sdk/AnalyticsSink.h"
#include "sdk/DemoAdProvider.h"
#include "sdk/SDKBundle.h"
#include "ui/ADRewardWindow.h"
#include "ui/DemoAdWindow.h"
#include "ui/MainWindow.h"
#include "ui/ProductionUI.h"
#include "ui/RateWindow.h"
#include "ui/RenovateWindow.h"
#include "ui/SettingWindow.h"
#include "ui/UpgradeWindow.h"
#include "ui/WindowMgr.h"
#include "ui/WorldMaskWindow.h"
#include "ui/ZunMsgTipWindow.h"

namespace shots {
namespace {

// ---- UTF-8 and the pseudo-language ----

// The code point at `s[i]`, advancing `i`; U+FFFD for a broken sequence.
char32_t NextCodePoint(std::string_view s, size_t& i) {
    const auto b = static_cast<unsigned char>(s[i]);
    // The top bits of the first byte give the length: 0xE2 >> 4 is 14, so three bytes. A
    // continuation byte in this place, or a byte from 0xF8 up, gives 0.
    int len = b < 0x80 ? 1 : (b >> 5) == 6 ? 2 : (b >> 4) == 14 ? 3 : (b >> 3) == 30 ? 4 : 0;
    if (len == 0 || i + len > s.size()) {
        // Skips a single byte, so callers' loops keep moving and the next call can pick up at a
        // valid character.
        ++i;
        return 0xFFFD;
    }
    // The mask keeps the payload bits of the first byte, 0x0F for three bytes. E2 82 AC starts as
    // 0x2, becomes 0x82 and then 0x20AC, the euro sign.
    char32_t cp = len == 1 ? b : b & (0x7F >> len);
    for (int k = 1; k < len; ++k) cp = (cp << 6) | (static_cast<unsigned char>(s[i + k]) & 0x3F);
    i += len;
    return cp;
}

// Length of the markup that starts at s[i] and is kept verbatim: a "{N}" placeholder or a
// rich-text tag (<size=N>, </size>, <color=#...>, </color>); 0 when none starts there.
size_t MarkupAt(std::string_view s, size_t i) {
    const char open = s[i];
    if (open != '{' && open != '<') return 0;
    const size_t end = s.find(open == '{' ? '}' : '>', i);
    // An opening bracket that is not closed is ordinary text.
    if (end == std::string_view::npos) return 0;
    const std::string_view inner = s.substr(i + 1, end - i - 1);
    if (open == '{') {
        if (inner.empty()) return 0;
        for (char c : inner) {
            // {0:N2} passes and has length 6, while {name} fails at its first letter and is
            // treated as text.
            if (!(std::isdigit(static_cast<unsigned char>(c)) || c == ':' || c == '.' || c == '#' ||
                  c == '0' || c == ',' || c == 'N' || c == 'F'))
                return 0;
        }
        return end - i + 1;
    }
    // Compared by prefix, so <size=20> matches whatever its number is. Other tags, such as <b>,
    // count as shown text.
    for (std::string_view tag : {"size=", "/size", "color=", "/color"}) {
        if (inner.substr(0, tag.size()) == tag) return end - i + 1;
    }
    return 0;
}

// The accented form of an ASCII letter (the letter itself when there is none).
const char* Accented(char c) {
    static const char* const lower[26] = {"á", "ƀ", "ç", "ð", "é", "ƒ", "ĝ", "ĥ", "í",
                                          "ĵ", "ķ", "ĺ", "ɱ", "ñ", "ö", "þ", "ǫ", "ŕ",
                                          "š", "ţ", "û", "ṽ", "ŵ", "ẋ", "ý", "ž"};
    static const char* const upper[26] = {"Å", "Ɓ", "Ç", "Ð", "É", "Ƒ", "Ĝ", "Ĥ", "Î",
                                          "Ĵ", "Ķ", "Ļ", "Ṁ", "Ñ", "Ö", "Þ", "Ǫ", "Ŕ",
                                          "Š", "Ţ", "Û", "Ṽ", "Ŵ", "Ẋ", "Ý", "Ž"};
    // The tables are in alphabetical order: 'c' - 'a' is 2, which picks ç. Entries are strings
    // because each letter takes more than one byte in UTF-8.
    if (c >= 'a' && c <= 'z') return lower[c - 'a'];
    if (c >= 'A' && c <= 'Z') return upper[c - 'A'];
    return nullptr;
}

}  // namespace

// Counts code points, not bytes. Spaces count, line feeds and markup do not: <size=20>Hi</size>
// gives 2.
size_t ShownCharacters(std::string_view text) {
    size_t n = 0;
    for (size_t i = 0; i < text.size();) {
        if (const size_t m = MarkupAt(text, i)) {
            i += m;
            continue;
        }
        if (NextCodePoint(text, i) != U'\n') ++n;
    }
    return n;
}

std::string LongPseudoText(std::string_view english) {
    std::string out;
    out.reserve(english.size() * 2 + 8);
    for (size_t i = 0; i < english.size();) {
        // Has to come before the accents: the N of {0:N2} or the letters of a tag name would
        // otherwise be replaced and the markup would stop working.
        if (const size_t m = MarkupAt(english, i)) {
            out.append(english.substr(i, m));
            i += m;
            continue;
        }
        if (const char* a = Accented(english[i])) {
            out.append(a);
            ++i;
            continue;
        }
        // Anything that is not an ASCII letter is copied byte for byte as one whole code point; a
        // broken byte passes through unchanged.
        const size_t from = i;
        NextCodePoint(english, i);
        out.append(english.substr(from, i - from));
    }
    const size_t shown = ShownCharacters(english);
    // Empty texts and texts of pure markup get no padding, so an empty label stays empty.
    if (shown == 0) return out;
    // Padding words of up to five letters, each after a space, so long texts still wrap at
    // spaces as real translations do.
    const size_t pad = (shown * 4 + 9) / 10;
    // The padding is four tenths of the shown characters, rounded up: 6 characters give 33 / 10 =
    // 3, which the loop below fills with a space and two letters.
    static const char* const kPad = "ẋ";
    for (size_t added = 0; added < pad;) {
        out.push_back(' ');
        ++added;
        // Spaces count towards `pad` as well, so the inner loop tests the total again and may end
        // in the middle of a word.
        for (int k = 0; k < 5 && added < pad; ++k, ++added) out.append(kPad);
    }
    return out;
}

namespace {

std::string PseudoOf(std::string_view english) {
    return LongPseudoText(english);
}

// Code points of a label's text that are not drawn as glyphs of their own.
bool Invisible(char32_t cp) {
    // Control characters, the space, the no-break space, the zero-width space and the ideographic
    // space. Left in, they would be reported as missing whenever no font has a glyph for them.
    return cp <= 0x20 || cp == 0xA0 || cp == 0x200B || cp == 0x3000 || (cp >= 0x7F && cp < 0xA0);
}

}  // namespace

// Adds to `problems` without clearing it, so the caller empties it between labels. Positions are
// compared with 0 to width and 0 to height, that is, relative to the box. With `fonts` null the
// character check is left out.
void CheckLabel(eng::Text& label, eng::FontTextEngine* fonts, std::vector<std::string>& problems) {
    const eng::TextLayout& layout = label.layout();
    const eng::Rect box = label.rectTransform()->rect();
    // A hair of slack for rounding of advances.
    constexpr float kSlack = 1.0f;
    for (size_t i = 0; i < layout.lines.size(); ++i) {
        const eng::TextLine& line = layout.lines[i];
        if (line.glyphCount == 0) continue;
        // In a box 100 wide, a line from -0.5 to 100.5 passes, while one from 0 to 102 is
        // reported.
        if (line.x < -kSlack || line.x + line.width > box.width + kSlack) {
            problems.push_back(fmt::format("line {} is {:.0f} wide in a box {:.0f} wide", i + 1,
                                           line.width, box.width));
        }
    }
    float top = 0, bottom = 0;
    // Lets the first visible quad set both limits. Starting from 0 would pull the box's top edge
    // into the reported range even when no glyph reaches it.
    bool any = false;
    for (const eng::TextGlyphQuad& q : layout.glyphs) {
        // Quads without width draw nothing and must not stretch the range.
        if (q.x1 <= q.x0) continue;
        top = any ? std::min(top, q.y0) : q.y0;
        bottom = any ? std::max(bottom, q.y1) : q.y1;
        any = true;
    }
    if (any && (top < -kSlack || bottom > box.height + kSlack)) {
        problems.push_back(
            fmt::format("its glyphs reach from {:.0f} to {:.0f} in a box {:.0f} high", top, bottom,
                        box.height));
    }
    if (!fonts) return;
    const std::string& s = label.text();
    for (size_t i = 0; i < s.size();) {
        // Tags are skipped only where rich text is on; elsewhere they are drawn letter by letter
        // and need glyphs like other text. A leftover {0} is checked in both cases, since its
        // braces would be visible.
        if (label.richText) {
            if (const size_t m = MarkupAt(s, i); m && s[i] == '<') {
                i += m;
                continue;
            }
        }
        const char32_t cp = NextCodePoint(s, i);
        if (Invisible(cp)) continue;
        // FontSlot::Count stands for no font at all. The label's language and boldness take part
        // in the choice, and a character that occurs twice is reported twice.
        if (fonts->Fonts().SlotFor(cp, eng::Text::language(), label.bold) == eng::FontSlot::Count)
            problems.push_back(fmt::format("no font has U+{:04X}", static_cast<uint32_t>(cp)));
    }
}

namespace {

// SDKBundle gets this as its sink, so the events of a run end here.
struct NoAnalytics final : AnalyticsSink {
    void Record(int64_t, std::string_view) override {}
};

// The offscreen window with the app's fixed 1/60 s step and fake wall clock, so that
// animations are where the frame count says whatever the machine's speed.
class FixedStepWindow final : public eng::Platform {
public:
    explicit FixedStepWindow(std::unique_ptr<eng::SdlPlatform> sdl) : sdl_(std::move(sdl)) {}
    void Poll(eng::PlatformEventQueue& events) override { sdl_->Poll(events); }
    double MonotonicSeconds() override { return sdl_->MonotonicSeconds(); }
    bool fixedStep() const override { return true; }
    eng::Vector2 screenSize() const override { return sdl_->screenSize(); }
    std::string systemLanguage() const override { return sdl_->systemLanguage(); }
    // Boot needs the SDL window for drawing after the platform itself has been handed to the app.
    eng::SdlPlatform& sdl() { return *sdl_; }

private:
    std::unique_ptr<eng::SdlPlatform> sdl_;
};

// The render phase, drawing only the frames it is asked to.
class DrawWhenAsked final : public eng::FrameSystem {
public:
    DrawWhenAsked(eng::SdlWindow& window, eng::Renderer& renderer)
        : window_(window), renderer_(renderer) {}
    // Sources are borrowed: they have to live as long as frames may be drawn.
    void AddSource(eng::DrawSource* s) { sources_.push_back(s); }
    void RunPhase(eng::FramePhase phase) override {
        // With `draw` off the game still advances, so the long waits between pictures cost no
        // drawing.
        if (phase != eng::FramePhase::Render || !draw) return;
        const eng::Viewport vp = window_.DrawableSize();
        renderer_.BeginFrame(vp);
        // Sources submit in the order they were added, which Boot makes scene, effects, then
        // interface.
        for (eng::DrawSource* s : sources_) s->Submit(renderer_, vp);
        renderer_.EndFrame();
    }
    bool draw = false;

private:
    eng::SdlWindow& window_;
    eng::Renderer& renderer_;
    std::vector<eng::DrawSource*> sources_;
};

}  // namespace

struct WindowShots::State {
    Options options;
    std::string error;
    eng::KeyValueStore store;
    NoAnalytics analytics;
    // Borrowed: the app owns the window once Boot has passed it on, so this pointer is dead after
    // the app is reset.
    FixedStepWindow* window = nullptr;
    std::unique_ptr<eng::App> app;
    std::unique_ptr<eng::Renderer> renderer;
    std::unique_ptr<eng::FontTextEngine> text;
    std::unique_ptr<eng::SceneDrawSource> scene;
    std::unique_ptr<eng::UiDrawSource> ui;
    std::unique_ptr<eng::EffectDrawSource> effects;
    std::unique_ptr<DrawWhenAsked> render;

    void Frames(int n) {
        for (int i = 0; i < n; ++i) app->Frame();
    }
    // One second is 60 frames, so 0.6 gives 36. Adding 0.5 rounds to the nearest frame; a product
    // that lands just under a whole number would otherwise lose one.
    void Seconds(float s) { Frames(static_cast<int>(s * 60.0f + 0.5f)); }

    // Also runs after a Boot that failed halfway, so `app` and `render` may still be null here.
    ~State() {
        // Windows go first, while the app, the text engine and the renderer still exist.
        WindowMgr::Instance().Clear();
        RefLanguage::SetRuntimeLanguage(-1, nullptr);
        if (app) {
            // The app holds only a raw pointer to the render system, so it has to let go before
            // the object is freed.
            if (render) app->RemoveSystem(render.get());
            eng::UninstallEngineSystems(*app);
        }
        // The render system points at the three sources and goes before them. The effects were
        // built on the interface's textures, so they go before the interface.
        render.reset();
        effects.reset();
        ui.reset();
        scene.reset();
        // Labels are still alive until the app goes, so the shared pointer is cleared before the
        // engine it names is freed.
        eng::Text::SetDefaultEngine(nullptr);
        text.reset();
        app.reset();
        renderer.reset();
        // The sink and the store are members of this State and die right after this body, so the
        // singletons must drop their pointers to them now.
        SDKBundle::Instance().SetSink(nullptr);
        SDKBundle::Instance().SetProviderOverride("");
        StartState::SetPending({});
        LocalSave::Bind(nullptr);
    }
};

namespace {

// "Root/Bottom/txtCoin": the path of `t` below `root` (root's own name first).
std::string PathBelow(eng::Transform* t, eng::Transform* root) {
    std::string path;
    for (; t; t = t->parent()) {
        // Walks upwards, so each parent's name goes in front. If `root` is not among the parents,
        // the path runs to the top of the tree.
        path = path.empty() ? t->gameObject()->name() : t->gameObject()->name() + "/" + path;
        if (t == root) break;
    }
    return path;
}

// One picture: how the window is opened and closed, and the objects whose labels it shows.
struct Shot {
    const char* name;
    // Both functions also let enough game frames pass for the change to show, since nothing moves
    // between calls.
    void (*open)(WindowShots::State&);
    void (*close)(WindowShots::State&);
    // Asked after `open`; an empty list is how Take learns that the window did not appear.
    std::vector<eng::Transform*> (*roots)();
};

// A window object can exist while it is closed, so its presence alone is not enough and `hasOpen`
// is tested too.
template <class W>
std::vector<eng::Transform*> RootOf() {
    W* w = W::Instance();
    if (!w || !w->hasOpen) return {};
    return {w->transform()};
}

template <class W>
void OpenByClass(WindowShots::State& s) {
    WindowMgr::Instance().OpenWindow<W>();
    s.Seconds(0.6f);
}
template <class W>
void CloseByClass(WindowShots::State& s) {
    WindowMgr::Instance().CloseWindow<W>();
    s.Seconds(0.6f);
}

// The offer is a template parameter so that each one becomes a plain function pointer that fits
// the shot table.
template <ADRewardType kType>
void OpenOffer(WindowShots::State& s) {
    // An amount of every kind of digit, as large as a late world pays.
    ADRewardWindow::Instance()->OpenWindow(kType, 987654321.0);
    s.Seconds(0.6f);
}

void ShowDragHint(bool show) {
    MainWindow* main = MainWindow::Instance();
    if (main && main->dragFingerTr) Util::SetExpandActive(main->dragFingerTr->gameObject(), show);
}
// Hides the drag hint, so it serves both to open the plain main screen and to close the finger
// picture.
void OpenMain(WindowShots::State& s) {
    ShowDragHint(false);
    s.Frames(2);
}
void OpenFinger(WindowShots::State& s) {
    ShowDragHint(true);
    s.Seconds(0.5f);
}
void Nothing(WindowShots::State& s) {
    s.Frames(1);
}

// The panels of two stations: the first bought one and the first still locked.
std::vector<ProductionUI*> Panels() {
    std::vector<ProductionUI*> out;
    WorldViewMgr* mgr = WorldViewMgr::HasInstance() ? WorldViewMgr::Instance() : nullptr;
    WorldView* world = mgr ? mgr->curWorldView : nullptr;
    if (!world || !world->ProductionAreaView) return out;
    ProductionUI* bought = nullptr;
    ProductionUI* locked = nullptr;
    for (auto& view : world->ProductionAreaView->productionViews) {
        auto* panel = dynamic_cast<ProductionUI*>(view->productionUI.get());
        if (!panel || !view->info) continue;
        // `slot` refers to one of the two pointers above, so the first panel of each kind is
        // stored and later ones are ignored.
        ProductionUI*& slot = view->info->IsUnlock() ? bought : locked;
        if (!slot) slot = panel;
    }
    // The bought station comes before the locked one, and a kind that was not found is left out,
    // so the result has none, one or two panels. Boot relies on the first entry.
    for (ProductionUI* p : {bought, locked}) {
        if (p) out.push_back(p);
    }
    return out;
}
// Where the camera rig stood before the station pictures moved it.
eng::Vector3& CameraHome() {
    static eng::Vector3 home;
    return home;
}
void OpenPanels(WindowShots::State& s) {
    const std::vector<ProductionUI*> panels = Panels();
    // The camera glides to between the two stations, as a player would drag it there.
    CameraViewMgr* cam = CameraViewMgr::Instance();
    if (cam && cam->cameraRoot && !panels.empty()) {
        // Has to be saved before SetTarget starts moving the rig; ClosePanels sends the camera
        // back to this point.
        CameraHome() = cam->cameraRoot->position();
        eng::Vector3 mid(0.0f);
        for (ProductionUI* p : panels) mid += p->view->ItemGO->transform()->position();
        // The average of the positions: stations at x = 2 and x = 6 give 4, and a single station
        // gives its own place.
        mid /= static_cast<float>(panels.size());
        cam->SetTarget(mid);
        // Wide enough for both panels whole.
        for (int i = 0; i < 3; ++i) {
            // Each step gets 18 frames to play before the next. ClosePanels makes the same number
            // of calls the other way, so the two counts have to change together.
            cam->ChangeOrthSize(true);
            s.Seconds(0.3f);
        }
    }
    for (ProductionUI* p : panels) p->Show(true, false, {});
    s.Seconds(0.7f);
}
void ClosePanels(WindowShots::State& s) {
    for (ProductionUI* p : Panels()) p->Show(false, false, {});
    if (CameraViewMgr* cam = CameraViewMgr::Instance()) {
        cam->SetTarget(CameraHome());
        for (int i = 0; i < 3; ++i) {
            cam->ChangeOrthSize(false);
            s.Seconds(0.3f);
        }
    }
    s.Seconds(0.7f);
}
std::vector<eng::Transform*> PanelRoots() {
    std::vector<eng::Transform*> out;
    for (ProductionUI* p : Panels()) {
        // Panels that are not active are left out; if none is active, Take reports that the window
        // did not open.
        if (p->ItemGO && p->ItemGO->activeInHierarchy()) out.push_back(p->ItemGO->transform());
    }
    return out;
}

void NoAction() {}
// Falls back to half a second while the window does not exist or has no positive time set.
float MaskClip() {
    WorldMaskWindow* w = WorldMaskWindow::Instance();
    return w && w->animMaskTime > 0 ? w->animMaskTime : 0.5f;
}
void OpenMask(WindowShots::State& s) {
    WindowMgr::Instance().RegisterWindowClass(WorldMaskWindow::StaticType());
    // The window exists once opened; the first opening makes it.
    WindowMgr::Instance().OpenWindow<WorldMaskWindow>();
    WorldMaskWindow* w = WorldMaskWindow::Instance();
    if (w) {
        // The opening above only served to create the object. It is closed again so that the
        // overload with an action can open it afresh, which is the run the picture shows.
        WindowMgr::Instance().CloseWindow<WorldMaskWindow>();
        s.Frames(2);
        w->OpenWindow(WorldMaskWindow::Action(&NoAction));
    }
    // Fully closed over the scene.
    s.Seconds(MaskClip() + 0.2f);
}
void CloseMask(WindowShots::State& s) {
    // Makes no close call and only lets time pass: a clip of 0.5 s gives 0.5 * 2 + 1 = 2 s, or 120
    // frames.
    s.Seconds(MaskClip() * 2 + 1.0f);
}

void OpenTip(WindowShots::State& s) {
    WindowMgr::Instance().OpenWindow<ZunMsgTipWindow>();
    // Opening the window and setting its message are two steps, and the tip object is looked up
    // only after the first.
    if (ZunMsgTipWindow* tip = ZunMsgTipWindow::Instance()) tip->ShowTip("Already max time");
    s.Seconds(0.5f);
}
void OpenNoAdTip(WindowShots::State& s) {
    WindowMgr::Instance().OpenWindow<ZunMsgTipWindow>();
    if (ZunMsgTipWindow* tip = ZunMsgTipWindow::Instance()) tip->ShowNoAdTip();
    s.Seconds(0.5f);
}
void CloseTip(WindowShots::State& s) {
    // The tip closes itself after its time and close animation.
    s.Seconds(2.5f);
}

void OpenRate(WindowShots::State& s) {
    RateWindow::OpenPrompt();
    s.Seconds(0.6f);
}

// A rewarded advertisement: one loads again a few seconds after the last, where an
// interstitial waits for its interval.
void OpenAd(WindowShots::State& s) {
    AdManager::Instance()->ShowRewardAD("shots", {});
    s.Seconds(1.0f);
}
void OpenAdAfterCountdown(WindowShots::State& s) {
    AdManager::Instance()->ShowRewardAD("shots", {});
    // Waits half a second beyond the length of a rewarded advertisement, so this picture shows the
    // window after its countdown, where OpenAd stops after one second.
    s.Seconds(DemoAdProvider::kRewardedSeconds + 0.5f);
}
void CloseAd(WindowShots::State& s) {
    if (DemoAdWindow* w = DemoAdWindow::Instance(); w && w->hasOpen) {
        // Serves both advertisement pictures: uses the close button if it is on screen and
        // otherwise takes the skip path.
        if (w->btnClose && w->btnClose->gameObject()->activeInHierarchy())
            w->OnCloseClick();
        else
            w->OnSkipClick();
    }
    // Until the next advertisement has loaded.
    s.Seconds(DemoAdProvider::kLoadSeconds + 0.5f);
}

// The names are what Take accepts and become part of the picture's file name, so they must be
// unique. Take keeps a pointer to an entry, which is valid because the list is static and
// constant.
const std::vector<Shot>& AllShots() {
    static const std::vector<Shot> shots = {
        {"MainWindow", &OpenMain, &Nothing, &RootOf<MainWindow>},
        {"FingerGuide", &OpenFinger, &OpenMain, &RootOf<MainWindow>},
        {"ProductionUI", &OpenPanels, &ClosePanels, &PanelRoots},
        {"UpgradeWindow", &OpenByClass<UpgradeWindow>, &CloseByClass<UpgradeWindow>,
         &RootOf<UpgradeWindow>},
        {"RenovateWindow", &OpenByClass<RenovateWindow>, &CloseByClass<RenovateWindow>,
         &RootOf<RenovateWindow>},
        {"WorldMaskWindow", &OpenMask, &CloseMask, &RootOf<WorldMaskWindow>},
        {"ADRewardWindow-FreeCoin", &OpenOffer<ADRewardType::FreeCoin>,
         &CloseByClass<ADRewardWindow>, &RootOf<ADRewardWindow>},
        {"ADRewardWindow-SpeedBoost", &OpenOffer<ADRewardType::SpeedBoost>,
         &CloseByClass<ADRewardWindow>, &RootOf<ADRewardWindow>},
        {"ADRewardWindow-Offline", &OpenOffer<ADRewardType::Offline>, &CloseByClass<ADRewardWindow>,
         &RootOf<ADRewardWindow>},
        {"ZunMsgTipWindow", &OpenTip, &CloseTip, &RootOf<ZunMsgTipWindow>},
        {"ZunMsgTipWindow-NoAd", &OpenNoAdTip, &CloseTip, &RootOf<ZunMsgTipWindow>},
        {"SettingWindow", &OpenByClass<SettingWindow>, &CloseByClass<SettingWindow>,
         &RootOf<SettingWindow>},
        {"RateWindow", &OpenRate, &CloseByClass<RateWindow>, &RootOf<RateWindow>},
        {"DemoAdWindow", &OpenAd, &CloseAd, &RootOf<DemoAdWindow>},
        {"DemoAdWindow-Close", &OpenAdAfterCountdown, &CloseAd, &RootOf<DemoAdWindow>},
    };
    return shots;
}

}  // namespace

WindowShots::WindowShots(Options options) : state_(std::make_unique<State>()) {
    state_->options = std::move(options);
}
// Defined here because State is a complete type only in this file, and unique_ptr needs that to
// delete it.
WindowShots::~WindowShots() = default;

const std::string& WindowShots::error() const {
    return state_->error;
}

bool WindowShots::Boot() {
    State& s = *state_;
    // Must be set before SDL opens its video driver. The 1 replaces a value that is already in the
    // environment.
    setenv("SDL_VIDEODRIVER", "offscreen", 1);
    eng::WindowOptions o;
    o.width = s.options.width;
    o.height = s.options.height;
    o.allowOffscreen = true;
    o.hidden = true;
    auto sdl = eng::SdlPlatform::Open(o);
    if (!sdl) {
        s.error = "no window can be opened on this machine";
        return false;
    }
    auto window = std::make_unique<FixedStepWindow>(std::move(sdl));
    // Taken now because the unique_ptr is moved into the app below.
    s.window = window.get();

    s.store.ResetInMemory();
    // The store, the sink and the start state are all in place before Launch is added, so the game
    // finds them when it starts.
    LocalSave::Bind(&s.store);
    SDKBundle::Instance().SetSink(&s.analytics);
    SDKBundle::Instance().SetProviderOverride("demo");
    // The second world: every window has something to show there (a bought and a locked
    // station, the drag hint, a renovation still to earn), with the tutorial done.
    StartState start;
    std::string why;
    StartState::Parse("world=101,coins=50000,guide=done", start, why);
    StartState::SetPending(start);

    eng::AppConfig config;
    config.appName = "Gravegrill";
    // A fixed seed and a fixed clock start, together with the fixed step, let runs repeat the same
    // game.
    config.seed = 20261226u;
    config.clockStart = 1'800'000'000.0;
    s.app = std::make_unique<eng::App>(config, std::move(window));
    s.renderer = eng::GlesRenderer::Create();
    if (!s.renderer) {
        s.error = "no GLES 3.0 context can be created on this machine";
        return false;
    }
    s.text = std::make_unique<eng::FontTextEngine>();
    // Set before the game creates its labels, which use the default engine.
    eng::Text::SetDefaultEngine(s.text.get());
    s.scene = std::make_unique<eng::SceneDrawSource>(*s.renderer);
    s.ui = std::make_unique<eng::UiDrawSource>(*s.renderer, s.text.get());
    // Needs the interface source first, because it shares that source's textures.
    s.effects = std::make_unique<eng::EffectDrawSource>(&s.ui->textures());
    s.ui->SetEffects(s.effects.get());
    s.render = std::make_unique<DrawWhenAsked>(s.window->sdl().window(), *s.renderer);
    s.render->AddSource(s.scene.get());
    s.render->AddSource(s.effects.get());
    s.render->AddSource(s.ui.get());

    eng::InstallEngineSystems(*s.app);
    s.app->AddSystem(eng::FramePhase::Render, s.render.get());
    s.app->scene().CreateGameObject("Launch")->AddComponent<Launch>();
    AdManager::Instance();
    // Stops as soon as the game has started, and gives up after 600 frames, which is ten seconds
    // of game time.
    for (int i = 0; i < 600 && !(Launch::Instance() && Launch::Instance()->IsStarted()); ++i)
        s.Frames(1);
    // The loop can also end by running out of frames, so the state is tested again.
    if (!Launch::Instance() || !Launch::Instance()->IsStarted() || !MainWindow::Instance()) {
        s.error = "the game did not start";
        return false;
    }
    // The first station bought through its own panel, so that the station pictures show a
    // bought and a locked one.
    const std::vector<ProductionUI*> panels = Panels();
    // The first panel is the bought station if there is one, otherwise the locked one; only a
    // locked one is clicked.
    if (!panels.empty() && panels.front()->view && panels.front()->view->info &&
        !panels.front()->view->info->IsUnlock())
        panels.front()->OnUnlockClick();
    RefLanguage::SetRuntimeLanguage(kPseudoLanguageCode, &PseudoOf);
    // The first advertisement loads, the main screen's opening ends.
    s.Seconds(DemoAdProvider::kLoadSeconds + 0.5f);
    return true;
}

std::vector<ShotLanguage> WindowShots::Languages() const {
    std::vector<ShotLanguage> out;
    for (const auto& [code, name] : LanguageMgr::Instance().languageDic)
        out.push_back({code, eng::TextLanguageTag(eng::TextLanguageFromSystemCode(code))});
    // Added by hand after the game's own languages, with the code that Boot registered for the
    // generated texts.
    out.push_back({kPseudoLanguageCode, kPseudoLanguageTag});
    return out;
}

std::vector<std::string> WindowShots::WindowNames() {
    std::vector<std::string> out;
    for (const Shot& shot : AllShots()) out.emplace_back(shot.name);
    return out;
}

// Leaves `labels` untouched when the name is unknown; otherwise it receives the number of labels
// checked, and null is allowed. Problems come back as findings, not as a failed call.
std::vector<TextFinding> WindowShots::Take(std::string_view window, const ShotLanguage& language,
                                           int* labels) {
    State& s = *state_;
    std::vector<TextFinding> findings;
    const auto finding = [&](std::string path, std::string text, std::string problem) {
        findings.push_back({std::string(window), language.tag, std::move(path), std::move(text),
                            std::move(problem)});
    };
    const Shot* shot = nullptr;
    for (const Shot& sh : AllShots()) {
        if (window == sh.name) shot = &sh;
    }
    if (!shot) {
        finding({}, {}, "no such window");
        return findings;
    }
    // Switched before opening, with two frames for the windows that are already open to take up
    // the new texts.
    LanguageMgr::Instance().SwitchLanguage(language.code);
    s.Frames(2);
    shot->open(s);
    const std::vector<eng::Transform*> roots = shot->roots();
    // Does not return early: the picture is still taken and `close` still runs, so the next call
    // does not start with this window half open.
    if (roots.empty()) finding({}, {}, "did not open");

    // Drawing is on for two frames only, and the screenshot below is taken before any further
    // frame runs.
    s.render->draw = true;
    s.Frames(2);
    s.render->draw = false;
    // Without an output folder only the labels are checked.
    if (!s.options.outDir.empty()) {
        const std::string file =
            fmt::format("{}/{}_{}.png", s.options.outDir, window, language.tag);
        if (!eng::SaveScreenshot(*s.renderer, file)) finding({}, {}, "picture not written");
    }

    int checked = 0;
    std::vector<eng::Text*> texts;
    std::vector<std::string> problems;
    for (eng::Transform* root : roots) {
        texts.clear();
        root->gameObject()->GetComponentsInChildren(texts, false);
        for (eng::Text* t : texts) {
            // Labels that are off, hidden or empty do not appear in the picture, so they are
            // neither checked nor counted.
            if (!t->enabled() || !t->gameObject()->activeInHierarchy() || t->text().empty())
                continue;
            ++checked;
            // CheckLabel only adds to the list, so the last label's problems would otherwise be
            // reported again for this one.
            problems.clear();
            CheckLabel(*t, s.text.get(), problems);
            for (std::string& p : problems)
                finding(PathBelow(t->transform(), root), t->text(), std::move(p));
        }
    }
    if (labels) *labels = checked;
    // Comes after the checks, because they read the live labels and their layout while the window
    // is open.
    shot->close(s);
    return findings;
}

}  // namespace shots
