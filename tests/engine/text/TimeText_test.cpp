/*
 * Checks the minutes-and-seconds text of a duration in seconds. The sign and whole hours are
 * dropped, and durations that cannot be represented log an error but still give five characters.
 */
#include "engine/text/TimeText.h"

#include <limits>

#include <gtest/gtest.h>

#include "engine/log/Log.h"

namespace {

using eng::text::TimeSpanMmSs;

// One million seconds are 277 hours, 46 minutes and 40 seconds, of which 46:40 remains.
TEST(TimeText, MinutesAndSecondsOfTheHour) {
    struct {
        double seconds;
        const char* text;
    } cases[] = {
        {0, "00:00"},    {0.4, "00:00"},  {59.4, "00:59"}, {65, "01:05"},      {299.999, "04:59"},
        {3599, "59:59"}, {3600, "00:00"}, {3605, "00:05"}, {1000000, "46:40"}, {-65, "01:05"},
    };
    for (const auto& c : cases) EXPECT_EQ(TimeSpanMmSs(c.seconds), c.text) << c.seconds;
}

TEST(TimeText, TheDurationIsRoundedToWholeMillisecondsFirst) {
    EXPECT_EQ(TimeSpanMmSs(59.9995), "01:00");  // 59999.5 ms rounds up to a full minute
    EXPECT_EQ(TimeSpanMmSs(59.9994), "00:59");
    EXPECT_EQ(TimeSpanMmSs(0.0005), "00:00");
}

TEST(TimeText, NaNAndHugeDurationsLogAndStayInRange) {
    eng::LogCapture cap;
    EXPECT_EQ(TimeSpanMmSs(std::numeric_limits<double>::quiet_NaN()), "00:00");
    // Only the length is checked, as the digits of an out-of-range duration carry no meaning.
    EXPECT_EQ(TimeSpanMmSs(std::numeric_limits<double>::infinity()).size(), 5u);
    EXPECT_EQ(TimeSpanMmSs(-1e300).size(), 5u);
    EXPECT_EQ(cap.ErrorCount(), 3);
}

}  // namespace
