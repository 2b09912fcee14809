/*
 * Checks how OfflineMgr turns time away into an offer of coins, using a clock the tests move by
 * hand. Init compares the saved stamp with the clock; after that OnPause(true) marks leaving, and
 * OnPause(false) works out the offer from BattleMgr's secondIncome and stamps anew. The shared
 * setup finishes the tutorial and sets the Game state, because a return during the tutorial or in
 * another play state neither pays nor stamps.
 */
#include <gtest/gtest.h>

#include "engine/log/Log.h"
#include "framework/TimeMgr.h"
#include "model/OfflineMgr.h"
#include "tests/model/EconomyFixture.h"

namespace {

using econ::EconomyFixture;

struct Offline : EconomyFixture {
    OfflineMgr mgr;
    void SetUp() override {
        EconomyFixture::SetUp();
        Boot();
        GuideMgr::Instance().SetGuideID(4);
        BattleMgr::Instance().state = BattleState::Game;
    }
    int64_t Now() const { return TimeMgr::GetTimeStamp(true); }
    // Leaves for `seconds` at an estimate of `perSecond` and comes back.
    void Away(double seconds, double perSecond) {
        // The estimate is set between the two calls because the offer is worked out on return and
        // has to see this value, not the one left by Boot.
        mgr.OnPause(true);
        clock.Advance(seconds);
        BattleMgr::Instance().secondIncome = perSecond;
        mgr.OnPause(false);
    }
};

TEST_F(Offline, FirstStartEverLogsZeroOffersNothingAndStamps) {
    eng::LogCapture cap;
    mgr.Init();
    EXPECT_EQ(cap.Count("OffTime :0"), 1);
    EXPECT_EQ(mgr.LastOffer(), 0);
    EXPECT_EQ(LocalSave::GetString("OfflineDate"), std::to_string(Now()));
}

TEST_F(Offline, AwayTimesPayATenthOfTheEstimatePerSecondFromSixtySecondsOn) {
    struct Case {
        const char* label;
        double seconds;
        double perSecond;
        const char* log;
        double offer;  // 0: no offer
    };
    // A minute at 2 per second is offered, 59 s is not. Two days are 172800 s but are cut to 300,
    // which pays about 60, while 120 s at 0.5 comes to about 6 and is withheld.
    const Case cases[] = {
        {"59 s", 59, 2, "OffTime :59", 0},
        {"60 s", 60, 2, "OffTime :60", 2.0 * 60 * static_cast<double>(0.1f)},
        {"two days", 2 * 86400, 2, "OffTime :300", 2.0 * 300 * static_cast<double>(0.1f)},
        {"120 s, too little", 120, 0.5, "OffTime :120", 0},
    };
    mgr.Init();
    for (const Case& c : cases) {
        eng::LogCapture cap;
        Away(c.seconds, c.perSecond);
        EXPECT_EQ(cap.Count(c.log), 1) << c.label;
        EXPECT_EQ(mgr.LastOffer(), c.offer) << c.label;
        EXPECT_EQ(mgr.OfflineDate(), Now()) << c.label;
    }
    EXPECT_GT(2.0 * 60 * static_cast<double>(0.1f), 12.0);
}

TEST_F(Offline, ClockMovedBackPaysNothingAndRestartsTheCountFromNow) {
    mgr.Init();
    mgr.OnPause(true);
    clock.Advance(-500);
    BattleMgr::Instance().secondIncome = 100;
    eng::LogCapture cap;
    mgr.OnPause(false);
    EXPECT_EQ(cap.Count("OffTime :-500"), 1);
    EXPECT_EQ(mgr.LastOffer(), 0);
    // Had the old stamp stayed, the count 90 s later would be -500 + 90 = -410 instead of 90.
    EXPECT_EQ(mgr.OfflineDate(), Now());
    clock.Advance(90);
    EXPECT_EQ(mgr.CountOffTime(), 90);
}

TEST_F(Offline, TimeAwaySinceTheLastRunCountsAtTheNextStart) {
    mgr.Init();
    mgr.OnPause(true);
    clock.Advance(3600);
    BattleMgr::Instance().secondIncome = 1;
    OfflineMgr next;
    next.Init();
    EXPECT_DOUBLE_EQ(next.LastOffer(), 300 * static_cast<double>(0.1f));
}

TEST_F(Offline, FocusChangesBeforeTheMainStateAreIgnored) {
    // Until Init has run, OnPause must not write: a stamp saved here would replace the last run's
    // before Init could read it, and that time away would be lost.
    mgr.OnPause(true);
    EXPECT_FALSE(store.HasKey("OfflineDate"));
    mgr.OnPause(false);
    EXPECT_FALSE(store.HasKey("OfflineDate"));
    EXPECT_FALSE(mgr.HasInit());
}

TEST_F(Offline, TutorialOrAnotherPlayStatePaysNothingAndKeepsTheStamp) {
    mgr.Init();
    const int64_t stamp = mgr.OfflineDate();
    GuideMgr::Instance().SetGuideID(2);
    clock.Advance(200);
    BattleMgr::Instance().secondIncome = 100;
    eng::LogCapture cap;
    mgr.OnPause(false);
    EXPECT_EQ(cap.Count("OffTime"), 0);
    EXPECT_EQ(mgr.OfflineDate(), stamp);
    GuideMgr::Instance().SetGuideID(4);
    BattleMgr::Instance().state = BattleState::Pause;
    mgr.OnPause(false);
    EXPECT_EQ(mgr.OfflineDate(), stamp);
    EXPECT_EQ(mgr.LastOffer(), 0);
}

TEST_F(Offline, SavedStampThatIsNotANumberOrBeforeNineteenSeventyCountsAsNeverSeen) {
    // The last value is the lowest 64-bit integer. It is a valid number, but subtracting it from
    // the present time would overflow, so negative stamps are refused along with plain text.
    for (const char* bad : {"yesterday", "-60", "-9223372036854775808"}) {
        LocalSave::SetString("OfflineDate", bad);
        eng::LogCapture cap;
        OfflineMgr fresh;
        fresh.Init();
        EXPECT_EQ(cap.Count(eng::LogLevel::Error, "OfflineDate"), 1) << bad;
        EXPECT_EQ(cap.Count("OffTime :0"), 1) << bad;
        EXPECT_EQ(fresh.OfflineDate(), Now()) << bad;
    }
}

TEST_F(Offline, LatestSavedStampUnderAClockBeforeNineteenSeventyPaysNothingAndRestamps) {
    // The true difference, -100 - 9223372036854775807, lies 99 below the lowest 64-bit integer, so
    // a plain subtraction would overflow; the away time still has to come out negative.
    LocalSave::SetString("OfflineDate", "9223372036854775807");
    clock.SetSeconds(-100);
    BattleMgr::Instance().secondIncome = 1000;
    eng::LogCapture cap;
    OfflineMgr fresh;
    fresh.Init();  // the stamp lies ahead of the clock: a negative away time
    EXPECT_EQ(cap.Count("OffTime :-"), 1);
    EXPECT_EQ(fresh.LastOffer(), 0);
    EXPECT_EQ(fresh.OfflineDate(), -100);
}

}  // namespace
