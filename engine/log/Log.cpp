#include "engine/log/Log.h"

#include <algorithm>
#include <cstdio>
#include <ctime>
#include <memory>

namespace eng {
namespace {

struct LogState {
    std::vector<LogSink*> sinks;
    LogLevel level = LogLevel::Info;
    bool console = true;
    std::FILE* file = nullptr;
};

LogState& State() {
    static LogState state;
    return state;
}

}  // namespace

const char* LogLevelName(LogLevel level) {
    switch (level) {
        case LogLevel::Debug: return "debug";
        case LogLevel::Info: return "info";
        case LogLevel::Warning: return "warning";
        case LogLevel::Error: return "error";
    }
    return "?";
}

void Log::Write(LogLevel level, std::string_view text) {
    LogState& s = State();
    if (level < s.level) return;
    if (s.console) {
        std::fprintf(stderr, "[%s] %.*s\n", LogLevelName(level), static_cast<int>(text.size()),
                     text.data());
    }
    if (s.file) {
        std::fprintf(s.file, "[%s] %.*s\n", LogLevelName(level), static_cast<int>(text.size()),
                     text.data());
        std::fflush(s.file);
    }
    // A sink may remove itself while being written to; walk a snapshot by index.
    for (size_t i = 0; i < s.sinks.size(); ++i) s.sinks[i]->Write(level, text);
}

void Log::AddSink(LogSink* sink) {
    auto& v = State().sinks;
    if (sink && std::find(v.begin(), v.end(), sink) == v.end()) v.push_back(sink);
}

void Log::RemoveSink(LogSink* sink) {
    auto& v = State().sinks;
    v.erase(std::remove(v.begin(), v.end(), sink), v.end());
}

void Log::SetLevel(LogLevel level) { State().level = level; }
LogLevel Log::GetLevel() { return State().level; }
void Log::SetConsoleEnabled(bool enabled) { State().console = enabled; }
bool Log::ConsoleEnabled() { return State().console; }

bool Log::SetFile(const std::string& path) {
    LogState& s = State();
    if (s.file) {
        std::fclose(s.file);
        s.file = nullptr;
    }
    if (path.empty()) return true;
    s.file = std::fopen(path.c_str(), "a");
    return s.file != nullptr;
}

LogCapture::LogCapture(bool silenceConsole)
    : silenced_(silenceConsole), previousConsole_(Log::ConsoleEnabled()) {
    if (silenced_) Log::SetConsoleEnabled(false);
    Log::AddSink(this);
}

LogCapture::~LogCapture() {
    Log::RemoveSink(this);
    if (silenced_) Log::SetConsoleEnabled(previousConsole_);
}

void LogCapture::Write(LogLevel level, std::string_view text) {
    records_.push_back({level, std::string(text)});
}

int LogCapture::Count(std::string_view fragment) const {
    return static_cast<int>(std::count_if(records_.begin(), records_.end(), [&](const Record& r) {
        return r.text.find(fragment) != std::string::npos;
    }));
}

int LogCapture::Count(LogLevel level, std::string_view fragment) const {
    return static_cast<int>(std::count_if(records_.begin(), records_.end(), [&](const Record& r) {
        return r.level == level && r.text.find(fragment) != std::string::npos;
    }));
}

int LogCapture::ErrorCount() const {
    return static_cast<int>(std::count_if(records_.begin(), records_.end(),
                                          [](const Record& r) { return r.level == LogLevel::Error; }));
}

}  // namespace eng
