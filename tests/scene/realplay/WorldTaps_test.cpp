// Taps where the restaurant draws its stations and its ground, on a fresh game: a station's tap
// opens its floating panel (a second tap closes it, another station's switches), a tap on the
// ground closes the open panel with its animation, and in the tutorial the scene tip follows
// the panel's unlock button. Nothing is bought by a tap on the restaurant.
#include <string>
#include <vector>

#include "engine/log/Log.h"
#include "engine/ui/Text.h"
#include "tests/scene/realplay/RealPlayFixture.h"
#include "ui/ProductionUI.h"

namespace {

using realplay::kFrame;

// Where the restaurant is tapped: a station's collider centre (0, 0.7, 0) above its position
// in World_100, or the bare floor between the first two stations.
const eng::Vector3 kStation[] = {
    {-2.75f, 0.7f, 2.4f}, {2.75f, 0.7f, 2.4f}, {-2.75f, 0.7f, 0}, {2.75f, 0.7f, 0}};
const eng::Vector3 kGround{0, 0, 1.2f};

class WorldTaps : public realplay::RealPlayFixture {
protected:
    static ProductionUI* Panel(int station) {
        return dynamic_cast<ProductionUI*>(Station(station).productionUI.get());
    }
    static int OpenStation() {
        const ProductionPanel* open = Stations().curOpenProductionUI;
        if (!open) return -1;
        for (size_t i = 0; i < Stations().productionViews.size(); ++i)
            if (Stations().productionViews[i]->productionUI.get() == open)
                return static_cast<int>(i);
        return -2;
    }
    static bool PanelDrawn(int station) {
        const ProductionUI* ui = Panel(station);
        return ui && ui->rootTr && ui->rootTr->gameObject()->activeInHierarchy();
    }
    static eng::Vector3 TipPos() { return WorldViewMgr::Instance()->guideTipTr->position(); }
};

void ExpectAt(const eng::Vector3& a, const eng::Vector3& b, const char* what) {
    EXPECT_NEAR(a.x, b.x, 1e-3f) << what;
    EXPECT_NEAR(a.y, b.y, 1e-3f) << what;
    EXPECT_NEAR(a.z, b.z, 1e-3f) << what;
}

TEST_F(WorldTaps, ALockedStationsTapOpensItsUnlockPanelTheTipFollowsAndTheGroundClosesIt) {
    eng::LogCapture cap;
    Start();
    Run(0.5f);
    // Tutorial step 0: the tip stands on the first station.
    ASSERT_EQ(GuideMgr::Instance().GuideID(), 0);
    ASSERT_TRUE(TipShown());
    ExpectAt(TipPos(), Station(0).ItemGO->transform()->position(), "tip on the station");
    ASSERT_NE(Panel(0), nullptr);
    const std::vector<std::string> windows = WindowMgr::Instance().openList();

    TapWorld(kStation[0]);
    EXPECT_EQ(OpenStation(), 0);
    EXPECT_TRUE(PanelDrawn(0));
    // The line is locked: the unlock part with its price (5 x GrindRate 1), not the upgrade one.
    EXPECT_TRUE(Active(Panel(0)->unlockPanel));
    EXPECT_FALSE(Active(Panel(0)->upgradePenal));
    EXPECT_EQ(Panel(0)->txtUnlockCost->text(), "5");
    // The tip leaves the station at once and, once the panel has popped up (0.25 + 0.1 s),
    // points at the panel's unlock button.
    EXPECT_FALSE(TipShown());
    EXPECT_GT(Station(0).modelTr->localScale().x, 1.0f) << "the station pulses";
    Run(0.35f + 2 * kFrame);
    ASSERT_TRUE(TipShown());
    ExpectAt(TipPos(), Panel(0)->UnlockButton()->position(), "tip on the unlock button");

    TapWorld(kGround);
    EXPECT_EQ(OpenStation(), -1);
    EXPECT_TRUE(PanelDrawn(0)) << "closing is animated";
    EXPECT_LT(Panel(0)->rootTr->localScale().x, 1.0f);
    Run(0.25f + 2 * kFrame);
    EXPECT_FALSE(PanelDrawn(0));
    ASSERT_TRUE(TipShown());
    ExpectAt(TipPos(), Station(0).ItemGO->transform()->position(), "tip back on the station");

    // Nothing was bought or opened by the taps.
    EXPECT_EQ(Line(1)->Lv(), 0);
    EXPECT_EQ(Coin(), 6);
    EXPECT_EQ(WindowMgr::Instance().openList(), windows);
    EXPECT_EQ(provider->interstitialShows, 0);
    EXPECT_EQ(cap.ErrorCount(), 0);
}

TEST_F(WorldTaps, EachTapOnTheRestaurantLeavesTheStationPanelThatTheTableSays) {
    eng::LogCapture cap;
    Start();
    UnlockFirstLine();  // line 1 open, line 2 locked at 200 (5 x GrindRate 40)
    Run(0.6f);
    TapFirstCrate();
    const std::vector<std::string> windows = WindowMgr::Instance().openList();
    const double balance = Coin();
    const struct {
        eng::Vector3 at;
        int open;  // the station whose panel is open afterwards, -1 none
        const char* what;
    } taps[] = {
        {kGround, -1, "the ground with nothing open: nothing"},
        {kStation[1], 1, "a locked station: its panel"},
        {kStation[1], -1, "the same station again: closed"},
        {kStation[1], 1, "the locked station once more"},
        {kStation[0], 0, "another station: switched to it"},
        {kGround, -1, "the ground: closed"},
        {kStation[3], 3, "a station further back, locked: its panel"},
        {kGround, -1, "the ground again: closed"},
    };
    for (const auto& t : taps) {
        SCOPED_TRACE(t.what);
        TapWorld(t.at);
        Run(0.4f);
        EXPECT_EQ(OpenStation(), t.open);
        for (int s = 0; s < 5; ++s) EXPECT_EQ(PanelDrawn(s), s == t.open) << "station " << s;
        // The locked station's panel offers the unlock at its price; the open line's panel
        // the upgrade.
        if (t.open == 1) {
            EXPECT_TRUE(Active(Panel(1)->unlockPanel));
            EXPECT_EQ(Panel(1)->txtUnlockCost->text(), "200");
        }
        if (t.open == 0) {
            EXPECT_TRUE(Active(Panel(0)->upgradePenal));
            EXPECT_FALSE(Active(Panel(0)->unlockPanel));
        }
    }
    EXPECT_EQ(Line(2)->Lv(), 0);
    EXPECT_EQ(Line(1)->Lv(), 1);
    EXPECT_EQ(Coin(), balance);
    EXPECT_EQ(WindowMgr::Instance().openList(), windows);
    EXPECT_EQ(cap.ErrorCount(), 0);
}

}  // namespace
