/*
 * Drives the analytics writer against real files in a temporary folder and reads the file back to
 * judge it. Events go through JsonLinesAnalytics, which appends one JSON object per line; the
 * helpers below turn the file back into parsed objects or raw text. The cases cover a write cut
 * short, the order of parameters, a path that cannot be written, and privacy answers, which wait
 * on a MainThreadQueue until the test delivers them.
 */
#include <gtest/gtest.h>

#include <csignal>
#include <sstream>

#include <sys/resource.h>

#include <nlohmann/json.hpp>

#include "platform/objects/Log.h"
#include "platform/services/desktop/JsonLinesAnalytics.h"
#include "support/TempFolder.h"

namespace kelvane {
namespace {

using test::TempFolder;
using Json = nlohmann::ordered_json;

// Parses with ordered_json, so a later dump() shows the keys in the order the file has them. A
// line that is not valid JSON makes parse throw and fails the test, so files with a cut line are
// read with TextLines instead.
std::vector<Json> Lines(const TempFolder& folder)
{
    std::vector<Json> lines;
    std::istringstream text(folder.ReadFile(JsonLinesAnalytics::FILE_NAME));
    for (std::string line; std::getline(text, line);) {
        lines.push_back(Json::parse(line));
    }
    return lines;
}

// Every line of the file, as text.
std::vector<std::string> TextLines(const TempFolder& folder)
{
    std::vector<std::string> lines;
    std::istringstream text(folder.ReadFile(JsonLinesAnalytics::FILE_NAME));
    for (std::string line; std::getline(text, line);) {
        lines.push_back(line);
    }
    return lines;
}

TEST(JsonLinesAnalytics, AFullDiskLeavesNoHalfLineAndACutFileGetsItsLineBreak)
{
    LogCapture log;
    TempFolder folder;
    MainThreadQueue queue;
    JsonLinesAnalytics analytics(FileStorage(folder.path()), queue);
    analytics.LevelStart(1, {});
    const std::size_t before = folder.ReadFile(JsonLinesAnalytics::FILE_NAME).size();

    // A file size limit stands for a full disk: the write of the next line is cut short.
    rlimit saved{};
    ASSERT_EQ(::getrlimit(RLIMIT_FSIZE, &saved), 0);
    // Going past the limit raises SIGXFSZ, which by default ends the process. Ignored, the write
    // comes back short or fails, and the writer can react to it.
    const auto oldHandler = std::signal(SIGXFSZ, SIG_IGN);
    rlimit small = saved;
    // Only the soft limit is lowered, so it can be raised again without privileges. The 10 spare
    // bytes let the next line begin but not finish, which is the half-written case wanted here.
    small.rlim_cur = before + 10;
    ASSERT_EQ(::setrlimit(RLIMIT_FSIZE, &small), 0);
    analytics.LevelComplete(1, {{"stars", 3}});
    ::setrlimit(RLIMIT_FSIZE, &saved);
    // Limit and handler are put back before the checks, because a failing check must not leave the
    // rest of the test program with a tiny file limit.
    std::signal(SIGXFSZ, oldHandler);

    // The same size as before means that the bytes which did fit were taken away again.
    EXPECT_EQ(folder.ReadFile(JsonLinesAnalytics::FILE_NAME).size(), before);
    EXPECT_EQ(log.Texts(LogLevel::Warning),
              std::vector<std::string>{"[Analytics] Cannot append to " + analytics.path() +
                                       ": the disk took only part of the line"});

    // A file cut inside a line by something else (a crash, an older version): the next event starts
    // a line of its own.
    folder.WriteFile(JsonLinesAnalytics::FILE_NAME, folder.ReadFile(JsonLinesAnalytics::FILE_NAME) + "{\"time\":\"20");
    analytics.LevelFail(2, {});
    const std::vector<std::string> lines = TextLines(folder);
    // Three lines: the first event, the cut piece left as it was, and the new event. Without a
    // line break before it, the new event would be glued to the piece and there would be two.
    ASSERT_EQ(lines.size(), 3u);
    EXPECT_EQ(lines[1], "{\"time\":\"20");
    EXPECT_EQ(Json::parse(lines[2])["event"], "level_fail");
    EXPECT_EQ(Json::parse(lines[0])["event"], "level_start");
}

TEST(JsonLinesAnalytics, AppendsOneLinePerEventWithTheParametersInOrder)
{
    TempFolder folder;
    MainThreadQueue queue;
    {
        // The inner scope ends the first writer before the second one opens the same file, as two
        // runs of the game would.
        JsonLinesAnalytics analytics(FileStorage(folder.path()), queue);
        analytics.LevelStart(13, {{"worldId", 2}, {"levelId", 3}, {"difficulty", 1}});
        analytics.LevelComplete(13, {{"stars", 3}, {"perfect", true}});
    }
    JsonLinesAnalytics again(FileStorage(folder.path()), queue); // a later run appends
    again.SendCustomEvent("ShareScreenshotPauseMenu", {{"level_index", 13}, {"speed", 1.5}, {"note", "ok"}});
    again.LevelFail(4, {});

    const std::vector<Json> lines = Lines(folder);
    ASSERT_EQ(lines.size(), 4u);
    EXPECT_EQ(lines[0]["kind"], "level");
    EXPECT_EQ(lines[0]["event"], "level_start");
    EXPECT_EQ(lines[0]["level_index"], 13);
    // Compared as text because the order matters: a sorted map would give difficulty, levelId,
    // worldId.
    EXPECT_EQ(lines[0]["parameters"].dump(), R"({"worldId":2,"levelId":3,"difficulty":1})");
    EXPECT_EQ(lines[1]["event"], "level_complete");
    EXPECT_EQ(lines[1]["parameters"].dump(), R"({"stars":3,"perfect":true})");
    EXPECT_EQ(lines[2]["kind"], "custom");
    EXPECT_EQ(lines[2]["event"], "ShareScreenshotPauseMenu");
    EXPECT_EQ(lines[2]["parameters"].dump(), R"({"level_index":13,"speed":1.5,"note":"ok"})");
    EXPECT_EQ(lines[3]["event"], "level_fail");
    // No parameters still gives an empty object, so a reader finds the key on every event.
    EXPECT_EQ(lines[3]["parameters"], Json::object());
    // The time changes with each run, so only its length is checked: 24 characters, with
    // milliseconds and a closing Z.
    EXPECT_EQ(lines[3]["time"].get<std::string>().size(), std::string("2025-01-31T18:04:05.120Z").size());
}

TEST(JsonLinesAnalytics, RefusesNamelessEventsAndWarnsOnceWhenItCannotWrite)
{
    LogCapture log;
    TempFolder folder;
    folder.WriteFile(std::string(JsonLinesAnalytics::FILE_NAME) + "/blocker", ""); // a folder where the file goes
    MainThreadQueue queue;
    JsonLinesAnalytics analytics(FileStorage(folder.path()), queue);

    // Three events give two warnings: the nameless one is refused, the next fails to write and
    // says so, and the last fails in the same way silently.
    analytics.SendCustomEvent("", {});
    analytics.SendCustomEvent("RateAppMainMenu", {{"totalLevelsCleared", 4}});
    analytics.SendCustomEvent("RateAppMainMenu", {{"totalLevelsCleared", 5}});

    const auto warnings = log.Texts(LogLevel::Warning);
    ASSERT_EQ(warnings.size(), 2u);
    EXPECT_EQ(warnings[0], "[Analytics] Refused a custom event without a name");
    EXPECT_EQ(warnings[1], "[Analytics] Cannot append to " + analytics.path() + ": Is a directory");
}

TEST(JsonLinesAnalytics, ThePrivacyPageAnswerComesOnTheQueue)
{
    TempFolder folder;
    MainThreadQueue queue;
    std::vector<Analytics::PrivacyPageAnswer> answers;
    auto keep = [&](const Analytics::PrivacyPageAnswer& answer) { answers.push_back(answer); };

    JsonLinesAnalytics local(FileStorage(folder.path()), queue);
    JsonLinesAnalytics configured(FileStorage(folder.path()), queue, "https://example.org/privacy");
    local.RequestDataPrivacyPage(keep);
    configured.RequestDataPrivacyPage(keep);
    // Nothing may arrive during the request itself, even though both answers are already known by
    // then.
    EXPECT_TRUE(answers.empty());

    queue.Deliver();
    ASSERT_EQ(answers.size(), 2u);
    // Without a configured address the answer is a refusal whose reason names the local file; with
    // one, the address is handed back unchanged.
    EXPECT_FALSE(answers[0].ok);
    EXPECT_EQ(answers[0].reason, "events stay on this computer, in " + local.path());
    EXPECT_TRUE(answers[1].ok);
    EXPECT_EQ(answers[1].url, "https://example.org/privacy");
}

} // namespace
} // namespace kelvane
