#pragma once
// The "mm:ss" text of a duration as the boost timers show it: the duration is rounded to
// whole milliseconds (half away from zero), then its minutes-of-the-hour and seconds are
// written with two digits each. Hours and days are not shown (an hour and five seconds gives
// "00:05") and a negative duration shows its magnitude.
// NaN logs an error and gives "00:00"; a duration beyond about 29 million years is clamped.
#include <string>

namespace eng::text {

void AppendTimeSpanMmSs(std::string& out, double seconds);
std::string TimeSpanMmSs(double seconds);

}  // namespace eng::text
