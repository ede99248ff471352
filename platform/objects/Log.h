#pragma once
#include <cstdio>
#include <string>
#include <string_view>
#include <vector>

namespace kelvane {

enum class LogLevel : int { Info = 0, Warning = 1, Error = 2 };

// Receives every line logged while it is installed. Sinks are called in installation order.
class LogSink {
public:
    virtual ~LogSink() = default;
    virtual void Write(LogLevel level, std::string_view text) = 0;
};

// The game's log. Callers put the tag in square brackets themselves: "[AddCoins] Invalid amount: 3".
// Lines go to stderr (unless muted) and to every installed sink, such as the run's log file.
class Log {
public:
    static void Info(std::string_view text) { Write(LogLevel::Info, text); }
    static void Warning(std::string_view text) { Write(LogLevel::Warning, text); }
    static void Error(std::string_view text) { Write(LogLevel::Error, text); }
    static void Write(LogLevel level, std::string_view text);

    static void AddSink(LogSink* sink);
    static void RemoveSink(LogSink* sink);
    // Lines below this level are not echoed to stderr (sinks still get them).
    static void SetStderrLevel(LogLevel level);
    static void SetStderrEnabled(bool enabled);

    static const char* LevelName(LogLevel level);
};

// Writes lines to a file, appending; used for the run's log in the data folder.
class FileLogSink final : public LogSink {
public:
    explicit FileLogSink(const std::string& path);
    ~FileLogSink() override;
    FileLogSink(const FileLogSink&) = delete;
    FileLogSink& operator=(const FileLogSink&) = delete;
    bool IsOpen() const { return m_file != nullptr; }
    void Write(LogLevel level, std::string_view text) override;

private:
    std::FILE* m_file = nullptr;
};

// Records lines for tests while it lives; installs itself on construction.
class LogCapture final : public LogSink {
public:
    struct Line {
        LogLevel level;
        std::string text;
        bool operator==(const Line&) const = default;
    };

    explicit LogCapture(bool muteStderr = true);
    ~LogCapture() override;
    LogCapture(const LogCapture&) = delete;
    LogCapture& operator=(const LogCapture&) = delete;

    void Write(LogLevel level, std::string_view text) override;
    const std::vector<Line>& Lines() const { return m_lines; }
    std::vector<std::string> Texts() const;
    std::vector<std::string> Texts(LogLevel level) const;
    bool Contains(std::string_view text) const;
    void Clear() { m_lines.clear(); }

private:
    std::vector<Line> m_lines;
    bool m_mutedStderr;
};

} // namespace kelvane
