// The window loop's pacing, driven by made-up times: a loop whose frames take `work` seconds
// and whose presents take `present` seconds (what a blocking vsync adds) sleeps until the
// pacer's deadlines. No real clock is read, so nothing here depends on the machine's speed.
#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "engine/platform/FramePacer.h"

namespace {

using eng::FramePacer;

constexpr double kFrame = 1.0 / 60.0;

struct FakeLoop {
    FramePacer pacer;
    double now = 100.0;
    std::vector<double> starts;

    // One frame: starts now, works, presents (a blocking vsync waits for the next refresh of
    // a display running at `refresh` Hz), then sleeps until the pacer's deadline.
    void Frame(double work, bool vsyncClaimed, double refresh = 0.0) {
        starts.push_back(now);
        now += work;
        if (refresh > 0.0) {
            const double period = 1.0 / refresh;
            now = (static_cast<long long>(now / period) + 1) * period;
        }
        now = std::max(now, pacer.AfterFrame(now, vsyncClaimed));
    }
    void Frames(int n, double work, bool vsync, double refresh = 0.0) {
        for (int i = 0; i < n; ++i) Frame(work, vsync, refresh);
    }
    // Frames begun in the last `seconds` of the run.
    int FramesInLast(double seconds) const {
        return static_cast<int>(std::count_if(starts.begin(), starts.end(), [&](double t) {
            return t >= starts.back() - seconds + 1e-9;
        }));
    }
    double Gap(size_t i) const { return starts[i] - starts[i - 1]; }
};

TEST(FramePacer, WorkIsPartOfTheFrameSoTheLoopRunsAtSixty) {
    // Two milliseconds of work, no vsync: a wait of a full 1/60 s after each frame gave 55.
    FakeLoop loop;
    loop.Frames(181, 0.002, false);
    EXPECT_EQ(loop.FramesInLast(1.0), 60);
    for (size_t i = 2; i < loop.starts.size(); ++i) EXPECT_NEAR(loop.Gap(i), kFrame, 1e-9) << i;
}

TEST(FramePacer, AFrameLateByLessThanAFrameKeepsTheSchedule) {
    FakeLoop loop;
    loop.Frames(10, 0.002, false);
    const double grid = loop.starts.back();
    loop.Frame(kFrame * 1.5, false);  // overruns its slot by half a frame
    loop.Frames(3, 0.002, false);
    // The next frame starts at once, the one after on the original grid again.
    EXPECT_NEAR(loop.starts[10], grid + kFrame, 1e-9);
    EXPECT_NEAR(loop.starts[11], grid + 2.5 * kFrame, 1e-9);
    EXPECT_NEAR(loop.starts[12], grid + 3 * kFrame, 1e-9);
    EXPECT_NEAR(loop.starts[13], grid + 4 * kFrame, 1e-9);
}

TEST(FramePacer, AFrameLateByMoreThanAFrameStartsAfreshWithoutCatchUpFrames) {
    FakeLoop loop;
    loop.Frames(10, 0.002, false);
    loop.Frame(0.5, false);  // a stall of half a second
    loop.Frames(5, 0.002, false);
    const double resumed = loop.starts[11];
    EXPECT_NEAR(resumed, loop.starts[10] + 0.5, 1e-9);
    for (size_t i = 12; i < loop.starts.size(); ++i) EXPECT_NEAR(loop.Gap(i), kFrame, 1e-9) << i;
}

TEST(FramePacer, VsyncThatDoesNotBlockIsNoticedAndPacedLikeNone) {
    // A virtual X server accepts the swap interval and returns at once: 7 ms frames.
    FakeLoop loop;
    loop.Frames(FramePacer::kProbeFrames + 1, 0.007, true);
    EXPECT_FALSE(loop.pacer.trustsVsync());
    loop.Frames(120, 0.007, true);
    EXPECT_EQ(loop.FramesInLast(1.0), 60);
}

TEST(FramePacer, BlockingVsyncPacesByItselfAndIsNeverSlept) {
    FakeLoop loop;
    for (int i = 0; i < 200; ++i) {
        const double before = loop.now + 0.004;
        loop.Frame(0.004, true, 60.0);
        EXPECT_TRUE(loop.pacer.trustsVsync()) << i;
        // No sleep beyond the refresh the present waited for.
        EXPECT_LE(loop.now - before, kFrame + 1e-9) << i;
    }
    EXPECT_NEAR(loop.FramesInLast(1.0), 60, 1);
}

TEST(FramePacer, AFasterDisplaysVsyncIsCappedToSixty) {
    FakeLoop loop;
    loop.Frames(300, 0.002, true, 144.0);
    EXPECT_FALSE(loop.pacer.trustsVsync());
    // Deadlines every 1/60 s; each frame still waits for a refresh, so a frame may begin up
    // to one refresh (1/144 s) past its deadline, never earlier.
    EXPECT_NEAR(loop.FramesInLast(1.0), 60, 1);
}

TEST(FramePacer, IdleFramesFollowTheSlowerInterval) {
    FakeLoop loop;
    loop.pacer.SetInterval(1.0 / 15.0);
    loop.Frames(46, 0.002, true);  // vsync cannot hold frames to 15 a second
    EXPECT_EQ(loop.FramesInLast(1.0), 15);
    loop.pacer.SetInterval(0.0);  // refused
    loop.pacer.SetInterval(-1.0);
    EXPECT_DOUBLE_EQ(loop.pacer.interval(), 1.0 / 15.0);
}

}  // namespace
