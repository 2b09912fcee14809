#pragma once
// The engine log. Every subsystem, engine or game, reports through it with fixed texts; the
// console sink prints them and tests attach a LogCapture to read and silence them.
#include <string>
#include <string_view>
#include <vector>

#include <fmt/core.h>

namespace eng {

enum class LogLevel { Debug = 0, Info = 1, Warning = 2, Error = 3 };

const char* LogLevelName(LogLevel level);

// Receives every record at or above the log's threshold. Sinks are not owned by the log.
class LogSink {
public:
    virtual ~LogSink() = default;
    virtual void Write(LogLevel level, std::string_view text) = 0;
};

class Log {
public:
    static void Write(LogLevel level, std::string_view text);
    static void Debug(std::string_view text) { Write(LogLevel::Debug, text); }
    static void Info(std::string_view text) { Write(LogLevel::Info, text); }
    static void Warning(std::string_view text) { Write(LogLevel::Warning, text); }
    static void Error(std::string_view text) { Write(LogLevel::Error, text); }

    template <class... A>
    static void Infof(fmt::format_string<A...> f, A&&... a) {
        Write(LogLevel::Info, fmt::format(f, std::forward<A>(a)...));
    }
    template <class... A>
    static void Warningf(fmt::format_string<A...> f, A&&... a) {
        Write(LogLevel::Warning, fmt::format(f, std::forward<A>(a)...));
    }
    template <class... A>
    static void Errorf(fmt::format_string<A...> f, A&&... a) {
        Write(LogLevel::Error, fmt::format(f, std::forward<A>(a)...));
    }

    static void AddSink(LogSink* sink);
    static void RemoveSink(LogSink* sink);

    // Records below this level are dropped before any sink sees them (default Info).
    static void SetLevel(LogLevel level);
    static LogLevel GetLevel();

    // The console sink writes to stderr; it is on by default and muted while a capture
    // asks for silence.
    static void SetConsoleEnabled(bool enabled);
    static bool ConsoleEnabled();

    // Default size limit of the log file of one run.
    static constexpr size_t kDefaultFileLimitBytes = size_t{8} << 20;

    // Writes every record to a file as well (the game points it at its save folder). Opening
    // starts a fresh file; the file of the previous run is kept as "<path>.1" (replacing an
    // older one), so the folder holds at most two runs' logs. Once the file has reached
    // `limitBytes` it ends with the note "log file full" and takes no further records (the
    // console and the sinks still get them). An empty path closes the file. Returns false
    // when the file cannot be opened.
    static bool SetFile(const std::string& path, size_t limitBytes = kDefaultFileLimitBytes);
};

// Collects records while alive and, by default, keeps them off the console, so tests can
// assert on expected errors without letting them scroll by.
class LogCapture : public LogSink {
public:
    struct Record {
        LogLevel level;
        std::string text;
    };

    explicit LogCapture(bool silenceConsole = true);
    ~LogCapture() override;
    LogCapture(const LogCapture&) = delete;
    LogCapture& operator=(const LogCapture&) = delete;

    void Write(LogLevel level, std::string_view text) override;

    const std::vector<Record>& records() const { return records_; }
    // Number of records whose text contains `fragment` (at `level`, or any level).
    int Count(std::string_view fragment) const;
    int Count(LogLevel level, std::string_view fragment) const;
    bool Contains(std::string_view fragment) const { return Count(fragment) > 0; }
    int ErrorCount() const;
    void Clear() { records_.clear(); }

private:
    std::vector<Record> records_;
    bool silenced_;
    bool previousConsole_;
};

}  // namespace eng
