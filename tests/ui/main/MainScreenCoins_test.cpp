// The main screen opens with the game and shows the balance in the big-number form, following
// every change of it.
#include "model/CurrencyMgr.h"
#include "tests/ui/main/MainScreenFixture.h"

namespace maintest {
namespace {

using MainScreen = MainScreenFixture;

TEST_F(MainScreen, OpensWhenTheGameEntersItsMainStateAndShowsTheFreshBalance) {
    eng::LogCapture cap;
    Boot();
    EXPECT_TRUE(IsOpen("MainWindow"));
    EXPECT_TRUE(main->hasOpen);
    EXPECT_TRUE(Shown(main));
    ASSERT_NE(main->txtCoin, nullptr);
    EXPECT_EQ(main->txtCoin->text(), "6");  // a fresh installation's balance
    EXPECT_EQ(cap.ErrorCount(), 0);
}

TEST_F(MainScreen, CoinTextIsTheBalanceInTheShortFormAndFollowsEveryChange) {
    Boot("coins=123456789");
    EXPECT_EQ(main->txtCoin->text(), "123.5M");
    struct Case {
        double coins;
        const char* shown;
    };
    // The reference cases of the big-number form: whole numbers below a thousand, one
    // decimal once shortened, rounded half away from zero.
    const Case cases[] = {{3.5, "4"},   {999.9, "1000"},   {1450, "1.5K"}, {9999, "10K"},
                          {1049, "1K"}, {1500000, "1.5M"}, {0, "0"}};
    for (const Case& c : cases) {
        CurrencyMgr::Instance().SetCoin(c.coins);
        EXPECT_EQ(main->txtCoin->text(), c.shown) << c.coins;
    }
    CurrencyMgr::Instance().AddCoin(2500);
    EXPECT_EQ(main->txtCoin->text(), "2.5K");
}

TEST_F(MainScreen, CoinIconIsTheVisibleTargetOfTheCoinFlight) {
    Boot();
    ASSERT_NE(main->imgCoin, nullptr);
    EXPECT_TRUE(Shown(main->imgCoin));
    const eng::Vector2 at = ScreenPointOf(main->imgCoin);
    // Top-left corner of the 1080 x 1920 screen.
    EXPECT_LT(at.x, 300);
    EXPECT_GT(at.y, 1700);
}

}  // namespace
}  // namespace maintest
