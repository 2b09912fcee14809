// The offline offer across two runs of the game over one save folder: the first run plays a
// little and quits; the second starts with the wall clock moved on. Away 60 s or more, the
// second run offers the earnings for the time away (at most 300 s) at a tenth of the income
// estimate per second; its close button pays them once, its ad (watched to the end) twice.
// Away less than 60 s, nothing is offered.
#include <cstdint>
#include <string>

#include "framework/LocalSave.h"
#include "model/OfflineMgr.h"
#include "tests/ui/endtoend/DemoAdsFixture.h"
#include "ui/ADRewardWindow.h"

namespace maintest {
namespace {

// Every line of the first world at level 1, no upgrades, the tutorial done.
constexpr const char* kFirstRun = "guide=done,levels=1";

// The income estimate of that state from the product table (world 100): each line pays
// BaseCost x 2 per product every ProductTime seconds; five lines show one table point each,
// which covers the one customer and the one worker every world starts with, so the estimate
// is a tenth of the sum.
double EstimateFromTheTables() {
    struct Line {
        double baseCost;
        float productTime;
    };
    const Line lines[] = {{3, 1.5f}, {32, 2.5f}, {331, 3.5f}, {3473, 5.0f}, {36465, 7.0f}};
    double income = 0;
    for (const Line& l : lines) income += l.baseCost * 2 / static_cast<double>(l.productTime);
    return income / 10;
}

class OfflineTwoRuns : public DemoAdsFixture {
protected:
    // The first run: starts fresh, plays `seconds`, quits the way the window's close does.
    // Returns the stamp of the last time the player was seen, as the save holds it.
    int64_t FirstRun(float seconds) {
        BootWithDemoAds(kFirstRun);
        Seconds(seconds);
        platform->Quit();
        Frames(1);
        const int64_t seen = std::stoll(LocalSave::GetString(OfflineMgr::OFFLINE_DATE_KEY, "0"));
        TearDown();
        disk.Reopen();  // the next run reads the file
        return seen;
    }
    // The second run, `away` seconds of wall clock after `seen`; the restaurant is held still
    // once the start-up is done, so the balance moves only by the offer.
    void SecondRun(int64_t seen, int64_t away) {
        clockStart = static_cast<double>(seen + away);
        BootWithDemoAds("");
        eng::Time::SetTimeScale(0);
        Seconds(0.6f);  // the offer's opening
    }
    static ADRewardWindow* Offer() {
        ADRewardWindow* w = ADRewardWindow::Instance();
        return w && w->hasOpen ? w : nullptr;
    }
};

TEST_F(OfflineTwoRuns, TheOfferCountsTheTimeAwayCappedAtFiveMinutesAndItsCloseButtonPaysIt) {
    struct Case {
        int64_t away;
        int64_t counted;  // 0: no offer
    };
    const Case cases[] = {{59, 0}, {60, 60}, {61, 61}, {299, 299}, {86400, 300}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.away);
        const int64_t seen = FirstRun(3.0f);
        ASSERT_GT(seen, 0);
        eng::LogCapture log;
        SecondRun(seen, c.away);
        EXPECT_EQ(log.Count("OffTime :" + std::to_string(std::min<int64_t>(c.away, 300))), 1);
        ADRewardWindow* w = Offer();
        if (c.counted == 0) {
            EXPECT_EQ(w, nullptr);
        } else {
            ASSERT_NE(w, nullptr);
            EXPECT_EQ(w->curRewardType, ADRewardType::Offline);
            const double earnings = EstimateFromTheTables() * static_cast<double>(c.counted) *
                                    static_cast<double>(0.1f);
            EXPECT_DOUBLE_EQ(w->curRewardValue, earnings);
            const double before = Coins();
            TapOn(w->btnClose);
            Seconds(1.0f);
            EXPECT_DOUBLE_EQ(Coins(), before + earnings);
            EXPECT_EQ(Offer(), nullptr);
        }
        TearDown();
        disk.Reopen();
    }
}

TEST_F(OfflineTwoRuns, TheOffersAdWatchedToTheEndPaysTheEarningsTwiceAndSkippedKeepsTheOffer) {
    const int64_t seen = FirstRun(3.0f);
    SecondRun(seen, 120);
    ADRewardWindow* w = Offer();
    ASSERT_NE(w, nullptr);
    const double earnings = EstimateFromTheTables() * 120 * static_cast<double>(0.1f);
    ASSERT_DOUBLE_EQ(w->curRewardValue, earnings);
    Seconds(DemoAdProvider::kLoadSeconds);  // the first ad loaded
    const double before = Coins();
    // Skipped during the countdown: nothing paid, the offer still there.
    StartTheAd(w->btnAD);
    SkipEarly();
    EXPECT_DOUBLE_EQ(Coins(), before);
    ASSERT_EQ(Offer(), w);
    // Watched to the end: twice the earnings, once, and the offer is gone.
    Seconds(DemoAdProvider::kLoadSeconds);  // the next ad loaded
    StartTheAd(w->btnAD);
    WatchToTheEndAndClose();
    EXPECT_DOUBLE_EQ(Coins(), before + 2 * earnings);
    EXPECT_EQ(Offer(), nullptr);
    Seconds(3.0f);
    EXPECT_DOUBLE_EQ(Coins(), before + 2 * earnings);
}

TEST_F(OfflineTwoRuns, QuittingStampsTheTimeThePlayerLeftSoPlayedTimeIsNotPaidAsTimeAway) {
    clockStart = static_cast<double>(kClockStart);
    const int64_t seen = FirstRun(90.0f);
    // The headless wall clock runs with the game: the player left 90 s after the start.
    EXPECT_GE(seen, kClockStart + 89);
    EXPECT_LE(seen, kClockStart + 91);
}

}  // namespace
}  // namespace maintest
