/*
 * Checks that a capture receives log records with their level and text, keeps the console quiet
 * for just as long as it lives, and gets nothing below the level threshold.
 */
#include "engine/log/Log.h"

#include <gtest/gtest.h>

namespace {

TEST(Log, CaptureSeesRecordsWithTheirLevels) {
    eng::LogCapture cap;
    eng::Log::Error("Failed Load_RefData from refdata/x");
    eng::Log::Info("RefDataMgr Init Start!!!");
    ASSERT_EQ(cap.records().size(), 2u);
    EXPECT_EQ(cap.records()[0].level, eng::LogLevel::Error);
    EXPECT_EQ(cap.Count(eng::LogLevel::Error, "Load_RefData"), 1);
    EXPECT_EQ(cap.Count(eng::LogLevel::Error, "RefDataMgr"), 0);
    EXPECT_EQ(cap.ErrorCount(), 1);
}

TEST(Log, CaptureSilencesTheConsoleOnlyWhileAlive) {
    bool before = eng::Log::ConsoleEnabled();
    {
        eng::LogCapture cap;
        EXPECT_FALSE(eng::Log::ConsoleEnabled());
    }
    EXPECT_EQ(eng::Log::ConsoleEnabled(), before);
}

TEST(Log, RecordsBelowTheThresholdReachNoSink) {
    eng::LogCapture cap;
    eng::Log::SetLevel(eng::LogLevel::Warning);
    eng::Log::Info("dropped");
    eng::Log::Warning("kept");
    // The threshold belongs to the whole program, not to the capture, so it is put back by hand
    // for later tests.
    eng::Log::SetLevel(eng::LogLevel::Info);
    EXPECT_FALSE(cap.Contains("dropped"));
    EXPECT_TRUE(cap.Contains("kept"));
}

}  // namespace
