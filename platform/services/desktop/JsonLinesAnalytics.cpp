#include "platform/services/desktop/JsonLinesAnalytics.h"

#include <cerrno>
#include <chrono>
#include <cstring>
#include <ctime>
#include <filesystem>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <nlohmann/json.hpp>

#include "platform/objects/Log.h"

namespace kelvane {
namespace {

using Json = nlohmann::ordered_json;

// Wall-clock time of the event in UTC, to the millisecond.
std::string UtcTimestamp()
{
    const auto now = std::chrono::system_clock::now();
    const std::time_t seconds = std::chrono::system_clock::to_time_t(now);
    const auto millis =
        std::chrono::duration_cast<std::chrono::milliseconds>(now.time_since_epoch()).count() % 1000;
    std::tm utc{};
    gmtime_r(&seconds, &utc);
    char text[64];
    std::snprintf(text, sizeof text, "%04d-%02d-%02dT%02d:%02d:%02d.%03dZ", utc.tm_year + 1900, utc.tm_mon + 1,
                  utc.tm_mday, utc.tm_hour, utc.tm_min, utc.tm_sec, static_cast<int>(millis));
    return text;
}

Json ParametersJson(const Analytics::Parameters& parameters)
{
    Json json = Json::object();
    for (const Analytics::Parameter& parameter : parameters) {
        std::visit([&](const auto& value) { json[parameter.name] = value; }, parameter.value);
    }
    return json;
}

} // namespace

JsonLinesAnalytics::JsonLinesAnalytics(FileStorage storage, MainThreadQueue& results, std::string privacyPageUrl)
    : m_storage(std::move(storage)), m_results(results), m_privacyPageUrl(std::move(privacyPageUrl))
{
}

void JsonLinesAnalytics::SendLevelEvent(LevelEvent event, int levelIndex, const Parameters& parameters)
{
    Json line;
    line["time"] = UtcTimestamp();
    line["kind"] = "level";
    line["event"] = LevelEventName(event);
    line["level_index"] = levelIndex;
    line["parameters"] = ParametersJson(parameters);
    Append(line.dump(-1, ' ', false, Json::error_handler_t::replace));
}

void JsonLinesAnalytics::SendCustomEvent(const std::string& name, const Parameters& parameters)
{
    if (name.empty()) {
        Log::Warning("[Analytics] Refused a custom event without a name");
        return;
    }
    Json line;
    line["time"] = UtcTimestamp();
    line["kind"] = "custom";
    line["event"] = name;
    line["parameters"] = ParametersJson(parameters);
    Append(line.dump(-1, ' ', false, Json::error_handler_t::replace));
}

void JsonLinesAnalytics::RequestDataPrivacyPage(PrivacyPageCallback callback)
{
    PrivacyPageAnswer answer;
    if (m_privacyPageUrl.empty()) {
        answer.reason = "events stay on this computer, in " + path();
    } else {
        answer.ok = true;
        answer.url = m_privacyPageUrl;
    }
    if (callback) {
        m_results.Post([callback, answer] { callback(answer); });
    }
}

void JsonLinesAnalytics::Append(const std::string& line)
{
    if (!m_storage.HasFolder()) {
        return;
    }
    const std::string file = path();
    std::error_code dirError;
    std::filesystem::create_directories(m_storage.folder(), dirError);
    std::string bytes = line + "\n";
    const int fd = ::open(file.c_str(), O_RDWR | O_APPEND | O_CREAT | O_CLOEXEC, 0600);
    bool ok = fd >= 0;
    std::string error = ok ? std::string() : std::strerror(errno);
    // A file cut short before (a full disk, a crash) may end inside a line: this event starts on a new
    // one, so the broken line stays alone and every later line is whole.
    struct stat before {};
    if (ok && ::fstat(fd, &before) == 0 && before.st_size > 0) {
        char last = '\n';
        if (::pread(fd, &last, 1, before.st_size - 1) == 1 && last != '\n') {
            bytes.insert(bytes.begin(), '\n');
        }
    }
    // One write per line: appends of whole lines never interleave. A write cut short (a full disk) is
    // taken back, so no half record is left for the next event to be glued onto.
    if (ok) {
        const ssize_t written = ::write(fd, bytes.data(), bytes.size());
        if (written != static_cast<ssize_t>(bytes.size())) {
            ok = false;
            error = written < 0 ? std::strerror(errno) : "the disk took only part of the line";
            if (written > 0 && ::ftruncate(fd, before.st_size) != 0) {
                error += "; the part written stays";
            }
        }
    }
    if (!ok && !m_failing) {
        Log::Warning("[Analytics] Cannot append to " + file + ": " + error);
    }
    m_failing = !ok;
}

} // namespace kelvane
