// A player's first session, by taps alone: the tutorial's four steps with the hint of each
// where it belongs, then the whole first world bought out, the renovation under the world
// mask and the first step of the second world. After every purchase the main screen shows
// the new balance.
#include <algorithm>
#include <cmath>
#include <vector>

#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "model/GuideMgr.h"
#include "model/ProductionGroup.h"
#include "model/ProductionInfo.h"
#include "model/ProductionMgr.h"
#include "model/UpgradeGroup.h"
#include "model/UpgradeInfo.h"
#include "model/UpgradeMgr.h"
#include "model/WorldInfo.h"
#include "model/WorldMgr.h"
#include "refdata/RefProduct.h"
#include "refdata/RefUpgrade.h"
#include "scene/BoxOpenProxy.h"
#include "scene/CashierAreaView.h"
#include "scene/CashierView.h"
#include "scene/ProductionAreaView.h"
#include "scene/ProductionPoint.h"
#include "scene/ProductionView.h"
#include "scene/WorldView.h"
#include "scene/WorldViewMgr.h"
#include "tests/ui/playthrough/PlayerFixture.h"
#include "ui/ADRewardWindow.h"
#include "ui/ProductionUI.h"
#include "ui/RateWindow.h"
#include "ui/RenovateWindow.h"
#include "ui/UpgradeView.h"
#include "ui/UpgradeWindow.h"
#include "ui/WorldMaskWindow.h"

namespace playthrough {
namespace {

constexpr float kNear = 1e-3f;

// Whether two angles in degrees name the same turn.
::testing::AssertionResult SameAngle(float a, float b) {
    const float d = std::fmod(std::fabs(a - b), 360.0f);
    if (std::min(d, 360.0f - d) < 0.01f) return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << a << " degrees is not " << b;
}

// Whether two points of one space are the same within rounding.
::testing::AssertionResult Near(Vector3 a, Vector3 b) {
    if (glm::length(a - b) < kNear) return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "(" << a.x << ", " << a.y << ", " << a.z << ") is not ("
                                         << b.x << ", " << b.y << ", " << b.z << ")";
}

// The player's moves and what the player sees, on top of the fixture's taps.
class Player : public PlayerFixture {
protected:
    explicit Player(double speed) : PlayerFixture(speed) {}

    static int Step() { return GuideMgr::Instance().GuideID(); }
    static WorldView* World() {
        return WorldViewMgr::HasInstance() ? WorldViewMgr::Instance()->curWorldView : nullptr;
    }
    static ProductionAreaView* Stations() {
        WorldView* w = World();
        return w ? w->ProductionAreaView.get() : nullptr;
    }
    static ProductionView* Station(int i) { return Stations()->productionViews[i].get(); }
    static ProductionUI* Panel(ProductionView* s) {
        return static_cast<ProductionUI*>(s->productionUI.get());
    }
    static bool PanelOpen(ProductionView* s) {
        return s->productionUI && Stations()->curOpenProductionUI == s->productionUI.get();
    }
    static eng::Transform* SceneTip() {
        eng::Transform* tip = WorldViewMgr::Instance()->guideTipTr;
        return tip && tip->gameObject()->activeInHierarchy() ? tip : nullptr;
    }
    static eng::Transform* MainFinger(MainWindow* m) {
        return Shown(m->guideFingerTr) ? m->guideFingerTr : nullptr;
    }

    // Opens the station's panel with a tap on the station (closing any window over the
    // scene first); the panel's opening animation is let finish.
    bool OpenPanel(ProductionView* s) {
        CloseUpgradeWindow();
        Vector2 at;
        if (PanelOpen(s) && ObjectPoint(s->ItemGO, at) && InMiddleBand(at)) return true;
        ClosePanel();
        // As on the ground, the flying chest may take the tap meant for the station.
        for (int attempt = 0; attempt < 3 && !PanelOpen(s); ++attempt) {
            if (attempt > 0) AnswerPopUps();
            if (!TapObject(s->ItemGO)) return false;
            Seconds(0.5);
        }
        EXPECT_TRUE(PanelOpen(s)) << "a tap on " << s->ItemGO->name() << " opened no panel";
        return PanelOpen(s);
    }
    // Closes an open station panel with a tap on bare ground. The bonus chest may fly under
    // the finger just as it lands (at ten times the speed it crosses a lot of ground in a
    // frame) and open its offer instead: the offer is closed and the ground tapped again.
    void ClosePanel() {
        for (int attempt = 0; attempt < 3 && Stations()->curOpenProductionUI; ++attempt) {
            if (attempt > 0) AnswerPopUps();
            TapGround(World()->ItemGO());
            Seconds(0.5);
        }
        EXPECT_EQ(Stations()->curOpenProductionUI, nullptr) << "a tap on the ground left the panel";
    }
    // Taps a button of an open station panel.
    bool TapPanelButton(eng::Button* b) { return TapControl(b); }
    bool OpenUpgradeWindow() {
        if (IsOpen("UpgradeWindow")) return true;
        if (!TapControl(main->btnUpgrade)) return false;
        Seconds(0.5);
        EXPECT_TRUE(IsOpen("UpgradeWindow"));
        return IsOpen("UpgradeWindow");
    }
    void CloseUpgradeWindow() {
        if (!IsOpen("UpgradeWindow")) return;
        TapControl(UpgradeWindow::Instance()->btnClose);
        Seconds(0.5);
        EXPECT_FALSE(IsOpen("UpgradeWindow"));
    }
    // The shown row of the open upgrade window that offers `info`, or null.
    static UpgradeView* RowOf(const UpgradeInfo* info) {
        for (UpgradeView* row : UpgradeWindow::Instance()->curShowList)
            if (row->upgradeInfo == info && Shown(row)) return row;
        return nullptr;
    }

    // Lets the restaurant run until the balance reaches `coins` (at most `limit` seconds of
    // game time), answering what pops up on the way.
    bool EarnUntil(double coins, double limit) {
        const double end = GameSeconds() + limit;
        while (CurrencyMgr::Instance().Coin() < coins && GameSeconds() < end) {
            Seconds(1);
            AnswerPopUps();
        }
        return CurrencyMgr::Instance().Coin() >= coins;
    }
    // The rating prompt gets a "not now"; crates and graves that appeared are opened.
    void AnswerPopUps() {
        if (IsOpen("ADRewardWindow")) {
            TapControl(ADRewardWindow::Instance()->btnClose);
            Seconds(0.5);
            EXPECT_FALSE(IsOpen("ADRewardWindow"));
            ++offersClosed;
        }
        if (IsOpen("RateWindow")) {
            TapControl(RateWindow::Instance()->btnNo);
            Seconds(0.5);
            EXPECT_FALSE(IsOpen("RateWindow"));
        }
        ProductionAreaView* area = Stations();
        if (!area) return;
        for (auto& station : area->productionViews) {
            for (auto& point : station->pointList) {
                if (!point->boxOpen || !Shown(point->boxOpen)) continue;
                CloseUpgradeWindow();
                ClosePanel();
                if (TapObject(point->boxOpen->gameObject())) Seconds(0.5);
                EXPECT_EQ(point->boxOpen, nullptr) << "a tapped crate stayed";
                ++cratesOpened;
            }
        }
        for (CashierView* worker : World()->CashierAreaView->cashierViews) {
            BoxOpenProxy* grave = worker->boxOpen.Get();
            if (!grave || !Shown(grave)) continue;
            CloseUpgradeWindow();
            ClosePanel();
            if (TapObject(grave->gameObject())) Seconds(0.5);
            EXPECT_NE(worker->state, CashierState::InGrave) << "a tapped grave stayed shut";
            ++gravesOpened;
        }
    }

    // After a purchase the main screen shows the new balance the way the game writes amounts.
    void ExpectCoinTextIsTheBalance(const char* after) {
        EXPECT_EQ(main->txtCoin->text(), CoinTextOfBalance()) << "after " << after;
    }

    // The four steps of the tutorial from a fresh save, each with its hint where it belongs.
    void PlayTutorial() {
        ASSERT_EQ(Step(), 0);
        ProductionView* first = Station(0);
        // Step 0: the scene tip on the first station; none of the three buttons yet.
        ASSERT_NE(SceneTip(), nullptr);
        EXPECT_TRUE(Near(SceneTip()->position(), first->ItemGO->transform()->position()));
        EXPECT_FALSE(Shown(main->btnUpgrade));
        EXPECT_FALSE(Shown(main->btnRenovate));
        EXPECT_FALSE(Shown(main->btnBoost));
        // With the panel open the tip moves onto its unlock button.
        ASSERT_TRUE(OpenPanel(first));
        ASSERT_NE(SceneTip(), nullptr);
        EXPECT_TRUE(Near(SceneTip()->position(), Panel(first)->UnlockButton()->position()));
        ASSERT_TRUE(TapControl(Panel(first)->btnUnlock.Get()));
        EXPECT_EQ(first->info->Lv(), 1);
        ExpectCoinTextIsTheBalance("unlocking the first line");

        // Step 1: the upgrade button; its finger once a customer upgrade is affordable.
        ASSERT_EQ(Step(), 1);
        Seconds(0.5);
        EXPECT_TRUE(Shown(main->btnUpgrade));
        EXPECT_FALSE(Shown(main->btnRenovate));
        UpgradeInfo* seat = UpgradeMgr::Instance().GetCurGroup()->infoList[0].get();
        ASSERT_EQ(seat->refUpgrade.UpgradeType, UpgradeType::Customer);
        if (!seat->CanUpgrade()) {
            EXPECT_EQ(MainFinger(main), nullptr);
        }
        ASSERT_TRUE(EarnUntil(seat->GetCost(), 300));
        ASSERT_NE(MainFinger(main), nullptr);
        EXPECT_TRUE(Near(MainFinger(main)->position(),
                         main->btnUpgrade->transform()->position() + Vector3(0, 1, 0)));
        EXPECT_TRUE(SameAngle(MainFinger(main)->eulerAngles().z, 135));
        ASSERT_TRUE(OpenUpgradeWindow());
        EXPECT_EQ(MainFinger(main), nullptr);  // the window shows: the finger moves into it
        UpgradeWindow* window = UpgradeWindow::Instance();
        UpgradeView* row = RowOf(seat);
        ASSERT_NE(row, nullptr);
        ASSERT_TRUE(Shown(window->guideFingerTr));
        EXPECT_TRUE(Near(window->guideFingerTr->position(),
                         row->btnUpgrade->transform()->position() + Vector3(0, -0.75f, 0)));
        EXPECT_TRUE(SameAngle(window->guideFingerTr->eulerAngles().z, -45));
        ASSERT_TRUE(TapControl(row->btnUpgrade));
        EXPECT_EQ(seat->Lv(), 1);
        ExpectCoinTextIsTheBalance("buying the first customer upgrade");
        CloseUpgradeWindow();

        // Step 2: the tip on the first station once its next level is affordable, then on
        // the panel's upgrade button.
        ASSERT_EQ(Step(), 2);
        ASSERT_TRUE(EarnUntil(first->info->GetUpgradeCost(), 300));
        Seconds(0.5);
        ClosePanel();
        ASSERT_NE(SceneTip(), nullptr);
        EXPECT_TRUE(Near(SceneTip()->position(), first->ItemGO->transform()->position()));
        ASSERT_TRUE(OpenPanel(first));
        ASSERT_NE(SceneTip(), nullptr);
        EXPECT_TRUE(Near(SceneTip()->position(), Panel(first)->UpgradeButton()->position()));
        ASSERT_TRUE(TapControl(Panel(first)->btnUpgrade.Get()));
        EXPECT_EQ(first->info->Lv(), 2);
        ExpectCoinTextIsTheBalance("levelling the first line");

        // Step 3: the renovate button with the finger on it; pressing it ends the tutorial.
        ASSERT_EQ(Step(), 3);
        Seconds(0.5);
        EXPECT_EQ(SceneTip(), nullptr);
        ASSERT_TRUE(Shown(main->btnRenovate));
        ASSERT_NE(MainFinger(main), nullptr);
        EXPECT_TRUE(Near(MainFinger(main)->position(),
                         main->btnRenovate->transform()->position() + Vector3(0, 1, 0)));
        EXPECT_TRUE(SameAngle(MainFinger(main)->eulerAngles().z, 135));
        EXPECT_FALSE(Shown(main->btnBoost));
        ASSERT_TRUE(TapControl(main->btnRenovate));
        Seconds(0.5);
        EXPECT_EQ(Step(), 4);
        EXPECT_TRUE(IsOpen("RenovateWindow"));
        EXPECT_EQ(MainFinger(main), nullptr);
        EXPECT_TRUE(Shown(main->btnBoost));
        ASSERT_TRUE(TapControl(RenovateWindow::Instance()->btnClose));
        Seconds(0.5);
        EXPECT_FALSE(IsOpen("RenovateWindow"));
    }

    // One more level of the station's line, bought on its panel. The bonus chest may fly
    // under the finger just as it lands and open its offer instead: the offer is closed and
    // the purchase tried again.
    void BuyLevel(ProductionView* s) {
        const int before = s->info->Lv();
        for (int attempt = 0; attempt < 3 && s->info->Lv() == before; ++attempt) {
            AnswerPopUps();
            ASSERT_TRUE(OpenPanel(s));
            ProductionUI* ui = Panel(s);
            ASSERT_TRUE(TapControl(before == 0 ? ui->btnUnlock.Get() : ui->btnUpgrade.Get()));
        }
        ASSERT_EQ(s->info->Lv(), before + 1) << "the tap bought nothing on " << s->ItemGO->name();
        ExpectCoinTextIsTheBalance("a line level");
    }
    // The upgrade, bought on its row of the upgrade window.
    void BuyUpgrade(UpgradeInfo* u) {
        for (int attempt = 0; attempt < 3 && u->Lv() == 0; ++attempt) {
            AnswerPopUps();
            ASSERT_TRUE(OpenUpgradeWindow());
            UpgradeView* row = RowOf(u);
            ASSERT_NE(row, nullptr) << "no row shows upgrade " << u->refUpgrade.Index;
            ASSERT_TRUE(TapControl(row->btnUpgrade));
        }
        ASSERT_EQ(u->Lv(), 1) << "the tap did not buy upgrade " << u->refUpgrade.Index;
        ExpectCoinTextIsTheBalance("an upgrade");
    }
    // Everything of the current world still for sale, the cheapest first, each bought as
    // soon as the restaurant has earned its price.
    void BuyOutTheWorld(double limitSeconds) {
        const double end = GameSeconds() + limitSeconds;
        UpgradeGroup* upgrades = UpgradeMgr::Instance().GetCurGroup();
        while (true) {
            AnswerPopUps();
            ProductionView* line = nullptr;
            UpgradeInfo* upgrade = nullptr;
            double cost = 0;
            for (auto& s : Stations()->productionViews) {
                if (s->info && !s->info->IsMax() && (!line || s->info->GetCost() < cost)) {
                    line = s.get();
                    cost = s->info->GetCost();
                }
            }
            for (auto& u : upgrades->infoList) {
                if (!u->IsMax() && ((!line && !upgrade) || u->GetCost() < cost)) {
                    upgrade = u.get();
                    line = nullptr;
                    cost = u->GetCost();
                }
            }
            if (!line && !upgrade) return;
            ASSERT_TRUE(EarnUntil(cost, end - GameSeconds()))
                << "the restaurant did not earn " << cost << " in time";
            if (line) {
                BuyLevel(line);
            } else {
                BuyUpgrade(upgrade);
            }
            if (HasFatalFailure()) return;
            ++purchases;
        }
    }

    int cratesOpened = 0;
    int gravesOpened = 0;
    int purchases = 0;
    int offersClosed = 0;
};

class TutorialByTaps : public Player {
protected:
    TutorialByTaps() : Player(1.0) {}
};

TEST_F(TutorialByTaps, FourStepsInOrderEachWithItsHintAdvanceOnThePlayersOwnTaps) {
    eng::LogCapture cap;
    Boot();
    ASSERT_FALSE(HasFatalFailure());
    PlayTutorial();
    EXPECT_EQ(GuideMgr::Instance().GuideID(), 4);
    EXPECT_EQ(cap.ErrorCount(), 0);
}

// Buying out the first world costs about 48.4 billion coins (every line to level 50, every
// upgrade) and the renovation 20 billion more; the restaurant earns that in under three hours
// of game time. At ten times the headless step (1/6 s a frame, within the engine's 1/3 s cap)
// that is about 60,000 frames.
class FirstSession : public Player {
protected:
    FirstSession() : Player(kSpeed) {}
    static constexpr double kSpeed = 10;
};

TEST_F(FirstSession, BuysOutTheFirstWorldRenovatesUnderTheMaskAndStartsTheSecond) {
    eng::LogCapture cap;
    Boot();
    ASSERT_FALSE(HasFatalFailure());
    PlayTutorial();
    ASSERT_FALSE(HasFatalFailure());
    BuyOutTheWorld(6 * 3600);
    ASSERT_FALSE(HasFatalFailure());
    EXPECT_TRUE(ProductionMgr::Instance().GetCurGroup()->IsAllMax());
    for (auto& u : UpgradeMgr::Instance().GetCurGroup()->infoList) EXPECT_TRUE(u->IsMax());
    EXPECT_TRUE(Shown(main->imgRenovateTip));  // every grill at its maximum: the red dot
    // The first cook and the four the table's cook upgrades add (rows 2, 5, 9 and 12) have
    // climbed out of the graves the player tapped, and every table point was uncrated.
    const std::vector<CashierView*>& cooks = World()->CashierAreaView->cashierViews;
    EXPECT_EQ(cooks.size(), 5u);
    for (const CashierView* cook : cooks) EXPECT_NE(cook->state, CashierState::InGrave);
    for (auto& station : Stations()->productionViews)
        for (auto& point : station->pointList)
            EXPECT_TRUE(!point->boxOpen && point->pointModel && point->pointModel->activeSelf());

    // The renovation: its price earned, then the renovate button and the window's button.
    WorldInfo* next = WorldMgr::Instance().GetWorldInfo(101);
    ASSERT_NE(next, nullptr);
    ASSERT_TRUE(EarnUntil(next->GetUnlockCost(), 4 * 3600));
    CloseUpgradeWindow();
    ClosePanel();
    ASSERT_TRUE(TapControl(main->btnRenovate));
    Seconds(0.5);
    ASSERT_TRUE(IsOpen("RenovateWindow"));
    RenovateWindow* renovate = RenovateWindow::Instance();
    EXPECT_EQ(renovate->txtRenovateCost->text(), "20B");  // world 101's price, 20,000,000,000
    EXPECT_TRUE(Shown(renovate->txtRenovateCost));
    EXPECT_FALSE(Shown(renovate->imgRenovateUnactive));
    ASSERT_TRUE(TapControl(renovate->btnRenovate));

    // The cover closes over the first world; the change happens only under it.
    ASSERT_TRUE(IsOpen("WorldMaskWindow"));
    const double cover = WorldMaskWindow::Instance()->animMaskTime;
    ASSERT_GT(cover, 0.3);
    Seconds(cover * 0.5);
    EXPECT_EQ(WorldMgr::Instance().CurWorldID(), 100);
    EXPECT_TRUE(IsOpen("RenovateWindow"));
    Seconds(cover);
    EXPECT_EQ(WorldMgr::Instance().CurWorldID(), 101);
    EXPECT_FALSE(IsOpen("RenovateWindow"));  // closed under the cover
    EXPECT_TRUE(IsOpen("WorldMaskWindow"));
    Seconds(cover + 0.5);
    EXPECT_FALSE(IsOpen("WorldMaskWindow"));

    // The second world: a fresh balance of 6 shown, the drag hint until a real drag, and
    // its first step, the first line bought on its station's panel.
    EXPECT_EQ(main->txtCoin->text(), "6");
    ExpectCoinTextIsTheBalance("the renovation");
    EXPECT_TRUE(Shown(main->dragFingerTr));
    // A drag across most of the screen's width, begun on the scene (not on the interface).
    std::vector<eng::RaycastResult> hits;
    const eng::RaycastResult onUi = eng::EventSystem::Instance().RaycastAll({900, 960}, hits);
    EXPECT_EQ(onUi.graphic, nullptr) << PathOf(onUi.graphic->transform());
    DragScene({900, 960}, {180, 960});
    EXPECT_FALSE(Shown(main->dragFingerTr));
    ProductionView* first = Station(0);
    ASSERT_EQ(first->info->refProduct.WorldID, 101);
    EXPECT_EQ(first->info->Lv(), 0);
    BuyLevel(first);
    EXPECT_EQ(first->info->Lv(), 1);
    EXPECT_EQ(main->txtCoin->text(), "1");  // 6 less the unlock price 5
    EXPECT_EQ(cap.ErrorCount(), 0);
}

}  // namespace
}  // namespace playthrough
