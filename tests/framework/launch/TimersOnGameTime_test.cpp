#include "framework/TimeDelayCtrl.h"

#include "engine/core/Time.h"
#include "tests/framework/launch/AppFixture.h"

namespace {

using TimersOnGameTime = AppFixture;

TEST_F(TimersOnGameTime, TimersCountScaledGameTimeFromTheFrameLoop) {
    int fired = 0;
    TimeDelayCtrl::Instance()->AddDelay(0.5f, [&fired] { ++fired; });
    Frames(1);  // the controller starts; its first update counts this frame
    eng::Time::SetTimeScale(0.0f);
    Frames(120);  // two seconds of real steps, no game time
    EXPECT_EQ(fired, 0);
    eng::Time::SetTimeScale(1.0f);
    Frames(40);  // 1/60 s steps: 0.5 s of game time is reached by now
    EXPECT_EQ(fired, 1);
}

}  // namespace
