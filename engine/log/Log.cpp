#include "engine/log/Log.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <filesystem>
#include <memory>

namespace eng {
namespace {

struct LogState {
    std::vector<LogSink*> sinks;
    LogLevel level = LogLevel::Info;
    bool console = true;
    std::FILE* file = nullptr;
    size_t fileBytes = 0;   // written to `file` so far
    size_t fileLimit = 0;   // bytes `file` may hold, the closing note included
    bool fileFull = false;  // the note is written; the file takes nothing more
};

constexpr char kFileFullNote[] = "[warning] log file full; later records are not written here\n";

// Appends one record to the log file unless that would pass its limit; the first record that
// does not fit is replaced by the note (kept within the limit too).
void WriteToFile(LogState& s, LogLevel level, std::string_view text) {
    if (s.fileFull) return;
    const char* name = LogLevelName(level);
    const size_t size = std::strlen(name) + text.size() + 4;  // "[" name "] " text "\n"
    const size_t note = sizeof kFileFullNote - 1;
    if (s.fileBytes + size + note > s.fileLimit) {
        s.fileFull = true;
        if (s.fileBytes + note <= s.fileLimit) {
            std::fputs(kFileFullNote, s.file);
            s.fileBytes += note;
        }
    } else {
        std::fprintf(s.file, "[%s] %.*s\n", name, static_cast<int>(text.size()), text.data());
        s.fileBytes += size;
    }
    std::fflush(s.file);
}

LogState& State() {
    static LogState state;
    return state;
}

}  // namespace

const char* LogLevelName(LogLevel level) {
    switch (level) {
        case LogLevel::Debug:
            return "debug";
        case LogLevel::Info:
            return "info";
        case LogLevel::Warning:
            return "warning";
        case LogLevel::Error:
            return "error";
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
    if (s.file) WriteToFile(s, level, text);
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

void Log::SetLevel(LogLevel level) {
    State().level = level;
}
LogLevel Log::GetLevel() {
    return State().level;
}
void Log::SetConsoleEnabled(bool enabled) {
    State().console = enabled;
}
bool Log::ConsoleEnabled() {
    return State().console;
}

bool Log::SetFile(const std::string& path, size_t limitBytes) {
    LogState& s = State();
    if (s.file) {
        std::fclose(s.file);
        s.file = nullptr;
    }
    if (path.empty()) return true;
    // One earlier run is kept for reports; anything older goes, so the folder stays bounded.
    std::error_code ec;
    if (std::filesystem::exists(path, ec)) std::filesystem::rename(path, path + ".1", ec);
    s.file = std::fopen(path.c_str(), "w");
    s.fileBytes = 0;
    s.fileLimit = limitBytes;
    s.fileFull = false;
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
    return static_cast<int>(std::count_if(records_.begin(), records_.end(), [](const Record& r) {
        return r.level == LogLevel::Error;
    }));
}

}  // namespace eng
