// Grill stations on the fixture world and the real tables: what a station shows as its line
// is unlocked and levelled, the crates over newly reached table points and their opening by a
// tap, the tutorial tip around the crates, and stations without a line.
#include "tests/scene/production/StationFixture.h"

#include "scene/BoxOpenProxy.h"
#include "sdk/AdManager.h"
#include "sdk/ScriptedAdProvider.h"

namespace stations {
namespace {

class Stations : public StationFixture {
protected:
    void SetUp() override { Boot(); }

    ScriptedAdProvider* InstallAds() {
        auto provider = std::make_unique<ScriptedAdProvider>();
        provider->interstitialReady = true;
        ScriptedAdProvider* raw = provider.get();
        AdManager* ads = AdManager::Instance();
        ads->SetProvider(std::move(provider));
        ads->isReadyInterTime = true;
        return raw;
    }
};

TEST_F(Stations, AFreshWorldShowsNoGrillNoTableAndNoCrate) {
    for (int s = 0; s < 5; ++s) {
        EXPECT_TRUE(Shown(Station(s).ItemGO)) << s;
        EXPECT_FALSE(Shown(Station(s).grillTr)) << s;
        EXPECT_FALSE(Shown(Station(s).fxTr)) << s;
        ASSERT_EQ(Station(s).pointList.size(), 3u);
        for (int p = 0; p < 3; ++p) {
            EXPECT_FALSE(TableShown(s, p)) << s << "/" << p;
            EXPECT_FALSE(CrateShown(s, p)) << s << "/" << p;
        }
    }
    // Exactly one table model per point was made, from the world's own template.
    EXPECT_EQ(Point(0, 0).pointModel->name(), "Table_100(Clone)");
    EXPECT_EQ(Point(0, 0).pointModel->transform()->parent(), Point(0, 0).ItemGO->transform());
}

TEST_F(Stations, StationsBeyondTheLinesStayHiddenAndHaveNoLine) {
    // World 100 has five lines and the fixture six stations.
    ASSERT_EQ(lines->infoDic.size(), 5u);
    for (int s = 0; s < 5; ++s) EXPECT_EQ(Station(s).info, lines->infoDic[s].get()) << s;
    EXPECT_EQ(Station(5).info, nullptr);
    EXPECT_FALSE(Shown(Station(5).ItemGO));
    EXPECT_TRUE(Station(5).pointList.empty());
    // Operations on it do nothing.
    Station(5).Refresh(false);
    Station(5).RefreshCash();
    EXPECT_EQ(Station(5).GetCanUsePoint(), nullptr);
}

TEST_F(Stations, UnlockingLineOneShowsItsGrillThenItsFxAfterTheClipAndACrate) {
    bus.Start();
    SetCoin(100);
    Line(1)->Upgrade();
    EXPECT_EQ(bus.Count("ProductionUnlock"), 1);
    EXPECT_TRUE(Shown(Station(0).grillTr));
    // The grill clip "bovines grill" of the fixture lasts 0.6 s.
    EXPECT_FLOAT_EQ(Station(0).grillAnimTime, 0.6f);
    EXPECT_FALSE(Shown(Station(0).fxTr));
    Seconds(0.5f);
    EXPECT_FALSE(Shown(Station(0).fxTr));
    Seconds(0.2f);
    EXPECT_TRUE(Shown(Station(0).fxTr));
    // The first table point waits under a crate at the table's position; the others hidden.
    EXPECT_FALSE(TableShown(0, 0));
    ASSERT_TRUE(CrateShown(0, 0));
    eng::GameObject* crate = Point(0, 0).boxOpen->gameObject();
    EXPECT_EQ(crate->name(), "Production_lock(Clone)");
    EXPECT_EQ(crate->transform()->parent(), ObjectPool::Instance().PoolTrans());
    ExpectNear(crate->transform()->position(), Point(0, 0).pointModel->transform()->position(),
               "crate on the table");
    EXPECT_FALSE(CrateShown(0, 1));
    EXPECT_FALSE(TableShown(0, 1));
    // The other stations did not change.
    EXPECT_FALSE(Shown(Station(1).grillTr));
    EXPECT_FALSE(CrateShown(1, 0));
    // It popped in over 0.25 s.
    EXPECT_NEAR(crate->transform()->localScale().x, 1.0f, 1e-4f);
}

TEST_F(Stations, ATapAtTheCratesScreenPositionOpensItAndSendsProductionUnlock) {
    FinishTutorial();
    ScriptedAdProvider* ads = InstallAds();
    SetCoin(100);
    Line(1)->Upgrade();
    Seconds(0.3f);
    ASSERT_TRUE(CrateShown(0, 0));
    eng::GameObject* crate = Point(0, 0).boxOpen->gameObject();
    const int idleCrates = Idle("Production_lock(Clone)");
    bus.Start();
    // A little above the crate's base, inside its collider.
    TapAt(crate->transform()->position() + eng::Vector3(0, 0.4f, 0));
    EXPECT_EQ(bus.Take(), std::vector<std::string>{"ProductionUnlock"});
    EXPECT_TRUE(TableShown(0, 0));
    EXPECT_FALSE(CrateShown(0, 0));
    EXPECT_FALSE(crate->activeSelf());
    EXPECT_EQ(Idle("Production_lock(Clone)"), idleCrates + 1);
    // The puff plays from the pool; outside the tutorial an interstitial is asked for.
    EXPECT_EQ(ads->interstitialShows, 1);
    // The point can now be used.
    EXPECT_EQ(area->GetCanUsePoint(1), &Point(0, 0));
}

TEST_F(Stations, ACrateOpensOnceHoweverOftenItIsTapped) {
    FinishTutorial();
    SetCoin(100);
    Line(1)->Upgrade();
    ASSERT_TRUE(CrateShown(0, 0));
    BoxOpenProxy* crate = Point(0, 0).boxOpen;
    bus.Start();
    crate->ClickCallback();
    crate->ClickCallback();
    EXPECT_EQ(bus.Count("ProductionUnlock"), 1);
    EXPECT_EQ(Point(0, 0).boxOpen, nullptr);
}

TEST_F(Stations, InTheTutorialTheCrateTipFollowsHalfASecondLaterAndOpeningHidesIt) {
    ScriptedAdProvider* ads = InstallAds();
    SetCoin(100);
    Line(1)->Upgrade();
    ASSERT_TRUE(GuideMgr::Instance().InGuide());
    ASSERT_TRUE(CrateShown(0, 0));
    Seconds(0.4f);
    EXPECT_FALSE(TipShown());
    Seconds(0.2f);
    ASSERT_TRUE(TipShown());
    const eng::Vector3 crateAt = Point(0, 0).boxOpen->transform()->position();
    ExpectNear(TipPos(), crateAt + eng::Vector3(0.5f, 0, -0.5f), "tip beside the crate");
    Point(0, 0).boxOpen->ClickCallback();
    EXPECT_FALSE(TipShown());
    EXPECT_EQ(ads->interstitialShows, 0);
}

TEST_F(Stations, ACrateOpenedBeforeItsTipIsDueGetsNoTip) {
    SetCoin(100);
    Line(1)->Upgrade();
    Seconds(0.1f);
    Point(0, 0).boxOpen->ClickCallback();
    Seconds(1.0f);
    EXPECT_FALSE(TipShown());
}

TEST_F(Stations, AWorldClearedBeforeTheDelaysRunShowsNothingLater) {
    SetCoin(100);
    Line(1)->Upgrade();
    ASSERT_TRUE(CrateShown(0, 0));
    // Cleared with the grill fx and the crate tip both pending; the points are gone.
    area->ClearData();
    Seconds(1.0f);
    EXPECT_FALSE(TipShown());
    EXPECT_FALSE(Shown(Station(0).fxTr));
}

TEST_F(Stations, LevelStepsShowMoreTablePointsEachUnderACrate) {
    FinishTutorial();
    LevelTo(1, 1);
    Point(0, 0).boxOpen->ClickCallback();
    // Model steps of line 1 of world 100: 10, 25, 50.
    LevelTo(1, 9);
    EXPECT_FALSE(CrateShown(0, 1));
    EXPECT_FALSE(TableShown(0, 1));
    LevelTo(1, 10);
    EXPECT_TRUE(CrateShown(0, 1));
    EXPECT_FALSE(TableShown(0, 1));
    EXPECT_FALSE(CrateShown(0, 2));
    EXPECT_TRUE(TableShown(0, 0));
    // A refresh while the crate waits makes no second crate.
    eng::GameObject* crate = Point(0, 1).boxOpen->gameObject();
    area->Refresh();
    EXPECT_EQ(Point(0, 1).boxOpen->gameObject(), crate);
    LevelTo(1, 25);
    EXPECT_TRUE(CrateShown(0, 2));
    Point(0, 1).boxOpen->ClickCallback();
    Point(0, 2).boxOpen->ClickCallback();
    for (int p = 0; p < 3; ++p) EXPECT_TRUE(TableShown(0, p)) << p;
}

TEST_F(Stations, ABuildWithAReachedStepShowsThosePointsDirectlyWithoutCrates) {
    FinishTutorial();
    LevelTo(1, 25);  // model step 2: three points
    LevelTo(2, 10);  // model step 1: two points
    // The world is built again from the saved levels, as after a restart.
    area->ClearData();
    area->SetData();
    for (int p = 0; p < 3; ++p) {
        EXPECT_TRUE(TableShown(0, p)) << p;
        EXPECT_FALSE(CrateShown(0, p)) << p;
    }
    EXPECT_TRUE(TableShown(1, 0));
    EXPECT_TRUE(TableShown(1, 1));
    EXPECT_FALSE(TableShown(1, 2));
    EXPECT_FALSE(CrateShown(1, 2));
    // The grills show with their fx at once.
    EXPECT_TRUE(Shown(Station(0).grillTr));
    EXPECT_TRUE(Shown(Station(0).fxTr));
    EXPECT_TRUE(Shown(Station(1).fxTr));
    EXPECT_FALSE(Shown(Station(2).grillTr));
}

TEST_F(Stations, AReservedPointIsNotDisturbedWhenTheLinePassesAStep) {
    FinishTutorial();
    LevelTo(1, 1);
    Point(0, 0).boxOpen->ClickCallback();
    ProductionPoint* held = area->GetCanUsePoint(1);
    ASSERT_EQ(held, &Point(0, 0));
    held->Use();
    held->SpawnItem(1);
    eng::GameObject* product = held->productGo;
    LevelTo(1, 10);
    EXPECT_TRUE(held->inUse);
    EXPECT_TRUE(TableShown(0, 0));
    EXPECT_EQ(held->productGo, product);
    EXPECT_TRUE(CrateShown(0, 1));
}

TEST_F(Stations, TheLevelUpEffectPlaysOnTheTablesOfThatLineOnly) {
    FinishTutorial();
    LevelTo(1, 25);
    LevelTo(2, 1);
    for (auto& p : Station(0).pointList) p->psSoul->Stop();
    for (auto& p : Station(1).pointList) p->psSoul->Stop();
    LevelTo(1, 26);
    for (auto& p : Station(0).pointList) EXPECT_TRUE(p->psSoul->isPlaying());
    for (auto& p : Station(1).pointList) EXPECT_FALSE(p->psSoul->isPlaying());
}

TEST_F(Stations, ALevelUpMessageWithoutAProductIdOnlyRefreshesAndAClearedAreaHearsNone) {
    FinishTutorial();
    LevelTo(1, 1);
    Point(0, 0).boxOpen->ClickCallback();
    Point(0, 0).psSoul->Stop();
    eng::LogCapture logs;
    Send::SendMsg(SendType::ProductionUpgrade);
    EXPECT_EQ(logs.Count("ProductionUpgrade: no product id"), 1);
    EXPECT_FALSE(Point(0, 0).psSoul->isPlaying());
    const eng::Value notAnId[] = {eng::Value(1.0)};
    Send::SendMsg(SendType::ProductionUpgrade, notAnId);
    EXPECT_EQ(logs.Count("ProductionUpgrade: no product id"), 2);
    EXPECT_FALSE(Point(0, 0).psSoul->isPlaying());
    // Cleared, the area no longer listens; bound again, it does.
    area->ClearData();
    const eng::Value one[] = {eng::Value(1)};
    Send::SendMsg(SendType::ProductionUpgrade, one);
    area->SetData();
    EXPECT_FALSE(Point(0, 0).psSoul->isPlaying());
    Send::SendMsg(SendType::ProductionUpgrade, one);
    EXPECT_TRUE(Point(0, 0).psSoul->isPlaying());
}

TEST_F(Stations, AStationBoundAgainAfterClearingHasItsTablePointsBack) {
    FinishTutorial();
    LevelTo(1, 10);
    // A worker of the old world may still hold a point when the world is cleared.
    ProductionPoint* held = &Point(0, 0);
    area->ClearData();
    EXPECT_TRUE(Station(0).pointList.empty());
    held->Reset();
    EXPECT_FALSE(held->CanUse());
    EXPECT_FALSE(Shown(Station(0).grillTr));
    area->SetData();
    ASSERT_EQ(Station(0).pointList.size(), 3u);
    EXPECT_EQ(&Point(0, 0), held);
    EXPECT_TRUE(TableShown(0, 0));
    EXPECT_TRUE(TableShown(0, 1));
    EXPECT_EQ(area->GetCanUsePoint(1), held);
}

}  // namespace
}  // namespace stations
