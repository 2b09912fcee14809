// The affordability marker and the one-time unlock hint following the balance, and taps on
// stations (locked or not) and on the ground, with and without the interface's panels.
#include "tests/scene/production/StationFixture.h"

#include "model/GuideType.h"

namespace stations {
namespace {

// Stations count from 0 and lines from 1, so Station(0) belongs to Line(1). Every test boots
// afresh and therefore starts from the new save's balance with all lines locked.
class Hints : public StationFixture {
protected:
    void SetUp() override { Boot(); }
    bool Marker(int station) { return Shown(Station(station).upgradeTip); }
};

TEST_F(Hints, TheMarkerOfALockedStationFollowsWhetherTheUnlockIsAffordable) {
    // A fresh save has 6 coins; line 1 unlocks for 5, line 2 for 200.
    EXPECT_TRUE(Marker(0));
    EXPECT_FALSE(Marker(1));
    // The balances sit on both sides of the price: 4 is one short of 5, and exactly 5 is already
    // enough.
    SetCoin(4);
    EXPECT_FALSE(Marker(0));
    SetCoin(5);
    EXPECT_TRUE(Marker(0));
    // The marker is no one-time hint: it goes off again as soon as the balance drops from 200 to
    // 199.
    SetCoin(200);
    EXPECT_TRUE(Marker(1));
    SetCoin(199);
    EXPECT_FALSE(Marker(1));
}

TEST_F(Hints, TheMarkerOfAnUnlockedStationFollowsTheNextLevelAndIsOffAtTheMaximum) {
    FinishTutorial();
    LevelTo(1, 2);
    // The price is asked of the line once it stands at level 2, so the two balances lie one coin
    // below it and exactly on it whatever the table holds.
    const double next = Line(1)->GetUpgradeCost();
    SetCoin(next - 1);
    EXPECT_FALSE(Marker(0));
    SetCoin(next);
    EXPECT_TRUE(Marker(0));
    LevelTo(1, Line(1)->maxLv);
    ASSERT_TRUE(Line(1)->IsMax());
    // With this balance a lack of coins cannot be what keeps the marker off; only the maximum
    // level can.
    SetCoin(1e30);
    EXPECT_FALSE(Marker(0));
}

TEST_F(Hints, TheUnlockHintGlidesOnceToTheNextStationWhenItsUnlockIsAffordable) {
    // The tutorial uses the same tip, so it is finished first; a tip seen after this can only be
    // the unlock hint.
    FinishTutorial();
    // Line 2 affordable, but line 1 still locked: no hint.
    SetCoin(1000);
    EXPECT_FALSE(TipShown());
    EXPECT_FALSE(Station(1).isShowUnlockTip);
    LevelTo(1, 1);
    SetCoin(199);
    EXPECT_FALSE(TipShown());
    SetCoin(200);
    ASSERT_TRUE(TipShown());
    EXPECT_TRUE(Station(1).isShowUnlockTip);
    // canShowUnlockTip is used up the moment the hint appears, which is what makes it one-time;
    // isShowUnlockTip tells that it was given.
    EXPECT_FALSE(Station(1).canShowUnlockTip);
    ExpectNear(TipPos(), Station(1).ItemGO->transform()->position(), "tip on station 2");
    // Tapping the station hides it; later balance changes never bring it back.
    TapAt(Station(1).ItemGO->transform()->position() + eng::Vector3(0, 0.5f, 0));
    EXPECT_FALSE(TipShown());
    // The balance falls below 200 and rises past it again, the same crossing that raised the hint
    // the first time.
    SetCoin(100);
    SetCoin(500);
    EXPECT_FALSE(TipShown());
    // Line 3 follows once line 2 is unlocked, and only then.
    EXPECT_FALSE(Station(2).isShowUnlockTip);
}

TEST_F(Hints, TheFirstLineNeverGivesTheUnlockHint) {
    FinishTutorial();
    EXPECT_FALSE(Station(0).canShowUnlockTip);
    SetCoin(1000);
    EXPECT_FALSE(Station(0).isShowUnlockTip);
    EXPECT_FALSE(TipShown());
}

class Taps : public StationFixture {
protected:
    eng::Vector3 StationAt(int s) {
        return Station(s).ItemGO->transform()->position() + eng::Vector3(0, 0.5f, 0);
    }
    // A point away from the stations, at floor height, so that a tap here meets no station.
    eng::Vector3 GroundAt() { return eng::Vector3(16, 0, 3); }
};

TEST_F(Taps, WithoutPanelsATapOnALockedStationOpensNothingAndTheLineStillUnlocks) {
    Boot(false);
    for (int s = 0; s < 6; ++s) EXPECT_EQ(Station(s).productionUI, nullptr) << s;
    // The capture starts after the boot, so the count of 0 below speaks for the three taps alone.
    eng::LogCapture logs;
    TapAt(StationAt(0));
    TapAt(StationAt(1));
    TapAt(GroundAt());
    EXPECT_EQ(area->curOpenProductionUI, nullptr);
    EXPECT_EQ(logs.records().size(), 0u);
    SetCoin(100);
    // The line is unlocked through the model, with no panel involved; the station must still show
    // its grill and first crate.
    Line(1)->Upgrade();
    EXPECT_TRUE(Shown(Station(0).grillTr));
    EXPECT_TRUE(CrateShown(0, 0));
}

TEST_F(Taps, ATapOpensTheStationsPanelAndASecondTapClosesIt) {
    Boot(true);
    ASSERT_EQ(RecordingPanel::made.size(), 6u);
    RecordingPanel* panel = Panel(0);
    // Built hidden at once, then bound and refreshed.
    ASSERT_GE(panel->calls.size(), 2u);
    EXPECT_EQ(panel->calls[0], "HideNow");
    EXPECT_EQ(panel->calls[1], "SetData");
    // The start-up calls are dropped so that the comparisons below can name the whole list of
    // calls the taps cause.
    panel->calls.clear();

    TapAt(StationAt(0));  // a locked station: its panel offers the unlock
    EXPECT_EQ(panel->calls, std::vector<std::string>{"ShowAnim"});
    EXPECT_EQ(area->curOpenProductionUI, panel);
    // The station pulsed.
    Seconds(0.1f);
    EXPECT_GT(Station(0).modelTr->localScale().x, 1.01f);
    TapAt(StationAt(0));
    EXPECT_EQ(panel->calls, (std::vector<std::string>{"ShowAnim", "HideAnim"}));
    EXPECT_EQ(area->curOpenProductionUI, nullptr);
}

TEST_F(Taps, ATapOnAnotherStationSwitchesPanelsAndTheGroundClosesThem) {
    Boot(true);
    TapAt(StationAt(0));
    // The first panel is left open on purpose: the area keeps one current panel, so opening
    // station 2's has to close station 0's.
    TapAt(StationAt(2));
    EXPECT_FALSE(Panel(0)->shown);
    EXPECT_TRUE(Panel(2)->shown);
    EXPECT_EQ(area->curOpenProductionUI, Panel(2));
    TapAt(GroundAt());
    EXPECT_FALSE(Panel(2)->shown);
    EXPECT_EQ(Panel(2)->calls.back(), "HideAnim");
    EXPECT_EQ(area->curOpenProductionUI, nullptr);
}

TEST_F(Taps, AnUnlockClosesTheOpenPanelAtOnceAndRefreshesThePanels) {
    Boot(true);
    TapAt(StationAt(0));
    Panel(0)->calls.clear();
    Panel(1)->calls.clear();
    SetCoin(100);
    Line(1)->Upgrade();
    // The open panel is hidden without the animation, and that must be its first call; panel 1,
    // which was not open, gets a refresh and nothing else.
    EXPECT_EQ(Panel(0)->calls[0], "HideNow");
    EXPECT_FALSE(Panel(0)->shown);
    EXPECT_EQ(area->curOpenProductionUI, nullptr);
    EXPECT_EQ(Panel(1)->calls, std::vector<std::string>{"Refresh"});
    // Balance changes and frames reach every panel.
    const int before = Panel(3)->cashRefreshes;
    // Compared with the count taken just before, because the unlock above changed the balance too;
    // one change must give one refresh.
    SetCoin(7);
    EXPECT_EQ(Panel(3)->cashRefreshes, before + 1);
    area->OnUpdate();
    EXPECT_EQ(Panel(3)->updates, 1);
}

TEST_F(Taps, ACratePoppingInDoesNotTakeATapMeantForAStationBehindIt) {
    Boot(true);
    SetCoin(100);
    Line(1)->Upgrade();
    ASSERT_TRUE(CrateShown(0, 0));
    // At once, while the crate is still at scale 0.
    TapAt(StationAt(1));
    EXPECT_TRUE(Panel(1)->shown);
    // The crate is still there, so the tap neither opened it nor was swallowed by it.
    EXPECT_TRUE(CrateShown(0, 0));
}

TEST_F(Taps, InTheStationStepsTheTipPointsAtThePanelButtonWhileItIsOpen) {
    Boot(true);
    ASSERT_EQ(GuideMgr::Instance().GuideID(), static_cast<int>(GuideType::UnlockGrave));
    eng::GameObject* unlock = app->scene().CreateGameObject("UnlockButton");
    unlock->transform()->SetPosition({0, 3, 0});
    eng::GameObject* upgrade = app->scene().CreateGameObject("UpgradeButton");
    upgrade->transform()->SetPosition({0, 4, 0});
    Panel(0)->unlockButton = unlock->transform();
    Panel(0)->upgradeButton = upgrade->transform();
    ExpectNear(Station(0).GetGuidePos(), Station(0).ItemGO->transform()->position(), "closed");
    // Opening hides the tip at once; the panel's open animation then places it again.
    WorldViewMgr::Instance()->ShowGuideTip({9, 9, 9});
    TapAt(StationAt(0));
    ExpectNear(Station(0).GetGuidePos(), {0, 3, 0}, "unlock button");
    // The panel stays open while the step changes, so GetGuidePos must work out its answer at each
    // call: the unlock button, the upgrade button, then the station itself for a step that has no
    // button here.
    GuideMgr::Instance().SetGuideID(static_cast<int>(GuideType::UpgradeGrave));
    ExpectNear(Station(0).GetGuidePos(), {0, 4, 0}, "upgrade button");
    GuideMgr::Instance().SetGuideID(static_cast<int>(GuideType::UpgradeCustomer));
    ExpectNear(Station(0).GetGuidePos(), Station(0).ItemGO->transform()->position(), "step 1");
    // Back to a station step before closing, so that the area is in the guide when the ground tap
    // has to hide the tip.
    GuideMgr::Instance().SetGuideID(static_cast<int>(GuideType::UnlockGrave));
    EXPECT_TRUE(area->InGuide());
    TapAt(GroundAt());
    EXPECT_FALSE(TipShown());
    ExpectNear(Station(0).GetGuidePos(), Station(0).ItemGO->transform()->position(), "closed");
}

}  // namespace
}  // namespace stations
