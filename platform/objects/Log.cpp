/*
 * Sends each log line to stderr, if its level passes, and then to the installed sinks. One shared
 * state holds the sink list and the stderr settings. The list stores plain pointers and owns
 * nothing, so FileLogSink and LogCapture add themselves on construction and remove themselves on
 * destruction.
 */
#include "platform/objects/Log.h"

#include <algorithm>
#include <cstdio>

namespace kelvane {
namespace {

// The log is the one piece of process-wide state the engine keeps: any code, even code running
// outside a run (tools, static set-up), must be able to report a problem.
struct LogState {
    std::vector<LogSink*> sinks;
    bool stderrEnabled = true;
    LogLevel stderrLevel = LogLevel::Info;
};

LogState& State()
{
    // Built on the first call, so static set-up code in other source files can log before main.
    static LogState state;
    return state;
}

} // namespace

const char* Log::LevelName(LogLevel level)
{
    switch (level) {
    case LogLevel::Info: return "info";
    case LogLevel::Warning: return "warning";
    case LogLevel::Error: return "error";
    }
    // Reached only by a value outside the enumerators, which is labelled as info.
    return "info";
}

void Log::Write(LogLevel level, std::string_view text)
{
    LogState& state = State();
    // With the level at Warning (1), Info (0) is skipped here while Warning and Error are printed;
    // the sinks below get all three.
    if (state.stderrEnabled && level >= state.stderrLevel) {
        std::fprintf(stderr, "%s: %.*s\n", LevelName(level), static_cast<int>(text.size()), text.data());
    }
    // A sink may remove itself while being written to; walk a copy.
    const std::vector<LogSink*> sinks = state.sinks;
    for (LogSink* sink : sinks) {
        sink->Write(level, text);
    }
}

void Log::AddSink(LogSink* sink) { State().sinks.push_back(sink); }

void Log::RemoveSink(LogSink* sink)
{
    auto& sinks = State().sinks;
    // Drops every entry for this sink; one that was not installed leaves the list unchanged.
    sinks.erase(std::remove(sinks.begin(), sinks.end(), sink), sinks.end());
}

void Log::SetStderrLevel(LogLevel level) { State().stderrLevel = level; }
void Log::SetStderrEnabled(bool enabled) { State().stderrEnabled = enabled; }

FileLogSink::FileLogSink(const std::string& path) : m_file(std::fopen(path.c_str(), "a"))
{
    // Only an opened file is installed, so the log does not call Write with a null m_file.
    if (m_file) {
        Log::AddSink(this);
    } else {
        Log::Warning("[Log] Cannot open the log file " + path);
    }
}

FileLogSink::~FileLogSink()
{
    if (m_file) {
        // Removed before closing, so that no later line reaches a closed file.
        Log::RemoveSink(this);
        std::fclose(m_file);
    }
}

void FileLogSink::Write(LogLevel level, std::string_view text)
{
    std::fprintf(m_file, "%s: %.*s\n", Log::LevelName(level), static_cast<int>(text.size()), text.data());
    // Flushing each line hands it to the system at once, so it is not lost in the buffer if the
    // process crashes.
    std::fflush(m_file);
}

LogCapture::LogCapture(bool muteStderr) : m_mutedStderr(muteStderr)
{
    if (m_mutedStderr) {
        Log::SetStderrEnabled(false);
    }
    Log::AddSink(this);
}

LogCapture::~LogCapture()
{
    Log::RemoveSink(this);
    if (m_mutedStderr) {
        Log::SetStderrEnabled(true);
    }
}

// The text is copied because the view may not outlive the call.
void LogCapture::Write(LogLevel level, std::string_view text) { m_lines.push_back({level, std::string(text)}); }

std::vector<std::string> LogCapture::Texts() const
{
    std::vector<std::string> texts;
    for (const Line& line : m_lines) {
        texts.push_back(line.text);
    }
    return texts;
}

std::vector<std::string> LogCapture::Texts(LogLevel level) const
{
    std::vector<std::string> texts;
    for (const Line& line : m_lines) {
        if (line.level == level) {
            texts.push_back(line.text);
        }
    }
    return texts;
}

bool LogCapture::Contains(std::string_view text) const
{
    // Matches a whole line, not a part of one: "Invalid amount" does not find "[AddCoins] Invalid
    // amount: 3".
    return std::any_of(m_lines.begin(), m_lines.end(), [&](const Line& line) { return line.text == text; });
}

} // namespace kelvane
