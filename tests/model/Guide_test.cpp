#include <gtest/gtest.h>

#include "engine/log/Log.h"
#include "tests/model/EconomyFixture.h"

namespace {

using econ::EconomyFixture;
using Tutorial = EconomyFixture;

TEST_F(Tutorial, StepsAdvanceOnlyOnTheCurrentStepsActionAndAreSavedAtOnce) {
    Boot();
    GuideMgr& guide = GuideMgr::Instance();
    coins().SetCoin(1e6);
    EXPECT_EQ(guide.GuideID(), 0);
    EXPECT_TRUE(guide.InGuide());

    Upgrade(100, 1).Upgrade();  // a customer upgrade in step 0 does not count
    EXPECT_EQ(guide.GuideID(), 0);
    Line(100, 1).Upgrade();  // unlock
    EXPECT_EQ(guide.GuideID(), 1);
    EXPECT_EQ(LocalSave::GetInt("GUIDE_ID"), 1);
    EXPECT_EQ(bus.Count("GuideChange"), 1);

    Line(100, 1).Upgrade();     // a level in step 1 does not count
    Upgrade(100, 2).Upgrade();  // nor a worker
    EXPECT_EQ(guide.GuideID(), 1);
    Upgrade(100, 9).Upgrade();  // a customer upgrade does
    EXPECT_EQ(guide.GuideID(), 2);

    Line(100, 2).Upgrade();  // unlocking another line is not a level above 1
    EXPECT_EQ(guide.GuideID(), 2);
    Line(100, 2).Upgrade();
    EXPECT_EQ(guide.GuideID(), 3);
    EXPECT_TRUE(guide.PassGuide(GuideType::NextWorld));

    guide.NextGuide(GuideType::UpgradeGrave);
    EXPECT_EQ(guide.GuideID(), 3);
    guide.NextGuide(GuideType::NextWorld);
    EXPECT_EQ(guide.GuideID(), 4);
    EXPECT_FALSE(guide.InGuide());
    EXPECT_EQ(LocalSave::GetInt("GUIDE_ID"), 4);
    EXPECT_EQ(bus.Count("GuideChange"), 4);
}

TEST_F(Tutorial, GuideChangeIsSentAfterTheStepWasSaved) {
    struct Spy {
        std::vector<int> saved;
        void On(std::span<const eng::Value>) { saved.push_back(LocalSave::GetInt("GUIDE_ID")); }
    } spy;
    Boot();
    Send::RegisterMsg(SendType::GuideChange, BroadcastCallBack(&spy, &Spy::On));
    GuideMgr::Instance().NextGuide(GuideType::UnlockGrave);
    Send::UnregisterMsg(SendType::GuideChange, BroadcastCallBack(&spy, &Spy::On));
    EXPECT_EQ(spy.saved, std::vector<int>{1});
}

TEST_F(Tutorial, RestartResumesTheSavedStep) {
    LocalSave::SetInt("GUIDE_ID", 2);
    Boot();
    EXPECT_EQ(GuideMgr::Instance().curGuideType(), GuideType::UpgradeGrave);
    EXPECT_TRUE(GuideMgr::Instance().PassGuide(GuideType::UpgradeCustomer));
    EXPECT_FALSE(GuideMgr::Instance().PassGuide(GuideType::NextWorld));
}

TEST_F(Tutorial, NegativeSavedStepIsLoggedAndStartsTheTutorialAtItsFirstStep) {
    // Below 0 no action is ever the current step's: the tutorial, and with it the boosts and
    // offline income it holds back, would never end.
    LocalSave::SetInt("GUIDE_ID", -2);
    eng::LogCapture cap;
    Boot();
    EXPECT_EQ(GuideMgr::Instance().GuideID(), 0);
    EXPECT_EQ(cap.Count(eng::LogLevel::Error, "GUIDE_ID"), 1);
    coins().SetCoin(100);
    Line(100, 1).Upgrade();
    EXPECT_EQ(GuideMgr::Instance().GuideID(), 1);
}

TEST_F(Tutorial, GoldChangeReachesTheTutorialOnlyOnceItIsRegistered) {
    Boot();
    EXPECT_EQ(Send::Instance().HandlerCount(SendType::GoldChange), 2u);  // tutorial and recorder
    GuideMgr::Instance().ClearMsg();
    EXPECT_EQ(Send::Instance().HandlerCount(SendType::GoldChange), 1u);
}

}  // namespace
