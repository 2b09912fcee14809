// The --stats line, fed with made-up frame times, draw calls and an allocation count.
#include <gtest/gtest.h>

#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "engine/platform/FrameStats.h"

namespace {

using eng::FrameStats;

int64_t g_fakeAllocations = 0;
int64_t FakeAllocations() {
    return g_fakeAllocations;
}

struct StatsFixture : ::testing::Test {
    void SetUp() override {
        g_fakeAllocations = 1000;  // made before the stats began: not counted
        FrameStats::SetAllocationCounter(&FakeAllocations);
        stats = std::make_unique<FrameStats>();
    }
    void TearDown() override { FrameStats::SetAllocationCounter(nullptr); }

    // Runs frames `interval` apart, each working `work` seconds; returns the lines written.
    std::vector<std::string> Run(int frames, double interval, double work, int drawCalls,
                                 int allocationsPerFrame, double sleep = 0.0) {
        std::vector<std::string> lines;
        std::string line;
        for (int i = 0; i < frames; ++i) {
            stats->AddDrawCalls(drawCalls);
            stats->AddSleep(sleep);
            g_fakeAllocations += allocationsPerFrame;
            if (stats->AddFrame(now, now + work + sleep, line)) lines.push_back(line);
            now += interval;
        }
        return lines;
    }

    std::unique_ptr<FrameStats> stats;
    double now = 50.0;
};

TEST_F(StatsFixture, OneLineASecondWithMeansPercentilesDrawCallsAndAllocations) {
    // 59 frames of 2 ms work 1/60 s apart, then one of 30 ms (a hitch) ending the second.
    auto lines = Run(59, 1.0 / 60.0, 0.002, 12, 0);
    EXPECT_TRUE(lines.empty());
    g_fakeAllocations += 3;
    std::string line;
    stats->AddDrawCalls(12);
    ASSERT_TRUE(stats->AddFrame(now, now + 0.030555, line));
    // Work: (59 * 2 + 30.555) / 60 = 2.48 ms; the 99th percentile of 60 frames is the worst
    // one, reported as the top of its 10 us step.
    EXPECT_NE(line.find("60 frames"), std::string::npos) << line;
    EXPECT_NE(line.find("work 2.48 ms mean, 30.56 ms p99"), std::string::npos) << line;
    EXPECT_NE(line.find("frame 16.67 ms mean, 16.67 ms p99"), std::string::npos) << line;
    EXPECT_NE(line.find("12 draw calls a frame"), std::string::npos) << line;
    EXPECT_NE(line.find("; 3 heap allocations"), std::string::npos) << line;
}

TEST_F(StatsFixture, PacingSleepIsFrameTimeButNotWork) {
    auto lines = Run(122, 1.0 / 60.0, 0.001, 0, 0, 0.015);
    ASSERT_FALSE(lines.empty());
    EXPECT_NE(lines.back().find("work 1.00 ms mean"), std::string::npos) << lines.back();
}

TEST_F(StatsFixture, EachSecondCountsOnlyItsOwnAllocations) {
    auto lines = Run(200, 1.0 / 60.0, 0.002, 0, 2);
    ASSERT_GE(lines.size(), 3u);
    for (const std::string& l : lines) {
        int frames = 0;
        ASSERT_EQ(std::sscanf(l.c_str(), "Stats: %d frames", &frames), 1) << l;
        EXPECT_NE(l.find("; " + std::to_string(2 * frames) + " heap allocations"),
                  std::string::npos)
            << l;
    }
}

TEST_F(StatsFixture, WithoutACounterTheLineSaysAllocationsAreNotCounted) {
    FrameStats::SetAllocationCounter(nullptr);
    FrameStats fresh;
    std::string line;
    fresh.AddFrame(0.0, 0.001, line);
    ASSERT_TRUE(fresh.AddFrame(1.0, 1.001, line));
    EXPECT_NE(line.find("heap allocations not counted"), std::string::npos) << line;
}

}  // namespace
