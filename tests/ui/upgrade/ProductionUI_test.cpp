// The station panel: what it shows for a locked and an unlocked line, buying through its
// buttons at the points where they are drawn in the world, greyed states following the
// balance, the step stars and badges, the maximum level, and opening and closing.
#include "ui/ProductionUI.h"

#include <cmath>
#include <memory>

#include "engine/platform/FrameSystem.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/GraphicRaycaster.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "framework/Send.h"
#include "framework/ToolMgr.h"
#include "model/ProductionGroup.h"
#include "model/ProductionInfo.h"
#include "scene/ProductionView.h"
#include "tests/support/AllocationCounter.h"
#include "tests/ui/upgrade/UpgradeUiFixture.h"

namespace upgradeui {
namespace {

// What the station and its world view do for the panel: refresh on a level change, re-check
// the balance on a coin change, and run its per-frame update.
struct StationFeed final : eng::FrameSystem {
    ProductionPanel* panel = nullptr;
    void RunPhase(eng::FramePhase) override {
        if (panel) panel->OnUpdate();
    }
    void Level(std::span<const eng::Value>) { panel->Refresh(); }
    void Gold(std::span<const eng::Value>) { panel->RefreshCash(); }
};

class PanelTest : public UpgradeUiFixture {
protected:
    void SetUp() override {
        UpgradeUiFixture::SetUp();
        eng::Scene& scene = *eng::Scene::Instance();
        // The camera 5 back and a little above, looking at the panel 2.3 over the station.
        eng::GameObject* camGo = scene.CreateGameObject("Camera");
        camGo->transform()->SetPosition({0, 3, -5});
        camGo->transform()->SetForward(Vector3(0, 2.3f, 0) - Vector3(0, 3, -5));
        camera = camGo->AddComponent<eng::Camera>();
        camera->isMainCamera = true;

        station = scene.CreateGameObject("Production_1");
        eng::Transform* st = station->transform();
        scene.CreateGameObject("uiUpgradeGrave", st)->transform()->SetLocalPosition({0, 2.3f, 0});
        eng::Transform* grill = scene.CreateGameObject("Model", st)->transform();
        grill = scene.CreateGameObject("Grill", grill)->transform();
        grill = scene.CreateGameObject("Root", grill)->transform();
        scene.CreateGameObject("fx", grill);
        scene.CreateGameObject("upgrade", grill);
        grill = scene.CreateGameObject("grill", grill)->transform();
        scene.CreateGameObject("animal", grill);
        scene.CreateGameObject("Root", st);

        ProductionUI::InstallFactory();
        view = std::make_unique<ProductionView>(nullptr, station);
        ui = static_cast<ProductionUI*>(view->productionUI.get());
        ASSERT_NE(ui, nullptr);
        feed.panel = ui;
        app->AddSystem(eng::FramePhase::Update, &feed);
        Send::RegisterMsg(SendType::ProductionUnlock, {&feed, &StationFeed::Level});
        Send::RegisterMsg(SendType::ProductionUpgrade, {&feed, &StationFeed::Level});
        Send::RegisterMsg(SendType::GoldChange, {&feed, &StationFeed::Gold});
    }
    void TearDown() override {
        Send::UnregisterMsg(SendType::ProductionUnlock, {&feed, &StationFeed::Level});
        Send::UnregisterMsg(SendType::ProductionUpgrade, {&feed, &StationFeed::Level});
        Send::UnregisterMsg(SendType::GoldChange, {&feed, &StationFeed::Gold});
        app->RemoveSystem(&feed);
        view.reset();
        ProductionPanel::SetFactory(nullptr);
        UpgradeUiFixture::TearDown();
    }

    ProductionInfo& line() { return *ProductionMgr::Instance().GetGroup(100)->GetInfo(1); }
    // Binds the line at `level` and opens the panel at once.
    void Bind(int level) {
        line().SetLv(level);
        line().RefreshData();  // the pay is cached per level bought; this level was set
        view->info = &line();
        ui->SetData();
        ui->Show(true, false, {});
        Frames(1);
    }
    void TapButton(eng::Button* b) { Tap(ScreenCentre(b->transform(), camera)); }
    static bool Shown(eng::Component* c) { return c && c->gameObject()->activeInHierarchy(); }
    static bool Shown(eng::Transform* t) { return t && t->gameObject()->activeInHierarchy(); }

    eng::Camera* camera = nullptr;
    eng::GameObject* station = nullptr;
    std::unique_ptr<ProductionView> view;
    ProductionUI* ui = nullptr;
    StationFeed feed;
};

using StationPanel = PanelTest;

TEST_F(StationPanel, ALockedLineShowsItsUnlockPriceAndUnlocksOnTheButton) {
    coins().SetCoin(4);
    Bind(0);
    EXPECT_TRUE(Shown(ui->unlockPanel));
    EXPECT_FALSE(Shown(ui->upgradePenal));
    EXPECT_EQ(ui->txtUnlockCost->text(), "5");  // 5 x GrindRate 1
    EXPECT_TRUE(Shown(ui->imgUnlockUnactive));

    TapButton(ui->btnUnlock.Get());  // 4 coins do not cover 5
    EXPECT_EQ(line().Lv(), 0);
    EXPECT_DOUBLE_EQ(coins().Coin(), 4);

    coins().AddCoin(1);
    EXPECT_FALSE(Shown(ui->imgUnlockUnactive));
    TapButton(ui->btnUnlock.Get());
    EXPECT_EQ(line().Lv(), 1);
    EXPECT_DOUBLE_EQ(coins().Coin(), 0);
    EXPECT_FALSE(Shown(ui->unlockPanel));
    EXPECT_TRUE(Shown(ui->upgradePenal));
    EXPECT_EQ(ui->txtLv->text(), "Level 1");
}

TEST_F(StationPanel, AnUnlockedLineShowsLevelNamePayTimeAndPrice) {
    // Pay: 10 grown by 1.1 a level, made whole each time, x 2; price: 3 x 1.15^(L-1) rounded.
    struct Case {
        int level;
        const char* gain;
        const char* cost;
    } cases[] = {{1, "20", "3"}, {2, "22", "3"}, {5, "28", "5"}};
    for (const Case& c : cases) {
        Bind(c.level);
        EXPECT_EQ(ui->txtLv->text(), "Level " + std::to_string(c.level));
        EXPECT_EQ(ui->txtName->text(), "Sausage");
        EXPECT_EQ(ui->txtGain->text(), c.gain) << "level " << c.level;
        EXPECT_EQ(ui->txtTime->text(), "2s");
        EXPECT_EQ(ui->txtUpgradeCost->text(), c.cost) << "level " << c.level;
        EXPECT_TRUE(Shown(ui->txtUpgradeCost));
        EXPECT_FALSE(Shown(ui->txtMax));
    }
}

TEST_F(StationPanel, TheUpgradeButtonBuysALevelBouncesAndGreysWhenTheBalanceFallsShort) {
    coins().SetCoin(3);
    Bind(1);
    EXPECT_FALSE(Shown(ui->imgUpgradeUnactive));
    eng::Transform* button = ui->btnUpgrade->transform();
    TapButton(ui->btnUpgrade.Get());
    EXPECT_EQ(line().Lv(), 2);
    EXPECT_DOUBLE_EQ(coins().Coin(), 0);
    EXPECT_EQ(ui->txtLv->text(), "Level 2");
    EXPECT_TRUE(Shown(ui->imgUpgradeUnactive));  // GoldChange re-checked the balance
    Seconds(0.2f);
    EXPECT_GT(button->localScale().x, 1.04f);  // on its way to 1.1
    Seconds(0.5f);
    EXPECT_FLOAT_EQ(button->localScale().x, 1.0f);

    TapButton(ui->btnUpgrade.Get());  // greyed: nothing
    EXPECT_EQ(line().Lv(), 2);
    coins().AddCoin(3);
    EXPECT_FALSE(Shown(ui->imgUpgradeUnactive));
}

TEST_F(StationPanel, StarsShowTheLinesStepsAndLightTheReachedOnes) {
    const eng::Color lit = ToolMgr::HexToColor("#D7FAFF");
    const eng::Color unlit = ToolMgr::HexToColor("#4D535E");
    ASSERT_EQ(ui->starList.size(), 5u);
    struct Case {
        int level;
        int lit;
        float fill;  // from the last reached step to the next one
    } cases[] = {{12, 1, 2.0f / 15}, {24, 1, 14.0f / 15}, {25, 2, 0.0f}, {30, 2, 5.0f / 25}};
    for (const Case& c : cases) {
        Bind(c.level);
        for (int i = 0; i < 5; ++i) {
            const StepStarView& star = ui->starList[i];
            // The world has three steps: the surplus stars stay hidden.
            EXPECT_EQ(star.ItemGO->activeSelf(), i < 3) << "level " << c.level << " star " << i;
            if (i < 3) {
                EXPECT_EQ(star.imgStar->color(), i < c.lit ? lit : unlit)
                    << "level " << c.level << " star " << i;
            }
        }
        EXPECT_NEAR(ui->imgPercentFill->fillAmount(), c.fill, 1e-4) << "level " << c.level;
    }
}

TEST_F(StationPanel, ReachingAStepPopsItsBadgesForASecond) {
    struct Case {
        int from, to;
        bool grill;  // the new level is also a model step
    } cases[] = {{9, 10, true}, {49, 50, false}, {24, 25, true}};
    for (const Case& c : cases) {
        Bind(c.from);
        eng::GameObject* profit = ui->profitUpTip->ItemGO;
        eng::GameObject* grill = ui->graveUpTip->ItemGO;
        EXPECT_FALSE(profit->activeSelf());
        line().SetLv(c.to);
        ui->Refresh();
        EXPECT_TRUE(profit->activeSelf()) << "level " << c.to;
        EXPECT_EQ(grill->activeSelf(), c.grill) << "level " << c.to;
        EXPECT_FLOAT_EQ(profit->transform()->localScale().x, 0.0f);
        Seconds(0.3f);
        EXPECT_FLOAT_EQ(profit->transform()->localScale().x, 1.0f);
        Seconds(0.9f);  // 1.2 s: it still stands
        EXPECT_TRUE(profit->activeSelf());
        Seconds(0.6f);  // 0.25 in, 1 standing, 0.25 out
        EXPECT_FALSE(profit->activeSelf()) << "level " << c.to;
        EXPECT_FALSE(grill->activeSelf());
        ui->Refresh();  // the same step again: no badge
        EXPECT_FALSE(profit->activeSelf());
    }
}

TEST_F(StationPanel, AShowDuringTheBadgesStayStartsItOver) {
    Bind(9);
    line().SetLv(10);
    ui->Refresh();
    Seconds(1.0f);
    ui->profitUpTip->Show();
    EXPECT_FLOAT_EQ(ui->profitUpTip->ItemGO->transform()->localScale().x, 0.0f);
    Seconds(1.2f);
    EXPECT_TRUE(ui->profitUpTip->ItemGO->activeSelf());
}

TEST_F(StationPanel, AtTheMaximumItShowsTheMaxMarkAndIgnoresTaps) {
    coins().SetCoin(1e9);
    Bind(50);
    EXPECT_TRUE(Shown(ui->txtMax));
    EXPECT_FALSE(Shown(ui->txtUpgradeCost));
    EXPECT_TRUE(Shown(ui->imgUpgradeUnactive));
    TapButton(ui->btnUpgrade.Get());
    EXPECT_EQ(line().Lv(), 50);
    EXPECT_DOUBLE_EQ(coins().Coin(), 1e9);
}

TEST_F(StationPanel, BuyingTheLastLevelShowsTheMaxMark) {
    coins().SetCoin(1e9);
    Bind(49);
    EXPECT_TRUE(Shown(ui->txtUpgradeCost));
    TapButton(ui->btnUpgrade.Get());
    EXPECT_EQ(line().Lv(), 50);
    EXPECT_TRUE(Shown(ui->txtMax));
    EXPECT_FALSE(Shown(ui->txtUpgradeCost));
    EXPECT_TRUE(Shown(ui->imgUpgradeUnactive));
}

// Counts completions of Show.
struct Done {
    int calls = 0;
    void Call() { ++calls; }
};

TEST_F(StationPanel, OpeningAndClosingScaleTheRootAndCallBackWhenDone) {
    Bind(1);
    Done done;
    eng::Transform* root = ui->rootTr;
    ui->Show(false, false, {&done, &Done::Call});
    EXPECT_FALSE(root->gameObject()->activeSelf());
    EXPECT_EQ(done.calls, 1);

    ui->Show(true, true, {&done, &Done::Call});
    EXPECT_TRUE(root->gameObject()->activeSelf());
    EXPECT_FLOAT_EQ(root->localScale().x, 0.0f);
    Seconds(0.25f);
    EXPECT_GT(root->localScale().x, 1.05f);  // 1.1 after 0.25 s, then back to 1 in 0.1 s
    EXPECT_EQ(done.calls, 1);
    Seconds(0.2f);
    EXPECT_FLOAT_EQ(root->localScale().x, 1.0f);
    EXPECT_EQ(done.calls, 2);

    ui->Show(false, true, {&done, &Done::Call});
    Seconds(0.1f);
    EXPECT_TRUE(root->gameObject()->activeSelf());
    EXPECT_LT(root->localScale().x, 1.0f);
    // Opened again while closing: the closing stops and the panel grows from 0.
    ui->Show(true, true, {&done, &Done::Call});
    EXPECT_FLOAT_EQ(root->localScale().x, 0.0f);
    Seconds(0.5f);
    EXPECT_TRUE(root->gameObject()->activeSelf());
    EXPECT_FLOAT_EQ(root->localScale().x, 1.0f);
    EXPECT_EQ(done.calls, 3);  // the stopped closing never called back
}

TEST_F(StationPanel, AnOpenPanelAllocatesNothingPerFrameOnceWarm) {
    Bind(9);
    line().SetLv(10);
    ui->Refresh();  // the badges pop, stand and go during the warm-up
    Seconds(2.0f);
    long allocations = 0;
    {
        gg::test::AllocationScope counter;
        Frames(300);
        allocations = counter.count();
    }
    EXPECT_EQ(allocations, 0);
}

TEST_F(StationPanel, NameAndLevelFollowALanguageSwitch) {
    Bind(12);
    SwitchToGerman({{"Sausage", "Wurst"}, {"Level {0}", "Stufe {0}"}});
    EXPECT_EQ(ui->txtName->text(), "Wurst");
    EXPECT_EQ(ui->txtLv->text(), "Stufe 12");
}

TEST_F(StationPanel, AnEmptyPanelObjectGetsThePanelPartAndTheWorldCamera) {
    eng::Transform* panel = station->transform()->Find("uiUpgradeGrave");
    ASSERT_NE(panel, nullptr);
    EXPECT_NE(panel->Find("Canvas/Root/UpgradePanel/bg/btnUpgrade"), nullptr);
    ASSERT_NE(ui->canvas, nullptr);
    EXPECT_EQ(ui->UnlockButton(), ui->btnUnlock->transform());
    EXPECT_EQ(ui->UpgradeButton(), ui->btnUpgrade->transform());
}

// A station whose panel object already holds an authored canvas keeps it: no part is
// cloned in, the canvas gets a hit tester if it has none, and its button buys.
TEST_F(StationPanel, AnAuthoredPanelIsUsedAsItIsAndItsButtonsTakeTaps) {
    eng::Scene& scene = *eng::Scene::Instance();
    eng::GameObject* other = scene.CreateGameObject("Production_2");
    other->transform()->SetPosition({0, 0, 0});
    eng::Transform* panel =
        scene.CreateGameObject("uiUpgradeGrave", other->transform())->transform();
    panel->SetLocalPosition({0, 2.3f, 0});
    auto rect = [&](const char* name, eng::Transform* parent, Vector2 size) {
        eng::GameObject* go =
            scene.CreateGameObject(name, std::make_unique<eng::RectTransform>(), parent);
        go->transform()->As<eng::RectTransform>()->SetSizeDelta(size);
        return go;
    };
    eng::GameObject* canvasGo = rect("Canvas", panel, {400, 300});
    canvasGo->transform()->SetLocalScale(Vector3(0.005f));
    canvasGo->AddComponent<eng::Canvas>()->renderMode = eng::RenderMode::WorldSpace;
    eng::Transform* root = rect("Root", canvasGo->transform(), {400, 300})->transform();
    eng::Transform* unlock = rect("UnlockPanel", root, {400, 300})->transform();
    eng::Transform* bg = rect("bg", unlock, {400, 300})->transform();
    eng::GameObject* button = rect("btnUnlock", bg, {300, 120});
    button->AddComponent<eng::Image>();
    button->AddComponent<eng::Button>();
    rect("txtCoin", button->transform(), {200, 60})->AddComponent<eng::Text>();
    rect("unable", button->transform(), {300, 120})->AddComponent<eng::Image>();
    rect("UpgradePanel", root, {400, 300});

    std::unique_ptr<ProductionView> authored;
    {
        eng::LogCapture quiet;  // the upgrade half's controls are missing: logged and skipped
        authored = std::make_unique<ProductionView>(nullptr, other);
        EXPECT_GT(quiet.Count("UpgradePanel"), 0);
    }
    auto* panelUi = static_cast<ProductionUI*>(authored->productionUI.get());
    ASSERT_NE(panelUi, nullptr);
    EXPECT_EQ(panel->childCount(), 1);
    EXPECT_NE(canvasGo->GetComponent<eng::GraphicRaycaster>(), nullptr);
    // Hide the first station's panel so only this one is under the pointer.
    ui->Show(false, false, {});
    authored->info = &line();
    panelUi->SetData();
    panelUi->Show(true, false, {});
    coins().SetCoin(5);
    panelUi->RefreshCash();
    Frames(1);
    TapButton(button->GetComponent<eng::Button>());
    EXPECT_EQ(line().Lv(), 1);
}

}  // namespace
}  // namespace upgradeui
