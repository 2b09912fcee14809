#pragma once
// Where analytics events end up: one call per named custom event with the Unix time (whole
// seconds) at which it was recorded.
#include <cstdint>
#include <string_view>

class AnalyticsSink {
public:
    virtual ~AnalyticsSink() = default;
    virtual void Record(int64_t unixSeconds, std::string_view name) = 0;
};
