#pragma once
// The default analytics sink: appends one JSON object per event, {"time":<unix seconds>,
// "name":"<event>"}, as a line to a file (analytics.jsonl in the save folder). Each line is
// flushed at once, so a killed process keeps every event recorded before. A file that cannot
// be opened is logged once and its events are dropped; a failed write is logged once until a
// write succeeds again.
#include <cstdio>
#include <string>

#include "sdk/AnalyticsSink.h"

class JsonlAnalyticsSink : public AnalyticsSink {
public:
    explicit JsonlAnalyticsSink(std::string path);
    ~JsonlAnalyticsSink() override;
    JsonlAnalyticsSink(const JsonlAnalyticsSink&) = delete;
    JsonlAnalyticsSink& operator=(const JsonlAnalyticsSink&) = delete;

    void Record(int64_t unixSeconds, std::string_view name) override;
    const std::string& path() const { return path_; }

private:
    std::string path_;
    std::FILE* file_ = nullptr;
    bool failed_ = false;       // the file cannot be opened: events are dropped
    bool writeFailed_ = false;  // the last write failed (logged once per failure run)
    std::string line_;
};
