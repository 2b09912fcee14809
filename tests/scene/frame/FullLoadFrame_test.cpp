// The real game's frame at full load allocates nothing once warm: World_100 from the shipped
// content, every line at its maximum, every upgrade bought, every counter place taken, the
// workers walking, cutting, cooking and delivering while the count runs (headless, the shared
// allocation counter).
//
// Warm means every pool, list and timer record has reached its largest size. Products, boxes,
// smoke puffs and coin texts are pooled, so the pools grow until the most of each kind that
// are ever out at once have been out once; with customers ordering at random that takes a
// while of busy play (the last growth of this run is about half an hour in). The run is the
// same every time: the app's seed is fixed and the headless clock steps 1/60 s a frame.
// SQLite's own malloc in the store's periodic commit is not counted (its own test covers the
// store); every operator new is.
#include <gtest/gtest.h>

#include "engine/log/Log.h"
#include "model/CurrencyMgr.h"
#include "model/UpgradeGroup.h"
#include "model/UpgradeMgr.h"
#include "scene/CashierView.h"
#include "tests/scene/frame/FullLoadGame.h"
#include "tests/support/AllocationCounter.h"

namespace {

TEST(FullLoadFrame, BusyFirstWorldFrameAllocatesNothingOnceWarm) {
    eng::LogCapture quiet;
    fullload::FullLoadGame game(100);
    ASSERT_TRUE(game.startParsed());
    ASSERT_TRUE(game.WarmUp(600, 40 * 60))
        << "the counter places never filled: " << game.customers();

    const UpgradeGroup* upgrades = UpgradeMgr::Instance().GetCurGroup();
    ASSERT_NE(upgrades, nullptr);
    EXPECT_EQ(game.workers(), upgrades->GetUpgradeCount(UpgradeType::Cashier) + 1);
    // The warm-up filled every counter place; now one may just be walking out.
    EXPECT_LE(game.customers(), upgrades->maxCustomer);
    EXPECT_GE(game.customers(), upgrades->maxCustomer - 1);

    const double coinsBefore = CurrencyMgr::Instance().Coin();
    int working = 0;
    long allocations = 0;
    {
        gg::test::AllocationScope counter;
        for (int i = 0; i < 10 * 60 * 60; ++i) game.Frame();  // ten minutes
        allocations = counter.newCount();
    }
    for (const CashierView* w : game.world()->CashierAreaView->cashierViews)
        working += w->state != CashierState::Idle && w->state != CashierState::Sleep;
    EXPECT_EQ(allocations, 0);
    // The restaurant really ran while counting: deliveries were paid and workers are busy.
    EXPECT_GT(CurrencyMgr::Instance().Coin(), coinsBefore);
    EXPECT_GT(working, 0);
}

}  // namespace
