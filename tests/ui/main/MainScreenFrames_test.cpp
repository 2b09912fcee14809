// The main screen in play: its labels follow a change of language, the coin burst flies to
// its coin icon and gives every coin back, and once warm its frames allocate nothing.
#include <string>

#include "engine/core/Transform.h"
#include "framework/ObjectPool.h"
#include "model/ADRewardInfo.h"
#include "model/ADRewardMgr.h"
#include "model/CurrencyMgr.h"
#include "model/ProductionGroup.h"
#include "model/ProductionMgr.h"
#include "refdata/LanguageMgr.h"
#include "refdata/SystemLanguage.h"
#include "scene/GainCoinCtrl.h"
#include "tests/support/AllocationCounter.h"
#include "tests/ui/main/MainScreenFixture.h"
#include "ui/FlyRewardProxy.h"
#include "ui/FxCoinProxy.h"
#include "ui/UIRootTwoD.h"

namespace maintest {
namespace {

using InPlay = MainScreenFixture;

// Whether a product of every line of the current world has been cooked and handed back to
// the pool, so each line's template and clone exist.
bool EveryLineServedOnce() {
    const ProductionGroup* group = ProductionMgr::Instance().GetCurGroup();
    if (!group) return false;
    for (const auto& line : group->infoDic) {
        const std::string clone = "Product_" + std::to_string(line->productID()) + "(Clone)";
        if (ObjectPool::Instance().IdleCount(clone) == 0) return false;
    }
    return true;
}

eng::Text* Label(MainWindow* w, const char* path) {
    eng::Transform* t = w->transform()->Find(path);
    return t ? t->gameObject()->GetComponent<eng::Text>() : nullptr;
}

TEST_F(InPlay, ButtonLabelsAreInTheCurrentLanguageAndFollowASwitch) {
    Boot("guide=done");
    eng::Text* upgrade = Label(main, "Root/Bottom/btnUpgrade/txt");
    eng::Text* renovate = Label(main, "Root/Bottom/btnRenovate/txt");
    ASSERT_NE(upgrade, nullptr);
    ASSERT_NE(renovate, nullptr);
    LanguageMgr::Instance().SwitchLanguage(static_cast<int>(SystemLanguage::English));
    EXPECT_EQ(upgrade->text(), "Upgrade");
    LanguageMgr::Instance().SwitchLanguage(static_cast<int>(SystemLanguage::German));
    EXPECT_EQ(upgrade->text(), "Verbessern");
    EXPECT_EQ(renovate->text(), "Renovieren");
    LanguageMgr::Instance().SwitchLanguage(static_cast<int>(SystemLanguage::English));
    EXPECT_EQ(renovate->text(), "Renovate");
}

TEST_F(InPlay, TheCoinBurstFliesToTheCoinIconAndGivesEveryCoinBack) {
    Boot("guide=done");
    ASSERT_NE(GainCoinCtrl::Flyer().flyParent, nullptr);
    eng::Transform* canvas = GainCoinCtrl::Flyer().flyParent();
    ASSERT_NE(canvas, nullptr);
    EXPECT_EQ(canvas, UIRootTwoD::Instance()->systemCanvas);
    const eng::Vector3 target = main->imgCoin->transform()->position();
    const eng::Vector3 start(0.0f, -2.0f, target.z);
    GainCoinCtrl* burst = GainCoinCtrl::Instance();
    ASSERT_NE(burst, nullptr);
    ObjectPool& pool = ObjectPool::Instance();
    const int idle = pool.IdleCount("FxFly(Clone)");
    const int made = pool.CreatedCount("FxFly(Clone)");
    burst->ShowFlyEffect(start, target, 6, 0.75f, "coin_02");
    int flying = 0;
    for (int i = 0; i < canvas->childCount(); ++i) {
        eng::GameObject* coin = canvas->GetChild(i)->gameObject();
        if (!coin->activeSelf()) continue;
        FxCoinProxy* proxy = coin->GetComponent<FxCoinProxy>();
        ASSERT_NE(proxy, nullptr);
        ++flying;
        // Scattered on the circle around the start, then aimed at the icon.
        EXPECT_NEAR(glm::length(proxy->flyPos - start), 0.75f, 1e-4f);
        EXPECT_EQ(proxy->targetPos, target);
    }
    EXPECT_EQ(flying, 6);
    // Pop-out (0.75 x 0.5 s) plus at most 7.5 units at 10 a second.
    Seconds(1.5f);
    // Every coin is back: those idle before and any the burst had to make.
    EXPECT_EQ(pool.IdleCount("FxFly(Clone)"), idle + pool.CreatedCount("FxFly(Clone)") - made);
    for (int i = 0; i < canvas->childCount(); ++i)
        EXPECT_FALSE(canvas->GetChild(i)->gameObject()->activeSelf());
}

TEST_F(InPlay, ACoinWithoutScatterFliesStraightAtTheSpeedOfTenUnits) {
    Boot("guide=done");
    eng::GameObject* coin =
        ObjectPool::Instance().Get("Particle", "FxFly", UIRootTwoD::Instance()->systemCanvas);
    ASSERT_NE(coin, nullptr);
    FxCoinProxy* proxy = coin->AddComponent<FxCoinProxy>();
    proxy->Init("Coin05");
    proxy->Spawn({0, 0, 100}, {0, 4, 100}, 0, 2);
    EXPECT_EQ(coin->transform()->localScale(), eng::Vector3(2.0f));
    Seconds(0.2f);  // 0.4 s of flight: about 2 units up
    EXPECT_NEAR(coin->transform()->position().y, 2.0f, 0.25f);
    Seconds(0.3f);
    EXPECT_FALSE(coin->activeSelf());
}

TEST_F(InPlay, FramesWithBoostsRunningAndTheChestFlyingAllocateNothingOnceWarm) {
    Boot("guide=done,levels=max,coins=1e9");
    ADRewardMgr::Instance().GetInfo(ADRewardType::IncomeBoost)->Use();
    ADRewardMgr::Instance().GetInfo(ADRewardType::SpeedBoost)->Use();
    // Warm up through a whole chest visit (in at 60 s, hops, out at 90 s) and until the
    // restaurant has served every line once, so each pooled template has been made.
    Seconds(100.0f);
    for (int s = 0; s < 300 && !EveryLineServedOnce(); ++s) Seconds(1.0f);
    ASSERT_TRUE(EveryLineServedOnce());
    while (main->flyReward->inFly) Seconds(1.0f);
    ASSERT_FALSE(main->flyReward->inFly);
    long allocations = 0;
    {
        gg::test::AllocationScope counter;
        // The next visit, its hops, coin changes and the timer rows' rewrites.
        for (int s = 0; s < 60; ++s) {
            CurrencyMgr::Instance().AddCoin(1234);
            Seconds(1.0f);
        }
        // Operator new only: the save store's periodic commit lets SQLite take its own
        // memory, which the game does not control.
        allocations = counter.newCount();
    }
    EXPECT_TRUE(main->flyReward->inFly);
    EXPECT_EQ(allocations, 0);
}

}  // namespace
}  // namespace maintest
