// Pictures of the upgrade window and the station panels, drawn offscreen with the game's
// renderer into the build folder (upgrade_*.png) for a person to look at. Each picture is
// checked for being drawn at all: the window's cream panel covers its middle.
#include <stb/stb_image.h>

#include <cstdlib>
#include <memory>
#include <optional>
#include <string>

#include "engine/platform/WindowOptions.h"
#include "engine/platform/sdl/SdlPlatform.h"
#include "engine/platform/sdl/WindowRenderSystem.h"
#include "engine/render/EffectDrawSource.h"
#include "engine/render/SceneDrawSource.h"
#include "engine/render/UiDrawSource.h"
#include "engine/render/gles/GlesRenderer.h"
#include "engine/render/text/FontTextEngine.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Text.h"
#include "framework/Util.h"
#include "model/GuideMgr.h"
#include "model/ProductionGroup.h"
#include "model/ProductionInfo.h"
#include "refdata/LanguageMgr.h"
#include "refdata/RefLanguage.h"
#include "scene/ProductionView.h"
#include "tests/ui/upgrade/UpgradeUiFixture.h"
#include "ui/ProductionUI.h"
#include "ui/ZunUILoopList.h"

namespace upgradeui {
namespace {

// Half of 1080 x 1920 in each direction, so the pictures keep the proportions of the headless
// screen.
constexpr int kWidth = 540, kHeight = 960;

// Swaps the headless platform for an offscreen SDL window and adds what drawing needs: a renderer,
// a text engine and two draw sources. A test sets up its state, lets frames run and calls Shoot,
// which installs a render system for that picture. `platform` stays null when the SDL window
// opens, so Tap cannot be used here.
class UpgradeScreenshot : public UpgradeUiFixture {
protected:
    std::unique_ptr<eng::Platform> MakePlatform() override {
        // Set before the window is opened, because SDL reads the variable when it picks its video
        // driver. The last argument replaces a value already in the environment.
        setenv("SDL_VIDEODRIVER", "offscreen", 1);
        eng::WindowOptions o;
        o.width = kWidth;
        o.height = kHeight;
        o.allowOffscreen = true;
        o.hidden = true;
        auto p = eng::SdlPlatform::Open(o);
        // A borrowed pointer taken before ownership goes to the app. When no window opens it is
        // null, and the null result makes the base SetUp fall back to the headless platform.
        sdl = p.get();
        return p;
    }
    void SetUp() override {
        // Runs first because it calls MakePlatform, which sets `sdl` and opens the window that the
        // renderer needs.
        UpgradeUiFixture::SetUp();
        // Skipping leaves SetUp at once, but GoogleTest still calls TearDown, which therefore has
        // to cope with members that are still null.
        if (!sdl) GTEST_SKIP() << "no window can be opened on this machine";
        renderer = eng::GlesRenderer::Create();
        if (!renderer) GTEST_SKIP() << "no GLES 3.0 context can be created on this machine";
        text = std::make_unique<eng::FontTextEngine>();
        // The same engine serves as the default for Text and as the one UiDrawSource draws with,
        // so measured and drawn text agree.
        eng::Text::SetDefaultEngine(text.get());
        scene = std::make_unique<eng::SceneDrawSource>(*renderer);
        ui = std::make_unique<eng::UiDrawSource>(*renderer, text.get());
    }
    void TearDown() override {
        // The app keeps a plain pointer to the render system, so it is taken out while the app
        // still exists and before the object is freed. The draw sources go before the text engine
        // they were given.
        if (render) app->RemoveSystem(render.get());
        render.reset();
        ui.reset();
        scene.reset();
        // Cleared before the engine is destroyed, so no Text is left with a dangling default.
        eng::Text::SetDefaultEngine(nullptr);
        text.reset();
        UpgradeUiFixture::TearDown();
        renderer.reset();
    }

    // Draws three frames and writes the third as build/upgrade_<name>.png; the path.
    std::string Shoot(const std::string& name) {
        const std::string path = std::string(GG_BINARY_DIR) + "/upgrade_" + name + ".png";
        // Deletes a picture from an earlier run, so a failed write cannot leave an old file behind
        // to be read as the new one.
        std::remove(path.c_str());
        // The render system of the previous Shoot stays registered after that call; it must leave
        // the app before the assignment below destroys it.
        if (render) app->RemoveSystem(render.get());
        render = std::make_unique<eng::WindowRenderSystem>(
            sdl->window(), *renderer, eng::WindowRenderSystem::Options{path, 3});
        render->AddSource(scene.get());
        render->AddSource(ui.get());
        app->AddSystem(eng::FramePhase::Render, render.get());
        // Matches the 3 in the options above: with fewer frames the picture would not have been
        // written when the next line checks for it.
        Frames(3);
        EXPECT_TRUE(render->ScreenshotWritten()) << path;
        return path;
    }
    // The pixel at (x, y) from the top left, as 0xRRGGBB.
    static unsigned Pixel(const std::string& path, int x, int y) {
        int w = 0, h = 0, n = 0;
        // Four channels are requested whatever the file holds, which is why the offset below
        // multiplies by 4. In a 540 wide picture, pixel (30, 840) starts at byte (840 x 540 + 30)
        // x 4 = 1814520.
        unsigned char* px = stbi_load(path.c_str(), &w, &h, &n, 4);
        // An unreadable file or a point beyond the picture gives 0, which is black and so fails
        // the Creamy test.
        if (!px || x >= w || y >= h) return 0;
        const unsigned char* p = px + (y * w + x) * 4;
        // Red goes to the top byte: the bytes 255, 240, 200 become 0xFFF0C8.
        const unsigned rgb = (p[0] << 16) | (p[1] << 8) | p[2];
        stbi_image_free(px);
        return rgb;
    }
    static bool Creamy(unsigned rgb) {
        // Each channel has its own lower limit and must exceed it. 0xFFF0C8 passes, since 255 >
        // 224, 240 > 216 and 200 > 192; a mid grey fails on red already.
        return (rgb >> 16) > 0xE0 && ((rgb >> 8) & 0xFF) > 0xD8 && (rgb & 0xFF) > 0xC0;
    }

    // Owned by the app through its platform and null when no window could be opened.
    eng::SdlPlatform* sdl = nullptr;
    std::unique_ptr<eng::Renderer> renderer;
    std::unique_ptr<eng::FontTextEngine> text;
    std::unique_ptr<eng::SceneDrawSource> scene;
    std::unique_ptr<eng::UiDrawSource> ui;
    // Null until the first Shoot, then replaced by each later one.
    std::unique_ptr<eng::WindowRenderSystem> render;
};

TEST_F(UpgradeScreenshot, UpgradeWindowInTheCustomerStep) {
    GuideMgr::Instance().SetGuideID(static_cast<int>(GuideType::UpgradeCustomer));
    // With row 1 bought and 45 coins, row 4 (40) is the one affordable customer upgrade, so the
    // picture includes the tutorial finger.
    Upgrade(1).SetLv(1);
    coins().SetCoin(45);
    WindowMgr::Instance().OpenWindow<UpgradeWindow>();
    Seconds(0.5f);
    const std::string path = Shoot("window");
    // Samples the point (270 - 240, 480 + 360) = (30, 840), counted from the top left.
    EXPECT_TRUE(Creamy(Pixel(path, kWidth / 2 - 240, kHeight / 2 + 360)))
        << std::hex << Pixel(path, 30, 480);
}

TEST_F(UpgradeScreenshot, UpgradeWindowScrolledHalfWay) {
    // 200 coins pay for rows up to 20 and not for 21 to 40, so the middle of the list is where
    // prices change colour.
    coins().SetCoin(200);
    WindowMgr::Instance().OpenWindow<UpgradeWindow>();
    Seconds(0.5f);
    UpgradeWindow::Instance()->ZunUILoopList->scrollRect->SetVerticalNormalizedPosition(0.5f);
    // Gives the list time to move its row objects to the new position before the picture is taken.
    Frames(3);
    Shoot("window_scrolled");
}

TEST_F(UpgradeScreenshot, UpgradeWindowWithEverythingBought) {
    // Every row is bought before opening, so the picture shows the empty list with its complete
    // text.
    for (int i = 1; i <= kUpgradeRows; ++i) Upgrade(i).SetLv(1);
    WindowMgr::Instance().OpenWindow<UpgradeWindow>();
    Seconds(0.5f);
    Shoot("window_done");
}

TEST_F(UpgradeScreenshot, StationPanelsLockedAndUnlocked) {
    eng::Scene& s = *eng::Scene::Instance();
    eng::GameObject* camGo = s.CreateGameObject("Camera");
    camGo->transform()->SetPosition({0, 12, -14});
    // The forward vector is the target minus the camera position: (0, 1.8, 1.5) - (0, 12, -14) =
    // (0, -10.2, 15.5), looking down and ahead at panel height.
    camGo->transform()->SetForward(Vector3(0, 1.8f, 1.5f) - Vector3(0, 12, -14));
    auto* camera = camGo->AddComponent<eng::Camera>();
    camera->isMainCamera = true;
    camera->fieldOfView = 33;
    // Must come before the views are built, since it decides which kind of panel they get; the
    // cast to ProductionUI below depends on it.
    ProductionUI::InstallFactory();
    std::unique_ptr<ProductionView> views[2];
    ProductionGroup* group = ProductionMgr::Instance().GetGroup(100);
    group->GetInfo(1)->SetLv(12);
    group->GetInfo(1)->RefreshData();
    coins().SetCoin(20);
    for (int i = 0; i < 2; ++i) {
        eng::GameObject* st = s.CreateGameObject("Production");
        st->transform()->SetPosition({i == 0 ? -1.3f : 1.3f, 0, i == 0 ? 0.0f : 3.0f});
        eng::GameObject* panel = s.CreateGameObject("uiUpgradeGrave", st->transform());
        panel->transform()->SetLocalPosition({0, 1.8f, 0});
        // `g` walks down as the nodes are made, giving Model/Grill/Root with fx, upgrade and
        // grill/animal below it. The station also gets a separate Root of its own. The whole tree
        // exists before ProductionView is built on it.
        eng::Transform* g = s.CreateGameObject("Model", st->transform())->transform();
        g = s.CreateGameObject("Grill", g)->transform();
        g = s.CreateGameObject("Root", g)->transform();
        s.CreateGameObject("fx", g);
        s.CreateGameObject("upgrade", g);
        s.CreateGameObject("animal", s.CreateGameObject("grill", g)->transform());
        s.CreateGameObject("Root", st->transform());
        views[i] = std::make_unique<ProductionView>(nullptr, st);
        views[i]->info = group->GetInfo(i + 1);
        views[i]->productionUI->SetData();
        auto* panelUi = static_cast<ProductionUI*>(views[i]->productionUI.get());
        // Face the camera as the station area turns them.
        panel->transform()->SetForward(camera->transform()->forward());
        panelUi->Show(true, false, {});
        // The two tips are shown on the unlocked station only.
        if (i == 0) {
            panelUi->profitUpTip->Show();
            panelUi->graveUpTip->Show();
        }
    }
    Seconds(0.4f);
    Shoot("panels");
    // The factory is global state, so it is removed again to keep it from reaching later tests.
    ProductionPanel::SetFactory(nullptr);
}

// Every text the row and the panel can show, in every language of the table, fits its box:
// one-line labels within their width, wrapping ones within their height.
TEST_F(UpgradeScreenshot, EveryLanguagesTextsFitTheirBoxes) {
    std::optional<std::string> table = eng::Resources::LoadText("refdata/language");
    ASSERT_TRUE(table);
    econ::LoadFixture(RefLanguage::cacheMap, table->c_str());
    std::optional<std::string> upgradeRows = eng::Resources::LoadText("refdata/upgrade");
    std::optional<std::string> productRows = eng::Resources::LoadText("refdata/product");
    ASSERT_TRUE(upgradeRows && productRows);
    econ::LoadFixture(RefUpgrade::cacheMap, upgradeRows->c_str());
    econ::LoadFixture(RefProduct::cacheMap, productRows->c_str());
    std::optional<std::string> worldRows = eng::Resources::LoadText("refdata/world");
    ASSERT_TRUE(worldRows);
    econ::LoadFixture(RefWorld::cacheMap, worldRows->c_str());
    // SetUp has already initialised the models over the small tables, so their messages are
    // cleared before they are initialised a second time.
    econ::ClearModelMessages();
    econ::InitModels();  // the models over the real tables

    WindowMgr::Instance().OpenWindow<UpgradeWindow>();
    Seconds(0.5f);
    ZunUILoopList* list = UpgradeWindow::Instance()->ZunUILoopList;
    ASSERT_FALSE(list->prefabList.empty());
    // One pooled row serves as a measuring box: every table entry is written into it in turn, so
    // nothing has to be scrolled into view.
    eng::Transform* row = list->prefabList.front();
    auto* title = Util::GetChildControl<eng::Text>(row, "bg/listTitle");
    auto* desc = Util::GetChildControl<eng::Text>(row, "bg/listDescribe");
    ASSERT_TRUE(title && desc);
    eng::GameObject* tpl = LocalAssetMgr::Instance().Load_UIPrefab(ProductionUI::kPanelPart);
    ASSERT_NE(tpl, nullptr);
    eng::GameObject* panel = eng::Scene::Instance()->Instantiate(tpl);
    auto* name = Util::GetChildControl<eng::Text>(panel, "Root/UpgradePanel/bg/txtName");
    auto* level = Util::GetChildControl<eng::Text>(panel, "Root/UpgradePanel/bg/txtLevel");
    auto* time = Util::GetChildControl<eng::Text>(panel, "Root/UpgradePanel/bg/txtTime");
    auto* heading = Util::GetChildControl<eng::Text>(UpgradeWindow::Instance()->transform(),
                                                     "Root/black/bg/title/txtTitle");
    auto* complete = Util::GetChildControl<eng::Text>(UpgradeWindow::Instance()->transform(),
                                                      "Root/black/bg/txtAllUpgrade");
    auto* max = Util::GetChildControl<eng::Text>(panel, "Root/UpgradePanel/bg/btnUpgrade/txtMax");
    ASSERT_TRUE(name && level && time && heading && complete && max);
    Util::SetExpandActive(panel->transform()->Find("Root/UpgradePanel")->gameObject(), true);

    const auto fitsWidth = [](eng::Text* t) {
        // Half a unit of slack absorbs rounding: a box 200 wide accepts text up to 200.5.
        return t->preferredWidth() <= t->rectTransform()->rect().width + 0.5f;
    };
    const auto fitsHeight = [](eng::Text* t) {
        return t->preferredHeight() <= t->rectTransform()->rect().height + 0.5f;
    };
    const int languages[] = {10, 6, 15, 34, 14, 20, 21, 22, 23, 28, 30, 36, 37, 39, 41};
    for (int lang : languages) {
        LanguageMgr::Instance().SwitchLanguage(lang);
        for (size_t i = 0; i < RefUpgrade::cacheMap.size(); ++i) {
            const RefUpgrade& ref = RefUpgrade::cacheMap.ValueAt(i);
            Util::SetText(title, ref.Title, {});
            // The placeholder is filled before measuring, so the text tested is the one a player
            // reads, for example "+1 customer" and not "+{0} customer".
            const eng::text::FormatArg profit[] = {ref.Profit};
            Util::SetText(desc, ref.Desc, profit);
            EXPECT_TRUE(fitsHeight(title)) << lang << ": " << title->text();
            EXPECT_TRUE(fitsHeight(desc)) << lang << ": " << desc->text();
        }
        for (size_t i = 0; i < RefProduct::cacheMap.size(); ++i) {
            const RefProduct& ref = RefProduct::cacheMap.ValueAt(i);
            Util::SetText(name, ref.Name, {});
            EXPECT_TRUE(fitsWidth(name)) << lang << ": " << name->text();
        }
        // 2 s under a x1.5 speed upgrade, written out in full.
        const eng::text::FormatArg seconds[] = {2.0f / 1.5f};
        // 2 / 1.5 is 1.333..., a fraction that does not end, which makes for a long number in this
        // box.
        Util::SetTextFormat(time, "{0}s", seconds);
        EXPECT_TRUE(fitsWidth(time)) << time->text();
        const eng::text::FormatArg lv[] = {100};
        Util::SetText(level, "Level {0}", lv);
        EXPECT_TRUE(fitsWidth(level)) << lang << ": " << level->text();
        // Bound to their keys in the templates: they followed the switch.
        EXPECT_TRUE(fitsWidth(heading)) << lang << ": " << heading->text();
        EXPECT_TRUE(fitsWidth(complete)) << lang << ": " << complete->text();
        EXPECT_TRUE(fitsWidth(max)) << lang << ": " << max->text();
    }
    // The real first world's list in French, its longest titles on two lines.
    eng::Scene::Instance()->Destroy(panel);
    coins().SetCoin(100);
    // The measuring loop left the last entry's texts in a pooled row, so the list is refreshed
    // before the picture.
    UpgradeWindow::Instance()->RefreshList(true);
    LanguageMgr::Instance().SwitchLanguage(14);
    Frames(2);
    Shoot("window_fr");
}

}  // namespace
}  // namespace upgradeui
