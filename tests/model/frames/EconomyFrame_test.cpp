// The economy's per-frame work allocates nothing once warm: deliveries paying coins (saved
// and announced), cached gain and time reads, the boosts' once-per-second check with a boost
// running out and restarting, and the ad layer's pacing and provider ticks.
#include <gtest/gtest.h>

#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "model/ADRewardMgr.h"
#include "sdk/AdManager.h"
#include "sdk/DemoAdProvider.h"
#include "sdk/ZunSDKMgr.h"
#include "tests/model/EconomyFixture.h"
#include "tests/support/AllocationCounter.h"

namespace {

using econ::EconomyFixture;

// Counts events without keeping their names, so the sink itself allocates nothing.
struct CountingSink : AnalyticsSink {
    int count = 0;
    void Record(int64_t, std::string_view) override { ++count; }
};

struct EconomyFrame : EconomyFixture {
    eng::Scene scene;
    CountingSink sink;
    ADRewardMgr boosts;
    AdManager* ads = nullptr;

    void SetUp() override {
        EconomyFixture::SetUp();
        eng::Scene::SetInstance(&scene);
        Boot();
        boosts.Init();
        ads = AdManager::Instance();
        SDKSettings settings;
        settings.interstitialIntervalTime = 2;
        ads->Init(settings);
        ads->SetProvider(std::make_unique<DemoAdProvider>());
        coins().SetCoin(1000);
        Line(100, 1).Upgrade();
        Line(100, 2).Upgrade();
        // The recorders of the fixture keep texts; the frames run without them.
        bus.Stop();
        SDKBundle::Instance().SetSink(&sink);
    }
    void TearDown() override {
        eng::Scene::SetInstance(nullptr);
        EconomyFixture::TearDown();
    }

    // One frame of 1/60 s on the wall clock and in frame time.
    void Frame() {
        const float dt = 1.0f / 60;
        clock.Advance(dt);
        boosts.OnUpdate(dt);
        ads->Tick(dt);
        ProductionInfo& line = Line(100, 1);
        const double pay = line.GetGain() * boosts.GetMul(ADRewardType::IncomeBoost);
        (void)line.GetTime();
        coins().AddCoin(pay);
        // Interstitial opportunities as boxes open; the pacing decides.
        ZunSDKMgr::Instance().ShowInterAD();
    }
};

TEST_F(EconomyFrame, SteadyFramesAllocateNothing) {
    ADRewardInfo* speed = boosts.GetInfo(ADRewardType::SpeedBoost);
    speed->Use();
    for (int i = 0; i < 60 * 200; ++i) {  // warm-up: every path taken once
        Frame();
        if (speed->state == ADRewardState::Ready) speed->Use();
    }
    long allocations = 0;
    {
        gg::test::AllocationScope counter;
        for (int i = 0; i < 60 * 200; ++i) {
            Frame();
            if (speed->state == ADRewardState::Ready) speed->Use();
        }
        allocations = counter.count();
    }
    EXPECT_EQ(allocations, 0);
    EXPECT_GT(sink.count, 0);  // the ad layer did record its not-loaded events
    EXPECT_GT(ads->InterstitialAdCount, 10);
    EXPECT_GT(coins().Coin(), 1000);
}

}  // namespace
