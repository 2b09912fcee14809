// Once a world is set up, its pools already hold what the full restaurant ever has out at
// once: the last and busiest world at full load, run for half an hour of game time at tenfold
// speed from the frame its view is built, makes no product, box, table, smoke puff, gold
// spark, income text, customer or timer record. Without the fill, products, boxes, smoke
// puffs, income texts and customers are cloned one by one whenever more of them happen to be
// out at once than ever before.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include <fmt/core.h>

#include "engine/log/Log.h"
#include "framework/ObjectPool.h"
#include "framework/TimeDelayCtrl.h"
#include "model/ADRewardType.h"
#include "scene/CustomerAreaView.h"
#include "scene/PoolPrefill.h"
#include "scene/ProductionAreaView.h"
#include "scene/ProductionView.h"
#include "tests/scene/frame/FullLoadGame.h"
#include "ui/ADRewardWindow.h"

namespace {

TEST(PoolPrefill, FullLastWorldMakesNoPooledObjectOnceSetUp) {
    eng::LogCapture quiet;
    fullload::FullLoadGame game(104, nullptr, 10);
    ASSERT_TRUE(game.startParsed());
    for (int f = 0; f < 600 && !game.world(); ++f) game.Frame();
    ASSERT_NE(game.world(), nullptr);

    const PoolPrefillCounts counts = PoolPrefillFor(*game.world());
    EXPECT_EQ(counts.workers, game.workers());
    EXPECT_GT(counts.tablePoints, 8) << "eight stations, several table points each";

    std::vector<std::string> names = {"box(Clone)",     "RoundSmoke(Clone)", "FX_gold(Clone)",
                                      "FxEarn(Clone)",  "Cashier(Clone)",    "Table_104(Clone)",
                                      "Customer(Clone)"};
    for (int id = 1; id <= 8; ++id) names.push_back(fmt::format("Product_{}(Clone)", id));
    std::vector<int> before;
    for (const std::string& n : names) before.push_back(ObjectPool::Instance().CreatedCount(n));
    const int places = static_cast<int>(game.world()->CustomerAreaView->pointList.size());
    EXPECT_GT(counts.customers, places) << "the counter places and those walking out";
    EXPECT_GE(ObjectPool::Instance().CreatedCount("Customer(Clone)"), counts.customers);
    const int total = ObjectPool::Instance().CreatedTotal();
    const size_t timers = TimeDelayCtrl::Instance()->RecordCount();

    for (int f = 0; f < 30 * 60 * 6; ++f) game.Frame();  // half an hour of game time
    ASSERT_TRUE(game.Full()) << "the restaurant never filled: " << game.customers();

    for (size_t i = 0; i < names.size(); ++i)
        EXPECT_EQ(ObjectPool::Instance().CreatedCount(names[i]), before[i]) << names[i];
    EXPECT_EQ(ObjectPool::Instance().CreatedTotal(), total);
    EXPECT_EQ(TimeDelayCtrl::Instance()->RecordCount(), timers);
}

// The reward window's free coins burst the most coins a burst flies; on a set-up world they
// all come from the pool, and all go back to it.
TEST(PoolPrefill, TheFirstFreeCoinPayoutMakesNoCoin) {
    eng::LogCapture quiet;
    fullload::FullLoadGame game(100);
    ASSERT_TRUE(game.startParsed());
    for (int f = 0; f < 600 && !game.world(); ++f) game.Frame();
    ASSERT_NE(game.world(), nullptr);
    game.Frame();

    const std::string coin = "FxFly(Clone)";
    const int made = ObjectPool::Instance().CreatedCount(coin);
    const int idle = ObjectPool::Instance().IdleCount(coin);
    EXPECT_GE(idle, ADRewardWindow::kMaxBurstCoins) << "the set-up filled the coins";
    ADRewardWindow* w = ADRewardWindow::Instance();
    ASSERT_NE(w, nullptr);
    w->OpenWindow(ADRewardType::FreeCoin, 1e6);
    game.Frame();
    w->CollectCoin(1);
    EXPECT_EQ(ObjectPool::Instance().CreatedCount(coin), made) << "a coin was cloned";
    EXPECT_EQ(ObjectPool::Instance().IdleCount(coin), idle - ADRewardWindow::kMaxBurstCoins)
        << "the burst flies its coins";
    // Pop-out and flight across the screen take under a second and a half.
    for (int f = 0; f < 120; ++f) game.Frame();
    EXPECT_EQ(ObjectPool::Instance().CreatedCount(coin), made);
    EXPECT_EQ(ObjectPool::Instance().IdleCount(coin), idle);
}

}  // namespace
