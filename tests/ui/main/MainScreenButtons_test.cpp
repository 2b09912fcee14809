// The main screen's buttons, tapped where they are drawn: what each opens or asks the model
// for, which of them the tutorial shows, their red dots, and the tutorial finger and drag hint.
#include "engine/core/Transform.h"
#include "engine/input/PointerSystem.h"
#include "engine/input/ScriptedInput.h"
#include "model/ADRewardInfo.h"
#include "model/ADRewardMgr.h"
#include "model/CurrencyMgr.h"
#include "model/GuideMgr.h"
#include "model/WorldInfo.h"
#include "model/WorldMgr.h"
#include "scene/CameraViewMgr.h"
#include "tests/ui/main/MainScreenFixture.h"

namespace maintest {
namespace {

using Buttons = MainScreenFixture;

TEST_F(Buttons, TheTutorialShowsUpgradeFromStepOneRenovateFromStepThreeAndBoostWhenFinished) {
    struct Case {
        const char* start;
        bool upgrade, renovate, boost;
    };
    // Each button stays once it has come: upgrade from step 1, renovate from step 3, boost only
    // after the last step.
    const Case cases[] = {{"guide=0", false, false, false},
                          {"guide=1", true, false, false},
                          {"guide=2", true, false, false},
                          {"guide=3", true, true, false},
                          {"guide=done", true, true, true}};
    for (const Case& c : cases) {
        Boot(c.start);
        EXPECT_EQ(Shown(main->btnUpgrade), c.upgrade) << c.start;
        EXPECT_EQ(Shown(main->btnRenovate), c.renovate) << c.start;
        EXPECT_EQ(Shown(main->btnBoost), c.boost) << c.start;
        // Each case boots a game of its own, so the previous one has to go first. The test
        // framework calls TearDown again after the last case, so it must bear a second call with
        // nothing booted in between.
        TearDown();
    }
}

TEST_F(Buttons, TappingUpgradeAsksTheWindowManagerForTheUpgradeWindow) {
    eng::LogCapture cap;  // without its template the window manager logs the missing window
    Boot("guide=done");
    // Makes sure the entry found after the tap comes from the tap and not from the start.
    ASSERT_FALSE(WindowMgr::Instance().HasEntry(MainWindow::kUpgradeWindow));
    TapOn(main->btnUpgrade);
    // The entry is checked rather than an open window, so the test doesn't depend on the upgrade
    // window's template.
    EXPECT_TRUE(WindowMgr::Instance().HasEntry(MainWindow::kUpgradeWindow));
    EXPECT_FALSE(WindowMgr::Instance().HasEntry(MainWindow::kRenovateWindow));
}

TEST_F(Buttons, AGestureScriptTapsTheButtonsWhereTheyAreDrawn) {
    eng::LogCapture cap;
    Boot("guide=done");
    provider->rewardedReady = true;
    eng::ScriptedInput script;
    // Both points are worked out here, before the script plays, so the buttons must not move while
    // it runs.
    script.Tap(ScreenPointOf(main->btnBoost)).Wait(2).Tap(ScreenPointOf(main->btnRenovate)).Wait(2);
    eng::PointerSystem::Instance().SetScript(&script);
    // Two frames beyond the script's end leave time for the last tap to be handled.
    Frames(script.frameCount() + 2);
    // The pointer system was given the address of a local script, so it must let go of it before
    // the test returns.
    eng::PointerSystem::Instance().SetScript(nullptr);
    EXPECT_EQ(provider->rewardedShows, 1);
    EXPECT_TRUE(WindowMgr::Instance().HasEntry(MainWindow::kRenovateWindow));
    EXPECT_FALSE(WindowMgr::Instance().HasEntry(MainWindow::kUpgradeWindow));
}

TEST_F(Buttons, TappingTheGearAsksForTheSettings) {
    eng::LogCapture cap;
    Boot("guide=0");  // the gear is there from the first minute
    ASSERT_NE(main->btnSetting, nullptr);
    EXPECT_TRUE(Shown(main->btnSetting));
    TapOn(main->btnSetting);
    EXPECT_TRUE(WindowMgr::Instance().HasEntry(MainWindow::kSettingWindow));
}

TEST_F(Buttons, TappingRenovateOpensTheRenovationAndFinishesTheTutorial) {
    eng::LogCapture cap;
    Boot("guide=3");
    // Boost is still hidden in step 3, so its showing below can only come from finishing the
    // tutorial.
    ASSERT_FALSE(Shown(main->btnBoost));
    TapOn(main->btnRenovate);
    EXPECT_TRUE(WindowMgr::Instance().HasEntry(MainWindow::kRenovateWindow));
    // Step 3 is the last one: the tap moves the tutorial from 3 to 4, which already counts as
    // finished.
    EXPECT_EQ(GuideMgr::Instance().GuideID(), 4);
    EXPECT_FALSE(GuideMgr::Instance().InGuide());
    // The boost button shows at once, and the finger on renovate is gone.
    EXPECT_TRUE(Shown(main->btnBoost));
    EXPECT_FALSE(Shown(main->guideFingerTr));
}

TEST_F(Buttons, BoostTapShowsAnIncomeBoostAdWhoseRewardStartsTheBoost) {
    Boot("guide=done");
    provider->rewardedReady = true;
    TapOn(main->btnBoost);
    EXPECT_EQ(provider->rewardedShows, 1);
    EXPECT_EQ(provider->lastPlacement, "IncomeBoost");
    ADRewardInfo* boost = ADRewardMgr::Instance().GetInfo(ADRewardType::IncomeBoost);
    // Showing the ad alone starts nothing; the state changes only after the reward is earned.
    EXPECT_EQ(boost->state, ADRewardState::Ready);
    provider->EmitRewardEarned();
    Seconds(0.2f);  // the done callback follows the reward by a tenth of a second
    EXPECT_EQ(boost->state, ADRewardState::InUse);
    // RewardTime is the clock second at which the boost ends, not a length. Taking off the clock,
    // about a second after its start, leaves nearly the full 300 s, and the range allows for the
    // exact second at which the callback came.
    const int64_t left = boost->RewardTime() - (kClockStart + 1);
    EXPECT_GE(left, 298);
    EXPECT_LE(left, 300);
    provider->EmitRewardClosed();
    // A second advertisement extends the boost by one length.
    const int64_t end = boost->RewardTime();
    TapOn(main->btnBoost);
    provider->EmitRewardEarned();
    Seconds(0.2f);
    // The new 300 s are added to the old end, not counted from now, so the time still left on the
    // first boost isn't lost.
    EXPECT_EQ(boost->RewardTime(), end + 300);
}

TEST_F(Buttons, BoostClosedBeforeTheRewardOrWithNoAdReadyChangesNothing) {
    eng::LogCapture cap;
    Boot("guide=done");
    ADRewardInfo* boost = ADRewardMgr::Instance().GetInfo(ADRewardType::IncomeBoost);
    provider->rewardedReady = false;
    TapOn(main->btnBoost);
    EXPECT_EQ(provider->rewardedShows, 0);
    // The message may reach the log or the tip window. IsOpen adds 0 or 1, so a sum of 1 accepts
    // either way but not silence or both.
    EXPECT_EQ(cap.Count("No Ad Ready!") + IsOpen("ZunMsgTipWindow"), 1);
    provider->rewardedReady = true;
    TapOn(main->btnBoost);
    // Closed with no reward earned before it, as when a player leaves the ad early.
    provider->EmitRewardClosed();
    // Ten times the tenth of a second a reward takes to arrive, so a wrongly granted one would
    // show by now.
    Seconds(1.0f);
    EXPECT_EQ(boost->state, ADRewardState::Ready);
    EXPECT_EQ(boost->RewardTime(), 0);
}

TEST_F(Buttons, AFullBoostStackMarksTheButtonUnavailableAndATapShowsNoAd) {
    eng::LogCapture cap;
    Boot("guide=done");
    ASSERT_NE(main->imgBoostUnable, nullptr);
    EXPECT_FALSE(Shown(main->imgBoostUnable));
    ADRewardInfo* boost = ADRewardMgr::Instance().GetInfo(ADRewardType::IncomeBoost);
    for (int i = 0; i < 11; ++i) boost->Use();  // 3300 s: eleven whole blocks
    // No frame has run since the last Use, so the overlay follows the change itself and doesn't
    // wait for the periodic check.
    EXPECT_TRUE(Shown(main->imgBoostUnable));
    provider->rewardedReady = true;
    const int64_t end = boost->RewardTime();
    TapOn(main->btnBoost);
    EXPECT_EQ(provider->rewardedShows, 0);
    EXPECT_EQ(boost->RewardTime(), end);
    EXPECT_EQ(cap.Count("Already max time") + IsOpen("ZunMsgTipWindow"), 1);
    // Once less than eleven blocks remain, the once-a-second check lifts the overlay.
    Seconds(2.5f);
    // About 3297 s remain of the 3300, which is ten whole blocks and a part, so there is room for
    // another.
    EXPECT_FALSE(Shown(main->imgBoostUnable));
    TapOn(main->btnBoost);
    EXPECT_EQ(provider->rewardedShows, 1);
}

TEST_F(Buttons, UpgradeDotShowsExactlyWhileAnUpgradeIsAffordable) {
    Boot("guide=done,coins=9");  // the cheapest upgrade of the first world costs 10
    ASSERT_NE(main->imgUpgradeTip, nullptr);
    EXPECT_FALSE(Shown(main->imgUpgradeTip));
    // Exactly the cost is enough: 9 coins fall short, 10 suffice. No frame runs between the change
    // and the check, so the dot must follow the balance directly.
    CurrencyMgr::Instance().SetCoin(10);
    EXPECT_TRUE(Shown(main->imgUpgradeTip));
    CurrencyMgr::Instance().SetCoin(3);
    EXPECT_FALSE(Shown(main->imgUpgradeTip));
}

TEST_F(Buttons, UpgradeDotIsOffOnceEverythingIsBoughtWhateverTheBalance) {
    Boot("guide=done,upgrades=all,coins=1e15");
    // The dot needs something left to buy, so even a huge balance doesn't light it here.
    EXPECT_FALSE(Shown(main->imgUpgradeTip));
}

TEST_F(Buttons, RenovateDotShowsWhenEveryLineIsAtItsMaximum) {
    Boot("guide=done,levels=3");
    EXPECT_FALSE(Shown(main->imgRenovateTip));
    TearDown();
    Boot("guide=done,levels=max");
    EXPECT_TRUE(Shown(main->imgRenovateTip));
}

TEST_F(Buttons, RenovateDotStaysOffInTheLastWorld) {
    Boot("guide=done,world=104,levels=max");
    // In an earlier world levels=max lights the dot, so this makes sure that being in the last
    // world is what keeps it off.
    ASSERT_TRUE(WorldMgr::Instance().IsLastWorld());
    EXPECT_FALSE(Shown(main->imgRenovateTip));
}

TEST_F(Buttons, StepOneFingerPointsAtTheUpgradeButtonWhileACustomerUpgradeIsAffordable) {
    Boot("guide=1,coins=9");
    ASSERT_NE(main->guideFingerTr, nullptr);
    EXPECT_FALSE(Shown(main->guideFingerTr));
    CurrencyMgr::Instance().SetCoin(10);  // the customer upgrade's cost
    // Showing the finger is given a frame before its place is read, whereas hiding it at 9 coins
    // below is expected at once.
    Frames(1);
    ASSERT_TRUE(Shown(main->guideFingerTr));
    // These are world units, not pixels: the finger sits one unit above the button's position.
    // Depth is left out of the comparison.
    const eng::Vector3 expected = main->btnUpgrade->transform()->position() + eng::Vector3(0, 1, 0);
    const eng::Vector3 at = main->guideFingerTr->position();
    EXPECT_NEAR(at.x, expected.x, 1e-4f);
    EXPECT_NEAR(at.y, expected.y, 1e-4f);
    EXPECT_NEAR(main->guideFingerTr->localEulerAngles().z, 135.0f, 1e-3f);
    CurrencyMgr::Instance().SetCoin(9);
    EXPECT_FALSE(Shown(main->guideFingerTr));
}

TEST_F(Buttons, StepThreeFingerComesWithTheStepOnTheRenovateButton) {
    Boot("guide=2");
    EXPECT_FALSE(Shown(main->guideFingerTr));
    // The step changes while the screen is open, so the finger has to come from that change and
    // not from the boot, which started in step 2 without one.
    GuideMgr::Instance().NextGuide(GuideType::UpgradeGrave);
    Frames(1);
    ASSERT_TRUE(Shown(main->guideFingerTr));
    const eng::Vector3 expected =
        main->btnRenovate->transform()->position() + eng::Vector3(0, 1, 0);
    EXPECT_NEAR(main->guideFingerTr->position().x, expected.x, 1e-4f);
    EXPECT_NEAR(main->guideFingerTr->position().y, expected.y, 1e-4f);
    EXPECT_TRUE(Shown(main->btnRenovate));
}

TEST_F(Buttons, AFingerFromAStepPassedBeforeTheScreenOpenedIsNotShown) {
    // The start state passes through step 1 with coins to spare before the screen opens.
    Boot("levels=1,coins=1e9,guide=done");
    EXPECT_FALSE(Shown(main->guideFingerTr));
}

TEST_F(Buttons, EnteringTheSecondWorldShowsTheDragHintUntilTheFirstRealDrag) {
    Boot("guide=done,levels=max,coins=1e15");
    ASSERT_NE(main->dragFingerTr, nullptr);
    EXPECT_FALSE(Shown(main->dragFingerTr));
    WorldInfo* next = WorldMgr::Instance().GetWorldInfo(101);
    ASSERT_NE(next, nullptr);
    // Unlocking enters the new world within the call: the hint and the new balance are checked
    // with no frame in between.
    next->Unlock();
    EXPECT_TRUE(Shown(main->dragFingerTr));
    EXPECT_EQ(main->txtCoin->text(), "6");  // a new world starts from the fresh balance
    // Its finger sways the way to drag.
    eng::Transform* finger = main->dragFingerTr->Find("imgFinger");
    ASSERT_NE(finger, nullptr);
    const eng::Vector3 home = finger->localPosition();
    Seconds(0.4f);
    // The sway passes through its home position, so this relies on 0.4 s being a moment when the
    // finger is away from it.
    EXPECT_NE(finger->localPosition(), home);
    // A real drag of the world camera, begun on the open floor, dismisses it.
    CameraViewMgr* cam = CameraViewMgr::Instance();
    ASSERT_NE(cam, nullptr);
    // The test brings its own camera for CameraViewMgr to move. From 20 up and 20 back, tilted
    // down by 45 degrees, it looks at the rig's origin, and the bounds of 50 each way leave the
    // drag room to move.
    eng::GameObject* rig = app->scene().CreateGameObject("TestRig");
    eng::GameObject* lens = app->scene().CreateGameObject("TestCamera", nullptr, rig->transform());
    eng::Camera* camera = lens->AddComponent<eng::Camera>();
    lens->transform()->SetLocalPosition({0, 20, -20});
    lens->transform()->SetLocalEulerAngles({45, 0, 0});
    cam->SetCamera(rig->transform(), camera, {-50, 0, -50}, {50, 0, 50});
    // Only 20 pixels across, against 400 in the drag below; the distance that counts as a real
    // drag lies between the two.
    platform->Drag({300, 1000}, {320, 1000}, 10);  // a short one leaves it
    Frames(3);
    EXPECT_TRUE(Shown(main->dragFingerTr));
    platform->Drag({300, 1000}, {700, 1000}, 20);
    Frames(3);
    // The manager holds pointers to the rig and camera of this test's scene, so they are taken
    // back before the scene goes.
    cam->SetCamera(nullptr, nullptr, {}, {});
    EXPECT_FALSE(Shown(main->dragFingerTr));
    const eng::Vector3 stopped = finger->localPosition();
    Seconds(0.4f);
    // Hiding the hint isn't enough, its sway must end too: over the same 0.4 s that moved the
    // finger before, it now stays where it is.
    EXPECT_EQ(finger->localPosition(), stopped);
}

}  // namespace
}  // namespace maintest
