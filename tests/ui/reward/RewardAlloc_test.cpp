// Open offers, tips and the demo overlay cost no heap allocation per frame once warm.
#include "sdk/DemoAdProvider.h"
#include "tests/support/AllocationCounter.h"
#include "tests/ui/reward/RewardFixture.h"
#include "ui/ADRewardWindow.h"
#include "ui/DemoAdWindow.h"
#include "ui/SettingWindow.h"

namespace rewardtest {
namespace {

class IdleFrames : public RewardFixture {
protected:
    long Count(int frames) {
        gg::test::AllocationScope counter;
        Frames(frames);
        return counter.count();
    }
};

TEST_F(IdleFrames, AnOpenOfferWithItsDemoAdCountingDownAllocatesNothing) {
    DemoAdWindow::Install();
    auto p = std::make_unique<DemoAdProvider>();
    DemoAdProvider* demo = p.get();
    ads->SetProvider(std::move(p));
    Seconds(DemoAdProvider::kLoadSeconds + 0.1f);
    ADRewardWindow* w = ADRewardWindow::Instance();
    w->OpenWindow(ADRewardType::Offline, 1234);
    Seconds(0.5f);
    TapOn(w->btnAD);
    Frames(30);  // warm: the overlay's first second has gone by
    ASSERT_EQ(demo->showing(), DemoAdProvider::Showing::Rewarded);
    EXPECT_EQ(Count(150), 0);  // through the countdown's seconds
    DemoAdWindow::Uninstall();
}

TEST_F(IdleFrames, AnOpenSettingWindowAndTipAllocateNothing) {
    WindowMgr::Instance().OpenWindow<SettingWindow>();
    Seconds(0.5f);
    platform->Drag({300, 700}, {700, 1100}, 20);
    Frames(30);
    EXPECT_EQ(Count(120), 0);
}

}  // namespace
}  // namespace rewardtest
